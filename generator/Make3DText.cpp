#include "generator/Make3DText.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "vcl/Cp932.h"
#include "vcl/Exception.h"

namespace generator {

namespace {

// Zero, one or two bytes of the text source.
struct Glyph {
  std::uint8_t size = 0;
  char bytes[2] = {};

  std::string_view View() const { return {bytes, size}; }
};

}  // namespace

void Make3DText(const vcl::TBitmap& heightMap, std::string_view textSource,
                vcl::TMemoStrings& output) {
  const int width = heightMap.Width();
  const int height = heightMap.Height();
  std::vector<Glyph> rowBuffer(std::max(RowCapacity, static_cast<std::size_t>(width)));

  const std::size_t length = textSource.size();
  std::size_t cursor = 1;  // 1-based byte position in the text source
  for (int i = 0; i < height; ++i) {
    const std::uint8_t* pixel = heightMap.ScanLine(i);
    for (int j = 0; j < width; ++j) {
      // Draw the next slice of at most two bytes; none when the text is empty.
      if (length < cursor) cursor = 1;
      Glyph glyph;
      glyph.size = static_cast<std::uint8_t>(std::min<std::size_t>(2, length + 1 - cursor));
      std::copy_n(textSource.data() + (cursor - 1), glyph.size, glyph.bytes);
      cursor += 2;

      if (glyph.size == 0) throw vcl::Exception::RangeError();
      if (static_cast<unsigned char>(glyph.bytes[0]) == vcl::kCR) {
        glyph.size = 2;
        std::copy_n(BlankGlyph.data(), 2, glyph.bytes);
      }

      const int separation = j <= PatternPeriod ? PatternPeriod : kSeparation[pixel[0]];
      const int k = j - separation;
      if (k >= 0) glyph = rowBuffer[static_cast<std::size_t>(k)];
      rowBuffer[static_cast<std::size_t>(j)] = glyph;

      output.Append(glyph.View());
      pixel += 3;
    }
    output.Append("\n");
  }
}

}  // namespace generator
