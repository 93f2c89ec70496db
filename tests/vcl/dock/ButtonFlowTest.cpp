// How a floating toolbar lays out its buttons in rows, and how many buttons a row fit a
// width or a height it is given.
#include "vcl/dock/ButtonFlow.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace vcl {

void PrintTo(const BoxSize& s, std::ostream* os) { *os << s.width << "x" << s.height; }
void PrintTo(const FlowPoint& p, std::ostream* os) { *os << "(" << p.x << "," << p.y << ")"; }

}  // namespace vcl

namespace {

using vcl::BoxSize;
using vcl::FlowPoint;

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

}  // namespace
