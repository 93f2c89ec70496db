// Code page 932 bytes decoded as a view shows them (Cp932Codec), a piece at a time into one
// buffer used again for every piece, so that a long text never stands decoded whole. The
// pieces together are exactly what decoding the whole text gives.
#pragma once

#include <QString>
#include <algorithm>
#include <cstddef>
#include <string_view>

#include "vcl/qt/text/Cp932Codec.h"

namespace vcl {

class Cp932PieceDecoder {
 public:
  // Pieces of about `size` bytes of bytes (a character across the end is taken whole).
  Cp932PieceDecoder(std::string_view bytes, std::size_t size) : rest_(bytes), size_(size) {}

  bool Done() const { return rest_.empty(); }
  // The next piece; a line break before it when asked. Valid until the next call.
  const QString& Next(bool lineBreakFirst = false) {
    const std::size_t stop = std::min(rest_.size(), size_);
    const qsizetype before = lineBreakFirst ? 1 : 0;
    piece_.resize(before + static_cast<qsizetype>(stop) + 1);
    auto* const begin = reinterpret_cast<char16_t*>(piece_.data());
    if (lineBreakFirst) *begin = Cp932Codec::kLineBreak;
    const Cp932Codec::Piece decoded =
        Cp932Codec::Instance().DecodePiece(rest_, stop, begin + before);
    piece_.truncate(decoded.end - begin);
    rest_.remove_prefix(decoded.bytes);
    return piece_;
  }

 private:
  std::string_view rest_;
  std::size_t size_;
  QString piece_;
};

}  // namespace vcl
