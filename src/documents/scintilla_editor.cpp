#include "documents/scintilla_editor.h"

#include <ILexer.h>
#include <Lexilla.h>

namespace {
void SetLexer(HWND editor, const char* name) {
  // The editor takes ownership of the lexer object and releases it when the
  // lexer is replaced or the editor is destroyed.
  Sci(editor, SCI_SETILEXER, 0, reinterpret_cast<sptr_t>(CreateLexer(name)));
}
}  // namespace

void SetLuaLexer(HWND editor) { SetLexer(editor, "lua"); }
void SetNullLexer(HWND editor) { SetLexer(editor, "null"); }
void SetPropertiesLexer(HWND editor) { SetLexer(editor, "props"); }
