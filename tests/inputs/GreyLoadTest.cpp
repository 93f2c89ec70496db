// "Load Height" turns the image grey while the reader decodes it (each row as it is
// decoded, or the colour table of an indexed image). Whatever the layout, that must give
// exactly the bitmap of reading the file first and turning it grey afterwards.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "inputs/HeightMap.h"
#include "support/BmpBuilder.h"
#include "vcl/image/BmpReader.h"
#include "vcl/image/TBitmap.h"
#include "vcl/io/InputFile.h"

namespace {

using testing_support::BmpParts;

struct Layout {
  const char* name;
  std::uint16_t bitCount;
  std::uint32_t compression;
  std::size_t colours;  // entries in the colour table
  std::vector<std::uint32_t> masks;
};

void PrintTo(const Layout& l, std::ostream* os) { *os << l.name; }

// A number below n.
unsigned Below(std::mt19937& random, unsigned n) { return static_cast<unsigned>(random() % n); }

std::string RandomBytes(std::mt19937& random, std::size_t count) {
  std::string bytes;
  for (std::size_t k = 0; k < count; ++k) bytes += static_cast<char>(Below(random, 256));
  return bytes;
}

// Rows of runs and absolute runs of random colours; some rows end early, so that their
// last pixels keep colour-table entry 0.
std::string RleStream(std::mt19937& random, int width, int height, bool four) {
  const unsigned indices = four ? 16 : 256;
  std::string out;
  auto put = [&out](unsigned byte) { out += static_cast<char>(byte); };
  for (int y = 0; y < height; ++y) {
    const int stop = Below(random, 4) == 0
                         ? static_cast<int>(Below(random, static_cast<unsigned>(width)))
                         : width;
    int x = 0;
    while (x < stop) {
      const auto left = static_cast<unsigned>(stop - x);
      const unsigned count = std::min(1 + Below(random, 40), left);
      if (count >= 3 && Below(random, 2) == 0) {  // absolute run
        put(0);
        put(count);
        std::string bytes;
        for (unsigned k = 0; k < count; ++k) {
          const unsigned index = Below(random, indices);
          if (!four) {
            bytes += static_cast<char>(index);
          } else if (k % 2 == 0) {
            bytes += static_cast<char>(index << 4);
          } else {
            bytes.back() = static_cast<char>(static_cast<unsigned char>(bytes.back()) | index);
          }
        }
        if (bytes.size() % 2 != 0) bytes += '\0';
        out += bytes;
      } else {
        put(count);
        put(Below(random, four ? 256 : indices));
      }
      x += static_cast<int>(count);
    }
    put(0);
    put(y + 1 == height ? 1 : 0);  // end of bitmap, or end of line
  }
  return out;
}

std::string MakeFile(std::mt19937& random, const Layout& layout, int width, int height) {
  BmpParts parts;
  parts.width = width;
  parts.height = height;
  parts.bitCount = layout.bitCount;
  parts.compression = layout.compression;
  for (std::size_t i = 0; i < layout.colours; ++i)
    parts.palette.push_back(Below(random, 0x1000000));
  parts.colorsUsed = static_cast<std::uint32_t>(layout.colours);
  if (!layout.masks.empty()) parts.masks = layout.masks;
  const int rows = height < 0 ? -height : height;
  if (layout.compression == 1 || layout.compression == 2) {
    parts.pixels = RleStream(random, width, rows, layout.compression == 2);
  } else {
    const std::size_t rowBytes = (static_cast<std::size_t>(width) * layout.bitCount + 31) / 32 * 4;
    parts.pixels = RandomBytes(random, rowBytes * static_cast<std::size_t>(rows));
  }
  return testing_support::MakeBmp(parts);
}

class GreyLoad : public testing::TestWithParam<Layout> {};

TEST_P(GreyLoad, EqualsReadingThenTurningGrey) {
  std::mt19937 random(static_cast<unsigned>(GetParam().bitCount * 31 + GetParam().compression));
  int file = 0;
  for (int width : {1, 2, 3, 4, 5, 7, 33, 130}) {
    for (int height : {1, 3, -2}) {
      const std::string path = testing_support::WriteTempFile(
          std::string("grey-") + GetParam().name + std::to_string(file++) + ".bmp",
          MakeFile(random, GetParam(), width, height));
      vcl::InputFile input(path);
      vcl::TBitmap expected = vcl::ReadBmp(input);
      inputs::ConvertToGrey(expected);
      vcl::TBitmap map(1, 1);
      inputs::LoadHeightMap(path, map);
      ASSERT_EQ(map.Width(), width);
      ASSERT_TRUE(map == expected) << width << " x " << height;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, GreyLoad,
    testing::Values(Layout{"Bits1", 1, 0, 2, {}}, Layout{"Bits4", 4, 0, 16, {}},
                    Layout{"Bits8AllColours", 8, 0, 256, {}},
                    Layout{"Bits8ShortTable", 8, 0, 20, {}},  // indices past it are black
                    Layout{"Rle8", 8, 1, 256, {}}, Layout{"Rle4", 4, 2, 16, {}},
                    Layout{"Bits16", 16, 0, 0, {}},
                    Layout{"Bits16Masks565", 16, 3, 0, {0xF800, 0x07E0, 0x001F}},
                    Layout{"Bits24", 24, 0, 0, {}}, Layout{"Bits32", 32, 0, 0, {}},
                    Layout{"Bits32Masks101010", 32, 3, 0, {0x3FF00000, 0x000FFC00, 0x3FF}}),
    [](const testing::TestParamInfo<Layout>& p) { return std::string(p.param.name); });

// An 8-bit image using every entry of a full colour table: each pixel is its entry's
// colour, whatever the width (the row's last pixel is written on its own).
TEST(ReadBmp, EightBitPixelsAreTheirTableEntries) {
  std::mt19937 random(8);
  for (int width : {1, 2, 3, 4, 5, 255, 256, 257}) {
    BmpParts parts;
    parts.width = width;
    parts.height = 2;
    parts.bitCount = 8;
    for (int i = 0; i < 256; ++i) parts.palette.push_back(Below(random, 0x1000000));
    const std::size_t rowBytes = (static_cast<std::size_t>(width) + 3) / 4 * 4;
    parts.pixels = RandomBytes(random, 2 * rowBytes);
    const std::string file = testing_support::MakeBmp(parts);
    const vcl::TBitmap bitmap =
        vcl::ReadBmp({reinterpret_cast<const std::uint8_t*>(file.data()), file.size()});
    for (int y = 0; y < 2; ++y) {
      const std::uint8_t* row = bitmap.ScanLine(1 - y);  // bottom-up
      for (std::size_t x = 0; x < static_cast<std::size_t>(width); ++x) {
        const std::size_t at = static_cast<std::size_t>(y) * rowBytes + x;
        const std::uint32_t colour = parts.palette[static_cast<unsigned char>(parts.pixels[at])];
        ASSERT_EQ(row[3 * x], colour & 0xFF) << width << " " << x;
        ASSERT_EQ(row[3 * x + 1], colour >> 8 & 0xFF) << width << " " << x;
        ASSERT_EQ(row[3 * x + 2], colour >> 16 & 0xFF) << width << " " << x;
      }
      for (std::size_t b = 3 * static_cast<std::size_t>(width); b < bitmap.RowStride(); ++b) {
        ASSERT_EQ(row[b], 0) << "padding of width " << width;
      }
    }
  }
}

}  // namespace
