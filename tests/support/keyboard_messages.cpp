#include "support/keyboard_messages.h"

namespace {

LPARAM KeyData(UINT virtualKey, bool release) {
  const UINT scan = ::MapVirtualKeyW(virtualKey, MAPVK_VK_TO_VSC);
  LPARAM data = 1 | static_cast<LPARAM>(scan & 0xFF) << 16;
  if (release) data |= (LPARAM{1} << 30) | (LPARAM{1} << 31);
  return data;
}

}  // namespace

void PressKey(HWND window, UINT virtualKey, wchar_t character) {
  ::SendMessageW(window, WM_KEYDOWN, virtualKey, KeyData(virtualKey, false));
  if (character) ::SendMessageW(window, WM_CHAR, character, KeyData(virtualKey, false));
  ::SendMessageW(window, WM_KEYUP, virtualKey, KeyData(virtualKey, true));
}

void TypeKeys(HWND window, std::string_view text) {
  for (char c : text) {
    const SHORT key = ::VkKeyScanA(c);
    const UINT virtualKey = key == -1 ? 0 : static_cast<UINT>(key & 0xFF);
    PressKey(window, virtualKey, static_cast<unsigned char>(c));
  }
}
