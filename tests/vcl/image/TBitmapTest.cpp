#include "vcl/image/TBitmap.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <span>
#include <utility>

#include "vcl/errors/Exception.h"

namespace {

TEST(TBitmap, EmptyIsZeroByZero) {
  const vcl::TBitmap bitmap;
  EXPECT_EQ(bitmap.Width(), 0);
  EXPECT_EQ(bitmap.Height(), 0);
  EXPECT_TRUE(bitmap.Empty());
}

TEST(TBitmap, RowsArePaddedToFourBytesAndStartZeroed) {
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

// Bitmaps around the sizes where the pixels get a mapping of their own (1 MiB) and whole
// huge pages (2 MiB): every one starts black to its last byte, takes writes there, and
// copies and moves whole.
TEST(TBitmap, LargeBitmapsStartBlackAndCopyWhole) {
  const struct {
    int width, height;
  } sizes[] = {{1000, 349}, {1000, 350}, {4, 87382}, {1365, 512}, {699051, 1}, {2048, 1366}};
  for (const auto& size : sizes) {
    vcl::TBitmap bitmap(size.width, size.height);
    const std::size_t stride = bitmap.RowStride();
    for (int i : {0, size.height / 2, size.height - 1}) {
      const std::uint8_t* row = bitmap.ScanLine(i);
      EXPECT_TRUE(std::all_of(row, row + stride, [](std::uint8_t b) { return b == 0; })) << i;
    }
    bitmap.ScanLine(0)[0] = 1;
    bitmap.ScanLine(size.height - 1)[stride - 1] = 2;
    vcl::TBitmap copy = bitmap;
    EXPECT_TRUE(copy == bitmap);
    copy.ScanLine(size.height - 1)[stride - 1] = 3;
    EXPECT_FALSE(copy == bitmap);
    const vcl::TBitmap moved = std::move(copy);
    EXPECT_EQ(moved.ScanLine(size.height - 1)[stride - 1], 3);
    EXPECT_EQ(moved.ScanLine(0)[0], 1);
  }
}

// A copy reads the bytes of the bitmap it was copied from until one of the two is written;
// the one written gets bytes of its own, and from then on each writes its own in place.
TEST(TBitmap, CopiesShareBytesUntilOneIsWritten) {
  for (const bool writeCopy : {true, false}) {
    vcl::TBitmap bitmap(5, 3);
    bitmap.ScanLine(1)[2] = 7;
    vcl::TBitmap copy = bitmap;
    const vcl::TBitmap& original = bitmap;
    const vcl::TBitmap& shared = copy;
    EXPECT_EQ(shared.ScanLine(0), original.ScanLine(0));

    vcl::TBitmap& written = writeCopy ? copy : bitmap;
    const vcl::TBitmap& kept = writeCopy ? original : shared;
    const std::uint8_t* const keptBytes = kept.ScanLine(0);
    written.ScanLine(1)[2] = 9;
    EXPECT_EQ(kept.ScanLine(0), keptBytes) << writeCopy;
    EXPECT_NE(std::as_const(written).ScanLine(0), keptBytes) << writeCopy;
    EXPECT_EQ(kept.ScanLine(1)[2], 7) << writeCopy;
    EXPECT_EQ(std::as_const(written).ScanLine(1)[2], 9) << writeCopy;
    EXPECT_FALSE(copy == bitmap);

    // Each has bytes of its own now: writing copies nothing more.
    for (vcl::TBitmap* each : {&bitmap, &copy}) {
      const std::uint8_t* const before = std::as_const(*each).ScanLine(2);
      EXPECT_EQ(each->ScanLine(2), before) << writeCopy;
    }
  }
}

// Bytes handed out stay as they were, and readable, when the bitmap is written or goes:
// around the size of a mapping of their own, which is given back when freed.
TEST(TBitmap, SharedBitsOutliveWritesAndTheBitmap) {
  for (const int height : {2, 350}) {
    std::shared_ptr<const std::uint8_t> bits;
    {
      vcl::TBitmap bitmap(1000, height);
      bitmap.ScanLine(height - 1)[2999] = 5;
      bits = bitmap.SharedBits();
      ASSERT_EQ(bits.get(), std::as_const(bitmap).ScanLine(0));
      bitmap.ScanLine(height - 1)[2999] = 6;
      EXPECT_NE(std::as_const(bitmap).ScanLine(0), bits.get());
      EXPECT_EQ(std::as_const(bitmap).ScanLine(height - 1)[2999], 6);
    }
    const std::size_t last = vcl::TBitmap::StrideFor(1000) * static_cast<std::size_t>(height - 1);
    EXPECT_EQ(bits.get()[last + 2999], 5) << height;
    EXPECT_EQ(bits.get()[0], 0) << height;
  }
  EXPECT_EQ(vcl::TBitmap().SharedBits(), nullptr);
  EXPECT_EQ(vcl::TBitmap(0, 4).SharedBits(), nullptr);
}

TEST(TBitmap, SizeBeyondMemoryIsRefusedBeforeAllocating) {
  try {
    vcl::TBitmap bitmap(0x7FFFFFFF, 0x7FFFFFFF);
    FAIL() << "allocated " << bitmap.Width();
  } catch (const vcl::Exception& e) {
    EXPECT_EQ(e.kind(), vcl::Exception::Kind::OutOfResources);
  }
}

// Room beyond the pixels, small and large (a mapping of its own): the room's first bytes
// become the rows, and once the room is given back the bitmap is the one those bytes make.
TEST(TBitmap, RoomIsWrittenThenGivenBack) {
  const struct {
    int width, height;
    std::size_t room;
  } cases[] = {{5, 3, 200}, {5, 3, 10}, {1365, 512, std::size_t{4} << 20}};
  for (const auto& c : cases) {
    vcl::TBitmap bitmap(c.width, c.height, vcl::TBitmap::Uninitialized::kTag,
                        vcl::TBitmap::kMaxPixelBytes, c.room);
    const std::size_t pixelBytes = bitmap.RowStride() * static_cast<std::size_t>(c.height);
    const std::span<std::uint8_t> room = bitmap.Room();
    ASSERT_EQ(room.size(), std::max(pixelBytes, c.room));
    for (std::size_t i = 0; i < room.size(); ++i) room[i] = static_cast<std::uint8_t>(i * 7 + 1);
    bitmap.ReleaseRoom();
    vcl::TBitmap expected(c.width, c.height);
    for (int y = 0; y < c.height; ++y) {
      std::uint8_t* row = expected.ScanLine(y);
      for (std::size_t i = 0; i < bitmap.RowStride(); ++i) {
        row[i] = static_cast<std::uint8_t>(
            (static_cast<std::size_t>(y) * bitmap.RowStride() + i) * 7 + 1);
      }
    }
    EXPECT_TRUE(bitmap == expected) << c.room;
    EXPECT_EQ(bitmap.Room().size(), pixelBytes);
  }
  EXPECT_THROW(vcl::TBitmap(2, 2, vcl::TBitmap::Uninitialized::kTag, 100, 101), vcl::Exception);
}

}  // namespace
