// A device-independent bitmap of 24 bits per pixel: rows top to bottom, each pixel three
// bytes (blue, green, red), each row padded to a multiple of four bytes. Empty is 0 x 0.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace vcl {

class TBitmap {
 public:
  TBitmap() = default;
  // Throws the out-of-resources error when the size cannot be had.
  TBitmap(int width, int height);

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
  std::vector<std::uint8_t> bits_;
};

}  // namespace vcl
