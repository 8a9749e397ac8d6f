#include "support/bare_editor.h"

#include <Scintilla.h>

#include "support/editor_messages.h"
#include "support/main_window_fixture.h"

BareEditor::BareEditor() {
  RegisterWindowClasses();
  window_.reset(::CreateWindowExW(0, L"Scintilla", L"", WS_CHILD, 0, 0, 400, 300, HWND_MESSAGE, nullptr,
                                  ::GetModuleHandleW(nullptr), nullptr));
  if (window_) sci_ = Editor(window_.get());
}

void BareEditor::SetText(std::string_view text) {
  const std::string terminated(text);
  Sci(window(), SCI_SETTEXT, 0, reinterpret_cast<sptr_t>(terminated.c_str()));
  Sci(window(), SCI_EMPTYUNDOBUFFER);
  Sci(window(), SCI_GOTOPOS, 0);
}

std::string BareEditor::Text() const { return EditorTextOf(window()); }

void BareEditor::Select(sptr_t anchor, sptr_t caret) { Sci(window(), SCI_SETSEL, anchor, caret); }

sptr_t BareEditor::Anchor() const { return Sci(window(), SCI_GETANCHOR); }

sptr_t BareEditor::Caret() const { return Sci(window(), SCI_GETCURRENTPOS); }
