#include <gtest/gtest.h>

#include "base/cycling.h"

namespace {

struct CycleCase {
  int current;
  int count;
  bool backwards;
  int expected;
};

class CycledIndexTest : public ::testing::TestWithParam<CycleCase> {};

TEST_P(CycledIndexTest, WrapsAtBothEnds) {
  const CycleCase& c = GetParam();
  EXPECT_EQ(CycledIndex(c.current, c.count, c.backwards), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, CycledIndexTest,
                         ::testing::Values(CycleCase{0, 3, false, 1}, CycleCase{2, 3, false, 0},  // last to first
                                           CycleCase{1, 3, true, 0}, CycleCase{0, 3, true, 2},    // first to last
                                           CycleCase{0, 1, false, 0}, CycleCase{0, 1, true, 0},
                                           CycleCase{-1, 2, false, 0},
                                           CycleCase{-1, 2, true, 1},  // from outside the ring
                                           CycleCase{0, 0, false, -1}));

}  // namespace
