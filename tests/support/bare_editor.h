// A bare editor window for tests of the editing routines: message-only, so
// it is nowhere on the desktop and tests that use it can run side by side.
// Its text and selection are set and read through its own messages.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

#include "base/handles.h"
#include "base/scintilla_editor.h"

class BareEditor {
 public:
  BareEditor();
  HWND window() const { return window_.get(); }
  // The typed calls the program's routines take.
  Editor& sci() { return sci_; }

  // The text, the undo history emptied, the caret at the start.
  void SetText(std::string_view text);
  std::string Text() const;
  void Select(sptr_t anchor, sptr_t caret);
  sptr_t Anchor() const;
  sptr_t Caret() const;

 private:
  UniqueWindow window_;
  Editor sci_;
};
