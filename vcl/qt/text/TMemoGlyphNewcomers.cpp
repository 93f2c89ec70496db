/*
 * Filters text through one bit per UTF-16 unit, kept between calls, so pieces must come in order.
 */
#include "vcl/qt/text/TMemoGlyphNewcomers.h"

namespace vcl {

void TMemoGlyphNewcomers::Find(QStringView piece, QString& out) {
  out.clear();
  const char16_t* const end = piece.utf16() + piece.size();
  for (const char16_t* p = piece.utf16(); p != end; ++p) {
    const char16_t c = *p;
    // Unit 0x3042, for example, is bit 2 of word 0xC1.
    std::uint64_t& word = seen_[c >> 6];
    const std::uint64_t bit = std::uint64_t{1} << (c & 63);
    if ((word & bit) != 0) continue;
    // Units from here on stay unmarked, so a later piece may report them again.
    if (QChar::isSurrogate(c)) {
      out = piece.toString();
      return;
    }
    word |= bit;
    out += QChar(c);
  }
}

}  // namespace vcl
