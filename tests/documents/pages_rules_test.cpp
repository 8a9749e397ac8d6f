#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "documents/pages.h"

namespace {

struct CycleCase {
  int current;
  int count;
  bool backwards;
  int expected;
};

class CycleTabTest : public ::testing::TestWithParam<CycleCase> {};

TEST_P(CycleTabTest, WrapsAtBothEnds) {
  const CycleCase& c = GetParam();
  EXPECT_EQ(CycledTabIndex(c.current, c.count, c.backwards), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, CycleTabTest,
                         ::testing::Values(CycleCase{0, 3, false, 1}, CycleCase{2, 3, false, 0},  // last to first
                                           CycleCase{1, 3, true, 0}, CycleCase{0, 3, true, 2},    // first to last
                                           CycleCase{0, 1, false, 0}, CycleCase{0, 1, true, 0},
                                           CycleCase{-1, 2, false, 0}, CycleCase{0, 0, false, -1}));

struct SelectionCase {
  std::vector<long long> lines;  // zero-based definition lines
  long long caretLine;           // counted from 1
  std::optional<int> expected;   // none: the selection stays
};

class FunctionListSelectionTest : public ::testing::TestWithParam<SelectionCase> {};

TEST_P(FunctionListSelectionTest, FollowsTheCaretLine) {
  const SelectionCase& c = GetParam();
  EXPECT_EQ(FunctionListSelection(c.lines, c.caretLine), c.expected);
}

// Definitions on zero-based lines 4, 10 and 20.
INSTANTIATE_TEST_SUITE_P(
    Cases, FunctionListSelectionTest,
    ::testing::Values(SelectionCase{{4, 10, 20}, 1, -1},  // two or more lines above the first: none
                      SelectionCase{{4, 10, 20}, 3, -1},
                      SelectionCase{{4, 10, 20}, 4, std::nullopt},   // directly above the first: kept
                      SelectionCase{{4, 10, 20}, 5, 0},              // on the first definition
                      SelectionCase{{4, 10, 20}, 9, 0},              // inside the first function
                      SelectionCase{{4, 10, 20}, 10, std::nullopt},  // directly above the second: kept
                      SelectionCase{{4, 10, 20}, 11, 1},             // on the second definition
                      SelectionCase{{4, 10, 20}, 21, 2},             // on the last definition
                      SelectionCase{{4, 10, 20}, 500, 2},            // below the last
                      SelectionCase{{0}, 1, 0},                      // definition on the first line
                      SelectionCase{{}, 1, -1}));                    // no entries: cleared

}  // namespace
