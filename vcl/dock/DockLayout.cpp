#include "vcl/dock/DockLayout.h"

#include <algorithm>

#include "vcl/dock/Wide.h"

namespace vcl {

using detail::ToInt;
using detail::Wide;

namespace {

std::vector<DockBarPlacement> PlaceRow(const DockLayout::Row& row, int top, Wide dockWidth) {
  const std::size_t count = row.size();
  std::vector<Wide> x(count);
  // Each bar at its stored position, but not over the bar before it.
  Wide end = 0;
  for (std::size_t i = 0; i < count; ++i) {
    x[i] = std::max<Wide>(std::max(row[i].position, 0), end);
    end = x[i] + std::max(row[i].width, 0);
  }
  // From the right: a bar reaching past the right edge, or into the bar after it, moves
  // left, but no further than the bars before it need when they lie end to end.
  std::vector<Wide> packed(count);
  Wide sum = 0;
  for (std::size_t i = 0; i < count; ++i) {
    packed[i] = sum;
    sum += std::max(row[i].width, 0);
  }
  Wide limit = dockWidth;
  for (std::size_t i = count; i-- > 0;) {
    x[i] = std::max(packed[i], std::min(x[i], limit - std::max(row[i].width, 0)));
    limit = x[i];
  }

  std::vector<DockBarPlacement> placed(count);
  for (std::size_t i = 0; i < count; ++i) {
    const int width = std::max(row[i].width, 0);
    placed[i] = DockBarPlacement{ToInt(x[i]), top, width, std::max(row[i].height, 0),
                                 ToInt(std::clamp<Wide>(dockWidth - x[i], 0, width))};
  }
  return placed;
}

}  // namespace

DockLayout::DockLayout(const std::vector<Row>& rows, int dockWidth)
    : width_(std::max(dockWidth, 0)) {
  rows_.reserve(rows.size());
  Wide top = 0;
  for (const Row& row : rows) {
    int height = 0;
    for (const DockBarInput& bar : row) height = std::max(height, bar.height);
    rows_.push_back(RowPlacement{ToInt(top), height, PlaceRow(row, ToInt(top), width_)});
    top += height;
  }
  height_ = ToInt(top);
}

DockDrop DockLayout::DropAt(int middleY, int outlineLeft) const {
  const int position = std::max(outlineLeft, 0);

  // The edges a new row can go in at: above the first row that takes space, and below each
  // row that does (which is also the top of the next one), with the index the new row takes.
  struct Edge {
    Wide y;
    std::size_t newRow;
  };
  std::vector<Edge> edges;
  for (std::size_t r = 0; r < rows_.size(); ++r) {
    if (rows_[r].height == 0) continue;
    if (edges.empty()) edges.push_back(Edge{rows_[r].top, r});
    edges.push_back(Edge{Wide{rows_[r].top} + rows_[r].height, r + 1});
  }
  if (edges.empty()) return DockDrop{DockDrop::Kind::NewRow, 0, position};

  // How many pixel lines away from an edge the point is: the line just below the edge is
  // the first, and so is the line just above it.
  const Wide y = middleY;
  auto linesAway = [y](const Edge& edge) { return y >= edge.y ? y - edge.y + 1 : edge.y - y; };
  const Edge* nearest = &edges.front();
  for (const Edge& edge : edges) {
    if (linesAway(edge) < linesAway(*nearest)) nearest = &edge;
  }
  if (linesAway(*nearest) <= kNewRowMargin || y < edges.front().y || y >= edges.back().y) {
    return DockDrop{DockDrop::Kind::NewRow, nearest->newRow, position};
  }
  for (std::size_t r = 0; r < rows_.size(); ++r) {
    if (y >= rows_[r].top && y < Wide{rows_[r].top} + rows_[r].height) {
      return DockDrop{DockDrop::Kind::JoinRow, r, position};
    }
  }
  return DockDrop{DockDrop::Kind::NewRow, edges.back().newRow, position};  // not reached
}

std::optional<DockDrop> DockLayout::DropOutline(int left, int top, int width, int height) const {
  const Wide l = left;
  const Wide t = top;
  const Wide r = l + std::max(width, 0);
  const Wide b = t + std::max(height, 0);
  // The dock's area grown by the margin; an outline meets it when the two overlap.
  const Wide areaLeft = -kNewRowMargin;
  const Wide areaTop = -kNewRowMargin;
  const Wide areaRight = Wide{width_} + kNewRowMargin;
  const Wide areaBottom = Wide{height_} + kNewRowMargin;
  if (r <= areaLeft || l >= areaRight || b <= areaTop || t >= areaBottom) return std::nullopt;
  return DropAt(ToInt(t + std::max(height, 0) / 2), left);
}

}  // namespace vcl
