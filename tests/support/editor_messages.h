// Tests talk to editor windows through their messages, as another program
// or a screen reader would: what the window answers is what is checked.
#pragma once

#include <windows.h>

#include <Scintilla.h>

#include <string>

inline sptr_t Sci(HWND editor, unsigned int message, uptr_t wParam = 0, sptr_t lParam = 0) {
  return static_cast<sptr_t>(::SendMessageW(editor, message, static_cast<WPARAM>(wParam), static_cast<LPARAM>(lParam)));
}

// The editor's whole text, read with SCI_GETTEXT.
inline std::string EditorTextOf(HWND editor) {
  const auto length = static_cast<size_t>(Sci(editor, SCI_GETLENGTH));
  std::string text(length + 1, '\0');
  Sci(editor, SCI_GETTEXT, text.size(), reinterpret_cast<sptr_t>(text.data()));
  text.resize(length);
  return text;
}
