// The waits of the test client: what wakes them, and what serving the queue
// does with a WM_QUIT. Only this thread's own queue is used.
#include <gtest/gtest.h>

#include <windows.h>

#include "base/handles.h"
#include "scripting/message_wait.h"

namespace {

void EmptyTheQueue() {
  MSG message;
  while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
  }
}

TEST(MessageWait, TheWakeMaskIsAllInputWithTouchAndPointer) { EXPECT_EQ(WaitWakeMask(), 0x1CFFu); }

TEST(MessageWait, ASignalledHandleWakesTheWait) {
  EmptyTheQueue();
  UniqueKernelHandle first(::CreateEventW(nullptr, TRUE, FALSE, nullptr));
  UniqueKernelHandle second(::CreateEventW(nullptr, TRUE, TRUE, nullptr));
  const HANDLE handles[] = {first.get(), second.get()};
  const WakeResult woke = WaitForHandlesOrMessages(handles, WaitStyle::DispatchAll);
  EXPECT_EQ(woke.wake, Wake::Handle);
  EXPECT_EQ(woke.index, 1u);
}

TEST(MessageWait, AMessageSeenButLeftInTheQueueStillWakesAFullWait) {
  EmptyTheQueue();
  UniqueKernelHandle never(::CreateEventW(nullptr, TRUE, FALSE, nullptr));
  const HANDLE handles[] = {never.get()};
  ::PostThreadMessageW(::GetCurrentThreadId(), WM_USER, 0, 0);
  MSG message;
  ASSERT_TRUE(::PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE));  // seen, not taken
  EXPECT_EQ(WaitForHandlesOrMessages(handles, WaitStyle::DispatchAll).wake, Wake::Input);
  EXPECT_TRUE(ServeMessages(WaitStyle::DispatchAll));
  EXPECT_FALSE(::PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE)) << "served";
}

TEST(MessageWait, ServingForSentMessagesOnlyLeavesPostedOnesQueued) {
  EmptyTheQueue();
  ::PostThreadMessageW(::GetCurrentThreadId(), WM_USER + 5, 0, 0);
  EXPECT_TRUE(ServeMessages(WaitStyle::SentOnly));
  MSG message;
  ASSERT_TRUE(::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(message.message, static_cast<UINT>(WM_USER + 5));
}

TEST(MessageWait, AWmQuitEndsTheServingAndIsPostedAgainWithItsCode) {
  EmptyTheQueue();
  ::PostThreadMessageW(::GetCurrentThreadId(), WM_USER, 0, 0);
  ::PostThreadMessageW(::GetCurrentThreadId(), WM_QUIT, 5, 0);
  EXPECT_FALSE(ServeMessages(WaitStyle::DispatchAll));
  MSG message;
  ASSERT_TRUE(::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(message.message, static_cast<UINT>(WM_QUIT));
  EXPECT_EQ(message.wParam, 5u);
  EXPECT_FALSE(::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) << "posted again once";
}

}  // namespace
