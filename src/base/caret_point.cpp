#include "base/caret_point.h"

POINT CaretAnchor(const RECT& caret) { return POINT{caret.left, caret.top + (caret.bottom - caret.top) / 2}; }

POINT CaretScreenPoint(HWND window) {
  GUITHREADINFO info{};
  info.cbSize = sizeof(info);
  // Without thread information the caret rectangle stays empty, so the menu
  // opens at the window's client origin.
  ::GetGUIThreadInfo(0, &info);
  POINT point = CaretAnchor(info.rcCaret);
  ::ClientToScreen(window, &point);
  return point;
}
