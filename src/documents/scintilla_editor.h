// Typed access to an editor window's message interface.
#pragma once

#include <windows.h>

#include <Scintilla.h>

#include "app/process_state.h"

inline sptr_t Sci(HWND editor, unsigned int message, uptr_t wParam = 0, sptr_t lParam = 0) {
  return static_cast<sptr_t>(::SendMessageW(editor, message, static_cast<WPARAM>(wParam), static_cast<LPARAM>(lParam)));
}

// For the queries and changes that are skipped while the main window closes:
// they are not sent then and read as 0.
inline sptr_t SciUnlessClosing(HWND editor, unsigned int message, uptr_t wParam = 0, sptr_t lParam = 0) {
  return IsClosing() ? 0 : Sci(editor, message, wParam, lParam);
}

// The lexers, from the lexer library.
void SetLuaLexer(HWND editor);
void SetNullLexer(HWND editor);
void SetPropertiesLexer(HWND editor);
