// A file's bytes as a reader that goes through it once, from its start, asks for them:
// runs of bytes and little-endian values at given offsets, each checked against the file's
// end. The BMP reader's one way to a file's bytes.
//
// Over bytes in memory it sees all of them at once. Over an open file it pulls the bytes as
// the reader asks for them, into a window of the file that only moves forward: asking for
// bytes past the window drops what lies before them, keeps the rest and reads on, skipping
// over any gap without reading it. The BMP reader asks in the file's order (file header, info
// header, bit masks, colour table, pixels), so the file is read once, from its start, and:
// - the headers, the colour table and uncompressed pixels exactly as far as they reach,
//   the pixels a piece of whole rows at a time;
// - an RLE stream, whose end shows only when it is met, to its end of bitmap and at most
//   kWindow bytes ahead of it (ReadAhead()), since it is asked for two bytes at a time.
// A file far longer than its bitmap therefore costs no more than the bitmap does, and only
// the bitmap and one window are ever in memory, never the file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "vcl/errors/Exception.h"
#include "vcl/io/InputFile.h"

namespace vcl {

class FileWindow {
 public:
  // Bytes a pull reads when reading ahead; uncompressed pixels come in pieces of whole rows
  // of about this size.
  static constexpr std::size_t kWindow = std::size_t{256} << 10;

  explicit FileWindow(std::span<const std::uint8_t> data)
      : window_(data.data()), windowSize_(data.size()), size_(data.size()) {}
  explicit FileWindow(InputFile& file) : file_(&file), size_(file.SizeHint()) {}

  // Whether the file, by the size it says it has, holds count bytes at offset; reads nothing.
  bool Holds(std::size_t offset, std::size_t count) const {
    return offset <= size_ && count <= size_ - offset;
  }
  // The count bytes at offset, valid until the next call, or nullptr when the file ends
  // before offset + count. offset is never before that of an earlier call that had to pull.
  const std::uint8_t* Find(std::size_t offset, std::size_t count) {
    if (offset >= base_) {
      const std::size_t at = offset - base_;
      if (at <= windowSize_ && count <= windowSize_ - at) return window_ + at;
    }
    return Pull(offset, count);
  }
  // Find() that throws the read error when the file ends before offset + count.
  const std::uint8_t* Need(std::size_t offset, std::size_t count) {
    const std::uint8_t* bytes = Find(offset, count);
    if (bytes == nullptr) throw Exception::ReadError();
    return bytes;
  }
  std::uint16_t U16(std::size_t offset) {
    const std::uint8_t* p = Need(offset, 2);
    return static_cast<std::uint16_t>(p[0] | p[1] << 8);
  }
  std::uint32_t U32(std::size_t offset) {
    const std::uint8_t* p = Need(offset, 4);
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
  }
  // From now on every pull reads up to kWindow bytes, not only the bytes asked for.
  void ReadAhead() { readAhead_ = true; }
  // Copies the rows.size() * rowBytes bytes at offset to the rows in turn, rowBytes to
  // each; throws the read error when the file ends before them. From an open file they go
  // from the file straight into the rows, not through the window (which then holds
  // only what it held past them, if anything). offset is never before that of an earlier
  // pull.
  void NeedRows(std::size_t offset, std::size_t rowBytes, std::span<std::uint8_t* const> rows);

 private:
  const std::uint8_t* Pull(std::size_t offset, std::size_t count);

  InputFile* file_ = nullptr;  // none: all the bytes are in the window
  std::unique_ptr<std::uint8_t[]> buffer_;
  std::vector<std::span<std::uint8_t>> places_;  // where NeedRows() reads to
  std::size_t bufferSize_ = 0;
  // The bytes of the file from base_ on; for an open file, the file is read up to their end.
  const std::uint8_t* window_ = nullptr;
  std::size_t windowSize_ = 0;
  std::size_t base_ = 0;
  std::size_t size_;
  bool readAhead_ = false;
};

}  // namespace vcl
