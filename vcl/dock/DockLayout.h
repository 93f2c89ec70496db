// The layout of a dock's rows of bars, without any widgets: where each docked bar goes, how
// high the dock is, and where a dragged bar would land when dropped.
//
// Rows run from top to bottom. A row is as high as its tallest bar; an empty row takes no
// space, and the dock is as high as its rows together (0 when no bar is docked). The bars of
// a row keep their order from left to right. Each goes to its stored position, but no
// further left than the end of the bar before it. A bar that would then reach past the
// dock's right edge moves left, and the bars before it give way as far as they can, down to
// lying end to end from the left edge; what still does not fit is cut off at the right. The
// stored positions only go in: when the dock is widened again the bars go back to them.
//
// Sizes are a bar's docked outer size. Widths and heights are not negative, a negative
// stored position counts as 0, and a negative dock width as 0.
#pragma once

#include <cstddef>
#include <optional>
#include <vector>

namespace vcl {

// A docked bar as the layout sees it: its docked size and its stored position, the left x
// it asks for in its row.
struct DockBarInput {
  int width = 0;
  int height = 0;
  int position = 0;
};

// Where a bar is placed: its full docked size at (x, y), of which the first visibleWidth
// pixels lie inside the dock (0 when it lies wholly past the right edge).
struct DockBarPlacement {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  int visibleWidth = 0;
  bool operator==(const DockBarPlacement&) const = default;
};

// Where a dropped bar lands: the row it joins, or a new row, and its stored position there.
struct DockDrop {
  enum class Kind { JoinRow, NewRow };
  Kind kind = Kind::JoinRow;
  // JoinRow: the row it joins. NewRow: the index the new row takes; the rows from that index
  // on move down by one.
  std::size_t row = 0;
  int position = 0;
  bool operator==(const DockDrop&) const = default;
};

class DockLayout {
 public:
  using Row = std::vector<DockBarInput>;

  // A drop whose point lies this close to the edge between two rows (or above the first or
  // below the last) starts a new row there: the pixel lines kNewRowMargin above the edge
  // and kNewRowMargin below it.
  static constexpr int kNewRowMargin = 5;

  // A dock with no rows: 0 high.
  DockLayout() = default;
  DockLayout(const std::vector<Row>& rows, int dockWidth);

  int Width() const { return width_; }
  int Height() const { return height_; }
  // As many rows as went in, empty ones too.
  std::size_t RowCount() const { return rows_.size(); }
  int RowTop(std::size_t row) const { return rows_.at(row).top; }
  int RowHeight(std::size_t row) const { return rows_.at(row).height; }
  // The placements of a row's bars, in the order the bars went in.
  const std::vector<DockBarPlacement>& Bars(std::size_t row) const { return rows_.at(row).bars; }

  // Where a bar dragged over the dock lands when dropped: middleY is the y of the middle of
  // its outline, outlineLeft the outline's left edge, both in the dock's coordinates. A point
  // within kNewRowMargin of a row's top or bottom edge starts a new row at that edge (the
  // nearer edge when it is near both, the upper one on a tie), as does a point above or
  // below every row; any other point joins the row it lies in. The position is the outline's
  // left edge, 0 when that lies left of the dock. With no bar docked the drop makes row 0.
  // The layout is taken as it is: a bar dragged within its own dock is still in it here.
  DockDrop DropAt(int middleY, int outlineLeft) const;

  // Where a bar lands when its outline (its docked size at left, top, in the dock's
  // coordinates) is dropped: nowhere when the outline lies away from the dock, that is when
  // it does not meet the dock's area grown by kNewRowMargin on every side (so that an empty
  // dock, 0 high, still takes bars); otherwise DropAt the middle of the outline's height.
  std::optional<DockDrop> DropOutline(int left, int top, int width, int height) const;

 private:
  struct RowPlacement {
    int top = 0;
    int height = 0;
    std::vector<DockBarPlacement> bars;
  };

  std::vector<RowPlacement> rows_;
  int width_ = 0;
  int height_ = 0;
};

}  // namespace vcl
