#include "app/layout.h"

#include <gtest/gtest.h>

namespace {

struct Band {
  int top;
  int bottom;
};

struct LayoutCase {
  int width;
  int height;
  int toolbarHeight;
  Band tabControl, editors, outputHeader, outputPane, statusBar;
};

class MainLayoutTest : public ::testing::TestWithParam<LayoutCase> {};

void ExpectBand(const RECT& rect, Band band, int width, const char* name) {
  SCOPED_TRACE(name);
  EXPECT_EQ(rect.left, 0);
  EXPECT_EQ(rect.right, width);
  EXPECT_EQ(rect.top, band.top);
  EXPECT_EQ(rect.bottom, band.bottom);
}

TEST_P(MainLayoutTest, StacksTheChildrenFromTopAndBottom) {
  const LayoutCase& c = GetParam();
  const MainLayout layout = ComputeMainLayout(RECT{0, 0, c.width, c.height}, c.toolbarHeight);
  ExpectBand(layout.toolbar, {0, 0}, c.width, "toolbar");
  ExpectBand(layout.tabControl, c.tabControl, c.width, "tab control");
  ExpectBand(layout.editors, c.editors, c.width, "editors");
  ExpectBand(layout.outputHeader, c.outputHeader, c.width, "output header");
  ExpectBand(layout.outputPane, c.outputPane, c.width, "output pane");
  ExpectBand(layout.statusBar, c.statusBar, c.width, "status bar");
}

// T is the toolbar height, H the client height: tab control T..T+25, editors
// T+25..H-145, header H-145..H-120, pane H-120..H-20, status bar H-20..H.
INSTANTIATE_TEST_SUITE_P(
    Sizes, MainLayoutTest,
    ::testing::Values(LayoutCase{800, 600, 26, {26, 51}, {51, 455}, {455, 480}, {480, 580}, {580, 600}},
                      LayoutCase{1024, 768, 0, {0, 25}, {25, 623}, {623, 648}, {648, 748}, {748, 768}},
                      // Too short for an editor area: the arithmetic goes on regardless.
                      LayoutCase{200, 150, 26, {26, 51}, {51, 5}, {5, 30}, {30, 130}, {130, 150}}));

struct PlaceCase {
  int toolbarWidth;
  int lastButtonRight;
  int x;
  int width;
};

class FunctionListPlaceTest : public ::testing::TestWithParam<PlaceCase> {};

TEST_P(FunctionListPlaceTest, RightEndUnlessTheButtonsAreInTheWay) {
  const PlaceCase& c = GetParam();
  const FunctionListPlace place = PlaceFunctionList(c.toolbarWidth, c.lastButtonRight);
  EXPECT_EQ(place.x, c.x);
  EXPECT_EQ(place.width, c.width);
}

INSTANTIATE_TEST_SUITE_P(Widths, FunctionListPlaceTest,
                         ::testing::Values(PlaceCase{800, 69, 500, 300},  // wide: full width at the right end
                                           PlaceCase{369, 69, 69, 300},   // exactly fits
                                           PlaceCase{368, 69, 69, 299},   // one short: starts at the Save button's edge
                                           PlaceCase{200, 69, 69, 131},   // narrow: the rest of the width
                                           PlaceCase{40, 69, 69, 0},      // narrower than the buttons
                                           PlaceCase{800, 0, 500, 300}));  // no buttons

}  // namespace
