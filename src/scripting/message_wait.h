// Waiting on the user-interface thread for another thread while the window
// messages keep being served: the waits of the test client.
#pragma once

#include <windows.h>

#include <span>

enum class WaitStyle {
  // Every queued message is dispatched, as it comes, without accelerator,
  // dialog or character translation.
  DispatchAll,
  // Only messages sent from other threads are served; posted ones, WM_QUIT
  // among them, stay in the queue for the message loop. Used while the
  // engine is being shut down, when no new work may start.
  SentOnly,
};

enum class Wake {
  Handle,  // `index` names the signalled handle
  Input,   // messages are waiting
  Failed,  // the wait itself failed
};

struct WakeResult {
  Wake wake;
  DWORD index;
};

// One round: returns when a handle is signalled or when messages of the
// style's kind are waiting, including ones that an earlier peek has seen but
// left in the queue.
WakeResult WaitForHandlesOrMessages(std::span<const HANDLE> handles, WaitStyle style);

// Serves the waiting messages of the style's kind. False when a WM_QUIT was
// taken from the queue: it has been posted again with its exit code, so that
// the message loop still ends, and the wait it interrupted should end too.
bool ServeMessages(WaitStyle style);

// The wake mask of the waits: all input, touch and pointer input (0x1CFF);
// plain QS_ALLINPUT where the system does not know the last two.
DWORD WaitWakeMask();
