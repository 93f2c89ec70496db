/*
 * Puts a 14-byte file header before a device-independent bitmap to make a BMP file, and reads a
 * bitmap's height. Pixels given apart follow the whole header span; in one block, their start is
 * worked out from the header's fields.
 */
#include "vcl/metafile/DibAsBmp.h"

#include <limits>

#include "vcl/metafile/MetafileReader.h"

namespace vcl::metafile {

std::optional<std::vector<std::uint8_t>> BmpFileFromDib(std::span<const std::uint8_t> header,
                                                        std::span<const std::uint8_t> bits) {
  Reader r(header);
  const std::uint32_t headerSize = r.U32();
  if (!r.Good()) return std::nullopt;
  std::uint64_t tableBytes = 0;
  if (bits.empty()) {
    // One block: the pixels follow the colour table.
    if (headerSize == 12) {
      r.Skip(6);
      const std::uint16_t bitCount = r.U16();
      // Three bytes an entry: 8 bits give 3 << 8 = 768, so the pixels start at 14 + 12 + 768 =
      // 794.
      if (bitCount <= 8) tableBytes = 3ull << bitCount;
    } else if (headerSize >= 40) {
      r.Skip(10);
      const std::uint16_t bitCount = r.U16();
      const std::uint32_t compression = r.U32();
      r.Skip(12);
      const std::uint32_t used = r.U32();
      const std::uint64_t entries = used != 0 ? used : (bitCount <= 8 ? 1ull << bitCount : 0);
      tableBytes = entries * 4;
      // A 40-byte header has its bit masks after it, three or four of 4 bytes; longer ones hold
      // them inside.
      if (headerSize == 40 && compression == 3) tableBytes += 12;
      if (headerSize == 40 && compression == 6) tableBytes += 16;
    } else {
      return std::nullopt;
    }
    if (!r.Good()) return std::nullopt;
  }
  const std::uint64_t offset = 14 + (bits.empty() ? headerSize + tableBytes : header.size());
  const std::uint64_t total = 14 + std::uint64_t{header.size()} + bits.size();
  // Past this test both values fit the 32-bit fields that put32() writes.
  if (offset > total || total > std::numeric_limits<std::uint32_t>::max()) return std::nullopt;
  std::vector<std::uint8_t> file;
  file.reserve(static_cast<std::size_t>(total));
  auto put32 = [&file](std::uint64_t v) {
    for (int i = 0; i < 4; ++i) file.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
  };
  file.push_back('B');
  file.push_back('M');
  put32(total);
  put32(0);
  put32(offset);
  file.insert(file.end(), header.begin(), header.end());
  file.insert(file.end(), bits.begin(), bits.end());
  return file;
}

std::int32_t DibHeight(std::span<const std::uint8_t> header) {
  Reader r(header);
  const std::uint32_t size = r.U32();
  // The 12-byte header has 16-bit sizes, which puts the height at byte 6; otherwise it is read at
  // byte 8.
  if (size == 12) {
    r.Skip(2);
    return r.I16();
  }
  r.Skip(4);
  return r.I32();
}

}  // namespace vcl::metafile
