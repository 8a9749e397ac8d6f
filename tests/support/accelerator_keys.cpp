#include "support/accelerator_keys.h"

#include <algorithm>
#include <iterator>

#include "base/handles.h"
#include "resources/resource_ids.h"

bool PressAccelerator(HWND mainWindow, WORD virtualKey, unsigned modifiers) {
  UniqueAcceleratorTable table(::LoadAcceleratorsW(::GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDR_ACCELERATORS)));
  if (!table) return false;
  BYTE keys[256] = {};
  ::GetKeyboardState(keys);
  BYTE pressed[256];
  std::copy(std::begin(keys), std::end(keys), std::begin(pressed));
  pressed[VK_CONTROL] = (modifiers & kCtrl) ? 0x80 : 0;
  pressed[VK_SHIFT] = (modifiers & kShift) ? 0x80 : 0;
  pressed[VK_MENU] = (modifiers & kAlt) ? 0x80 : 0;
  ::SetKeyboardState(pressed);
  HWND focus = ::GetFocus();
  MSG key{focus ? focus : mainWindow,
          static_cast<UINT>((modifiers & kAlt) ? WM_SYSKEYDOWN : WM_KEYDOWN),
          virtualKey,
          0x00000001,
          0,
          {}};
  const bool taken = ::TranslateAcceleratorW(mainWindow, table.get(), &key) != 0;
  ::SetKeyboardState(keys);
  return taken;
}
