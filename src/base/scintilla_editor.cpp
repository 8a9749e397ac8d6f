#include "base/scintilla_editor.h"

#include <ILexer.h>
#include <Lexilla.h>

namespace {
void SetLexer(Editor& editor, const char* name) { editor.SetILexer(CreateLexer(name)); }
}  // namespace

Editor::Editor(HWND window) : window_(window) {
  if (!window) return;
  const auto function =
      reinterpret_cast<Scintilla::FunctionDirect>(::SendMessageW(window, SCI_GETDIRECTSTATUSFUNCTION, 0, 0));
  const auto pointer = static_cast<intptr_t>(::SendMessageW(window, SCI_GETDIRECTPOINTER, 0, 0));
  if (function && pointer) SetFnPtr(function, pointer);
}

std::string Editor::WholeText() { return std::string(TextInPlace()); }

std::string_view Editor::TextInPlace() {
  const Scintilla::Position length = Length();
  if (length <= 0) return {};
  const auto* text = static_cast<const char*>(CharacterPointer());
  return text ? std::string_view(text, static_cast<size_t>(length)) : std::string_view();
}

void Editor::UseLuaLexer() { SetLexer(*this, "lua"); }
void Editor::UseNullLexer() { SetLexer(*this, "null"); }
void Editor::UsePropertiesLexer() { SetLexer(*this, "props"); }
