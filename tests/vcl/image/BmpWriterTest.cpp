#include "vcl/image/BmpWriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "support/BmpBuilder.h"
#include "vcl/errors/Exception.h"
#include "vcl/image/BmpReader.h"
#include "vcl/io/InputFile.h"

namespace {

using testing_support::Noise;
using testing_support::WriteTempFile;

// A bitmap of pixels that look random and zero padding, as the reader makes them.
vcl::TBitmap NoiseBitmap(int width, int height) {
  vcl::TBitmap bitmap(width, height);
  const std::size_t used = 3 * static_cast<std::size_t>(width);
  for (int y = 0; y < height; ++y) {
    const std::string row = Noise(used, static_cast<std::uint32_t>(y + 1));
    std::memcpy(bitmap.ScanLine(y), row.data(), used);
  }
  return bitmap;
}

// The file the writer makes, and the size of the largest piece it handed over.
struct Written {
  std::string file;
  std::size_t largestPiece = 0;
};

Written Write(const vcl::TBitmap& bitmap) {
  Written written;
  vcl::WriteBmp(bitmap, [&written](std::string_view bytes) {
    written.file.append(bytes);
    written.largestPiece = std::max(written.largestPiece, bytes.size());
  });
  return written;
}

std::uint32_t U32(const std::string& file, std::size_t at) {
  std::uint32_t value = 0;
  for (int i = 3; i >= 0; --i) {
    value = value << 8 | static_cast<std::uint8_t>(file[at + static_cast<std::size_t>(i)]);
  }
  return value;
}

std::uint32_t U16(const std::string& file, std::size_t at) {
  return static_cast<std::uint8_t>(file[at]) |
         std::uint32_t{static_cast<std::uint8_t>(file[at + 1])} << 8;
}

TEST(BmpWriter, TheReaderGivesBackTheSameBitmap) {
  struct Case {
    const char* name;
    int width, height;
  };
  const Case cases[] = {
      {"one pixel", 1, 1},
      // Rows of 3, 6, 9, 12 and 15 bytes: every padding, 1 to 3 bytes and none.
      {"width 1", 1, 3},
      {"width 2", 2, 3},
      {"width 3", 3, 3},
      {"width 4", 4, 3},
      {"width 5", 5, 3},
      // Many pieces of rows, the last one short.
      {"tall", 7, 9001},
      // A row longer than the reader's window on a file (256 KiB) and than a piece.
      {"a row past the reader's window", 90'001, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const vcl::TBitmap bitmap = NoiseBitmap(c.width, c.height);
    const Written written = Write(bitmap);
    EXPECT_EQ(written.file.size(), 54 + bitmap.RowStride() * static_cast<std::size_t>(c.height));

    const auto* bytes = reinterpret_cast<const std::uint8_t*>(written.file.data());
    EXPECT_TRUE(vcl::ReadBmp({bytes, written.file.size()}) == bitmap) << "read from memory";
    vcl::InputFile input(WriteTempFile("written.bmp", written.file));
    EXPECT_TRUE(vcl::ReadBmp(input) == bitmap) << "read from a file";

    // Never the whole bitmap in one piece, unless one row or one piece holds it all.
    EXPECT_LE(written.largestPiece,
              std::max<std::size_t>(bitmap.RowStride(), vcl::kBmpWriterPieceBytes));
  }
}

TEST(BmpWriter, HeadersAndRowsAreThoseOfA24BitBmp) {
  // Two rows of two pixels: the top row 01..06, the bottom row 11..16.
  vcl::TBitmap bitmap(2, 2);
  const std::uint8_t top[] = {1, 2, 3, 4, 5, 6};
  const std::uint8_t bottom[] = {0x11, 0x12, 0x13, 0x14, 0x15, 0x16};
  std::memcpy(bitmap.ScanLine(0), top, sizeof top);
  std::memcpy(bitmap.ScanLine(1), bottom, sizeof bottom);
  // Padding the bitmap holds is not written: the file's padding is zero.
  bitmap.ScanLine(0)[7] = 0xEE;
  bitmap.ScanLine(1)[6] = 0xEE;

  const std::string file = Write(bitmap).file;
  ASSERT_EQ(file.size(), 54u + 2 * 8);
  EXPECT_EQ(file.substr(0, 2), "BM");
  EXPECT_EQ(U32(file, 2), 70u) << "file size";
  EXPECT_EQ(U32(file, 6), 0u) << "reserved";
  EXPECT_EQ(U32(file, 10), 54u) << "pixel offset";
  EXPECT_EQ(U32(file, 14), 40u) << "header size";
  EXPECT_EQ(U32(file, 18), 2u) << "width";
  EXPECT_EQ(U32(file, 22), 2u) << "height, positive: bottom-up";
  EXPECT_EQ(U16(file, 26), 1u) << "planes";
  EXPECT_EQ(U16(file, 28), 24u) << "bits a pixel";
  EXPECT_EQ(U32(file, 30), 0u) << "compression";
  EXPECT_EQ(U32(file, 34), 16u) << "image size";
  EXPECT_EQ(U32(file, 38), 2835u) << "horizontal resolution";
  EXPECT_EQ(U32(file, 42), 2835u) << "vertical resolution";
  EXPECT_EQ(U32(file, 46), 0u) << "colours used";
  EXPECT_EQ(U32(file, 50), 0u) << "important colours";
  const std::string rows("\x11\x12\x13\x14\x15\x16\0\0\x01\x02\x03\x04\x05\x06\0\0", 16);
  EXPECT_EQ(file.substr(54), rows) << "the bottom row first, padded with zeros";
}

TEST(BmpWriter, AnEmptyBitmapIsRefusedUnwritten) {
  const vcl::TBitmap empties[] = {vcl::TBitmap(), vcl::TBitmap(3, 0), vcl::TBitmap(0, 3)};
  for (const vcl::TBitmap& empty : empties) {
    bool called = false;
    try {
      vcl::WriteBmp(empty, [&called](std::string_view) { called = true; });
      ADD_FAILURE() << empty.Width() << " x " << empty.Height() << " was written";
    } catch (const vcl::Exception& e) {
      EXPECT_EQ(e.kind(), vcl::Exception::Kind::InvalidGraphic);
    }
    EXPECT_FALSE(called);
  }
}

}  // namespace
