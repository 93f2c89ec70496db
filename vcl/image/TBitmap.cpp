/*
 * Keeps a bitmap's pixel bytes in one counted buffer, shared until it is to be written. The sized
 * constructors all end in the one taking roomBytes, which checks the sizes and allocates. Room(),
 * ReleaseRoom() and the writable ScanLine() call Detach() before they touch the bytes.
 */
#include "vcl/image/TBitmap.h"

#include <algorithm>
#include <cassert>
#include <cstring>
#include <new>
#include <utility>

#include "vcl/errors/Exception.h"
#include "vcl/memory/HugePages.h"

namespace vcl {

std::size_t TBitmap::StrideFor(int width) {
  // Rounds 3 * width up to a multiple of four: width 5 gives 15 + 3 = 18, and 18 / 4 * 4 = 16.
  return (static_cast<std::size_t>(width) * 3 + 3) / 4 * 4;
}

TBitmap::TBitmap(int width, int height, std::size_t maxPixelBytes)
    : TBitmap(width, height, Uninitialized::kTag, maxPixelBytes) {
  if (bits_) std::fill(bits_->begin(), bits_->end(), std::uint8_t{0});
}

TBitmap::TBitmap(int width, int height, Uninitialized, std::size_t maxPixelBytes)
    : TBitmap(width, height, Uninitialized::kTag, maxPixelBytes, 0) {}

TBitmap::TBitmap(int width, int height, Uninitialized, std::size_t maxPixelBytes,
                 std::size_t roomBytes) {
  if (width < 0 || height < 0) throw Exception::InvalidGraphic();
  const std::size_t stride = StrideFor(width);
  const auto rows = static_cast<std::size_t>(height);
  // Dividing keeps the test from overflowing, and stride * rows then fits: with 3 rows and a limit
  // of 100, a stride of 36 is refused (36 > 33).
  if (rows != 0 && stride > maxPixelBytes / rows) throw Exception::OutOfResources();
  if (roomBytes > maxPixelBytes) throw Exception::OutOfResources();
  try {
    auto bits = std::make_shared<Bytes>(std::max(stride * rows, roomBytes));
    // Every byte is written right after: its pages are better had all at once.
    PopulateBytes(bits->data(), bits->size());
    bits_ = std::move(bits);
  } catch (const std::bad_alloc&) {
    throw Exception::OutOfResources();
  } catch (const std::length_error&) {
    throw Exception::OutOfResources();
  }
  width_ = width;
  height_ = height;
  stride_ = stride;
}

std::span<std::uint8_t> TBitmap::Room() {
  if (!bits_) return {};
  Detach();
  return {bits_->data(), bits_->size()};
}

void TBitmap::ReleaseRoom() {
  const std::size_t pixelBytes = stride_ * static_cast<std::size_t>(height_);
  if (!bits_ || bits_->size() == pixelBytes) return;
  // A sharer of the buffer must not see it shrink, so this comes before the resize.
  Detach();
  bits_->resize(pixelBytes);
  // Shrinking a vector keeps its capacity, so the buffer still has its allocated size; only pages
  // past the pixels go back.
  ReleaseBytesAfter(bits_->data(), pixelBytes, bits_->capacity());
}

void TBitmap::Detach() {
  if (bits_.use_count() <= 1) return;
  try {
    auto own = std::make_shared<Bytes>(bits_->size());
    PopulateBytes(own->data(), own->size());
    std::memcpy(own->data(), bits_->data(), own->size());
    bits_ = std::move(own);
  } catch (const std::bad_alloc&) {
    throw Exception::OutOfResources();
  }
}

std::uint8_t* TBitmap::ScanLine(int i) {
  assert(i >= 0 && i < height_);
  Detach();
  return bits_->data() + static_cast<std::size_t>(i) * stride_;
}

const std::uint8_t* TBitmap::ScanLine(int i) const {
  assert(i >= 0 && i < height_);
  return bits_->data() + static_cast<std::size_t>(i) * stride_;
}

std::shared_ptr<const std::uint8_t> TBitmap::SharedBits() const {
  if (!bits_ || bits_->empty()) return nullptr;
  // Points at the bytes but shares the count of bits_, which is how Detach() knows of the reader.
  return {bits_, bits_->data()};
}

bool operator==(const TBitmap& a, const TBitmap& b) {
  if (a.width_ != b.width_ || a.height_ != b.height_ || a.stride_ != b.stride_) return false;
  if (a.bits_ == b.bits_) return true;
  const std::size_t size = a.bits_ ? a.bits_->size() : 0;
  if (size != (b.bits_ ? b.bits_->size() : 0)) return false;
  return size == 0 || std::equal(a.bits_->begin(), a.bits_->end(), b.bits_->begin());
}

}  // namespace vcl
