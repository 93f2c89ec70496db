// Where a floating bar is placed on the screen.
#include "vcl/dock/ScreenFit.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace vcl {

// Has to be in the namespace of BoxRect, where GoogleTest's argument-dependent lookup finds it.
void PrintTo(const BoxRect& r, std::ostream* os) {
  *os << "(" << r.x << "," << r.y << " " << r.width << "x" << r.height << ")";
}

}  // namespace vcl

namespace {

using vcl::BoxRect;

// Both rectangles are in the coordinates that span the two screens, so x counts from the left
// screen's edge and not from that of kScreen.
struct ScreenCase {
  const char* name;
  BoxRect bar;
  BoxRect placed;
};

class PlaceOnScreenTest : public testing::TestWithParam<ScreenCase> {};

// The screen of the right of two, 1024 x 768 beside a 1280 x 1024 one.
const BoxRect kScreen{1280, 0, 1024, 768};

// The screen ends at 1280 + 1024 = 2304 and 768, so a pane can start at 2304 - 313 = 1991 and 768
// - 255 = 513 at most. A bar larger than the screen keeps its size and starts at the left or top
// edge, running over the opposite one. In FarOutNoOverflow, adding the height to y would exceed a
// 32-bit int.
TEST_P(PlaceOnScreenTest, PutsTheBarWhollyOnTheScreen) {
  const ScreenCase& c = GetParam();
  EXPECT_EQ(vcl::PlaceOnScreen(c.bar, kScreen), c.placed);
}

// A floating pane is 313 x 255.
INSTANTIATE_TEST_SUITE_P(
    Places, PlaceOnScreenTest,
    testing::Values(
        ScreenCase{"Inside", {1500, 100, 313, 255}, {1500, 100, 313, 255}},
        ScreenCase{"TouchingEveryEdgeFromInside", {1280, 0, 1024, 768}, {1280, 0, 1024, 768}},
        ScreenCase{"PastTheRightEdge", {2000, 100, 313, 255}, {1991, 100, 313, 255}},
        ScreenCase{"ARightEdgePixelOver", {1992, 100, 313, 255}, {1991, 100, 313, 255}},
        ScreenCase{"PastTheBottomEdge", {1500, 700, 313, 255}, {1500, 513, 313, 255}},
        ScreenCase{"PastTheLeftEdge", {1200, 100, 313, 255}, {1280, 100, 313, 255}},
        ScreenCase{"AboveTheTopEdge", {1500, -40, 313, 255}, {1500, 0, 313, 255}},
        ScreenCase{"PastTheBottomRightCorner", {2200, 900, 313, 255}, {1991, 513, 313, 255}},
        ScreenCase{"WiderThanTheScreen", {1500, 100, 1100, 255}, {1280, 100, 1100, 255}},
        ScreenCase{"HigherThanTheScreen", {1500, 100, 313, 900}, {1500, 0, 313, 900}},
        ScreenCase{"NegativeSizeCountsAsNothing", {2400, 800, -5, -5}, {2304, 768, 0, 0}},
        ScreenCase{"FarOutNoOverflow", {-2147483647, 2147483647, 313, 255}, {1280, 513, 313, 255}}),
    [](const testing::TestParamInfo<ScreenCase>& p) { return std::string(p.param.name); });

}  // namespace
