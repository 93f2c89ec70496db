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
    rest_.remove_prefix(DecodeInto(rest_, size_, piece_, lineBreakFirst));
    return piece_;
  }

  // Decodes the characters of bytes that start in its first `size` bytes into piece, which
  // it replaces (a line break first when asked), and returns how many bytes they take.
  static std::size_t DecodeInto(std::string_view bytes, std::size_t size, QString& piece,
                                bool lineBreakFirst = false) {
    const std::size_t stop = std::min(bytes.size(), size);
    const qsizetype before = lineBreakFirst ? 1 : 0;
    piece.resize(before + static_cast<qsizetype>(stop) + 1);
    auto* const begin = reinterpret_cast<char16_t*>(piece.data());
    if (lineBreakFirst) *begin = Cp932Codec::kLineBreak;
    const Cp932Codec::Piece decoded =
        Cp932Codec::Instance().DecodePiece(bytes, stop, begin + before);
    piece.truncate(decoded.end - begin);
    return decoded.bytes;
  }

 private:
  std::string_view rest_;
  std::size_t size_;
  QString piece_;
};

}  // namespace vcl
