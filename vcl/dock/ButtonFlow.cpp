/*
 * Lays buttons out row by row, summing in Wide and converting to int only for the results. The two
 * searches run the full layout for one candidate count after another and take the first that fits,
 * so their answers always agree with what FlowButtons produces.
 */
#include "vcl/dock/ButtonFlow.h"

#include <algorithm>
#include <cstddef>

#include "vcl/dock/Wide.h"

namespace vcl {

using detail::ToInt;
using detail::Wide;

ButtonFlow FlowButtons(const std::vector<BoxSize>& buttons, int perRow) {
  ButtonFlow flow;
  // At least 1, or the row loop below would never advance.
  flow.perRow = std::max(perRow, 1);
  const std::size_t step = static_cast<std::size_t>(flow.perRow);
  flow.points.resize(buttons.size());
  Wide top = 0;
  Wide widest = 0;
  for (std::size_t first = 0; first < buttons.size(); first += step) {
    const std::size_t last = std::min(buttons.size(), first + step);
    int rowHeight = 0;
    for (std::size_t i = first; i < last; ++i) rowHeight = std::max(rowHeight, buttons[i].height);
    Wide x = 0;
    for (std::size_t i = first; i < last; ++i) {
      const int height = std::max(buttons[i].height, 0);
      // Centres the button in its row: 20 high in a row of 30 puts it 5 below the row's top.
      flow.points[i] = FlowPoint{ToInt(x), ToInt(top + (rowHeight - height) / 2)};
      x += std::max(buttons[i].width, 0);
    }
    widest = std::max(widest, x);
    top += rowHeight;
  }
  flow.size = BoxSize{ToInt(widest), ToInt(top)};
  return flow;
}

int ButtonsPerRowFor(const std::vector<BoxSize>& buttons, int width) {
  // Each count is tried in turn because fewer a row is not always narrower: widths 10, 10, 50, 50
  // need 70 at three a row but 100 at two.
  for (std::size_t perRow = buttons.size(); perRow > 1; --perRow) {
    const int count = static_cast<int>(perRow);
    if (FlowButtons(buttons, count).size.width <= width) return count;
  }
  return 1;
}

int ButtonsPerRowForHeight(const std::vector<BoxSize>& buttons, int height) {
  // Counting at least one makes the answer 1 when there are no buttons.
  const std::size_t all = std::max<std::size_t>(buttons.size(), 1);
  for (std::size_t perRow = 1; perRow < all; ++perRow) {
    const int count = static_cast<int>(perRow);
    if (FlowButtons(buttons, count).size.height <= height) return count;
  }
  return static_cast<int>(all);
}

}  // namespace vcl
