#include "vcl/image/BmpWriter.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <new>
#include <vector>

#include "vcl/errors/Exception.h"

namespace vcl {

namespace {

constexpr std::size_t kFileHeaderSize = 14;
constexpr std::size_t kInfoHeaderSize = 40;
constexpr std::size_t kHeadersSize = kFileHeaderSize + kInfoHeaderSize;
// 72 dots an inch, as a metre holds 39.37 inches.
constexpr std::uint32_t kPixelsPerMetre = 2835;

void PutU16(std::uint8_t* at, std::uint16_t value) {
  at[0] = static_cast<std::uint8_t>(value);
  at[1] = static_cast<std::uint8_t>(value >> 8);
}

void PutU32(std::uint8_t* at, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) at[i] = static_cast<std::uint8_t>(value >> (8 * i));
}

std::array<std::uint8_t, kHeadersSize> Headers(const TBitmap& bitmap) {
  // A bitmap holds at most TBitmap::kMaxPixelBytes (1 GiB), so the sizes fit in 32 bits.
  const std::uint64_t pixelBytes =
      std::uint64_t{bitmap.RowStride()} * static_cast<std::uint64_t>(bitmap.Height());
  const std::uint64_t fileSize = kHeadersSize + pixelBytes;
  static_assert(TBitmap::kMaxPixelBytes + kHeadersSize <= UINT32_MAX);

  std::array<std::uint8_t, kHeadersSize> h{};
  // BITMAPFILEHEADER: "BM", the file's size, two reserved words of 0, where the pixels start.
  h[0] = 'B';
  h[1] = 'M';
  PutU32(&h[2], static_cast<std::uint32_t>(fileSize));
  PutU32(&h[10], static_cast<std::uint32_t>(kHeadersSize));
  // BITMAPINFOHEADER. A positive height: rows bottom-up.
  PutU32(&h[14], static_cast<std::uint32_t>(kInfoHeaderSize));
  PutU32(&h[18], static_cast<std::uint32_t>(bitmap.Width()));
  PutU32(&h[22], static_cast<std::uint32_t>(bitmap.Height()));
  PutU16(&h[26], 1);   // planes
  PutU16(&h[28], 24);  // bits a pixel
  PutU32(&h[30], 0);   // BI_RGB: no compression
  PutU32(&h[34], static_cast<std::uint32_t>(pixelBytes));
  PutU32(&h[38], kPixelsPerMetre);
  PutU32(&h[42], kPixelsPerMetre);
  PutU32(&h[46], 0);  // colours used: no colour table
  PutU32(&h[50], 0);  // important colours: all
  return h;
}

std::string_view View(const std::uint8_t* bytes, std::size_t size) {
  return {reinterpret_cast<const char*>(bytes), size};
}

}  // namespace

void WriteBmp(const TBitmap& bitmap, const ByteSink& sink) {
  if (bitmap.Empty()) throw Exception::InvalidGraphic();

  const std::array<std::uint8_t, kHeadersSize> headers = Headers(bitmap);
  sink(View(headers.data(), headers.size()));

  // The rows go through a piece buffer rather than straight from the bitmap, so that their
  // padding is written as zero bytes whatever the bitmap holds there.
  const std::size_t stride = bitmap.RowStride();
  const std::size_t used = 3 * static_cast<std::size_t>(bitmap.Width());
  const int rowsAPiece = static_cast<int>(std::max<std::size_t>(1, kBmpWriterPieceBytes / stride));
  std::vector<std::uint8_t> piece;
  try {
    piece.assign(stride * static_cast<std::size_t>(std::min(rowsAPiece, bitmap.Height())), 0);
  } catch (const std::bad_alloc&) {
    throw Exception::OutOfResources();
  }
  for (int bottom = bitmap.Height(); bottom > 0;) {
    const int rows = std::min(rowsAPiece, bottom);
    std::uint8_t* out = piece.data();
    for (int i = 0; i < rows; ++i, out += stride) {
      std::memcpy(out, bitmap.ScanLine(bottom - 1 - i), used);
    }
    sink(View(piece.data(), static_cast<std::size_t>(rows) * stride));
    bottom -= rows;
  }
}

}  // namespace vcl
