// Loading the height map and the text source from files.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "inputs/HeightMap.h"
#include "support/BmpBuilder.h"
#include "vcl/Exception.h"
#include "vcl/ReadWholeFile.h"
#include "vcl/TMemoStrings.h"

namespace {

using testing_support::BmpParts;
using testing_support::MakeBmp;
using testing_support::WriteTempFile;
using Kind = vcl::Exception::Kind;

TEST(GreyOf, IsTheSumDividedByThreeRoundedDownForEverySum) {
  // The platform's conversion multiplies by the extended-precision number just above a
  // third and truncates; both must agree on all 766 sums.
  const long double third = (0x1p65L + 1) / (3 * 0x1p65L);
  // 765 is 3 * 255, the largest sum three bytes can give.
  for (unsigned sum = 0; sum <= 765; ++sum) {
    EXPECT_EQ(inputs::GreyOf(sum), sum / 3) << sum;
    EXPECT_EQ(inputs::GreyOf(sum), static_cast<unsigned>(std::trunc(sum * third))) << sum;
  }
}

TEST(ConvertToGrey, SetsAllThreeBytesAndLeavesPaddingAlone) {
  vcl::TBitmap bitmap(4, 1);
  // The sums are 764, 2, 6 and 765: the first two leave a remainder and must come out as 254 and
  // 0, not rounded up to 255 and 1.
  const std::uint8_t pixels[12] = {255, 255, 254, 1, 1, 0, 2, 2, 2, 255, 255, 255};
  std::copy(pixels, pixels + 12, bitmap.ScanLine(0));
  vcl::TBitmap odd(1, 2);  // 3 pixel bytes and 1 padding byte a row
  odd.ScanLine(0)[3] = 0xAB;
  // The second row starts after the padding byte, so 9 + 0 + 0 turning into 3 shows that the
  // conversion steps by the row stride and not by the pixel bytes.
  odd.ScanLine(1)[0] = 9;
  inputs::ConvertToGrey(bitmap);
  inputs::ConvertToGrey(odd);
  const std::uint8_t grey[12] = {254, 254, 254, 0, 0, 0, 2, 2, 2, 255, 255, 255};
  EXPECT_TRUE(std::equal(grey, grey + 12, bitmap.ScanLine(0)));
  EXPECT_EQ(odd.ScanLine(0)[3], 0xAB);
  EXPECT_EQ(odd.ScanLine(1)[0], 3);
}

// A bitmap no test file gives, to see it stay whole after a failed load.
vcl::TBitmap Previous() {
  vcl::TBitmap map(2, 2);
  // A byte other than zero tells this map from a newly made one of the same size, whose bytes all
  // start at zero.
  map.ScanLine(1)[4] = 77;
  return map;
}

TEST(LoadHeightMap, PalettedFileTakesThePaletteColoursThenTurnsGrey) {
  BmpParts parts;
  parts.width = 3;
  parts.bitCount = 8;
  parts.palette = {0x000000, 0x0A141E, 0xFFFFFE};  // sums 0, 60, 764
  // Indices 2, 1, 0 and a padding byte, so the sums 764, 60 and 0 come out as 254, 20 and 0. The
  // length is given because the text holds NUL bytes.
  parts.pixels = std::string("\x02\x01\x00\x00", 4);
  vcl::TBitmap map = Previous();
  inputs::LoadHeightMap(WriteTempFile("paletted.bmp", MakeBmp(parts)), map);
  ASSERT_EQ(map.Width(), 3);
  const std::uint8_t grey[9] = {254, 254, 254, 20, 20, 20, 0, 0, 0};
  EXPECT_TRUE(std::equal(grey, grey + 9, map.ScanLine(0)));
}

// A grey pixel's sum is three times its byte, so dividing by three gives the same byte back and
// the file's rows can be compared whole, padding included.
TEST(LoadHeightMap, GreyTwentyFourBitFileComesOutByteForByte) {
  BmpParts parts;
  parts.width = 3;
  parts.height = 2;
  // Two rows of 9 pixel bytes and 3 padding bytes; without the length the string would end at the
  // first NUL.
  parts.pixels = std::string(
      "\x05\x05\x05\x80\x80\x80\xFF\xFF\xFF\0\0\0"
      "\x00\x00\x00\x1D\x1D\x1D\x3A\x3A\x3A\0\0\0",
      24);
  const std::string file = MakeBmp(parts);
  vcl::TBitmap map;
  inputs::LoadHeightMap(WriteTempFile("grey.bmp", file), map);
  // The rows of the file, bottom-up, are the bitmap's rows from the bottom.
  ASSERT_EQ(map.RowStride(), 12u);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(map.ScanLine(1)), 12),
            parts.pixels.substr(0, 12));
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(map.ScanLine(0)), 12),
            parts.pixels.substr(12));
}

TEST(LoadHeightMap, FailureKeepsThePreviousMapWhole) {
  const std::string missing = "no-such-height-map.bmp";
  // The two broken files fail differently: the icon is as long as a bitmap's 14-byte file header
  // but does not begin with BM, while "BM12" has that mark and ends inside the header.
  const struct {
    std::string path;
    Kind kind;
  } cases[] = {
      {missing, Kind::FOpenError},
      {std::filesystem::temp_directory_path().string(), Kind::FOpenError},  // a folder
      {WriteTempFile("icon.ico", std::string("\0\0\1\0\1\0\x10\x10\0\0\1\0\x20\0", 14)),
       Kind::InvalidGraphic},
      {WriteTempFile("short.bmp", "BM12"), Kind::ReadError},
  };
  for (const auto& c : cases) {
    // Each case gets a new map, so what one failed load does cannot colour the next.
    vcl::TBitmap map = Previous();
    try {
      inputs::LoadHeightMap(c.path, map);
      // Unlike FAIL, this does not leave the test, so the remaining cases still run.
      ADD_FAILURE() << c.path << " loaded";
    } catch (const vcl::Exception& e) {
      EXPECT_EQ(e.kind(), c.kind) << c.path;
    }
    EXPECT_TRUE(map == Previous()) << c.path;
  }
}

// The message carries the resolved path, not the one passed in: "no-such-dir/.." cancels out
// although no such folder need exist.
TEST(LoadHeightMap, OpenErrorNamesTheFullPath) {
  vcl::TBitmap map;
  try {
    inputs::LoadHeightMap("no-such-dir/../missing.bmp", map);
    FAIL() << "loaded";
  } catch (const vcl::Exception& e) {
    const std::string full = (std::filesystem::current_path() / "missing.bmp").string();
    EXPECT_EQ(std::string(e.what()), "ファイル " + full + " は開けません");
  }
}

// A file of no bytes is no error, unlike one that ends inside its header: it replaces the previous
// map with an empty one.
TEST(LoadHeightMap, EmptyFileEmptiesTheMap) {
  vcl::TBitmap map = Previous();
  inputs::LoadHeightMap(WriteTempFile("empty.bmp", ""), map);
  EXPECT_TRUE(map.Empty());
  EXPECT_EQ(map.Width(), 0);
}

// The name also becomes the file's name and the test's, so it must be unique and made of letters
// and digits; content is what the file holds and text what must be read back.
struct TextFileCase {
  const char* name;
  std::string content;
  std::string text;
};

// GoogleTest finds this by its name and prints the case with it, instead of dumping the struct's
// bytes.
void PrintTo(const TextFileCase& c, std::ostream* os) { *os << c.name; }

class LoadTextFile : public testing::TestWithParam<TextFileCase> {};

TEST_P(LoadTextFile, TakesTheBytesThroughTheLineBreakRule) {
  vcl::TMemoStrings view;
  // Text already in the view shows in the Empty case that loading replaces it even with nothing.
  view.SetTextStr("previous");
  view.LoadFromFile(WriteTempFile(std::string(GetParam().name) + ".txt", GetParam().content));
  EXPECT_EQ(view.GetTextStr(), GetParam().text);
}

// A lone LF or CR becomes CR LF and a CR LF stays as it is, but a byte that follows a lead byte
// belongs to its character and is never taken for a line break.
INSTANTIATE_TEST_SUITE_P(
    Cases, LoadTextFile,
    testing::Values(TextFileCase{"LfOnly", "a\nb\n", "a\r\nb\r\n"},
                    TextFileCase{"LoneCr", "a\rb", "a\r\nb"},
                    TextFileCase{"CrLf", "\x82\xA0\r\n", "\x82\xA0\r\n"},
                    // UTF-8 and a byte-order mark are only bytes: 0xE3 and 0x82 read as
                    // lead bytes, so the LF is the second byte of a character.
                    TextFileCase{"Utf8WithBom", "\xEF\xBB\xBF\xE3\x81\x82\n",
                                 "\xEF\xBB\xBF\xE3\x81\x82\n"},
                    TextFileCase{"Empty", "", ""},
                    TextFileCase{"NulBytes", std::string("a\0b", 3), std::string("a\0b", 3)}),
    [](const testing::TestParamInfo<TextFileCase>& p) { return std::string(p.param.name); });

TEST(LoadTextFile, SameFileTwiceChangesNothingTheSecondTime) {
  vcl::TMemoStrings view;
  const std::string path = WriteTempFile("twice.txt", "x\ny\n");
  view.LoadFromFile(path);
  // The file has LF where the held text has CR LF, so the second load must count as no change
  // although the file's bytes differ from the text.
  const auto revision = view.Revision();
  view.LoadFromFile(path);
  EXPECT_EQ(view.Revision(), revision);
  EXPECT_EQ(view.GetTextStr(), "x\r\ny\r\n");
}

TEST(LoadTextFile, FailuresKeepTheText) {
  // The view takes 8 bytes of text at most. The file "1234567\n" has just 8, so it is refused only
  // because the limit applies after its line break has grown.
  vcl::TMemoStrings view(8);
  view.SetTextStr("kept");
  const struct {
    std::string path;
    Kind kind;
  } cases[] = {
      {"no-such-text.txt", Kind::FOpenError},
      {std::filesystem::temp_directory_path().string() + "/.", Kind::FOpenError},
      {WriteTempFile("big.txt", "123456789"), Kind::MemoTooLarge},
      {WriteTempFile("grows.txt", "1234567\n"), Kind::MemoTooLarge},  // 9 bytes as CR LF
  };
  for (const auto& c : cases) {
    try {
      view.LoadFromFile(c.path);
      ADD_FAILURE() << c.path << " loaded";
    } catch (const vcl::Exception& e) {
      EXPECT_EQ(e.kind(), c.kind) << c.path;
      if (c.kind == Kind::FOpenError) {
        EXPECT_EQ(std::string(e.what()), "ファイル " + vcl::FullPath(c.path) + " は開けません");
        EXPECT_TRUE(std::filesystem::path(vcl::FullPath(c.path)).is_absolute());
        // The folder case ends in "/.", which the full path must drop together with its slash.
        EXPECT_NE(vcl::FullPath(c.path).back(), '/');
      }
    }
    // All cases share one view, so the text is checked after each of them.
    EXPECT_EQ(view.GetTextStr(), "kept");
  }
}

}  // namespace
