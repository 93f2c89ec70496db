// Loading the height map and the text source from files.
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "inputs/HeightMap.h"
#include "support/BmpBuilder.h"
#include "vcl/errors/Exception.h"
#include "vcl/io/InputFile.h"
#include "vcl/text/ByteText.h"

namespace {

using testing_support::BmpParts;
using testing_support::MakeBmp;
using testing_support::WriteTempFile;
using Kind = vcl::Exception::Kind;

TEST(GreyOf, IsTheSumDividedByThreeRoundedDownForEverySum) {
  // The platform's conversion multiplies by the extended-precision number just above a
  // third and truncates; both must agree on all 766 sums.
  const long double third = (0x1p65L + 1) / (3 * 0x1p65L);
  for (unsigned sum = 0; sum <= 765; ++sum) {
    EXPECT_EQ(inputs::GreyOf(sum), sum / 3) << sum;
    EXPECT_EQ(inputs::GreyOf(sum), static_cast<unsigned>(std::trunc(sum * third))) << sum;
  }
}

TEST(ConvertToGrey, SetsAllThreeBytesAndLeavesPaddingAlone) {
  vcl::TBitmap bitmap(4, 1);
  const std::uint8_t pixels[12] = {255, 255, 254, 1, 1, 0, 2, 2, 2, 255, 255, 255};
  std::copy(pixels, pixels + 12, bitmap.ScanLine(0));
  vcl::TBitmap odd(1, 2);  // 3 pixel bytes and 1 padding byte a row
  odd.ScanLine(0)[3] = 0xAB;
  odd.ScanLine(1)[0] = 9;
  inputs::ConvertToGrey(bitmap);
  inputs::ConvertToGrey(odd);
  const std::uint8_t grey[12] = {254, 254, 254, 0, 0, 0, 2, 2, 2, 255, 255, 255};
  EXPECT_TRUE(std::equal(grey, grey + 12, bitmap.ScanLine(0)));
  EXPECT_EQ(odd.ScanLine(0)[3], 0xAB);
  EXPECT_EQ(odd.ScanLine(1)[0], 3);
}

// Every sum of three bytes at every place of rows of many widths, the bytes of each pixel
// in a different order, with bytes after the row that must stay as they are.
TEST(ConvertRowToGrey, GivesGreyOfEverySumAndNothingPastTheRow) {
  for (std::size_t width : {1u, 2u, 4u, 5u, 6u, 10u, 11u, 16u, 17u, 31u, 766u, 767u}) {
    for (std::size_t shift : {0u, 1u, 383u}) {
      std::vector<std::uint8_t> row(3 * width + 32, 0xAB);
      std::vector<unsigned> sums;
      for (std::size_t j = 0; j < width; ++j) {
        const auto sum = static_cast<unsigned>((j * 7 + shift) % 766);
        sums.push_back(sum);
        const unsigned parts[3] = {std::min(sum, 255u), std::min(sum - std::min(sum, 255u), 255u),
                                   sum > 510 ? sum - 510 : 0};
        for (std::size_t k = 0; k < 3; ++k) {
          row[3 * j + k] = static_cast<std::uint8_t>(parts[(k + j) % 3]);
        }
      }
      inputs::ConvertRowToGrey(row.data(), static_cast<int>(width));
      for (std::size_t j = 0; j < width; ++j) {
        for (std::size_t k = 0; k < 3; ++k) {
          ASSERT_EQ(row[3 * j + k], inputs::GreyOf(sums[j]))
              << "width " << width << ", pixel " << j << ", sum " << sums[j];
        }
      }
      for (std::size_t b = 3 * width; b < row.size(); ++b) {
        ASSERT_EQ(row[b], 0xAB) << "width " << width << ", byte " << b;
      }
    }
  }
}

// A bitmap no test file gives, to see it stay whole after a failed load.
vcl::TBitmap Previous() {
  vcl::TBitmap map(2, 2);
  map.ScanLine(1)[4] = 77;
  return map;
}

TEST(LoadHeightMap, PalettedFileTakesThePaletteColoursThenTurnsGrey) {
  BmpParts parts;
  parts.width = 3;
  parts.bitCount = 8;
  parts.palette = {0x000000, 0x0A141E, 0xFFFFFE};  // sums 0, 60, 764
  parts.pixels = std::string("\x02\x01\x00\x00", 4);
  vcl::TBitmap map = Previous();
  inputs::LoadHeightMap(WriteTempFile("paletted.bmp", MakeBmp(parts)), map);
  ASSERT_EQ(map.Width(), 3);
  const std::uint8_t grey[9] = {254, 254, 254, 20, 20, 20, 0, 0, 0};
  EXPECT_TRUE(std::equal(grey, grey + 9, map.ScanLine(0)));
}

TEST(LoadHeightMap, GreyTwentyFourBitFileComesOutByteForByte) {
  BmpParts parts;
  parts.width = 3;
  parts.height = 2;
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
    vcl::TBitmap map = Previous();
    try {
      inputs::LoadHeightMap(c.path, map);
      ADD_FAILURE() << c.path << " loaded";
    } catch (const vcl::Exception& e) {
      EXPECT_EQ(e.kind(), c.kind) << c.path;
    }
    EXPECT_TRUE(map == Previous()) << c.path;
  }
}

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

TEST(LoadHeightMap, EmptyFileEmptiesTheMap) {
  vcl::TBitmap map = Previous();
  inputs::LoadHeightMap(WriteTempFile("empty.bmp", ""), map);
  EXPECT_TRUE(map.Empty());
  EXPECT_EQ(map.Width(), 0);
}

struct TextFileCase {
  const char* name;
  std::string content;
  std::string text;
};

void PrintTo(const TextFileCase& c, std::ostream* os) { *os << c.name; }

class LoadTextFile : public testing::TestWithParam<TextFileCase> {};

TEST_P(LoadTextFile, TakesTheBytesThroughTheLineBreakRule) {
  vcl::ByteText view;
  view.SetTextStr("previous");
  view.LoadFromFile(WriteTempFile(std::string(GetParam().name) + ".txt", GetParam().content));
  EXPECT_EQ(view.GetTextStr(), GetParam().text);
}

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
  vcl::ByteText view;
  const std::string path = WriteTempFile("twice.txt", "x\ny\n");
  view.LoadFromFile(path);
  const auto revision = view.Revision();
  view.LoadFromFile(path);
  EXPECT_EQ(view.Revision(), revision);
  EXPECT_EQ(view.GetTextStr(), "x\r\ny\r\n");
}

TEST(LoadTextFile, FailuresKeepTheText) {
  vcl::ByteText view(8);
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
        EXPECT_NE(vcl::FullPath(c.path).back(), '/');
      }
    }
    EXPECT_EQ(view.GetTextStr(), "kept");
  }
}

// --- What is no regular file, and files far longer than what is read of them ---

// A new name in the test process's temporary folder.
std::string TempPath(const std::string& name) {
  const std::string path = WriteTempFile(name, "");
  std::filesystem::remove(path);
  return path;
}

std::string NamedPipe() {
  const std::string path = TempPath("pipe");
  if (::mkfifo(path.c_str(), 0600) != 0) ADD_FAILURE() << "mkfifo: " << std::strerror(errno);
  return path;
}

std::string UnixSocket() {
  const std::string path = TempPath("socket");
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  path.copy(address.sun_path, sizeof address.sun_path - 1);
  const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
  if (fd < 0 || ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
    ADD_FAILURE() << "socket: " << std::strerror(errno);
  }
  if (fd >= 0) ::close(fd);  // the socket file stays
  return path;
}

// The open error's message, "no error", or the other error's message.
template <class Load>
std::string OpenErrorOf(Load load) {
  try {
    load();
  } catch (const vcl::Exception& e) {
    return e.kind() == Kind::FOpenError ? e.what() : "another error: " + std::string(e.what());
  }
  return "no error";
}

struct NoRegularFile {
  const char* name;
  std::string (*make)();
};

void PrintTo(const NoRegularFile& c, std::ostream* os) { *os << c.name; }

class NoRegularFileLoads : public testing::TestWithParam<NoRegularFile> {};

// Read, these would wait for good (a pipe no one writes to: only opening it waits for a
// writer), never end (/dev/zero) or give what is no file's bytes (/dev/null reads as an
// empty file). Each is refused at once, as a file that cannot be opened, and what was
// loaded before stays whole.
TEST_P(NoRegularFileLoads, AreTheOpenErrorAndKeepWhatWasLoaded) {
  const std::string path = GetParam().make();
  const std::string message = "ファイル " + vcl::FullPath(path) + " は開けません";

  vcl::ByteText view;
  view.SetTextStr("kept");
  EXPECT_EQ(OpenErrorOf([&] { view.LoadFromFile(path); }), message);
  EXPECT_EQ(view.GetTextStr(), "kept");

  vcl::TBitmap map = Previous();
  EXPECT_EQ(OpenErrorOf([&] { inputs::LoadHeightMap(path, map); }), message);
  EXPECT_TRUE(map == Previous());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NoRegularFileLoads,
    testing::Values(NoRegularFile{"NamedPipeWithoutWriter", NamedPipe},
                    NoRegularFile{"DevZero", [] { return std::string("/dev/zero"); }},
                    NoRegularFile{"DevNull", [] { return std::string("/dev/null"); }},
                    NoRegularFile{"Folder",
                                  [] { return std::filesystem::temp_directory_path().string(); }},
                    NoRegularFile{"UnixSocket", UnixSocket}),
    [](const testing::TestParamInfo<NoRegularFile>& p) { return std::string(p.param.name); });

TEST(LoadInputs, ASymbolicLinkLoadsTheFileItLeadsTo) {
  const std::string text = WriteTempFile("linked.txt", "a\nb");
  const std::string textLink = TempPath("text-link");
  std::filesystem::create_symlink(text, textLink);
  vcl::ByteText view;
  view.LoadFromFile(textLink);
  EXPECT_EQ(view.GetTextStr(), "a\r\nb");

  BmpParts parts;
  parts.pixels = std::string("\x10\x20\x30\0", 4);
  const std::string bmpLink = TempPath("bmp-link");
  std::filesystem::create_symlink(WriteTempFile("linked.bmp", MakeBmp(parts)), bmpLink);
  vcl::TBitmap map;
  inputs::LoadHeightMap(bmpLink, map);
  ASSERT_EQ(map.Width(), 1);
  EXPECT_EQ(map.ScanLine(0)[0], 0x20);
}

// A file of 20 GB that takes no room on disk: the bytes given, then a hole. Read whole it
// would need 20 GB of memory and take long.
std::string HugeFileStartingWith(const std::string& name, const std::string& start) {
  const std::string path = WriteTempFile(name, start);
  std::filesystem::resize_file(path, std::uintmax_t{20} << 30);
  return path;
}

TEST(LoadHeightMap, SmallBitmapAtTheStartOfAHugeFileLoadsAsOnItsOwn) {
  BmpParts rgb;
  rgb.width = 2;
  rgb.height = 2;
  rgb.pixels = std::string("\x01\x02\x03\x40\x50\x60\0\0\xFF\xFE\xFD\x07\x08\x09\0\0", 16);
  BmpParts rle;  // ends at its end of bitmap, whatever follows it
  rle.width = 3;
  rle.bitCount = 8;
  rle.compression = 1;
  rle.palette = {0x000000, 0x0A141E, 0xFFFFFE};
  rle.pixels = std::string("\x02\x01\x01\x02\x00\x01", 6);
  for (const BmpParts& parts : {rgb, rle}) {
    const std::string bmp = MakeBmp(parts);
    vcl::TBitmap alone;
    inputs::LoadHeightMap(WriteTempFile("alone.bmp", bmp), alone);
    ASSERT_EQ(alone.Width(), parts.width);
    vcl::TBitmap map = Previous();
    inputs::LoadHeightMap(HugeFileStartingWith("huge.bmp", bmp), map);
    EXPECT_TRUE(map == alone);
  }
}

TEST(LoadTextFile, FileLongerThanTheViewHoldsIsRefusedUnread) {
  vcl::ByteText view;
  view.SetTextStr("kept");
  const std::string path = HugeFileStartingWith("huge.txt", "text");
  try {
    view.LoadFromFile(path);
    ADD_FAILURE() << "loaded";
  } catch (const vcl::Exception& e) {
    EXPECT_EQ(e.kind(), Kind::MemoTooLarge) << e.what();
  }
  EXPECT_EQ(view.GetTextStr(), "kept");
}

}  // namespace
