// The 3D text generator: turns a grey height map and a text source into the rows of a
// text autostereogram, appended glyph by glyph to an output view.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#include "vcl/TBitmap.h"
#include "vcl/TMemoStrings.h"

namespace generator {

// Separation of the first eleven columns and of depth level 0.
inline constexpr int PatternPeriod = 10;
// d div DepthStep is the depth level, 0 to 8.
inline constexpr int DepthStep = 29;
// The ideographic space that stands for every glyph whose first byte is CR.
inline constexpr std::string_view BlankGlyph = "\x81\x40";
// Slots of the row buffer. A map wider than this gets a buffer as wide as its rows, so
// every column has a slot of its own and nothing is ever stored outside the buffer.
inline constexpr std::size_t RowCapacity = 65536;

// Separation for a grey value d (columns after the tenth): 10 - d div 29, 10 down to 2.
inline constexpr std::array<int, 256> kSeparation = [] {
  std::array<int, 256> table{};
  for (int d = 0; d < 256; ++d) table[static_cast<std::size_t>(d)] = PatternPeriod - d / DepthStep;
  return table;
}();

// For each row of the map and each pixel of the row, draws the next two bytes of the text
// (wrapping to its start), replaces a glyph starting with CR by BlankGlyph, and from the
// eleventh column on takes instead the glyph of the column `separation` to the left; each
// glyph is appended to the output at once, and an LF after each row.
//
// Throws the range-check error when the text is empty and the map has a pixel (nothing is
// appended then), and the memo-capacity error when the output is full; what was appended
// before the error stays.
void Make3DText(const vcl::TBitmap& heightMap, std::string_view textSource,
                vcl::TMemoStrings& output);

}  // namespace generator
