// Test helper: text stereograms as other programs make them, to read back their depth:
// one-byte (ASCII) or two-byte glyphs, a base period of their own, fresh random glyphs from
// a small alphabet in each line's first period, then every cell a copy of the cell
// `period - depth` to its left.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace testing_support {

struct ForeignStereogram {
  std::string text;  // the lines, each ending in LF
  // Row-major, one a cell: the separation each cell was copied at, 0 for the fresh cells.
  std::vector<std::uint8_t> separations;
};

// width x height cells; depth(i, j) in 0 .. period - 2 is the depth of cell (i, j);
// cellBytes 1 (glyphs of printable ASCII) or 2 (full-width kana); alphabet glyphs at most
// (up to 16), the same stereogram for the same seed.
ForeignStereogram MakeForeignStereogram(int width, int height, int cellBytes, int period,
                                        const std::function<int(int, int)>& depth,
                                        std::uint32_t seed, int alphabet = 12);

}  // namespace testing_support
