/*
 * Holds the pixels in one block of rows, each stride_ bytes long, so a row is found by multiplying
 * its index by the stride. Both sized constructors go through the uninitialised one, which checks
 * the dimensions before it allocates and turns allocation failures into the platform's errors.
 */
#include "vcl/TBitmap.h"

#include <algorithm>
#include <cassert>
#include <new>

#include "vcl/Exception.h"
#include "vcl/HugePages.h"

namespace vcl {

// Rounds up to a multiple of four: a width of 5 gives 15 pixel bytes and a stride of 16.
std::size_t TBitmap::StrideFor(int width) {
  return (static_cast<std::size_t>(width) * 3 + 3) / 4 * 4;
}

TBitmap::TBitmap(int width, int height, std::size_t maxPixelBytes)
    : TBitmap(width, height, Uninitialized::kTag, maxPixelBytes) {
  std::fill(bits_.begin(), bits_.end(), std::uint8_t{0});
}

TBitmap::TBitmap(int width, int height, Uninitialized, std::size_t maxPixelBytes) {
  if (width < 0 || height < 0) throw Exception::InvalidGraphic();
  const std::size_t stride = StrideFor(width);
  const auto rows = static_cast<std::size_t>(height);
  // Dividing the limit avoids a product that could overflow. With a limit of 1 GiB, 20000 rows may
  // take 53687 bytes each, so a width of 20000 (stride 60000) is refused.
  if (rows != 0 && stride > maxPixelBytes / rows) throw Exception::OutOfResources();
  try {
    bits_.resize(stride * rows);
    // Every byte is written right after: its pages are better had all at once.
    PopulateBytes(bits_.data(), bits_.size());
  } catch (const std::bad_alloc&) {
    throw Exception::OutOfResources();
  } catch (const std::length_error&) {
    throw Exception::OutOfResources();
  }
  width_ = width;
  height_ = height;
  stride_ = stride;
}

// i must be in [0, Height()), so a bitmap 0 high has no valid row.
std::uint8_t* TBitmap::ScanLine(int i) {
  assert(i >= 0 && i < height_);
  return bits_.data() + static_cast<std::size_t>(i) * stride_;
}

const std::uint8_t* TBitmap::ScanLine(int i) const {
  assert(i >= 0 && i < height_);
  return bits_.data() + static_cast<std::size_t>(i) * stride_;
}

}  // namespace vcl
