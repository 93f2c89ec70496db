/*
 * Checks the bitmap at the edges of its sizes: no pixels, rows that need padding, and more bytes
 * than can be had.
 */
#include "vcl/TBitmap.h"

#include <gtest/gtest.h>

#include "vcl/Exception.h"

namespace {

TEST(TBitmap, EmptyIsZeroByZero) {
  const vcl::TBitmap bitmap;
  EXPECT_EQ(bitmap.Width(), 0);
  EXPECT_EQ(bitmap.Height(), 0);
  EXPECT_TRUE(bitmap.Empty());
}

TEST(TBitmap, RowsArePaddedToFourBytesAndStartZeroed) {
  // The rows need 3, 6, 9, 12 and 15 bytes and take 4, 8, 12, 12 and 16, which covers every
  // remainder by 4.
  for (int width : {1, 2, 3, 4, 5}) {
    vcl::TBitmap bitmap(width, 3);
    const std::size_t stride = bitmap.RowStride();
    EXPECT_EQ(stride % 4, 0u);
    EXPECT_GE(stride, 3u * static_cast<std::size_t>(width));
    EXPECT_LT(stride, 3u * static_cast<std::size_t>(width) + 4);
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(bitmap.ScanLine(i), bitmap.ScanLine(0) + static_cast<std::size_t>(i) * stride);
      for (std::size_t b = 0; b < stride; ++b) EXPECT_EQ(bitmap.ScanLine(i)[b], 0);
    }
  }
}

TEST(TBitmap, SizeBeyondMemoryIsRefusedBeforeAllocating) {
  try {
    // The rows would take about 1.4e19 bytes, more than a signed 64-bit size can hold.
    vcl::TBitmap bitmap(0x7FFFFFFF, 0x7FFFFFFF);
    FAIL() << "allocated " << bitmap.Width();
  } catch (const vcl::Exception& e) {
    EXPECT_EQ(e.kind(), vcl::Exception::Kind::OutOfResources);
  }
}

}  // namespace
