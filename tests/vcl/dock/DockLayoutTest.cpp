/*
 * Checks where a dock puts bars that have stored positions, given its rows and width, and which
 * row a dragged bar would land in for a vertical position and a left edge. Each table of cases
 * runs through one parameterized test, which builds a DockLayout from the case's rows and compares
 * what it reports: placements, row tops and heights in the first table, a DockDrop in the second.
 * Two plain tests add a dock that is narrowed and widened again, and a default-constructed one.
 * The tests share constant rows only, so their order does not matter.
 */
#include "vcl/dock/DockLayout.h"

#include <gtest/gtest.h>

#include <climits>
#include <ostream>
#include <string>
#include <vector>

namespace vcl {

// GoogleTest finds this printer by argument-dependent lookup, so it has to stand in the namespace
// of DockBarPlacement. Moved into the unnamed namespace below, it would not be found when a
// placement mismatch is reported.
void PrintTo(const DockBarPlacement& p, std::ostream* os) {
  *os << "(" << p.x << "," << p.y << " " << p.width << "x" << p.height << " visible "
      << p.visibleWidth << ")";
}

// Any kind other than JoinRow prints as a new row, so a further kind would need its own text here
// to keep failure messages true.
void PrintTo(const DockDrop& d, std::ostream* os) {
  *os << (d.kind == DockDrop::Kind::JoinRow ? "join row " : "new row ") << d.row << " at "
      << d.position;
}

}  // namespace vcl

namespace {

using vcl::DockBarInput;
using vcl::DockBarPlacement;
using vcl::DockDrop;
using vcl::DockLayout;
using Rows = std::vector<DockLayout::Row>;
using Placements = std::vector<std::vector<DockBarPlacement>>;

// The program's dock: the toolbar (three 96 x 24 buttons) in row 0, the two panes in row 1.
const DockBarInput kToolbar{301, 28, 0};
const DockBarInput kPane1{320, 240, 0};
// Starts where kPane1 ends, 0 + 320, so the two touch with neither gap nor overlap. Together they
// take 640 of the dock's 642; in a narrower dock kPane1 is already at the left edge and cannot
// give way, so this pane is cut instead.
const DockBarInput kPane2{320, 240, 320};
const Rows kProgramRows{{kToolbar}, {kPane1, kPane2}};

// One dock and all that is expected of it. The lists placed, rowTops and rowHeights run parallel
// to rows, with an entry for an empty row too.
struct LayoutCase {
  const char* name;
  Rows rows;
  int dockWidth;
  // Each placement reads x, y, width, height, visible width. The width stays the bar's own even
  // when the dock cuts it; only the visible width shrinks, down to 0.
  Placements placed;
  std::vector<int> rowTops;
  std::vector<int> rowHeights;
  int height;
};

// Lets GoogleTest show a case by its name instead of dumping the bytes of the struct, which hold
// pointers and say nothing to a reader.
void PrintTo(const LayoutCase& c, std::ostream* os) { *os << c.name; }

class DockLayoutPlacementTest : public testing::TestWithParam<LayoutCase> {};

TEST_P(DockLayoutPlacementTest, PlacesBarsAndSizesTheDock) {
  const LayoutCase& c = GetParam();
  const DockLayout layout(c.rows, c.dockWidth);
  EXPECT_EQ(layout.Height(), c.height);
  // An assertion that ends the test, because the loop below asks the layout for as many rows as
  // the case lists; with fewer rows in the layout those calls would have nothing to refer to.
  ASSERT_EQ(layout.RowCount(), c.placed.size());
  for (std::size_t r = 0; r < c.placed.size(); ++r) {
    SCOPED_TRACE(testing::Message() << "row " << r);
    // at() throws if a case lists fewer tops or heights than rows, so an incomplete case fails
    // instead of reading past the end of its list.
    EXPECT_EQ(layout.RowTop(r), c.rowTops.at(r));
    EXPECT_EQ(layout.RowHeight(r), c.rowHeights.at(r));
    EXPECT_EQ(layout.Bars(r), c.placed[r]);
  }
}

// Bars that overlap are pushed right, then the row is moved left as far as the dock's right edge
// demands, but not past 0. In BarsBeforeGiveWay the dock is 220 wide: the second bar goes from 250
// to 220 - 100 = 120, and the first from 100 to 120 - 100 = 20. In
// BarsBeforeGiveWayDownToTheLeftEdge three bars of 100 cannot fit 250, so they stand at 0, 100 and
// 200 and the last shows 250 - 200 = 50. An empty row has height 0 and the top of whatever follows
// it.
INSTANTIATE_TEST_SUITE_P(
    Rows, DockLayoutPlacementTest,
    testing::Values(
        LayoutCase{"ProgramAtStart",
                   kProgramRows,
                   642,
                   {{{0, 0, 301, 28, 301}}, {{0, 28, 320, 240, 320}, {320, 28, 320, 240, 320}}},
                   {0, 28},
                   {28, 240},
                   268},
        // The second pane cannot move left past the first: it is cut off.
        LayoutCase{"ProgramNarrowedTo500",
                   kProgramRows,
                   500,
                   {{{0, 0, 301, 28, 301}}, {{0, 28, 320, 240, 320}, {320, 28, 320, 240, 180}}},
                   {0, 28},
                   {28, 240},
                   268},
        LayoutCase{"ProgramNarrowerThanTheToolbar",
                   kProgramRows,
                   200,
                   {{{0, 0, 301, 28, 200}}, {{0, 28, 320, 240, 200}, {320, 28, 320, 240, 0}}},
                   {0, 28},
                   {28, 240},
                   268},
        LayoutCase{"NoRows", {}, 642, {}, {}, {}, 0},
        LayoutCase{"OnlyEmptyRows", {{}, {}}, 642, {{}, {}}, {0, 0}, {0, 0}, 0},
        LayoutCase{"EmptyRowsTakeNoSpace",
                   {{}, {{50, 20, 10}}, {}, {{40, 30, 0}}, {}},
                   300,
                   {{}, {{10, 0, 50, 20, 50}}, {}, {{0, 20, 40, 30, 40}}, {}},
                   {0, 0, 20, 20, 50},
                   {0, 20, 0, 30, 0},
                   50},
        LayoutCase{
            "RowIsAsHighAsItsTallestBar",
            {{{30, 10, 0}, {30, 40, 30}, {30, 25, 60}}, {{30, 5, 0}}},
            300,
            {{{0, 0, 30, 10, 30}, {30, 0, 30, 40, 30}, {60, 0, 30, 25, 30}}, {{0, 40, 30, 5, 30}}},
            {0, 40},
            {40, 5},
            45},
        LayoutCase{"GapsBetweenBarsStay",
                   {{{50, 20, 10}, {50, 20, 100}, {50, 20, 200}}},
                   400,
                   {{{10, 0, 50, 20, 50}, {100, 0, 50, 20, 50}, {200, 0, 50, 20, 50}}},
                   {0},
                   {20},
                   20},
        LayoutCase{"OverlapGoesRight",
                   {{{100, 20, 0}, {100, 20, 50}, {100, 20, 60}}},
                   400,
                   {{{0, 0, 100, 20, 100}, {100, 0, 100, 20, 100}, {200, 0, 100, 20, 100}}},
                   {0},
                   {20},
                   20},
        LayoutCase{"NegativePositionCountsAsZero",
                   {{{100, 20, -40}, {100, 20, -5}}},
                   400,
                   {{{0, 0, 100, 20, 100}, {100, 0, 100, 20, 100}}},
                   {0},
                   {20},
                   20},
        LayoutCase{"BarPastTheRightEdgeMovesLeftIntoTheGap",
                   {{{100, 20, 0}, {100, 20, 300}}},
                   350,
                   {{{0, 0, 100, 20, 100}, {250, 0, 100, 20, 100}}},
                   {0},
                   {20},
                   20},
        LayoutCase{"BarsBeforeGiveWay",
                   {{{100, 20, 100}, {100, 20, 250}}},
                   220,
                   {{{20, 0, 100, 20, 100}, {120, 0, 100, 20, 100}}},
                   {0},
                   {20},
                   20},
        LayoutCase{"BarsBeforeGiveWayDownToTheLeftEdge",
                   {{{100, 20, 100}, {100, 20, 200}, {100, 20, 400}}},
                   250,
                   {{{0, 0, 100, 20, 100}, {100, 0, 100, 20, 100}, {200, 0, 100, 20, 50}}},
                   {0},
                   {20},
                   20},
        LayoutCase{"OnlyTheBarsThatMustMove",
                   {{{100, 20, 0}, {50, 20, 150}, {100, 20, 300}}},
                   320,
                   {{{0, 0, 100, 20, 100}, {150, 0, 50, 20, 50}, {220, 0, 100, 20, 100}}},
                   {0},
                   {20},
                   20},
        LayoutCase{"BarWhollyPastTheEdgeShowsNothing",
                   {{{200, 20, 0}, {100, 20, 0}}},
                   150,
                   {{{0, 0, 200, 20, 150}, {200, 0, 100, 20, 0}}},
                   {0},
                   {20},
                   20},
        LayoutCase{"ZeroWidthDock", {{{100, 20, 40}}}, 0, {{{0, 0, 100, 20, 0}}}, {0}, {20}, 20},
        LayoutCase{"NegativeDockWidthCountsAsZero",
                   {{{100, 20, 40}}},
                   -30,
                   {{{0, 0, 100, 20, 0}}},
                   {0},
                   {20},
                   20},
        LayoutCase{"HugePositionsDoNotOverflow",
                   {{{100, 20, INT_MAX - 10}, {100, 20, INT_MAX}}},
                   1000,
                   {{{800, 0, 100, 20, 100}, {900, 0, 100, 20, 100}}},
                   {0},
                   {20},
                   20}),
    [](const testing::TestParamInfo<LayoutCase>& p) { return std::string(p.param.name); });

// The stored positions are the layout's input only: a dock narrowed and widened again
// places the bars as before.
TEST(DockLayout, WideningAgainRestoresThePlaces) {
  // Row 0 has room at 700 but not at 220, where its bars go to 20 and 120. The panes of row 1 stay
  // at 0 and 320 at both widths and are merely cut.
  Rows rows{{{100, 20, 100}, {100, 20, 250}}, {kPane1, kPane2}};
  const Rows before = rows;
  const DockLayout wide(rows, 700);
  const DockLayout narrow(rows, 220);
  // Without this check the test would prove nothing if the narrow dock happened to move no bar.
  EXPECT_NE(narrow.Bars(0), wide.Bars(0));
  const DockLayout again(rows, 700);
  for (std::size_t r = 0; r < rows.size(); ++r) EXPECT_EQ(again.Bars(r), wide.Bars(r));
  // Ties the result to the stored position itself; comparing the two wide layouts alone would also
  // pass if both were wrong in the same way.
  EXPECT_EQ(again.Bars(0)[1].x, 250);
  // The layouts were built from rows directly, so this shows that building them wrote no moved
  // position back into it.
  for (std::size_t r = 0; r < rows.size(); ++r) {
    for (std::size_t i = 0; i < rows[r].size(); ++i) {
      EXPECT_EQ(rows[r][i].position, before[r][i].position);
    }
  }
}

// A layout made without rows or a width answers like the NoRows case: no rows and a height of 0.
TEST(DockLayout, DefaultIsAnEmptyDock) {
  const DockLayout layout;
  EXPECT_EQ(layout.Height(), 0);
  EXPECT_EQ(layout.RowCount(), 0u);
}

// A drag and its result. Here middleY is counted in lines from the dock's top and may lie outside
// the dock, and outlineLeft becomes the drop's position, with a negative one taken as 0.
struct DropCase {
  const char* name;
  Rows rows;
  int middleY;
  int outlineLeft;
  DockDrop drop;
};

void PrintTo(const DropCase& c, std::ostream* os) { *os << c.name; }

class DockLayoutDropTest : public testing::TestWithParam<DropCase> {};

// The dock width is the same for all cases and does not limit the position: a left edge of 700 is
// kept in a dock of 642. Bringing such a bar back into view is left to the placement rules tested
// above.
TEST_P(DockLayoutDropTest, FindsWhereTheBarLands) {
  const DropCase& c = GetParam();
  EXPECT_EQ(DockLayout(c.rows, 642).DropAt(c.middleY, c.outlineLeft), c.drop);
}

constexpr auto kJoin = DockDrop::Kind::JoinRow;
constexpr auto kNew = DockDrop::Kind::NewRow;

// The program's rows: row 0 is lines 0-27, row 1 lines 28-267.
// Rows with empty ones among them: row 1 is lines 0-19, row 3 lines 20-49.
const Rows kSparseRows{{}, {{50, 20, 0}}, {}, {{50, 30, 0}}, {}};
// A row 4 lines high, lines 0-3: both its edges are near every line of it.
const Rows kThinRow{{{50, 4, 0}}};
// One row 3 lines high: its middle line is as near its top as its bottom.
const Rows kOddRow{{{50, 3, 0}}};

INSTANTIATE_TEST_SUITE_P(
    Points, DockLayoutDropTest,
    testing::Values(
        DropCase{"FarAboveTheDock", kProgramRows, -100, 10, {kNew, 0, 10}},
        DropCase{"SixLinesAboveTheTop", kProgramRows, -6, 10, {kNew, 0, 10}},
        DropCase{"FiveLinesAboveTheTop", kProgramRows, -5, 10, {kNew, 0, 10}},
        DropCase{"FirstLineOfTheDock", kProgramRows, 0, 10, {kNew, 0, 10}},
        DropCase{"FifthLineOfRow0", kProgramRows, 4, 10, {kNew, 0, 10}},
        DropCase{"SixthLineOfRow0", kProgramRows, 5, 10, {kJoin, 0, 10}},
        DropCase{"MiddleOfRow0", kProgramRows, 14, 10, {kJoin, 0, 10}},
        DropCase{"SixthLineFromTheBottomOfRow0", kProgramRows, 22, 10, {kJoin, 0, 10}},
        DropCase{"FifthLineFromTheBottomOfRow0", kProgramRows, 23, 10, {kNew, 1, 10}},
        DropCase{"LastLineOfRow0", kProgramRows, 27, 10, {kNew, 1, 10}},
        DropCase{"FirstLineOfRow1", kProgramRows, 28, 10, {kNew, 1, 10}},
        DropCase{"FifthLineOfRow1", kProgramRows, 32, 10, {kNew, 1, 10}},
        DropCase{"SixthLineOfRow1", kProgramRows, 33, 10, {kJoin, 1, 10}},
        DropCase{"MiddleOfRow1", kProgramRows, 148, 330, {kJoin, 1, 330}},
        DropCase{"SixthLineFromTheBottomOfRow1", kProgramRows, 262, 10, {kJoin, 1, 10}},
        DropCase{"FifthLineFromTheBottomOfRow1", kProgramRows, 263, 10, {kNew, 2, 10}},
        DropCase{"LastLineOfTheDock", kProgramRows, 267, 10, {kNew, 2, 10}},
        DropCase{"FifthLineBelowTheDock", kProgramRows, 272, 10, {kNew, 2, 10}},
        DropCase{"FarBelowTheDock", kProgramRows, 1000, 10, {kNew, 2, 10}},
        DropCase{"OutlineLeftOfTheDockTakesPosition0", kProgramRows, 148, -37, {kJoin, 1, 0}},
        DropCase{"OutlinePastTheRightEdgeKeepsItsPosition", kProgramRows, 14, 700, {kJoin, 0, 700}},
        DropCase{"EmptyDock", {}, 14, 25, {kNew, 0, 25}},
        DropCase{"DockOfEmptyRows", {{}, {}}, 0, 25, {kNew, 0, 25}},
        DropCase{"AboveRowsAfterEmptyOnes", kSparseRows, 2, 0, {kNew, 1, 0}},
        DropCase{"JoinsRowAfterEmptyOnes", kSparseRows, 10, 0, {kJoin, 1, 0}},
        DropCase{"BetweenRowsWithAnEmptyOneBetween", kSparseRows, 19, 0, {kNew, 2, 0}},
        DropCase{"JoinsTheLastRow", kSparseRows, 35, 0, {kJoin, 3, 0}},
        DropCase{"BelowTheLastRow", kSparseRows, 49, 0, {kNew, 4, 0}},
        DropCase{"ThinRowNearerItsTop", kThinRow, 1, 0, {kNew, 0, 0}},
        DropCase{"ThinRowNearerItsBottom", kThinRow, 2, 0, {kNew, 1, 0}},
        DropCase{"TieGoesToTheUpperEdge", kOddRow, 1, 0, {kNew, 0, 0}}),
    [](const testing::TestParamInfo<DropCase>& p) { return std::string(p.param.name); });

}  // namespace
