#include "scripting/message_wait.h"

#include <atomic>

namespace {
constexpr DWORD kTouchAndPointer = 0x0800 | 0x1000;  // QS_TOUCH, QS_POINTER
std::atomic<DWORD> wakeMask = QS_ALLINPUT | kTouchAndPointer;
}  // namespace

DWORD WaitWakeMask() { return wakeMask; }

WakeResult WaitForHandlesOrMessages(std::span<const HANDLE> handles, WaitStyle style) {
  const DWORD count = static_cast<DWORD>(handles.size());
  for (;;) {
    // Posted messages left in the queue wake a full wait even when an earlier
    // peek has seen them; a wait for sent messages must not wake for them,
    // as it leaves them where they are.
    const bool sentOnly = style == WaitStyle::SentOnly;
    const DWORD mask = sentOnly ? QS_SENDMESSAGE : wakeMask.load();
    const DWORD result =
        ::MsgWaitForMultipleObjectsEx(count, handles.data(), INFINITE, mask, sentOnly ? 0 : MWMO_INPUTAVAILABLE);
    if (result < WAIT_OBJECT_0 + count) return {Wake::Handle, result - WAIT_OBJECT_0};
    if (result == WAIT_OBJECT_0 + count) return {Wake::Input, 0};
    // A system older than touch input refuses the mask; the rest of the
    // input is still waited for.
    if (result == WAIT_FAILED && style == WaitStyle::DispatchAll && ::GetLastError() == ERROR_INVALID_PARAMETER &&
        wakeMask.exchange(QS_ALLINPUT) != QS_ALLINPUT) {
      continue;
    }
    // Anything else (an abandoned object, bad handles) ends the wait.
    return {Wake::Failed, 0};
  }
}

bool ServeMessages(WaitStyle style) {
  MSG message;
  if (style == WaitStyle::SentOnly) {
    // Peeking serves the sent messages; nothing posted is taken.
    ::PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
    return true;
  }
  while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    if (message.message == WM_QUIT) {
      ::PostQuitMessage(static_cast<int>(message.wParam));
      return false;
    }
    ::DispatchMessageW(&message);
  }
  return true;
}
