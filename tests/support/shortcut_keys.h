// Key presses offered to the program's accelerator table as its message loop
// offers every message: to TranslateAcceleratorW with the main window as the
// target, whatever window the key is for. The Ctrl, Shift and Alt keys are
// held down in this thread's keyboard state while the key is offered.
#pragma once

#include <windows.h>

enum ShortcutModifier : unsigned {
  kNoModifier = 0,
  kCtrl = 1,
  kShift = 2,
  kAlt = 4,
};

struct Shortcut {
  unsigned modifiers;  // ShortcutModifier bits
  WORD key;            // virtual-key code
};

// The program's accelerator table (resource 104 of this module), loaded once.
HACCEL ProgramAccelerators();

// Presses the shortcut in the window that has it (the focused window, or the
// main window when null) and lets the accelerator table take it; true when it
// did. A key with Alt arrives as WM_SYSKEYDOWN, the others as WM_KEYDOWN.
bool PressShortcut(HWND mainWindow, Shortcut shortcut, HWND keyWindow = nullptr);
