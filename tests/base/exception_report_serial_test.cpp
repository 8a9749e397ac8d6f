#include "base/exception_report.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "support/dialog_answers.h"

namespace {

TEST(GuardProcedure, AnExceptionIsReportedWithItsTextAndTheMessageGetsTheFailedResult) {
  MessageBoxAnswers boxes;
  const LRESULT result = GuardProcedure(-1, []() -> LRESULT { throw std::runtime_error("the disk caught fire"); });
  EXPECT_EQ(result, -1);
  ASSERT_EQ(boxes.shown().size(), 1u);
  EXPECT_NE(boxes.shown()[0].text.find(L"the disk caught fire"), std::wstring::npos);
  EXPECT_EQ(boxes.shown()[0].type & MB_ICONERROR, static_cast<UINT>(MB_ICONERROR));
}

TEST(GuardProcedure, WorkThatEndsNormallyGivesItsOwnResultAndNoReport) {
  MessageBoxAnswers boxes;
  EXPECT_EQ(GuardProcedure(-1, [] { return LRESULT{7}; }), 7);
  EXPECT_TRUE(boxes.shown().empty());
}

TEST(GuardProcedure, AFaultWhileTheReportIsShownIsNotReportedAgain) {
  // The box of the first report pumps messages; a second fault there is
  // written to the debugger only, or the boxes would pile up.
  int boxes = 0;
  MessageBoxAnswerer previous = SetMessageBoxAnswerer([&](const MessageBoxRequest&) {
    ++boxes;
    GuardProcedure(0, []() -> LRESULT { throw std::runtime_error("again"); });
    return IDOK;
  });
  GuardProcedure(0, []() -> LRESULT { throw std::runtime_error("first"); });
  EXPECT_EQ(boxes, 1);
  // Once that box is gone, the next fault is reported again.
  GuardProcedure(0, []() -> LRESULT { throw std::runtime_error("later"); });
  EXPECT_EQ(boxes, 2);
  SetMessageBoxAnswerer(std::move(previous));
}

}  // namespace
