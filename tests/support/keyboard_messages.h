// Typing into a window with the messages a keyboard produces: WM_KEYDOWN, the
// WM_CHAR that TranslateMessage makes of it, then WM_KEYUP, each sent to the
// window as the message loop would dispatch it.
#pragma once

#include <windows.h>

#include <string_view>

// One key press and release; `character` is sent as WM_CHAR between them
// unless it is 0.
void PressKey(HWND window, UINT virtualKey, wchar_t character = 0);
// Each character of the text as the key that types it (VkKeyScan), e.g. "." as
// VK_OEM_PERIOD and "(" as the key of "9".
void TypeKeys(HWND window, std::string_view text);
