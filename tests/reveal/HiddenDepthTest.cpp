#include "reveal/HiddenDepth.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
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
      if (getenv("DBG") && i == atoi(getenv("DBG"))) {
        std::string set;
        for (int s = 2; s <= 10; ++s) if (cell(j) == cell(j - s)) set += std::to_string(s) + ",";
        std::printf("j%d t%d f%d {%s}\n", j, truth, found, set.c_str());
      }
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
  EXPECT_GE(share, 0.99);
}

INSTANTIATE_TEST_SUITE_P(
    Maps, OwnBlockReading,
    testing::Values(OwnCase{"Rings", 200, 120, Rings(200, 120, 12, {0, 2, 4, 6, 3})},
                    OwnCase{"RingsAllLevels", 160, 160, Rings(160, 160, 9, {0, 1, 2, 3, 4, 5, 6, 7, 8})},
                    OwnCase{"DiscLevel4", 120, 80, Disc(120, 80, 4)},
                    OwnCase{"DiscLevel8", 120, 80, Disc(120, 80, 8)},
                    OwnCase{"Word60", WordWidth(1) + 9, WordHeight(1), Word(1, 6)},
                    OwnCase{"Word100", WordWidth(2), WordHeight(2), Word(2, 6)},
                    OwnCase{"Word200", WordWidth(4), WordHeight(4), Word(4, 6)},
                    OwnCase{"Word200Level8", WordWidth(4), WordHeight(4), Word(4, 8)},
                    OwnCase{"Word60L3", WordWidth(1) + 9, WordHeight(1), Word(1, 3)},
                    OwnCase{"Word100L3", WordWidth(2), WordHeight(2), Word(2, 3)},
                    OwnCase{"Word200L3", WordWidth(4), WordHeight(4), Word(4, 3)},
                    OwnCase{"Word100L7", WordWidth(2), WordHeight(2), Word(2, 7)},
                    OwnCase{"Word200L7", WordWidth(4), WordHeight(4), Word(4, 7)},
                    OwnCase{"Word200L1", WordWidth(4), WordHeight(4), Word(4, 1)},
                    OwnCase{"Word150L5", WordWidth(3), WordHeight(3), Word(3, 5)},
                    OwnCase{"RingsOdd", 200, 120, Rings(200, 120, 12, {0, 3, 1, 7, 3})},
                    OwnCase{"Disc7", 120, 80, Disc(120, 80, 7)},
                    OwnCase{"Disc3", 120, 80, Disc(120, 80, 3)}),
    [](const testing::TestParamInfo<OwnCase>& p) { return std::string(p.param.name); });

}  // namespace
