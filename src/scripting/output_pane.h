// The Output pane: the editor's log of what the test client did, of reload
// results and of the screen reader's debug trace. These two are the only ways
// to write to it; both may be called from any thread.
#pragma once

#include <windows.h>

#include <string_view>

#include "base/text_format.h"

// The pane the shell created (a read-only multi-line edit control).
void AttachOutputPane(HWND pane);
HWND OutputPaneWindow();

// While paused nothing is written; what arrives meanwhile is dropped.
void SetOutputPaused(bool paused);
bool IsOutputPaused();

// Appends the text and a line end at the end of the pane, unless it is paused
// or the main window is closing.
void OutputAppendLine(std::wstring_view text);

// Formats the text (printf rules, checked against the arguments), drops one
// line feed at its end, and appends it as a line. A text whose placeholders
// do not fit its arguments writes nothing.
template <typename... Args>
void OutputPrint(std::wstring_view format, const Args&... args) {
  std::optional<std::wstring> text = FormatWide(format, args...);
  if (!text) return;
  if (!text->empty() && text->back() == L'\n') text->pop_back();
  OutputAppendLine(*text);
}
