// Where a dragged bar's outline lands.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "vcl/dock/DockLayout.h"

namespace {

using vcl::DockDrop;
using vcl::DockLayout;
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

}  // namespace
