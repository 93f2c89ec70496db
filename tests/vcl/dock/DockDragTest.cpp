// Where a dragged bar's outline lands, how a floating toolbar lays out its buttons, and where
// a floating bar is placed on the screen.
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "vcl/dock/DockLayout.h"

namespace vcl {

void PrintTo(const BoxSize& s, std::ostream* os) { *os << s.width << "x" << s.height; }
void PrintTo(const FlowPoint& p, std::ostream* os) { *os << "(" << p.x << "," << p.y << ")"; }
void PrintTo(const BoxRect& r, std::ostream* os) {
  *os << "(" << r.x << "," << r.y << " " << r.width << "x" << r.height << ")";
}

}  // namespace vcl

namespace {

using vcl::BoxRect;
using vcl::BoxSize;
using vcl::DockDrop;
using vcl::DockLayout;
using vcl::FlowPoint;
using Rows = std::vector<DockLayout::Row>;

constexpr auto kJoin = DockDrop::Kind::JoinRow;
constexpr auto kNew = DockDrop::Kind::NewRow;

// The program's dock, 642 wide: the toolbar in row 0 (lines 0-27), the panes in row 1
// (lines 28-267). Grown by the margin its area is x -5 to 646, y -5 to 272.
const Rows kProgramRows{{{301, 28, 0}}, {{320, 240, 0}, {320, 240, 320}}};

struct OutlineCase {
  const char* name;
  Rows rows;
  int left;
  int top;
  int width;
  int height;
  std::optional<DockDrop> drop;
};

class DockOutlineDropTest : public testing::TestWithParam<OutlineCase> {};

TEST_P(DockOutlineDropTest, DocksOnlyNearTheDock) {
  const OutlineCase& c = GetParam();
  const std::optional<DockDrop> drop =
      DockLayout(c.rows, 642).DropOutline(c.left, c.top, c.width, c.height);
  ASSERT_EQ(drop.has_value(), c.drop.has_value());
  if (drop) {
    EXPECT_EQ(drop->kind, c.drop->kind);
    EXPECT_EQ(drop->row, c.drop->row);
    EXPECT_EQ(drop->position, c.drop->position);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Outlines, DockOutlineDropTest,
    testing::Values(
        // A pane's outline, 320 x 240; its middle is 120 below its top.
        OutlineCase{"PaneOverRow1JoinsIt", kProgramRows, 330, 30, 320, 240,
                    DockDrop{kJoin, 1, 330}},
        OutlineCase{"MiddleOnTheDocksBottomEdgeMakesRow2", kProgramRows, 0, 148, 320, 240,
                    DockDrop{kNew, 2, 0}},
        OutlineCase{"TopOnTheMarginsLastLine", kProgramRows, 0, 272, 320, 240,
                    DockDrop{kNew, 2, 0}},
        OutlineCase{"TopBelowTheMargin", kProgramRows, 0, 273, 320, 240, std::nullopt},
        OutlineCase{"LeftOnTheMarginsLastColumn", kProgramRows, 646, 30, 320, 240,
                    DockDrop{kJoin, 1, 646}},
        OutlineCase{"LeftPastTheMargin", kProgramRows, 647, 30, 320, 240, std::nullopt},
        OutlineCase{"RightEdgeLeftOfTheMargin", kProgramRows, -325, 30, 320, 240, std::nullopt},
        OutlineCase{"RightEdgeInTheMargin", kProgramRows, -324, 30, 320, 240,
                    DockDrop{kJoin, 1, 0}},
        OutlineCase{"BottomAboveTheMargin", kProgramRows, 0, -245, 320, 240, std::nullopt},
        OutlineCase{"BottomInTheMargin", kProgramRows, 0, -244, 320, 240, DockDrop{kNew, 0, 0}},
        // The toolbar's outline over an empty dock, 0 high: its area is y -5 to 4.
        OutlineCase{"EmptyDockTakesAnOutlineOnIt", {}, 20, 0, 301, 28, DockDrop{kNew, 0, 20}},
        OutlineCase{"EmptyDockTakesAnOutlineAbove", {}, 20, -32, 301, 28, DockDrop{kNew, 0, 20}},
        OutlineCase{"EmptyDockRefusesAnOutlineBelow", {}, 20, 5, 301, 28, std::nullopt}),
    [](const testing::TestParamInfo<OutlineCase>& p) { return std::string(p.param.name); });

const std::vector<BoxSize> kThreeButtons{{96, 24}, {96, 24}, {96, 24}};

struct FlowCase {
  const char* name;
  std::vector<BoxSize> buttons;
  int perRow;
  BoxSize size;
  std::vector<FlowPoint> points;
};

class ButtonFlowTest : public testing::TestWithParam<FlowCase> {};

TEST_P(ButtonFlowTest, LaysTheButtonsOutInRows) {
  const FlowCase& c = GetParam();
  const vcl::ButtonFlow flow = vcl::FlowButtons(c.buttons, c.perRow);
  EXPECT_EQ(flow.size, c.size);
  EXPECT_EQ(flow.points, c.points);
}

INSTANTIATE_TEST_SUITE_P(
    Flows, ButtonFlowTest,
    testing::Values(
        FlowCase{"ThreeInARow", kThreeButtons, 3, {288, 24}, {{0, 0}, {96, 0}, {192, 0}}},
        FlowCase{"TwoAndOne", kThreeButtons, 2, {192, 48}, {{0, 0}, {96, 0}, {0, 24}}},
        FlowCase{"OnePerRow", kThreeButtons, 1, {96, 72}, {{0, 0}, {0, 24}, {0, 48}}},
        FlowCase{"NoneARowCountsAsOne", kThreeButtons, 0, {96, 72}, {{0, 0}, {0, 24}, {0, 48}}},
        FlowCase{"MoreARowThanButtons", kThreeButtons, 5, {288, 24}, {{0, 0}, {96, 0}, {192, 0}}},
        // Lower buttons stand in the middle of their row; the widest row sets the width.
        FlowCase{"MixedSizes",
                 {{96, 24}, {120, 30}, {150, 20}},
                 2,
                 {216, 50},
                 {{0, 3}, {96, 0}, {0, 30}}},
        FlowCase{"NoButtons", {}, 3, {0, 0}, {}}),
    [](const testing::TestParamInfo<FlowCase>& p) { return std::string(p.param.name); });

struct PerRowCase {
  const char* name;
  std::vector<BoxSize> buttons;
  int width;
  int perRow;
};

class ButtonsPerRowTest : public testing::TestWithParam<PerRowCase> {};

TEST_P(ButtonsPerRowTest, TakesTheWidestLayoutThatFits) {
  const PerRowCase& c = GetParam();
  EXPECT_EQ(vcl::ButtonsPerRowFor(c.buttons, c.width), c.perRow);
}

INSTANTIATE_TEST_SUITE_P(
    Widths, ButtonsPerRowTest,
    testing::Values(PerRowCase{"Wide", kThreeButtons, 1000, 3},
                    PerRowCase{"ExactlyThree", kThreeButtons, 288, 3},
                    PerRowCase{"JustUnderThree", kThreeButtons, 287, 2},
                    PerRowCase{"ExactlyTwo", kThreeButtons, 192, 2},
                    PerRowCase{"JustUnderTwo", kThreeButtons, 191, 1},
                    PerRowCase{"NarrowerThanOne", kThreeButtons, 10, 1},
                    PerRowCase{"Negative", kThreeButtons, -5, 1},
                    // The widest row counts: 150 + 96 does not fit 240, 150 alone does.
                    PerRowCase{"WidestRowCounts", {{150, 24}, {96, 24}, {96, 24}}, 240, 1},
                    PerRowCase{"NoButtons", {}, 100, 1}),
    [](const testing::TestParamInfo<PerRowCase>& p) { return std::string(p.param.name); });

struct HeightCase {
  const char* name;
  std::vector<BoxSize> buttons;
  int height;
  int perRow;
};

class ButtonsPerRowForHeightTest : public testing::TestWithParam<HeightCase> {};

TEST_P(ButtonsPerRowForHeightTest, TakesTheTallestLayoutThatFits) {
  const HeightCase& c = GetParam();
  EXPECT_EQ(vcl::ButtonsPerRowForHeight(c.buttons, c.height), c.perRow);
}

// Three 96 x 24 buttons are 24 high in one row, 48 as two and one, 72 one a row.
INSTANTIATE_TEST_SUITE_P(
    Heights, ButtonsPerRowForHeightTest,
    testing::Values(HeightCase{"OneRowHigh", kThreeButtons, 24, 3},
                    HeightCase{"JustUnderTwoRows", kThreeButtons, 47, 3},
                    HeightCase{"ExactlyTwoRows", kThreeButtons, 48, 2},
                    HeightCase{"JustUnderThreeRows", kThreeButtons, 71, 2},
                    HeightCase{"ExactlyThreeRows", kThreeButtons, 72, 1},
                    HeightCase{"Tall", kThreeButtons, 1000, 1},
                    HeightCase{"LowerThanOneRow", kThreeButtons, 10, 3},
                    HeightCase{"Negative", kThreeButtons, -5, 3},
                    // The highest button sets its row's height: one a row is 30 + 24 + 24.
                    HeightCase{"HighestButtonCounts", {{96, 24}, {96, 30}, {96, 24}}, 77, 2},
                    HeightCase{"HighestButtonCountsAllRows", {{96, 24}, {96, 30}, {96, 24}}, 78, 1},
                    // Four buttons: three a row are as high as two a row; the fewer wins.
                    HeightCase{
                        "FewerOfEquallyHigh", {{96, 24}, {96, 24}, {96, 24}, {96, 24}}, 48, 2},
                    HeightCase{"OneButton", {{96, 24}}, 100, 1},
                    HeightCase{"NoButtons", {}, 100, 1}),
    [](const testing::TestParamInfo<HeightCase>& p) { return std::string(p.param.name); });

struct ScreenCase {
  const char* name;
  BoxRect bar;
  BoxRect placed;
};

class PlaceOnScreenTest : public testing::TestWithParam<ScreenCase> {};

// The screen of the right of two, 1024 x 768 beside a 1280 x 1024 one.
const BoxRect kScreen{1280, 0, 1024, 768};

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
