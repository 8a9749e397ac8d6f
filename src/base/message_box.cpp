#include "base/message_box.h"

#include <utility>

namespace {
MessageBoxAnswerer& Answerer() {
  static MessageBoxAnswerer answerer;
  return answerer;
}
}  // namespace

int ShowMessageBox(HWND owner, const std::wstring& text, const std::wstring& caption, UINT type) {
  if (Answerer()) return Answerer()({owner, text, caption, type});
  return ::MessageBoxW(owner, text.c_str(), caption.c_str(), type);
}

MessageBoxAnswerer SetMessageBoxAnswerer(MessageBoxAnswerer answerer) {
  return std::exchange(Answerer(), std::move(answerer));
}
