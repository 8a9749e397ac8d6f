#include "base/caret_point.h"

#include <gtest/gtest.h>

namespace {

struct CaretAnchorCase {
  RECT caret;
  POINT expected;
};

// Half the height is rounded toward zero, also for an upside-down rectangle.
const CaretAnchorCase kCaretAnchorCases[] = {
    {{10, 20, 12, 36}, {10, 28}}, {{10, 20, 12, 35}, {10, 27}}, {{-5, -8, -3, 0}, {-5, -4}},
    {{0, 0, 0, 0}, {0, 0}},       {{7, 10, 8, 7}, {7, 9}},
};

TEST(CaretAnchor, LeftEdgeHalfWayDown) {
  for (const CaretAnchorCase& item : kCaretAnchorCases) {
    const POINT anchor = CaretAnchor(item.caret);
    EXPECT_EQ(anchor.x, item.expected.x) << "caret top " << item.caret.top << " bottom " << item.caret.bottom;
    EXPECT_EQ(anchor.y, item.expected.y) << "caret top " << item.caret.top << " bottom " << item.caret.bottom;
  }
}

}  // namespace
