/*
 * Checks the zoom arithmetic for picture cells with small tables: stepping between sizes, capping
 * a size by the picture's dimensions, and widening a row of greys.
 */
#include "reveal/PictureZoom.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct ZoomCase {
  int cellPixels;
  int largest;
  int in;
  int out;
};

TEST(PictureZoom, StepsThroughTheSizes) {
  // Zooming in stays put when the next size exceeds the largest: 8 stays 8 under 10 but becomes 12
  // under 12.
  const ZoomCase cases[] = {
      {4, 32, 6, 3}, {1, 32, 2, 1},  {32, 32, 32, 24}, {5, 32, 6, 4},
      {8, 10, 8, 6}, {8, 12, 12, 6}, {1, 1, 1, 1},     {40, 32, 40, 32},
  };
  for (const ZoomCase& c : cases) {
    EXPECT_EQ(reveal::ZoomedIn(c.cellPixels, c.largest), c.in) << c.cellPixels << " " << c.largest;
    EXPECT_EQ(reveal::ZoomedOut(c.cellPixels), c.out) << c.cellPixels;
  }
}

TEST(PictureZoom, LargestKeepsThePictureWithinItsSide) {
  const struct {
    int width, height, largest;
  } cases[] = {{0, 0, 32}, {120, 40, 32}, {2000, 10, 16}, {10, 3000, 10}, {40000, 1, 1}};
  for (const auto& c : cases) {
    EXPECT_EQ(reveal::LargestCellPixels(c.width, c.height), c.largest)
        << c.width << "x" << c.height;
  }
}

TEST(PictureZoom, ScaleRowRepeatsEachGrey) {
  const std::vector<std::uint8_t> greys = {0, 255, 7};
  // Prefilled with 1, which no input grey has, so an unwritten pixel fails the comparison.
  std::vector<std::uint8_t> out(9, 1);
  reveal::ScaleRow(greys, 3, out.data());
  EXPECT_EQ(out, (std::vector<std::uint8_t>{0, 0, 0, 255, 255, 255, 7, 7, 7}));
}

}  // namespace
