#include "support/shortcut_keys.h"

#include "resources/resource_ids.h"

HACCEL ProgramAccelerators() {
  static const HACCEL table = ::LoadAcceleratorsW(::GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDR_ACCELERATORS));
  return table;
}

bool PressShortcut(HWND mainWindow, Shortcut shortcut, HWND keyWindow) {
  BYTE saved[256] = {};
  ::GetKeyboardState(saved);
  BYTE held[256] = {};
  const auto hold = [&](int key, bool down) { held[key] = down ? 0x80 : 0; };
  hold(VK_CONTROL, shortcut.modifiers & kCtrl);
  hold(VK_SHIFT, shortcut.modifiers & kShift);
  hold(VK_MENU, shortcut.modifiers & kAlt);
  held[shortcut.key] = 0x80;
  ::SetKeyboardState(held);

  const bool alt = shortcut.modifiers & kAlt;
  const UINT scanCode = ::MapVirtualKeyW(shortcut.key, MAPVK_VK_TO_VSC);
  // Repeat count 1, the scan code, and for Alt the context bit.
  const LPARAM lParam = 1 | (static_cast<LPARAM>(scanCode & 0xFF) << 16) | (alt ? (1 << 29) : 0);
  const UINT keyMessage = alt ? WM_SYSKEYDOWN : WM_KEYDOWN;
  MSG message{keyWindow ? keyWindow : mainWindow, keyMessage, shortcut.key, lParam, 0, {}};
  const bool taken = ::TranslateAcceleratorW(mainWindow, ProgramAccelerators(), &message) != 0;

  ::SetKeyboardState(saved);
  return taken;
}
