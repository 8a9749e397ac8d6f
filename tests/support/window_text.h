// The whole text of a window of this process (its caption, or an edit
// control's content), read with GetWindowTextW.
#pragma once

#include <windows.h>

#include <string>

std::wstring WindowText(HWND window);
