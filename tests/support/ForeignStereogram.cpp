/*
 * Builds a stereogram line by line: random glyph indices fill the first period, later cells copy
 * an earlier index, and the finished row is then encoded as one-byte or two-byte text. The
 * separations are recorded alongside as the expected answer for a reader.
 */
#include "support/ForeignStereogram.h"

#include <algorithm>
#include <random>

namespace testing_support {

ForeignStereogram MakeForeignStereogram(int width, int height, int cellBytes, int period,
                                        const std::function<int(int, int)>& depth,
                                        std::uint32_t seed, int alphabet) {
  static constexpr char kAscii[] = "#$%&*+=@ABCDEFGH";
  std::mt19937 random(seed);
  std::uniform_int_distribution<int> pick(0, std::clamp(alphabet, 1, 16) - 1);
  ForeignStereogram result;
  result.separations.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
  std::vector<int> row(static_cast<std::size_t>(width));
  for (int i = 0; i < height; ++i) {
    for (int j = 0; j < width; ++j) {
      const auto at = static_cast<std::size_t>(j);
      if (j < period) {
        row[at] = pick(random);
        continue;
      }
      // Greater depth means a shorter copy distance: period 24 and depth 4 copy from 20 cells
      // back. A depth from 0 to period - 1 keeps the source inside the row and before this cell.
      const int separation = period - depth(i, j);
      row[at] = row[at - static_cast<std::size_t>(separation)];
      result.separations[static_cast<std::size_t>(i) * static_cast<std::size_t>(width) + at] =
          static_cast<std::uint8_t>(separation);
    }
    for (const int glyph : row) {
      if (cellBytes == 1) {
        result.text += kAscii[glyph];
      } else {
        // Hiragana from ぁ on: 0x82 0x9F + glyph.
        result.text += static_cast<char>(0x82);
        result.text += static_cast<char>(0x9F + glyph);
      }
    }
    result.text += '\n';
  }
  return result;
}

}  // namespace testing_support
