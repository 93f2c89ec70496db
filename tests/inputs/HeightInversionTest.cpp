// "Invert Heights": every pixel's depth level L becomes 8 - L, and inverting twice gives
// every level back.
#include <gtest/gtest.h>

#include <cstdint>

#include "generator/DepthLevel.h"
#include "inputs/HeightInversion.h"
#include "vcl/image/TBitmap.h"

namespace {

using generator::DepthLevelOf;

TEST(HeightInversionTest, EveryGreyTakesTheOppositeLevelAndComesBackToItsOwn) {
  for (int grey = 0; grey < 256; ++grey) {
    const auto g = static_cast<std::uint8_t>(grey);
    const std::uint8_t once = inputs::InvertedGrey(g);
    EXPECT_EQ(DepthLevelOf(once), 8 - DepthLevelOf(g)) << grey;
    EXPECT_EQ(DepthLevelOf(inputs::InvertedGrey(once)), DepthLevelOf(g)) << grey;
  }
}

TEST(HeightInversionTest, IsTheNegativeWhereTheNegativeKeepsTheOppositeLevel) {
  // Black and white swap, and a mid grey of level 4 (116..144) maps to its negative.
  EXPECT_EQ(inputs::InvertedGrey(0), 255);
  EXPECT_EQ(inputs::InvertedGrey(255), 0);
  EXPECT_EQ(inputs::InvertedGrey(130), 125);
  // 28 is the top grey of level 0: its negative 227 is level 7, so it takes 232, the
  // lowest grey of level 8.
  EXPECT_EQ(inputs::InvertedGrey(28), 232);
}

TEST(HeightInversionTest, InvertsAllThreeBytesOfEveryPixelAndLeavesThePadding) {
  // Width 3: nine pixel bytes and three of padding a row.
  vcl::TBitmap map(3, 2);
  const std::uint8_t greys[2][3] = {{0, 100, 255}, {29, 231, 144}};
  for (int i = 0; i < 2; ++i) {
    std::uint8_t* row = map.ScanLine(i);
    for (int j = 0; j < 3; ++j) row[3 * j] = row[3 * j + 1] = row[3 * j + 2] = greys[i][j];
    row[9] = row[10] = row[11] = 0xA5;
  }
  inputs::InvertHeights(map);
  for (int i = 0; i < 2; ++i) {
    const std::uint8_t* row = map.ScanLine(i);
    for (int j = 0; j < 3; ++j) {
      const std::uint8_t expected = inputs::InvertedGrey(greys[i][j]);
      EXPECT_EQ(row[3 * j], expected);
      EXPECT_EQ(row[3 * j + 1], expected);
      EXPECT_EQ(row[3 * j + 2], expected);
    }
    EXPECT_EQ(row[9], 0xA5);
    EXPECT_EQ(row[11], 0xA5);
  }
}

}  // namespace
