// The one way the program shows a message box. Tests install an answerer so
// that no real box blocks them; the program itself always uses MessageBoxW.
#pragma once

#include <windows.h>

#include <functional>
#include <string>

struct MessageBoxRequest {
  HWND owner;
  std::wstring text;
  std::wstring caption;
  UINT type;  // MB_* flags, as for MessageBoxW
};

using MessageBoxAnswerer = std::function<int(const MessageBoxRequest&)>;

int ShowMessageBox(HWND owner, const std::wstring& text, const std::wstring& caption, UINT type);

// Replaces the real message box (an empty answerer restores it); returns the
// previous one.
MessageBoxAnswerer SetMessageBoxAnswerer(MessageBoxAnswerer answerer);
