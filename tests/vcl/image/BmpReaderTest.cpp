#include "vcl/image/BmpReader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "support/BmpBuilder.h"
#include "vcl/errors/Exception.h"
#include "vcl/io/InputFile.h"

namespace {

using testing_support::BmpParts;
using testing_support::MakeBmp;
using testing_support::Noise;
using testing_support::WriteTempFile;
using Kind = vcl::Exception::Kind;

// The bytes of a string literal, NUL bytes included (not the terminating one).
template <std::size_t N>
std::string B(const char (&bytes)[N]) {
  return std::string(bytes, N - 1);
}

// Reads the file both ways the program does: from memory, and from a file on disk whose
// bytes the reader pulls as it needs them. Both must give the same bitmap, or the same
// error, which is then thrown.
vcl::TBitmap Read(const std::string& file,
                  std::size_t maxPixelBytes = vcl::TBitmap::kMaxPixelBytes) {
  std::optional<Kind> errorFromFile;
  vcl::TBitmap fromFile;
  try {
    vcl::InputFile input(WriteTempFile("read.bmp", file));
    fromFile = vcl::ReadBmp(input, maxPixelBytes);
  } catch (const vcl::Exception& e) {
    errorFromFile = e.kind();
  }
  vcl::TBitmap fromMemory;
  try {
    fromMemory = vcl::ReadBmp({reinterpret_cast<const std::uint8_t*>(file.data()), file.size()},
                              maxPixelBytes);
  } catch (const vcl::Exception& e) {
    EXPECT_EQ(errorFromFile, e.kind()) << "read from a file";
    throw;
  }
  EXPECT_EQ(errorFromFile, std::nullopt) << "read from a file";
  EXPECT_TRUE(fromFile == fromMemory) << "read from a file";
  return fromMemory;
}

// Every pixel as 0xRRGGBB, rows top to bottom.
std::vector<std::uint32_t> Colors(const vcl::TBitmap& bitmap) {
  std::vector<std::uint32_t> colors;
  for (int i = 0; i < bitmap.Height(); ++i) {
    const std::uint8_t* p = bitmap.ScanLine(i);
    for (int j = 0; j < bitmap.Width(); ++j, p += 3) {
      colors.push_back(std::uint32_t{p[2]} << 16 | std::uint32_t{p[1]} << 8 | p[0]);
    }
  }
  return colors;
}

Kind ErrorOf(const std::string& file, std::size_t maxPixelBytes = vcl::TBitmap::kMaxPixelBytes) {
  try {
    Read(file, maxPixelBytes);
  } catch (const vcl::Exception& e) {
    return e.kind();
  }
  ADD_FAILURE() << "no error";
  return Kind::Abort;
}

BmpParts Rgb24(int width, int height, std::string pixels) {
  BmpParts parts;
  parts.width = width;
  parts.height = height;
  parts.pixels = std::move(pixels);
  return parts;
}

BmpParts Pal8(std::vector<std::uint32_t> palette, std::uint32_t compression, std::string pixels,
              int width = 4, int height = 2) {
  BmpParts parts;
  parts.width = width;
  parts.height = height;
  parts.bitCount = compression == 2 ? 4 : 8;
  parts.compression = compression;
  parts.palette = std::move(palette);
  parts.colorsUsed = static_cast<std::uint32_t>(parts.palette.size());
  parts.pixels = std::move(pixels);
  return parts;
}

TEST(ReadBmp, EmptyFileIsAnEmptyBitmap) {
  const vcl::TBitmap bitmap = Read("");
  EXPECT_EQ(bitmap.Width(), 0);
  EXPECT_EQ(bitmap.Height(), 0);
}

struct BadFile {
  const char* name;
  std::string bytes;
  Kind kind;
};

void PrintTo(const BadFile& b, std::ostream* os) { *os << b.name; }

class ReadBmpRefuses : public testing::TestWithParam<BadFile> {};

TEST_P(ReadBmpRefuses, WithTheRightError) { EXPECT_EQ(ErrorOf(GetParam().bytes), GetParam().kind); }

BmpParts With(BmpParts parts, void (*change)(BmpParts&)) {
  change(parts);
  return parts;
}

const BmpParts kGood = Rgb24(1, 1, B("\1\2\3\0"));
const std::string kGoodFile = MakeBmp(kGood);

INSTANTIATE_TEST_SUITE_P(
    Cases, ReadBmpRefuses,
    testing::Values(
        BadFile{"OneByte", "B", Kind::ReadError},
        BadFile{"ThirteenBytes", kGoodFile.substr(0, 13), Kind::ReadError},
        BadFile{"NotBM", "XY" + kGoodFile.substr(2), Kind::InvalidGraphic},
        BadFile{"FileHeaderOnly", kGoodFile.substr(0, 14), Kind::ReadError},
        BadFile{"CutInInfoHeader", kGoodFile.substr(0, 30), Kind::ReadError},
        BadFile{"PixelsOneByteShort", kGoodFile.substr(0, kGoodFile.size() - 1), Kind::ReadError},
        BadFile{"HeaderSize16", MakeBmp(With(kGood, [](BmpParts& s) { s.headerSize = 16; })),
                Kind::InvalidGraphic},
        BadFile{"HeaderSize64", MakeBmp(With(kGood, [](BmpParts& s) { s.headerSize = 64; })),
                Kind::InvalidGraphic},
        BadFile{"HeaderSizeHuge",
                MakeBmp(With(kGood, [](BmpParts& s) { s.headerSize = 0xFFFFFFF0; })),
                Kind::InvalidGraphic},
        BadFile{"TwoPlanes", MakeBmp(With(kGood, [](BmpParts& s) { s.planes = 2; })),
                Kind::InvalidGraphic},
        BadFile{"TwoBits", MakeBmp(With(kGood, [](BmpParts& s) { s.bitCount = 2; })),
                Kind::InvalidGraphic},
        BadFile{"SixtyFourBits", MakeBmp(With(kGood, [](BmpParts& s) { s.bitCount = 64; })),
                Kind::InvalidGraphic},
        BadFile{"Jpeg", MakeBmp(With(kGood, [](BmpParts& s) { s.compression = 4; })),
                Kind::InvalidGraphic},
        BadFile{"Rle8At24Bits", MakeBmp(With(kGood, [](BmpParts& s) { s.compression = 1; })),
                Kind::InvalidGraphic},
        BadFile{"BitfieldsAt24Bits", MakeBmp(With(kGood, [](BmpParts& s) { s.compression = 3; })),
                Kind::InvalidGraphic},
        BadFile{"ZeroWidth", MakeBmp(With(kGood, [](BmpParts& s) { s.width = 0; })),
                Kind::InvalidGraphic},
        BadFile{"NegativeWidth", MakeBmp(With(kGood, [](BmpParts& s) { s.width = -1; })),
                Kind::InvalidGraphic},
        BadFile{"ZeroHeight", MakeBmp(With(kGood, [](BmpParts& s) { s.height = 0; })),
                Kind::InvalidGraphic},
        BadFile{"TableLongerThanTwoToTheBits",
                MakeBmp(With(kGood,
                             [](BmpParts& s) {
                               s.bitCount = 1;
                               s.colorsUsed = 3;
                             })),
                Kind::InvalidGraphic},
        BadFile{"TableOver256", MakeBmp(With(kGood, [](BmpParts& s) { s.colorsUsed = 257; })),
                Kind::InvalidGraphic},
        BadFile{"TableCutByFileEnd",
                MakeBmp(With(kGood,
                             [](BmpParts& s) {
                               s.bitCount = 8;
                               s.colorsUsed = 200;
                               s.pixels.clear();
                               s.dataOffset = 0;
                             })),
                Kind::ReadError},
        BadFile{"MaskWithAHole",
                MakeBmp(With(kGood,
                             [](BmpParts& s) {
                               s.bitCount = 16;
                               s.compression = 3;
                               s.masks = {{0x7C00, 0x03E0, 0x0015}};
                             })),
                Kind::InvalidGraphic},
        BadFile{"MaskWiderThanThePixel",
                MakeBmp(With(kGood,
                             [](BmpParts& s) {
                               s.bitCount = 16;
                               s.compression = 3;
                               s.masks = {{0x1F0000, 0x03E0, 0x001F}};
                             })),
                Kind::InvalidGraphic},
        // Uncompressed pixels must be in the file before anything is allocated.
        BadFile{"HugeUncompressed",
                MakeBmp(With(kGood,
                             [](BmpParts& s) {
                               s.width = 0x7FFFFFFF;
                               s.height = 0x7FFFFFFF;
                             })),
                Kind::ReadError},
        // RLE data can be short for any size, so the size itself is refused.
        BadFile{"HugeRle", MakeBmp(Pal8({0}, 1, B("\0\1"), 0x7FFFFFFF, 0x7FFFFFFF)),
                Kind::OutOfResources},
        BadFile{"MostNegativeHeightRle", MakeBmp(Pal8({0}, 1, B("\0\1"), 1, INT32_MIN)),
                Kind::InvalidGraphic}),
    [](const testing::TestParamInfo<BadFile>& p) { return std::string(p.param.name); });

TEST(ReadBmp, SizeOverTheLimitIsOutOfResources) {
  const std::string file = MakeBmp(Pal8({0}, 1, B("\0\1"), 100, 100));
  EXPECT_EQ(ErrorOf(file, 100 * 300 - 1), Kind::OutOfResources);
  EXPECT_EQ(Read(file, 100 * 300).Width(), 100);
}

TEST(ReadBmp, TwentyFourBitsRowsBottomUpAndTopDownGiveTheSameImage) {
  // Two rows of two pixels, each row padded to 8 bytes; bottom row first.
  const std::string bottomUp =
      B("\x01\x02\x03\x04\x05\x06\0\0") + B("\x11\x12\x13\x14\x15\x16\0\0");
  const std::string topDown = bottomUp.substr(8) + bottomUp.substr(0, 8);
  const std::vector<std::uint32_t> expected = {0x131211, 0x161514, 0x030201, 0x060504};
  EXPECT_EQ(Colors(Read(MakeBmp(Rgb24(2, 2, bottomUp)))), expected);
  EXPECT_EQ(Colors(Read(MakeBmp(Rgb24(2, -2, topDown)))), expected);
  // Row padding of the bitmap is zero.
  const vcl::TBitmap bitmap = Read(MakeBmp(Rgb24(2, 2, bottomUp)));
  EXPECT_EQ(bitmap.ScanLine(0)[6], 0);
  EXPECT_EQ(bitmap.ScanLine(0)[7], 0);
}

TEST(ReadBmp, IndexedPixelsLookUpTheTableAndIndicesBeyondItAreBlack) {
  BmpParts one;
  one.width = 10;
  one.bitCount = 1;
  one.palette = {0x0000FF, 0xFF0000};
  one.pixels = B("\xA5\xC0\0\0");  // 1010 0101 11
  EXPECT_EQ(Colors(Read(MakeBmp(one))),
            (std::vector<std::uint32_t>{0xFF0000, 0x0000FF, 0xFF0000, 0x0000FF, 0x0000FF, 0xFF0000,
                                        0x0000FF, 0xFF0000, 0xFF0000, 0xFF0000}));

  BmpParts four;
  four.width = 3;
  four.bitCount = 4;
  four.palette = {0x102030, 0x405060};
  four.colorsUsed = 2;
  four.pixels = B("\x01\xF0\0\0");  // indices 0, 1, 15 (beyond the table)
  EXPECT_EQ(Colors(Read(MakeBmp(four))), (std::vector<std::uint32_t>{0x102030, 0x405060, 0}));

  // OS/2 header: three-byte table entries.
  BmpParts os2;
  os2.headerSize = 12;
  os2.width = 2;
  os2.bitCount = 8;
  os2.palette.assign(256, 0);
  os2.palette[7] = 0xABCDEF;
  os2.pixels = B("\x07\x00\0\0");
  EXPECT_EQ(Colors(Read(MakeBmp(os2))), (std::vector<std::uint32_t>{0xABCDEF, 0}));
}

TEST(ReadBmp, PixelsStartAtTheDataOffset) {
  BmpParts parts = Pal8({0x112233, 0x445566}, 0, B("\x01\0\0\0"), 1, 1);
  parts.gap = 6;
  EXPECT_EQ(Colors(Read(MakeBmp(parts))), (std::vector<std::uint32_t>{0x445566}));
}

struct MaskCase {
  const char* name;
  std::uint16_t bitCount;
  std::optional<std::vector<std::uint32_t>> masks;
  std::uint32_t headerSize;
  std::uint32_t pixel;
  std::uint32_t color;  // 0xRRGGBB
};

void PrintTo(const MaskCase& c, std::ostream* os) { *os << c.name; }

class ReadBmpMasks : public testing::TestWithParam<MaskCase> {};

TEST_P(ReadBmpMasks, ScaleEachChannelExactly) {
  const MaskCase& c = GetParam();
  BmpParts parts;
  parts.headerSize = c.headerSize;
  parts.bitCount = c.bitCount;
  parts.compression = c.masks ? 3 : 0;
  parts.masks = c.masks;
  for (int k = 0; k < 4; ++k) parts.pixels += static_cast<char>(c.pixel >> (8 * k) & 0xFF);
  EXPECT_EQ(Colors(Read(MakeBmp(parts))), std::vector<std::uint32_t>{c.color});
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ReadBmpMasks,
    testing::Values(
        // 5-5-5 without masks: 31 is 255, 16 is round(16 * 255 / 31) = 132, 1 is 8.
        MaskCase{"Plain555", 16, std::nullopt, 40, 0x7C00 | 16 << 5 | 1, 0xFF8408},
        MaskCase{"Plain555TopBitIgnored", 16, std::nullopt, 40, 0x8000 | 0x001F, 0x0000FF},
        // 5-6-5: green 32 of 63 is 130.
        MaskCase{"Masks565", 16, std::vector<std::uint32_t>{0xF800, 0x07E0, 0x001F}, 40,
                 0xF800 | 32 << 5, 0xFF8200},
        // 2-3-1: 1 of 3 is 85, 5 of 7 is 182, 1 of 1 is 255.
        MaskCase{"Masks231", 16, std::vector<std::uint32_t>{0x30, 0x0E, 0x01}, 40,
                 1 << 4 | 5 << 1 | 1, 0x55B6FF},
        MaskCase{"NoBlueBits", 16, std::vector<std::uint32_t>{0xFF00, 0x00FF, 0}, 40, 0x1234,
                 0x123400},
        MaskCase{"Plain32AlphaIgnored", 32, std::nullopt, 40, 0xFF102030, 0x102030},
        MaskCase{"MasksInV5Header", 32, std::vector<std::uint32_t>{0xFF, 0xFF00, 0xFF0000}, 124,
                 0x102030, 0x302010},
        MaskCase{"MasksInV2Header", 32, std::vector<std::uint32_t>{0xFF000000, 0xFF0000, 0xFF00},
                 52, 0x11223344, 0x112233},
        // Channels wider than 8 bits scale down: 10 bits 512 of 1023 is 128, 16 bits
        // 32768 of 65535 is 128, 6 bits 63 is 255.
        MaskCase{"WideMasks", 32,
                 std::vector<std::uint32_t>{0x3FF00000, 0x000FFFF0, 0x0000000F << 0}, 40,
                 512u << 20 | 32768u << 4 | 15u, 0x8080FF}),
    [](const testing::TestParamInfo<MaskCase>& p) { return std::string(p.param.name); });

// A V5 header may name a colour profile stored after the pixels; the map takes the colours
// as stored, and the profile's bytes are neither pixels nor a reason to fail.
TEST(ReadBmp, EmbeddedColourProfileIsIgnored) {
  BmpParts parts = Rgb24(2, 1, B("\x01\x02\x03\x04\x05\x06\0\0"));
  parts.headerSize = 124;
  std::string file = MakeBmp(parts);
  const std::string profile(300, '\xA5');
  const auto put32 = [&file](std::size_t at, std::uint32_t v) {
    for (std::size_t k = 0; k < 4; ++k) file[at + k] = static_cast<char>(v >> 8 * k);
  };
  // V5 fields, at their offsets in the file: the colour space 'MBED' (an embedded profile),
  // and the profile's place, counted from the start of the header, and size.
  const auto profileAt = static_cast<std::uint32_t>(file.size() - 14);
  put32(14 + 56, 0x4D424544);
  put32(14 + 112, profileAt);
  put32(14 + 116, static_cast<std::uint32_t>(profile.size()));
  file += profile;
  put32(2, static_cast<std::uint32_t>(file.size()));
  EXPECT_EQ(Colors(Read(file)), (std::vector<std::uint32_t>{0x030201, 0x060504}));
}

const std::vector<std::uint32_t> kRlePalette = {0x000001, 0x0000AA, 0x0000BB, 0x0000CC};

TEST(ReadBmp, Rle8RunsAbsoluteRunsLineEndsAndDeltas) {
  // Bottom-up 4 x 3; file row 0 is the bottom row.
  const std::string rle =
      B("\x01\x01"                  // one pixel of index 1
        "\x00\x03\x02\x03\x01\x00"  // absolute 2 3 1, padded
        "\x00\x00"                  // end of line -> row 1, x 0
        "\x00\x02\x02\x01"          // delta: x 2, row 2
        "\x02\x03"                  // two pixels of index 3
        "\x00\x01");                // end of bitmap
  const vcl::TBitmap bitmap = Read(MakeBmp(Pal8(kRlePalette, 1, rle, 4, 3)));
  // Unset pixels take entry 0. Rows top to bottom: file row 2, 1, 0.
  EXPECT_EQ(Colors(bitmap), (std::vector<std::uint32_t>{1, 1, 0xCC, 0xCC,  //
                                                        1, 1, 1, 1,        //
                                                        0xAA, 0xBB, 0xCC, 0xAA}));
}

TEST(ReadBmp, Rle4AlternatesNibbles) {
  const std::string rle =
      B("\x03\x12"          // 1 2 1
        "\x00\x03\x32\x10"  // absolute 3 2 1, padded to a word
        "\x00\x01");
  BmpParts parts = Pal8(kRlePalette, 2, rle, 6, 1);
  EXPECT_EQ(Colors(Read(MakeBmp(parts))),
            (std::vector<std::uint32_t>{0xAA, 0xBB, 0xAA, 0xCC, 0xBB, 0xAA}));
}

TEST(ReadBmp, RleThatWouldLeaveTheImageIsInvalidAndAStreamWithoutEndIsShort) {
  const struct {
    std::string rle;
    Kind kind;
  } cases[] = {
      {B("\x05\x01\x00\x01"), Kind::InvalidGraphic},                  // run past the row
      {B("\x00\x05\x01\x01\x01\x01\x01\x00"), Kind::InvalidGraphic},  // absolute
      {B("\x00\x02\x05\x00\x00\x01"), Kind::InvalidGraphic},          // delta past the row
      {B("\x00\x02\x00\x02\x00\x01"), Kind::InvalidGraphic},          // delta below
      {B("\x00\x00\x00\x00\x00\x00\x00\x01"), Kind::InvalidGraphic},  // lines
      {B("\x02\x01"), Kind::ReadError},                               // no end of bitmap
      {B("\x00\x03\x01"), Kind::ReadError},                           // absolute run cut short
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ErrorOf(MakeBmp(Pal8(kRlePalette, 1, c.rle, 4, 2))), c.kind)
        << testing::PrintToString(c.rle);
  }
}

// An RLE8 stream that sets every pixel by absolute runs of up to 255 pixels, ending each
// line and then the bitmap.
std::string AbsoluteRle8(int width, int height) {
  std::string rle;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; x += 255) {
      const int run = std::min(255, width - x);
      rle += B("\0");
      rle += static_cast<char>(run);
      rle += Noise(static_cast<std::size_t>(run), static_cast<std::uint32_t>(y * width + x));
      if (run % 2 == 1) rle += '\0';
    }
    rle += B("\0\0");
  }
  return rle + B("\0\1");
}

std::vector<std::uint32_t> Palette256() {
  std::vector<std::uint32_t> palette;
  for (std::uint32_t i = 0; i < 256; ++i) palette.push_back(i * 0x010305);
  return palette;
}

// Files larger than the reader takes a file in at once, with rows that do not divide it
// evenly: read from a file a piece at a time, each gives what it gives from memory (Read()
// compares the two), and cut short anywhere, the read error both ways.
TEST(ReadBmp, LargeFilesReadFromAFileAsFromMemory) {
  BmpParts gap = Pal8(Palette256(), 0, Noise(1000 * 600, 8), 1000, 600);
  gap.gap = 5000;  // skipped over, not read
  const struct {
    const char* name;
    BmpParts parts;
  } cases[] = {
      {"24 bits, rows of 903 bytes and a padding byte",
       Rgb24(301, 600, Noise(std::size_t{904} * 600, 24))},
      {"24 bits, top-down, one row longer than a piece",
       Rgb24(100000, -3, Noise(std::size_t{300000} * 3, 3))},
      {"8 bits, pixels well after the colour table", gap},
      {"RLE8 of absolute runs", Pal8(Palette256(), 1, AbsoluteRle8(700, 1200), 700, 1200)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string file = MakeBmp(c.parts);
    ASSERT_GT(file.size(), std::size_t{512} << 10);
    const vcl::TBitmap bitmap = Read(file);
    EXPECT_EQ(bitmap.Width(), c.parts.width);
    for (const std::size_t cut : {file.size() - 1, file.size() / 2, file.size() / 3 + 1}) {
      EXPECT_EQ(ErrorOf(file.substr(0, cut)), Kind::ReadError) << cut;
    }
  }
}

// A file cut short after it was opened, so that the size it had then holds the pixels but
// reading them finds the end: the read error, wherever the cut falls (in a row, between
// pieces, one byte short), for rows read straight into the bitmap and rows decoded.
TEST(ReadBmp, FileCutShortWhileItIsReadIsTheReadError) {
  const struct {
    const char* name;
    BmpParts parts;
  } cases[] = {
      {"24 bits bottom-up", Rgb24(301, 600, Noise(std::size_t{904} * 600, 24))},
      {"24 bits top-down", Rgb24(301, -600, Noise(std::size_t{904} * 600, 25))},
      {"8 bits", Pal8(Palette256(), 0, Noise(1000 * 600, 8), 1000, 600)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string file = MakeBmp(c.parts);
    for (const std::size_t cut : {file.size() - 1, file.size() / 2, std::size_t{54 + 904 * 290},
                                  std::size_t{54 + 1024 + 1000 * 262}, std::size_t{60}}) {
      const std::string path = WriteTempFile("cut.bmp", file);
      vcl::InputFile input(path);
      std::filesystem::resize_file(path, cut);
      try {
        const vcl::TBitmap bitmap = vcl::ReadBmp(input);
        ADD_FAILURE() << "read " << bitmap.Width() << " x " << bitmap.Height() << ", cut " << cut;
      } catch (const vcl::Exception& e) {
        EXPECT_EQ(e.kind(), Kind::ReadError) << cut;
      }
    }
  }
}

}  // namespace
