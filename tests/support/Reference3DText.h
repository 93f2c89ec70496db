// Test helper: "Make 3D Text" written the plain way, cell by cell from its closed form and
// appended piece by piece through the plain line-break rule, to check the generator (and
// its fast paths) against.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "vcl/image/TBitmap.h"
#include "vcl/text/ByteText.h"

namespace testing_support {

struct Reference3DTextResult {
  enum class End { Done, RangeError, MemoTooLarge };
  std::string text;  // the whole output view afterwards
  End end = End::Done;
};

// The output view's text after one run over map with textSource, on a view that held
// `initial` (set as its whole text) and holds at most `capacity` bytes.
//
// With G slices of two bytes in the text (the last one a single byte when its length is
// odd), cell (i, j) for j < 10 shows slice (i * W + j) mod G, a slice starting with CR
// showing as the ideographic space; cell 10 shows what cell 0 shows, a later cell j what
// cell j - (10 - d div 29) shows. Each cell's glyph is appended, then an LF a row. An
// empty text with a pixel ends at once with the range-check error; an append that does
// not fit ends the run with the memo-capacity error, leaving what came before it.
Reference3DTextResult Reference3DText(const vcl::TBitmap& map, std::string_view textSource,
                                      std::string_view initial,
                                      std::size_t capacity = vcl::ByteText::kDefaultCapacity);

}  // namespace testing_support
