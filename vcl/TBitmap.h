// A device-independent bitmap of 24 bits per pixel: rows top to bottom, each pixel three
// bytes (blue, green, red), each row padded to a multiple of four bytes. Empty is 0 x 0.
// Made by the BMP reader (vcl/BmpReader.h), which knows the bitmap; the bitmap knows no file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "vcl/HugePageAllocator.h"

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

  int Width() const { return width_; }
  int Height() const { return height_; }
  bool Empty() const { return width_ == 0 || height_ == 0; }
  // Bytes of one row, padding included.
  std::size_t RowStride() const { return stride_; }

  // The bytes of row i (0 is the top row); 3 * Width() pixel bytes, then padding.
  std::uint8_t* ScanLine(int i);
  const std::uint8_t* ScanLine(int i) const;

  // Bytes a row of the given width takes, padded to four bytes.
  static std::size_t StrideFor(int width);

  friend bool operator==(const TBitmap&, const TBitmap&) = default;

 private:
  int width_ = 0;
  int height_ = 0;
  std::size_t stride_ = 0;
  // Huge pages for a large bitmap: a load writes every byte of it once.
  std::vector<std::uint8_t, HugePageAllocator<std::uint8_t>> bits_;
};

}  // namespace vcl
