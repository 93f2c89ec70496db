// The buttons of a floating toolbar laid out in rows, without any widgets: where each button
// goes for a given number of buttons a row, and how many a row fit a width or a height the
// toolbar is given.
//
// Sizes are a button's outer size; a negative width or height counts as 0.
#pragma once

#include <vector>

namespace vcl {

// A size, as the layouts below see it.
struct BoxSize {
  int width = 0;
  int height = 0;
  bool operator==(const BoxSize&) const = default;
};

// Where an item of a ButtonFlow goes, from the top left of the area.
struct FlowPoint {
  int x = 0;
  int y = 0;
  bool operator==(const FlowPoint&) const = default;
};

// The buttons of a floating toolbar, laid out in rows of perRow buttons (the last row may
// hold fewer), each row's buttons end to end from the left, each row as high as its highest
// button, lower buttons in the middle of their row's height, the rows one below the other.
// The area is as wide as the widest row and as high as the rows together.
struct ButtonFlow {
  int perRow = 1;
  BoxSize size;
  std::vector<FlowPoint> points;
};

// The buttons in rows of perRow (less than 1 counts as 1).
ButtonFlow FlowButtons(const std::vector<BoxSize>& buttons, int perRow);

// How many buttons a row takes when the toolbar is given `width` for its buttons: the most
// (all of them in one row at best) whose rows are no wider than that, or one a row when not
// even that fits.
int ButtonsPerRowFor(const std::vector<BoxSize>& buttons, int width);

// How many buttons a row takes when the toolbar is given `height` for its buttons: the fewest
// (one a row at best) whose rows together are no higher than that, or all of them in one row
// when not even that fits. The taller the toolbar, the fewer buttons a row.
int ButtonsPerRowForHeight(const std::vector<BoxSize>& buttons, int height);

}  // namespace vcl
