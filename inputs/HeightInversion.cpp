#include "inputs/HeightInversion.h"

#include <algorithm>
#include <array>
#include <cstddef>

#include "generator/DepthLevel.h"

namespace inputs {

std::uint8_t InvertedGrey(std::uint8_t grey) {
  const int level = generator::NearestLevel - generator::DepthLevelOf(grey);
  // 255 - grey never lies above level `level`; it lies below it for the top greys of the
  // original level, which then take the lowest grey of `level`.
  return static_cast<std::uint8_t>(std::max(255 - grey, level * generator::DepthStep));
}

void InvertHeights(vcl::TBitmap& heightMap) {
  std::array<std::uint8_t, 256> inverted{};
  for (std::size_t grey = 0; grey < inverted.size(); ++grey) {
    inverted[grey] = InvertedGrey(static_cast<std::uint8_t>(grey));
  }
  const int width = heightMap.Width();
  for (int i = 0; i < heightMap.Height(); ++i) {
    std::uint8_t* pixel = heightMap.ScanLine(i);
    for (int j = 0; j < width; ++j, pixel += 3) {
      pixel[0] = pixel[1] = pixel[2] = inverted[pixel[0]];
    }
  }
}

}  // namespace inputs
