// A device-independent bitmap of 24 bits per pixel: rows top to bottom, each pixel three
// bytes (blue, green, red), each row padded to a multiple of four bytes. Empty is 0 x 0.
// Made by the BMP reader (vcl/image/BmpReader.h), which knows the bitmap; the bitmap knows no file.
// A copy shares the pixel bytes of the bitmap it was copied from, and so does a reader that
// holds them (SharedBits); a bitmap written while its bytes are shared gets bytes of its own
// first, so that a view can keep a large bitmap's picture without a second copy of it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "vcl/memory/HugePageAllocator.h"

namespace vcl {

class TBitmap {
 public:
  // The largest pixel data a bitmap takes: 1 GiB, a 24-bit image of about 18,900 x 18,900.
  // Its 3D text (two bytes a pixel) would be over twice what a text view can hold, so no
  // larger height map could ever be used whole.
  static constexpr std::size_t kMaxPixelBytes = std::size_t{1} << 30;

  TBitmap() = default;
  // A black bitmap. Throws the out-of-resources error when its pixel data would take
  // more than maxPixelBytes or cannot be had.
  TBitmap(int width, int height, std::size_t maxPixelBytes = kMaxPixelBytes);

  // The same, but with the pixel bytes left unset, for a writer that sets every byte of
  // every row, padding included.
  enum class Uninitialized { kTag };
  TBitmap(int width, int height, Uninitialized, std::size_t maxPixelBytes = kMaxPixelBytes);

  // The same with room for roomBytes bytes in all, when that is more than its pixel bytes,
  // for a reader that first decodes something larger than the bitmap into its bytes and
  // then turns it into the bitmap in place. Throws the out-of-resources error when the
  // pixel data or the room would take more than maxPixelBytes or cannot be had.
  TBitmap(int width, int height, Uninitialized, std::size_t maxPixelBytes, std::size_t roomBytes);
  // All the bytes of the bitmap, room included (as writable rows, they are the bitmap's own).
  std::span<std::uint8_t> Room();
  // Gives back the room past the pixel bytes: from then on the bitmap holds its pixels only.
  void ReleaseRoom();

  int Width() const { return width_; }
  int Height() const { return height_; }
  bool Empty() const { return width_ == 0 || height_ == 0; }
  // Bytes of one row, padding included.
  std::size_t RowStride() const { return stride_; }

  // The bytes of row i (0 is the top row); 3 * Width() pixel bytes, then padding. Writable
  // rows are the bitmap's own: bytes it shares are copied first, which throws the
  // out-of-resources error when the copy cannot be had. A writable row is good until the
  // bitmap is copied or its bytes are handed out; after that, ask for it again.
  std::uint8_t* ScanLine(int i);
  const std::uint8_t* ScanLine(int i) const;

  // The pixel bytes from the top row on (Height() rows of RowStride() bytes), held for as
  // long as the pointer is: they stay as they are while it lives, whatever becomes of the
  // bitmap, which writes bytes of its own instead. Null for a bitmap of no bytes.
  std::shared_ptr<const std::uint8_t> SharedBits() const;

  // Bytes a row of the given width takes, padded to four bytes.
  static std::size_t StrideFor(int width);

  // The same size and the same pixel bytes.
  friend bool operator==(const TBitmap& a, const TBitmap& b);

 private:
  // Huge pages for a large bitmap: a load writes every byte of it once.
  using Bytes = std::vector<std::uint8_t, HugePageAllocator<std::uint8_t>>;

  // Gives the bitmap bytes of its own when a copy or a reader shares them.
  void Detach();

  int width_ = 0;
  int height_ = 0;
  std::size_t stride_ = 0;
  // Shared with the bitmap's copies and SharedBits() readers; null while it has no bytes.
  std::shared_ptr<Bytes> bits_;
};

}  // namespace vcl
