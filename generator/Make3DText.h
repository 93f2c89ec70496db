// The 3D text generator: turns a grey height map and a text source into the rows of a
// text autostereogram, appended glyph by glyph to an output view.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>

#include "generator/DepthLevel.h"
#include "vcl/errors/Exception.h"
#include "vcl/image/TBitmap.h"
#include "vcl/text/ByteText.h"
#include "vcl/text/Cp932.h"

namespace generator {

// The ideographic space that stands for every glyph whose first byte is CR.
inline constexpr std::string_view BlankGlyph = "\x81\x40";
// Slots of the row buffer. A map wider than this gets a buffer as wide as its rows, so
// every column has a slot of its own and nothing is ever stored outside the buffer.
inline constexpr std::size_t RowCapacity = 65536;

// Separation for a grey value d (columns after the tenth): 10 - d div 29, 10 down to 2.
inline constexpr std::array<int, 256> kSeparation = [] {
  std::array<int, 256> table{};
  for (int d = 0; d < 256; ++d)
    table[static_cast<std::size_t>(d)] =
        SeparationOfLevel(DepthLevelOf(static_cast<std::uint8_t>(d)));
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
//
// The text is exactly what Make3DTextWith handing each piece to output.Append would give;
// a row whose glyphs the line-break rule leaves alone is written into the view whole.
//
// rowsWritten, when given, is called every few rows, on the thread the generator runs on,
// once the rows so far are in the output's text: those bytes stay as they are, and the
// call may read them. What it throws ends the run, keeping the rows appended before.
using RowsWritten = std::function<void()>;
void Make3DText(const vcl::TBitmap& heightMap, std::string_view textSource, vcl::ByteText& output,
                const RowsWritten& rowsWritten = {});

// The same rows, handed one glyph (then one LF per row) at a time to append(bytes): the
// plain form of the generator, cell by cell.
template <class AppendFn>
void Make3DTextWith(const vcl::TBitmap& heightMap, std::string_view textSource, AppendFn&& append);

namespace detail {

// A glyph of zero, one or two bytes, packed as first byte | second byte << 8 | size << 16.
using Glyph = std::uint32_t;

constexpr Glyph MakeGlyph(unsigned char first, unsigned char second, unsigned size) {
  return Glyph{first} | Glyph{second} << 8 | Glyph{size} << 16;
}

inline constexpr Glyph kBlank = MakeGlyph(static_cast<unsigned char>(BlankGlyph[0]),
                                          static_cast<unsigned char>(BlankGlyph[1]), 2);

}  // namespace detail

template <class AppendFn>
void Make3DTextWith(const vcl::TBitmap& heightMap, std::string_view textSource, AppendFn&& append) {
  using detail::Glyph;
  const int width = heightMap.Width();
  const int height = heightMap.Height();
  // Every slot a row reads was written before in the same row, so the buffer needs no
  // clearing; untouched slots then cost no memory traffic either.
  const auto rowBuffer = std::make_unique_for_overwrite<Glyph[]>(
      std::max(RowCapacity, static_cast<std::size_t>(width)));

  const auto* text = reinterpret_cast<const unsigned char*>(textSource.data());
  const std::size_t length = textSource.size();
  std::size_t cursor = 1;  // 1-based byte position in the text source
  for (int i = 0; i < height; ++i) {
    const std::uint8_t* pixel = heightMap.ScanLine(i);
    for (int j = 0; j < width; ++j) {
      // Draw the next slice of at most two bytes; none when the text is empty.
      if (length < cursor) cursor = 1;
      Glyph glyph;
      if (cursor < length) {
        glyph = detail::MakeGlyph(text[cursor - 1], text[cursor], 2);
      } else if (cursor == length) {
        glyph = detail::MakeGlyph(text[cursor - 1], 0, 1);
      } else {
        throw vcl::Exception::RangeError();
      }
      cursor += 2;
      if ((glyph & 0xFF) == vcl::kCR) glyph = detail::kBlank;

      const int separation = j <= PatternPeriod ? PatternPeriod : kSeparation[pixel[0]];
      const int k = j - separation;
      if (k >= 0) glyph = rowBuffer[static_cast<std::size_t>(k)];
      rowBuffer[static_cast<std::size_t>(j)] = glyph;

      const char bytes[2] = {static_cast<char>(glyph & 0xFF), static_cast<char>(glyph >> 8 & 0xFF)};
      append(std::string_view(bytes, glyph >> 16));
      pixel += 3;
    }
    append(std::string_view("\n"));
  }
}

}  // namespace generator
