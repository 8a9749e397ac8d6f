#include "support/message_pump.h"

#include <windows.h>

namespace {
void DispatchQueued() {
  MSG message;
  while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    ::TranslateMessage(&message);
    ::DispatchMessageW(&message);
  }
}
}  // namespace

bool PumpMessagesUntil(const std::function<bool()>& done, unsigned timeoutMs) {
  const ULONGLONG deadline = ::GetTickCount64() + timeoutMs;
  for (;;) {
    DispatchQueued();
    if (done()) return true;
    ULONGLONG now = ::GetTickCount64();
    if (now >= deadline) return done();
    ::MsgWaitForMultipleObjects(0, nullptr, FALSE, static_cast<DWORD>(std::min<ULONGLONG>(deadline - now, 20)), QS_ALLINPUT);
  }
}

void PumpMessages(unsigned forMs) {
  PumpMessagesUntil([] { return false; }, forMs);
}
