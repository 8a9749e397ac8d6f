// An editor window and the typed calls that reach it.
//
// Every call goes through the editor's direct function rather than through
// SendMessage: the editors are subclassed, and under Wine each message to a
// subclassed window pays a round trip to the server for the subclass look-up.
// The direct function is only valid on the thread that created the window,
// which is the user-interface thread for every editor of this program.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>

#include <Scintilla.h>
#include <ScintillaTypes.h>
#include <ScintillaMessages.h>
#include <ScintillaStructures.h>
#include <ScintillaCall.h>

class Editor : public Scintilla::ScintillaCall {
 public:
  Editor() = default;
  // Binds to the window's direct function; a window that is not an editor
  // gives an unbound object whose calls throw Scintilla::Failure.
  explicit Editor(HWND window);

  HWND Window() const { return window_; }
  explicit operator bool() const { return window_ != nullptr; }

  // The edit-control messages the editors also answer (WM_UNDO, WM_CUT,
  // EM_CANPASTE ...), which have no typed call of their own.
  intptr_t CallWindowsMessage(UINT message, uintptr_t wParam = 0, intptr_t lParam = 0) {
    return Call(static_cast<Scintilla::Message>(message), wParam, lParam);
  }

  // The whole text, copied out of the editor's own buffer.
  std::string WholeText();
  // The editor's buffer itself, valid until the text next changes.
  std::string_view TextInPlace();

  // The lexers, from the lexer library. The editor owns the lexer object it
  // is given and releases it when it is replaced or the window goes.
  void UseLuaLexer();
  void UseNullLexer();
  void UsePropertiesLexer();

 private:
  HWND window_ = nullptr;
};
