// The screen point of the caret of the foreground thread, for context menus
// opened from the keyboard: the caret's left edge, half-way down its height,
// converted from the client coordinates of the given window.
#pragma once

#include <windows.h>

POINT CaretScreenPoint(HWND window);

// The point of a caret rectangle that a keyboard context menu opens at, in the
// rectangle's own coordinates: its left edge, half its height (rounded toward
// zero) below its top.
POINT CaretAnchor(const RECT& caret);
