/*
 * Sizes the cells of a picture in whole pixels and widens a row of greys to match.
 */
#include "reveal/PictureZoom.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace reveal {

namespace {

constexpr std::array<int, 10> kSteps = {1, 2, 3, 4, 6, 8, 12, 16, 24, kMaxCellPixels};

}  // namespace

int LargestCellPixels(int width, int height) {
  // The 1 keeps an empty picture from dividing by zero.
  const int side = std::max({width, height, 1});
  // 2000 cells give 32767 / 2000 = 16; above 32767 cells the quotient is 0 and the clamp lifts it
  // to 1.
  return std::clamp(kMaxPictureSide / side, 1, kMaxCellPixels);
}

int ZoomedIn(int cellPixels, int largest) {
  for (const int step : kSteps) {
    // The first larger step decides: from 6 with largest 7 it is 8, so 6 stays.
    if (step > cellPixels) return step <= largest ? step : cellPixels;
  }
  return cellPixels;
}

int ZoomedOut(int cellPixels) {
  for (auto step = kSteps.rbegin(); step != kSteps.rend(); ++step) {
    if (*step < cellPixels) return *step;
  }
  return cellPixels;
}

void ScaleRow(std::span<const std::uint8_t> greys, int cellPixels, std::uint8_t* out) {
  const auto size = static_cast<std::size_t>(cellPixels);
  for (const std::uint8_t grey : greys) {
    std::memset(out, grey, size);
    out += size;
  }
}

}  // namespace reveal
