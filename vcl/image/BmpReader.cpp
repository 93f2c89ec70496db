#include "vcl/image/BmpReader.h"

#include <algorithm>
#include <array>
#include <bit>
#include <climits>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <new>
#include <vector>

#include "vcl/errors/Exception.h"
#include "vcl/io/FileWindow.h"
#include "vcl/io/InputFile.h"

namespace vcl {

namespace {

constexpr std::uint32_t kBiRgb = 0;
constexpr std::uint32_t kBiRle8 = 1;
constexpr std::uint32_t kBiRle4 = 2;
constexpr std::uint32_t kBiBitfields = 3;
constexpr std::size_t kFileHeaderSize = 14;

// The most rows DecodeRgb24() reads at once: as many places as one readv() fills.
constexpr int kMaxRowsAPiece = 1024;

// A colour as it stands in a 24-bit row: blue, green, red.
struct Bgr {
  std::uint8_t b = 0, g = 0, r = 0;
};

// One colour channel of a 16- or 32-bit pixel: its mask, widened or narrowed to 8 bits
// by round(v * 255 / (2^n - 1)).
class Channel {
 public:
  Channel() = default;
  // mask must be contiguous (or 0, which gives a channel that is always 0).
  explicit Channel(std::uint32_t mask) : mask_(mask) {
    if (mask == 0) return;
    shift_ = std::countr_zero(mask);
    bits_ = std::popcount(mask);
    if (bits_ != 8 && bits_ <= 16) {
      table_.resize(std::size_t{1} << bits_);
      for (std::uint32_t v = 0; v < table_.size(); ++v) table_[v] = Scale(v);
    }
  }

  static bool Contiguous(std::uint32_t mask) {
    if (mask == 0) return true;
    const std::uint32_t low = mask >> std::countr_zero(mask);
    return (low & (low + 1)) == 0;
  }

  std::uint8_t operator()(std::uint32_t pixel) const {
    if (mask_ == 0) return 0;
    const std::uint32_t v = (pixel & mask_) >> shift_;
    if (bits_ == 8) return static_cast<std::uint8_t>(v);
    if (!table_.empty()) return table_[v];
    return Scale(v);
  }

 private:
  std::uint8_t Scale(std::uint32_t v) const {
    const std::uint64_t max = (std::uint64_t{1} << bits_) - 1;
    return static_cast<std::uint8_t>((std::uint64_t{v} * 510 + max) / (2 * max));
  }

  std::uint32_t mask_ = 0;
  int shift_ = 0;
  int bits_ = 0;
  std::vector<std::uint8_t> table_;
};

struct Layout {
  int width = 0;
  int height = 0;  // rows, always positive
  bool topDown = false;
  int bitCount = 0;
  std::uint32_t compression = kBiRgb;
  std::array<Bgr, 256> palette{};  // entries past the table stay black
  Channel red, green, blue;
  std::size_t pixelOffset = 0;

  int BitmapRow(int fileRow) const { return topDown ? fileRow : height - 1 - fileRow; }
};

bool Accepted(std::uint32_t compression, int bitCount, bool os2) {
  switch (compression) {
    case kBiRgb:
      return bitCount == 1 || bitCount == 4 || bitCount == 8 || bitCount == 24 ||
             (!os2 && (bitCount == 16 || bitCount == 32));
    case kBiRle8:
      return !os2 && bitCount == 8;
    case kBiRle4:
      return !os2 && bitCount == 4;
    case kBiBitfields:
      return !os2 && (bitCount == 16 || bitCount == 32);
    default:
      return false;
  }
}

Layout ReadLayout(FileWindow& file) {
  const std::uint8_t* fileHeader = file.Need(0, kFileHeaderSize);
  if (fileHeader[0] != 'B' || fileHeader[1] != 'M') throw Exception::InvalidGraphic();
  const std::uint32_t dataOffset = file.U32(10);
  const std::uint32_t headerSize = file.U32(14);
  switch (headerSize) {
    case 12:
    case 40:
    case 52:
    case 56:
    case 108:
    case 124:
      break;
    default:
      throw Exception::InvalidGraphic();
  }
  file.Need(kFileHeaderSize, headerSize);

  Layout layout;
  const bool os2 = headerSize == 12;
  std::int64_t width = 0;
  std::int64_t height = 0;
  unsigned planes = 0;
  std::uint32_t colorsUsed = 0;
  if (os2) {
    width = file.U16(18);
    height = file.U16(20);
    planes = file.U16(22);
    layout.bitCount = file.U16(24);
  } else {
    width = static_cast<std::int32_t>(file.U32(18));
    height = static_cast<std::int32_t>(file.U32(22));
    planes = file.U16(26);
    layout.bitCount = file.U16(28);
    layout.compression = file.U32(30);
    colorsUsed = file.U32(46);
  }
  if (planes != 1) throw Exception::InvalidGraphic();
  // A top-down image of 2^31 rows has a row count no int holds.
  if (width <= 0 || height == 0 || height == INT32_MIN) throw Exception::InvalidGraphic();
  if (!Accepted(layout.compression, layout.bitCount, os2)) throw Exception::InvalidGraphic();
  layout.topDown = height < 0;
  layout.width = static_cast<int>(width);
  layout.height = static_cast<int>(height < 0 ? -height : height);

  // Bit masks: after a 40-byte header, or inside the larger ones.
  std::size_t tableStart = kFileHeaderSize + headerSize;
  std::uint32_t masks[3] = {0x7C00, 0x03E0, 0x001F};
  if (layout.bitCount == 32) {
    masks[0] = 0xFF0000;
    masks[1] = 0x00FF00;
    masks[2] = 0x0000FF;
  }
  if (layout.compression == kBiBitfields) {
    const std::size_t at = kFileHeaderSize + 40;
    for (int c = 0; c < 3; ++c) masks[c] = file.U32(at + 4 * static_cast<std::size_t>(c));
    if (headerSize == 40) tableStart += 12;
    const std::uint64_t pixelMax = (std::uint64_t{1} << layout.bitCount) - 1;
    for (std::uint32_t mask : masks) {
      if (!Channel::Contiguous(mask) || mask > pixelMax) throw Exception::InvalidGraphic();
    }
  }
  if (layout.bitCount == 16 || layout.bitCount == 32) {
    layout.red = Channel(masks[0]);
    layout.green = Channel(masks[1]);
    layout.blue = Channel(masks[2]);
  }

  // The colour table.
  const bool indexed = layout.bitCount <= 8;
  const std::uint64_t maxEntries = indexed ? std::uint64_t{1} << layout.bitCount : 256;
  std::uint64_t entries = colorsUsed != 0 ? colorsUsed : indexed ? maxEntries : 0;
  if (entries > maxEntries) throw Exception::InvalidGraphic();
  const std::size_t entrySize = os2 ? 3 : 4;
  if (dataOffset >= tableStart) {
    entries = std::min<std::uint64_t>(entries, (dataOffset - tableStart) / entrySize);
    layout.pixelOffset = dataOffset;
  } else {
    layout.pixelOffset = tableStart + entries * entrySize;
  }
  const std::uint8_t* table = file.Need(tableStart, entries * entrySize);
  if (indexed) {
    for (std::size_t i = 0; i < entries; ++i) {
      const std::uint8_t* entry = table + i * entrySize;
      layout.palette[i] = {entry[0], entry[1], entry[2]};
    }
  }
  return layout;
}

// Runs the filter over all 256 entries of the colour table, as one row of 256 pixels.
void FilterPalette(Layout& layout, PixelFilter filter) {
  std::array<std::uint8_t, 3 * 256> row;
  for (std::size_t i = 0; i < layout.palette.size(); ++i) {
    row[3 * i] = layout.palette[i].b;
    row[3 * i + 1] = layout.palette[i].g;
    row[3 * i + 2] = layout.palette[i].r;
  }
  filter(row.data(), static_cast<int>(layout.palette.size()));
  for (std::size_t i = 0; i < layout.palette.size(); ++i) {
    layout.palette[i] = {row[3 * i], row[3 * i + 1], row[3 * i + 2]};
  }
}

void ZeroPadding(TBitmap& bitmap) {
  const std::size_t used = 3 * static_cast<std::size_t>(bitmap.Width());
  const std::size_t padding = bitmap.RowStride() - used;
  if (padding == 0) return;
  for (int y = 0; y < bitmap.Height(); ++y) std::memset(bitmap.ScanLine(y) + used, 0, padding);
}

void PutColor(std::uint8_t* out, const Bgr& c) {
  out[0] = c.b;
  out[1] = c.g;
  out[2] = c.r;
}

void DecodeIndexedRow(const Layout& layout, const std::uint8_t* in, std::uint8_t* out) {
  const int bits = layout.bitCount;
  const unsigned perByte = 8 / static_cast<unsigned>(bits);
  const unsigned mask = (1u << bits) - 1;
  for (int x = 0; x < layout.width; ++x, out += 3) {
    const auto ux = static_cast<unsigned>(x);
    const unsigned byte = in[ux / perByte];
    const unsigned shift = 8 - static_cast<unsigned>(bits) * (ux % perByte + 1);
    PutColor(out, layout.palette[(byte >> shift) & mask]);
  }
}

// A colour-table entry with a fourth byte, so that a pixel is written by one 4-byte copy.
struct Bgr0 {
  std::uint8_t b = 0, g = 0, r = 0, unused = 0;
};

// Every pixel but the last is written with a fourth byte, which the next pixel then
// overwrites; the last is written alone, so nothing past the row's pixels changes.
void Decode8Row(const std::array<Bgr0, 256>& colours, int width, const std::uint8_t* in,
                std::uint8_t* out) {
  const int last = width - 1;
  for (int x = 0; x < last; ++x, out += 3) std::memcpy(out, &colours[in[x]], 4);
  std::memcpy(out, &colours[in[last]], 3);
}

template <int kBytes>
void DecodeMaskedRow(const Layout& layout, const std::uint8_t* in, std::uint8_t* out) {
  for (int x = 0; x < layout.width; ++x, in += kBytes, out += 3) {
    std::uint32_t pixel = 0;
    for (int k = 0; k < kBytes; ++k) pixel |= static_cast<std::uint32_t>(in[k]) << (8 * k);
    out[0] = layout.blue(pixel);
    out[1] = layout.green(pixel);
    out[2] = layout.red(pixel);
  }
}

void Decode32Row(const Layout& layout, const std::uint8_t* in, std::uint8_t* out) {
  for (int x = 0; x < layout.width; ++x, in += 4, out += 3) {
    out[0] = in[0];
    out[1] = in[1];
    out[2] = in[2];
  }
}

// 24-bit rows are already the bitmap's: the same pixel bytes and the same padding to four
// bytes. So they are read from the file straight into their place (bottom-up rows each to
// its own), a piece of whole rows at a time, and each piece filtered and its padding
// cleared while it is still in the cache. Nothing is copied on the way.
void DecodeRgb24(FileWindow& file, const Layout& layout, TBitmap& bitmap, PixelFilter filter) {
  const std::size_t rowBytes = bitmap.RowStride();
  const std::size_t used = 3 * static_cast<std::size_t>(layout.width);
  // Up to a window of bytes a piece, and no more rows than one read takes places.
  const auto rowsAPiece = static_cast<int>(std::clamp<std::size_t>(
      FileWindow::kWindow / rowBytes, 1, static_cast<std::size_t>(kMaxRowsAPiece)));
  std::array<std::uint8_t*, kMaxRowsAPiece> rows;
  for (int r = 0; r < layout.height;) {
    const int count = std::min(rowsAPiece, layout.height - r);
    for (int k = 0; k < count; ++k) {
      rows[static_cast<std::size_t>(k)] = bitmap.ScanLine(layout.BitmapRow(r + k));
    }
    const std::span<std::uint8_t* const> piece(rows.data(), static_cast<std::size_t>(count));
    file.NeedRows(layout.pixelOffset + static_cast<std::size_t>(r) * rowBytes, rowBytes, piece);
    for (std::uint8_t* row : piece) {
      if (filter != nullptr) filter(row, layout.width);
      std::memset(row + used, 0, rowBytes - used);
    }
    r += count;
  }
}

TBitmap DecodeUncompressed(FileWindow& file, const Layout& layout, std::size_t maxPixelBytes,
                           PixelFilter filter) {
  const std::uint64_t rowBytes =
      (static_cast<std::uint64_t>(layout.width) * static_cast<std::uint64_t>(layout.bitCount) +
       31) /
      32 * 4;
  const std::uint64_t dataBytes = rowBytes * static_cast<std::uint64_t>(layout.height);
  // The pixels must all be in the file before anything is allocated for them.
  if (!file.Holds(layout.pixelOffset, dataBytes)) throw Exception::ReadError();

  TBitmap bitmap(layout.width, layout.height, TBitmap::Uninitialized::kTag, maxPixelBytes);
  const bool plain32 = layout.bitCount == 32 && layout.red(0xFF0000) == 0xFF &&
                       layout.red(0x00FFFF) == 0 && layout.green(0x00FF00) == 0xFF &&
                       layout.green(0xFF00FF) == 0 && layout.blue(0x0000FF) == 0xFF &&
                       layout.blue(0xFFFF00) == 0;
  std::array<Bgr0, 256> colours;
  if (layout.bitCount == 8) {
    for (std::size_t i = 0; i < colours.size(); ++i) {
      colours[i] = {layout.palette[i].b, layout.palette[i].g, layout.palette[i].r, 0};
    }
  }
  if (layout.bitCount == 24) {
    DecodeRgb24(file, layout, bitmap, filter);
    return bitmap;
  }
  // The rows come a piece at a time, as many whole rows as fit in a window, at least one.
  const auto rowsAPiece =
      static_cast<int>(std::clamp<std::uint64_t>(FileWindow::kWindow / rowBytes, 1, INT_MAX));
  const std::uint8_t* in = nullptr;
  for (int r = 0, pieceLeft = 0; r < layout.height; ++r, --pieceLeft, in += rowBytes) {
    if (pieceLeft == 0) {
      pieceLeft = std::min(rowsAPiece, layout.height - r);
      in = file.Need(layout.pixelOffset + static_cast<std::size_t>(r) * rowBytes,
                     static_cast<std::size_t>(pieceLeft) * rowBytes);
    }
    std::uint8_t* out = bitmap.ScanLine(layout.BitmapRow(r));
    switch (layout.bitCount) {
      case 1:
      case 4:
        DecodeIndexedRow(layout, in, out);
        break;
      case 8:
        Decode8Row(colours, layout.width, in, out);
        break;
      case 16:
        DecodeMaskedRow<2>(layout, in, out);
        break;
      case 32:
        plain32 ? Decode32Row(layout, in, out) : DecodeMaskedRow<4>(layout, in, out);
        break;
    }
    if (filter != nullptr) filter(out, layout.width);
  }
  ZeroPadding(bitmap);
  return bitmap;
}

// RLE8 and RLE4: runs, absolute runs, end of line, end of bitmap and delta. Pixels the
// stream never sets keep colour-table entry 0.
TBitmap DecodeRle(FileWindow& file, const Layout& layout, std::size_t maxPixelBytes) {
  const bool four = layout.compression == kBiRle4;
  TBitmap bitmap(layout.width, layout.height, TBitmap::Uninitialized::kTag, maxPixelBytes);
  for (int y = 0; y < layout.height; ++y) {
    std::uint8_t* out = bitmap.ScanLine(y);
    for (int x = 0; x < layout.width; ++x) PutColor(out + 3 * x, layout.palette[0]);
  }
  ZeroPadding(bitmap);

  const auto width = static_cast<std::uint64_t>(layout.width);
  const auto height = static_cast<std::uint64_t>(layout.height);
  std::uint64_t x = 0;
  std::uint64_t y = 0;  // file row, 0 first
  std::size_t pos = layout.pixelOffset;
  auto put = [&](unsigned index) {
    PutColor(bitmap.ScanLine(layout.BitmapRow(static_cast<int>(y))) + 3 * x, layout.palette[index]);
    ++x;
  };
  auto fits = [&](std::uint64_t count) { return y < height && count <= width - x; };
  // The stream is read two bytes at a time, so the file ahead of it is read a window at a time.
  file.ReadAhead();
  for (;;) {
    const std::uint8_t* code = file.Need(pos, 2);
    const unsigned first = code[0];
    const unsigned second = code[1];
    pos += 2;
    if (first > 0) {  // a run of `first` pixels
      if (!fits(first)) throw Exception::InvalidGraphic();
      for (unsigned k = 0; k < first; ++k) {
        put(four ? (k % 2 == 0 ? second >> 4 : second & 0x0F) : second);
      }
    } else if (second == 0) {  // end of line
      if (y >= height) throw Exception::InvalidGraphic();
      x = 0;
      ++y;
    } else if (second == 1) {  // end of bitmap
      break;
    } else if (second == 2) {  // delta
      const std::uint8_t* step = file.Need(pos, 2);
      x += step[0];
      y += step[1];
      pos += 2;
      if (x > width || y >= height) throw Exception::InvalidGraphic();
    } else {  // an absolute run of `second` pixels, padded to a 16-bit boundary
      const std::size_t bytes = four ? (second + 1) / 2 : second;
      const std::uint8_t* in = file.Need(pos, bytes + bytes % 2);
      if (!fits(second)) throw Exception::InvalidGraphic();
      for (unsigned k = 0; k < second; ++k) {
        put(four ? (k % 2 == 0 ? in[k / 2] >> 4 : in[k / 2] & 0x0F) : in[k]);
      }
      pos += bytes + bytes % 2;
    }
  }
  return bitmap;
}

TBitmap Read(FileWindow& file, std::size_t maxPixelBytes, PixelFilter filter) {
  // A file of no bytes is an empty bitmap; ReadLayout() finds one that ends inside the file
  // header short.
  if (file.Find(0, 1) == nullptr) return TBitmap();
  Layout layout = ReadLayout(file);
  // Every pixel of an indexed image is a colour-table entry (black past the table), so
  // filtering the table once filters every pixel.
  if (filter != nullptr && layout.bitCount <= 8) {
    FilterPalette(layout, filter);
    filter = nullptr;
  }
  if (layout.compression == kBiRle8 || layout.compression == kBiRle4) {
    return DecodeRle(file, layout, maxPixelBytes);
  }
  return DecodeUncompressed(file, layout, maxPixelBytes, filter);
}

}  // namespace

TBitmap ReadBmp(std::span<const std::uint8_t> data, std::size_t maxPixelBytes, PixelFilter filter) {
  FileWindow file(data);
  return Read(file, maxPixelBytes, filter);
}

TBitmap ReadBmp(InputFile& file, std::size_t maxPixelBytes, PixelFilter filter) {
  FileWindow bytes(file);
  return Read(bytes, maxPixelBytes, filter);
}

}  // namespace vcl
