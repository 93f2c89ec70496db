// Fitting a floating bar on a screen, without any widgets: where a box asked for at some
// place goes so that it lies wholly in the screen's area, moved in as little as it must.
#pragma once

namespace vcl {

// A rectangle on the desktop: its top left and its size.
struct BoxRect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  bool operator==(const BoxRect&) const = default;
};

// Where a floating bar asked for at `bar` goes so that it lies wholly in `screen`: moved in
// from whichever edges it crosses, as far as it must and no further, keeping its size. A bar
// wider or higher than the screen lies at the screen's left or top edge, so that its caption
// can be reached. A negative size counts as 0.
BoxRect PlaceOnScreen(const BoxRect& bar, const BoxRect& screen);

}  // namespace vcl
