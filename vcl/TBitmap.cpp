#include "vcl/TBitmap.h"

#include <cassert>
#include <limits>
#include <new>

#include "vcl/Exception.h"

namespace vcl {

std::size_t TBitmap::StrideFor(int width) {
  return (static_cast<std::size_t>(width) * 3 + 3) / 4 * 4;
}

TBitmap::TBitmap(int width, int height) {
  if (width < 0 || height < 0) throw Exception::InvalidGraphic();
  const std::size_t stride = StrideFor(width);
  const auto rows = static_cast<std::size_t>(height);
  if (rows != 0 && stride > std::numeric_limits<std::ptrdiff_t>::max() / rows) {
    throw Exception::OutOfResources();
  }
  try {
    bits_.assign(stride * rows, 0);
  } catch (const std::bad_alloc&) {
    throw Exception::OutOfResources();
  } catch (const std::length_error&) {
    throw Exception::OutOfResources();
  }
  width_ = width;
  height_ = height;
  stride_ = stride;
}

std::uint8_t* TBitmap::ScanLine(int i) {
  assert(i >= 0 && i < height_);
  return bits_.data() + static_cast<std::size_t>(i) * stride_;
}

const std::uint8_t* TBitmap::ScanLine(int i) const {
  assert(i >= 0 && i < height_);
  return bits_.data() + static_cast<std::size_t>(i) * stride_;
}

}  // namespace vcl
