#include "base/caret_point.h"

#include <gtest/gtest.h>

#include "base/handles.h"
#include "support/message_pump.h"

namespace {

TEST(CaretScreenPoint, ConvertsTheForegroundCaretToScreenCoordinates) {
  UniqueWindow window(::CreateWindowExW(0, L"STATIC", L"caret", WS_POPUP | WS_VISIBLE, 140, 90, 300, 200, nullptr,
                                        nullptr, ::GetModuleHandleW(nullptr), nullptr));
  ASSERT_TRUE(window);
  ::SetForegroundWindow(window.get());
  ::SetFocus(window.get());
  ASSERT_TRUE(PumpMessagesUntil([&] { return ::GetForegroundWindow() == window.get(); }))
      << "the test window did not become the foreground window";
  ASSERT_TRUE(::CreateCaret(window.get(), nullptr, 2, 15));
  ASSERT_TRUE(::SetCaretPos(25, 40));

  POINT expected{25, 40 + 15 / 2};
  ::ClientToScreen(window.get(), &expected);
  const POINT point = CaretScreenPoint(window.get());
  EXPECT_EQ(point.x, expected.x);
  EXPECT_EQ(point.y, expected.y);
  ::DestroyCaret();
}

}  // namespace
