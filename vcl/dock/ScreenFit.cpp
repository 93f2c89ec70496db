#include "vcl/dock/ScreenFit.h"

#include <algorithm>

#include "vcl/dock/Wide.h"

namespace vcl {

using detail::ToInt;
using detail::Wide;

namespace {

// Where a span of `length` starting at `start` goes to lie within the span of `areaLength`
// from `areaStart`; at the area's start when it is longer.
Wide PlaceSpan(Wide start, Wide length, Wide areaStart, Wide areaLength) {
  const Wide furthest = areaStart + areaLength - length;
  return std::max(std::min(start, furthest), areaStart);
}

}  // namespace

BoxRect PlaceOnScreen(const BoxRect& bar, const BoxRect& screen) {
  const Wide width = std::max(bar.width, 0);
  const Wide height = std::max(bar.height, 0);
  return BoxRect{ToInt(PlaceSpan(bar.x, width, screen.x, std::max(screen.width, 0))),
                 ToInt(PlaceSpan(bar.y, height, screen.y, std::max(screen.height, 0))),
                 static_cast<int>(width), static_cast<int>(height)};
}

}  // namespace vcl
