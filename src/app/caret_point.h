// The screen point of the caret of the foreground thread, for context menus
// opened from the keyboard: the caret's left edge, half-way down its height,
// converted from the client coordinates of the given window.
#pragma once

#include <windows.h>

POINT CaretScreenPoint(HWND window);
