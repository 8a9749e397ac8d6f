// Pressing a key as the message loop hands it on: the program's accelerator
// table gets a WM_KEYDOWN for the focused window, with the modifier keys down
// in the keyboard state it reads.
#pragma once

#include <windows.h>

enum KeyModifiers : unsigned { kNoModifier = 0, kCtrl = 1, kShift = 2, kAlt = 4 };

// True when the accelerator table took the key (it sent a command, or the
// command's menu item was greyed).
bool PressAccelerator(HWND mainWindow, WORD virtualKey, unsigned modifiers = kNoModifier);
