#include "reveal/HiddenDepth.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "generator/DepthLevel.h"
#include "generator/Make3DText.h"
#include "support/BmpBuilder.h"
#include "support/Cp932Text.h"
#include "support/ForeignStereogram.h"
#include "vcl/text/ByteText.h"

namespace {

using Levels = std::function<int(int, int)>;  // the depth level of pixel (i, j), 0 .. 8

std::string Iroha() {
  return testing_support::Sjis(
      "いろはにほへと　ちりぬるを\r\nわかよたれそ　つねならむ\r\n"
      "うゐのおくやま　けふこえて\r\nあさきゆめみし　ゑひもせす\r\n");
}

// The output view after "Make 3D Text" of a map of the given levels on a view holding
// `initial`.
std::string OwnBlock(int width, int height, const Levels& level, const std::string& initial) {
  vcl::TBitmap map(width, height);
  for (int i = 0; i < height; ++i) {
    std::uint8_t* row = map.ScanLine(i);
    for (int j = 0; j < width; ++j)
      row[3 * j] = row[3 * j + 1] = row[3 * j + 2] = generator::GreyOfLevel(level(i, j));
  }
  vcl::ByteText output;
  output.SetTextStr(initial);
  generator::Make3DText(map, Iroha(), output);
  return std::string(output.GetTextStr());
}

// Concentric rings around the middle, each `ring` pixels wide, of the levels given from the
// outside in.
Levels Rings(int width, int height, int ring, std::vector<int> levels) {
  return [=](int i, int j) {
    const double r = std::hypot(i - height / 2.0, j - width / 2.0);
    const auto k = static_cast<std::size_t>(r / ring);
    return k < levels.size() ? levels[levels.size() - 1 - k] : levels.front();
  };
}

// Rings of every level, the grey growing with the square of the distance from the middle.
Levels GreyRings(int width, int height) {
  return [=](int i, int j) {
    const long dy = i - height / 2, dx = j - width / 2;
    return generator::DepthLevelOf(static_cast<std::uint8_t>((dx * dx + dy * dy) / 97 % 256));
  };
}

Levels Disc(int width, int height, int level) {
  return [=](int i, int j) {
    return std::hypot(i - height / 2.0, j - width / 2.0) < height / 3.0 ? level : 0;
  };
}

// "VELDRIN" in block letters of a 5 x 7 font, `scale` pixels a font pixel, at `level` on
// level 0, with a margin of one letter's width.
Levels Word(int scale, int level) {
  static const char* const kFont[7] = {
      "10001 11111 10000 11110 11110 11111 10001", "10001 10000 10000 10001 10001 00100 11001",
      "10001 10000 10000 10001 10001 00100 10101", "10001 11110 10000 10001 11110 00100 10011",
      "10001 10000 10000 10001 10100 00100 10001", "01010 10000 10000 10001 10010 00100 10001",
      "00100 11111 11111 11110 10001 11111 10001"};
  return [=](int i, int j) {
    const int row = i / scale - 2;
    const int column = j / scale - 5;
    if (row < 0 || row >= 7 || column < 0 || column >= 41) return 0;
    return kFont[row][column] == '1' ? level : 0;
  };
}

int WordWidth(int scale) { return 51 * scale; }
int WordHeight(int scale) { return 11 * scale; }

struct OwnCase {
  const char* name;
  int width;
  int height;
  Levels level;
  // The share of cells from column 11 on that must come back exact. Where a near region
  // leaves a row with few distinct glyphs, a later farther one repeats them at several
  // separations alike, and no reading can tell which the map had: after a region at level 8
  // or 5 the row's bytes to its end are those of the region going on, and only the rows
  // above and below hint where it ends.
  double minShare;
};

void PrintTo(const OwnCase& c, std::ostream* os) { *os << c.name; }

class OwnBlockReading : public testing::TestWithParam<OwnCase> {};

// Every cell from column 11 on comes back as the map's separation wherever exactly one
// separation of 2..10 repeats its glyph, and nearly everywhere else.
TEST_P(OwnBlockReading, GivesTheMapsSeparations) {
  const OwnCase& c = GetParam();
  const std::string block = OwnBlock(c.width, c.height, c.level, "Memo_Output\r\n");
  const reveal::HiddenDepth depth = reveal::ReadHiddenDepth(block);
  ASSERT_EQ(depth.cellBytes, 2);
  ASSERT_EQ(depth.width, c.width);
  ASSERT_EQ(depth.height, c.height + 1);
  for (int j = 0; j < c.width; ++j)
    ASSERT_EQ(depth.separations[static_cast<std::size_t>(j)], 0) << "Memo_Output, cell " << j;

  const std::size_t rowBytes = 2 * static_cast<std::size_t>(c.width) + 2;
  ASSERT_EQ(block.size(), 13 + rowBytes * static_cast<std::size_t>(c.height));
  int cells = 0, exact = 0, decided = 0, decidedExact = 0;
  for (int i = 0; i < c.height; ++i) {
    const char* row = block.data() + 13 + rowBytes * static_cast<std::size_t>(i);
    const auto cell = [row](int j) { return std::string_view(row + 2 * j, 2); };
    for (int j = 0; j < c.width; ++j) {
      const int found =
          depth.separations[static_cast<std::size_t>(i + 1) * static_cast<std::size_t>(c.width) +
                            static_cast<std::size_t>(j)];
      if (j <= generator::PatternPeriod) continue;
      const int truth = generator::SeparationOfLevel(c.level(i, j));
      int fitting = 0;
      for (int s = 2; s <= 10; ++s) fitting += cell(j) == cell(j - s);
      ++cells;
      exact += found == truth;
      if (fitting == 1) {
        ++decided;
        decidedExact += found == truth;
        EXPECT_EQ(found, truth) << "row " << i << " cell " << j;
      }
    }
  }
  const double share = static_cast<double>(exact) / cells;
  std::printf("%s: %.4f exact of %d cells, %d of %d decided cells\n", c.name, share, cells,
              decidedExact, decided);
  EXPECT_GE(share, c.minShare);
}

INSTANTIATE_TEST_SUITE_P(
    Maps, OwnBlockReading,
    testing::Values(OwnCase{"Rings", 200, 120, Rings(200, 120, 12, {0, 2, 4, 6, 3}), 0.99},
                    OwnCase{"RingsAllLevels", 200, 120,
                            Rings(200, 120, 6, {0, 1, 2, 3, 4, 5, 6, 7, 8}), 0.985},
                    OwnCase{"RingsOfGreys", 200, 120, GreyRings(200, 120), 0.99},
                    OwnCase{"DiscLevel8", 120, 80, Disc(120, 80, 8), 0.94},
                    OwnCase{"DiscLevel6", 120, 80, Disc(120, 80, 6), 0.99},
                    OwnCase{"DiscLevel5", 120, 80, Disc(120, 80, 5), 0.94},
                    OwnCase{"SmallDiscLevel8", 64, 32, Disc(64, 32, 8), 0.96},
                    OwnCase{"Word120Level8", 120, 40, Word(2, 8), 0.93},
                    OwnCase{"Word120Level6", 120, 40, Word(2, 6), 0.93},
                    OwnCase{"Word200Level8", 200, 60, Word(4, 8), 0.87},
                    OwnCase{"DiscLevel3", 120, 80, Disc(120, 80, 3), 0.99},
                    OwnCase{"DiscLevel4", 120, 80, Disc(120, 80, 4), 0.99},
                    OwnCase{"DiscLevel7", 120, 80, Disc(120, 80, 7), 0.99},
                    OwnCase{"Word60", WordWidth(1) + 9, WordHeight(1), Word(1, 6), 0.95},
                    OwnCase{"Word200", WordWidth(4), WordHeight(4), Word(4, 6), 0.925},
                    OwnCase{"Word200Level1", WordWidth(4), WordHeight(4), Word(4, 1), 0.98}),
    [](const testing::TestParamInfo<OwnCase>& p) { return std::string(p.param.name); });

// The share of cells whose separation comes back as the stereogram's, of the cells copied.
double ExactShare(const reveal::HiddenDepth& depth, const testing_support::ForeignStereogram& f,
                  int width) {
  int cells = 0, exact = 0;
  for (std::size_t k = 0; k < f.separations.size(); ++k) {
    if (f.separations[k] == 0) continue;
    const std::size_t i = k / static_cast<std::size_t>(width);
    const std::size_t j = k % static_cast<std::size_t>(width);
    ++cells;
    exact += depth.separations[i * static_cast<std::size_t>(depth.width) + j] == f.separations[k];
  }
  return static_cast<double>(exact) / cells;
}

struct ForeignCase {
  const char* name;
  int cellBytes;
  int period;
  int alphabet;
};

void PrintTo(const ForeignCase& c, std::ostream* os) { *os << c.name; }

class ForeignBlockReading : public testing::TestWithParam<ForeignCase> {};

// Rings of three depths and a disc in front, as another program would hide them.
TEST_P(ForeignBlockReading, IsRecognisable) {
  const ForeignCase& c = GetParam();
  constexpr int kWidth = 160, kHeight = 60;
  const int step = (c.period - 12) / 3;
  const auto depth = [step](int i, int j) {
    const double r = std::hypot((i - kHeight / 2.0) * 2, j - kWidth / 2.0);
    return r < 20 ? 3 * step : r < 40 ? 2 * step : r < 60 ? step : 0;
  };
  const auto f = testing_support::MakeForeignStereogram(kWidth, kHeight, c.cellBytes, c.period,
                                                        depth, 7, c.alphabet);
  const reveal::HiddenDepth found = reveal::ReadHiddenDepth("Hidden picture\n" + f.text);
  ASSERT_EQ(found.cellBytes, c.cellBytes);
  ASSERT_EQ(found.width, kWidth);
  ASSERT_EQ(found.height, kHeight + 1);
  for (int j = 0; j < kWidth; ++j)
    ASSERT_EQ(found.separations[static_cast<std::size_t>(j)], 0) << "title, cell " << j;
  reveal::HiddenDepth block = found;
  block.separations.erase(block.separations.begin(), block.separations.begin() + kWidth);
  const double share = ExactShare(block, f, kWidth);
  std::printf("%s: %.4f exact\n", c.name, share);
  EXPECT_GE(share, 0.9);
}

INSTANTIATE_TEST_SUITE_P(
    Blocks, ForeignBlockReading,
    testing::Values(ForeignCase{"Ascii24", 1, 24, 12}, ForeignCase{"Ascii40", 1, 40, 8},
                    ForeignCase{"Ascii33Letters16", 1, 33, 16}, ForeignCase{"Kana20", 2, 20, 12},
                    ForeignCase{"Kana36", 2, 36, 8}),
    [](const testing::TestParamInfo<ForeignCase>& p) { return std::string(p.param.name); });

std::vector<std::uint8_t> Row(const reveal::HiddenDepth& depth, int i) {
  const auto begin = depth.separations.begin() + static_cast<std::ptrdiff_t>(i) * depth.width;
  return {begin, begin + depth.width};
}

// Lines around and inside the block that are not part of it come back blank, and leave the
// block's rows as they are without them.
TEST(HiddenDepth, LinesOutsideTheBlockAreBlank) {
  const Levels level = Rings(80, 12, 3, {0, 4, 2});
  const std::string block = OwnBlock(80, 12, level, "");
  const std::size_t half = block.size() / 2 / 162 * 162;
  const std::string prose = testing_support::Sjis("これは隠し絵です。よく見てください。") + "\r\n";
  const std::string withLines = "Memo_Output\r\n" + prose + "\r\n" + block.substr(0, half) +
                                "Memo_Output\n" + block.substr(half) + "The end\r";
  const reveal::HiddenDepth alone = reveal::ReadHiddenDepth(block);
  const reveal::HiddenDepth mixed = reveal::ReadHiddenDepth(withLines);
  ASSERT_EQ(mixed.height, alone.height + 5);
  ASSERT_EQ(mixed.width, alone.width);
  const std::vector<std::uint8_t> blank(static_cast<std::size_t>(alone.width), 0);
  const int middle = 3 + static_cast<int>(half / 162);
  for (const int i : {0, 1, 2, middle, mixed.height - 1}) EXPECT_EQ(Row(mixed, i), blank) << i;
  for (int i = 0; i < alone.height; ++i)
    EXPECT_EQ(Row(mixed, i + (i + 3 < middle ? 3 : 4)), Row(alone, i)) << "block row " << i;
}

// A selection that starts inside a row (at either byte of a cell) and ends inside another:
// the first line's cells stand under the same columns as in the whole block.
TEST(HiddenDepth, SelectionInsideTheBlock) {
  constexpr int kWidth = 90;
  const std::string block = OwnBlock(kWidth, 10, Disc(kWidth, 10, 3), "");
  const reveal::HiddenDepth whole = reveal::ReadHiddenDepth(block);
  const std::size_t rowBytes = 2 * kWidth + 2;
  for (const std::size_t start : {2 * rowBytes + 60, 2 * rowBytes + 61}) {
    const std::string selection = block.substr(start, 6 * rowBytes);
    const reveal::HiddenDepth part = reveal::ReadHiddenDepth(selection);
    ASSERT_EQ(part.cellBytes, 2);
    ASSERT_EQ(part.width, kWidth);
    ASSERT_EQ(part.height, 7);
    // The first line from its eleventh whole cell on, and the rows after it, as in the whole.
    const std::vector<std::uint8_t> first = Row(part, 0);
    const std::vector<std::uint8_t> expected = Row(whole, 2);
    const std::size_t from = (start - 2 * rowBytes + 1) / 2 + 10;
    EXPECT_EQ(std::vector(first.begin() + static_cast<std::ptrdiff_t>(from), first.end()),
              std::vector(expected.begin() + static_cast<std::ptrdiff_t>(from), expected.end()))
        << start;
    for (int i = 1; i < 6; ++i) EXPECT_EQ(Row(part, i), Row(whole, 2 + i)) << start << " " << i;
  }
}

struct JunkCase {
  const char* name;
  std::string bytes;
  int lines;
};

void PrintTo(const JunkCase& c, std::ostream* os) { *os << c.name; }

class HiddenDepthJunk : public testing::TestWithParam<JunkCase> {};

// Any bytes are read into a picture no larger than the budget, with nothing hidden in them.
TEST_P(HiddenDepthJunk, HidesNothing) {
  const JunkCase& c = GetParam();
  const reveal::HiddenDepth depth = reveal::ReadHiddenDepth(c.bytes);
  EXPECT_EQ(depth.height, c.lines);
  EXPECT_EQ(depth.separations.size(),
            static_cast<std::size_t>(depth.width) * static_cast<std::size_t>(depth.height));
  EXPECT_LE(depth.separations.size(), std::max(reveal::kMinPictureCells, 2 * c.bytes.size()));
  EXPECT_EQ(std::count(depth.separations.begin(), depth.separations.end(), 0),
            static_cast<std::ptrdiff_t>(depth.separations.size()));
}

// Noise without line breaks.
std::string OneLine(std::size_t size, std::uint32_t seed) {
  std::string bytes = testing_support::Noise(size, seed);
  std::replace(bytes.begin(), bytes.end(), '\n', 'x');
  std::replace(bytes.begin(), bytes.end(), '\r', 'y');
  return bytes;
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, HiddenDepthJunk,
    testing::Values(JunkCase{"Empty", "", 0}, JunkCase{"Nuls", std::string(40, '\0'), 1},
                    JunkCase{"TwoGlyphs", "=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-\n=-=-=-=-=-=-", 2},
                    JunkCase{"LoneLeadBytes", "\x81\r\x9F\n\xE0\r\n\xFC", 4},
                    JunkCase{"OnlyBreaks", "\r\r\n\n\r", 4},
                    JunkCase{"MillionByteLine", OneLine(1 << 20, 1), 1},
                    JunkCase{"ManyShortLinesAndALongOne",
                             std::string(300000, '\n') + OneLine(200000, 3), 300001}),
    [](const testing::TestParamInfo<JunkCase>& p) { return std::string(p.param.name); });

struct GreysCase {
  const char* name;
  int cellBytes;
  std::vector<std::uint8_t> separations;
  std::vector<std::uint8_t> greys;
};

void PrintTo(const GreysCase& c, std::ostream* os) { *os << c.name; }

class DepthGreysOf : public testing::TestWithParam<GreysCase> {};

TEST_P(DepthGreysOf, Separations) {
  const GreysCase& c = GetParam();
  reveal::HiddenDepth depth;
  depth.width = static_cast<int>(c.separations.size());
  depth.height = 1;
  depth.cellBytes = c.cellBytes;
  depth.separations.assign(c.separations.begin(), c.separations.end());
  const reveal::CellBytes greys = reveal::DepthGreys(depth);
  EXPECT_EQ(std::vector<std::uint8_t>(greys.begin(), greys.end()), c.greys);
}

constexpr std::uint8_t Level(int level) { return generator::GreyOfLevel(level); }

INSTANTIATE_TEST_SUITE_P(
    Cases, DepthGreysOf,
    testing::Values(
        GreysCase{"OwnLevels", 2, {0, 10, 2, 6, 9}, {0, Level(0), Level(8), Level(4), Level(1)}},
        GreysCase{"OwnOnlyFar", 2, {10, 0}, {Level(0), 0}},
        GreysCase{"TwoByteBeyondTen", 2, {12, 0, 2, 7}, {0, 0, 255, 128}},
        GreysCase{"OneByteCells", 1, {0, 20, 30, 25}, {0, 255, 0, 128}},
        GreysCase{"OneSeparation", 1, {30, 0, 30}, {255, 0, 255}},
        GreysCase{"Nothing", 2, {0, 0}, {0, 0}}),
    [](const testing::TestParamInfo<GreysCase>& p) { return std::string(p.param.name); });

}  // namespace
