// Depth levels: the nine depths a height map's grey values fall into, 0 the farthest
// (black) to 8 the nearest (white), and the separation of the repeats that shows each.
#pragma once

#include <cstdint>

namespace generator {

// Separation of the first eleven columns and of depth level 0.
inline constexpr int PatternPeriod = 10;
// d div DepthStep is the depth level, 0 to 8.
inline constexpr int DepthStep = 29;
// The nearest level; there are NearestLevel + 1 levels.
inline constexpr int NearestLevel = 255 / DepthStep;

constexpr int DepthLevelOf(std::uint8_t grey) { return grey / DepthStep; }
// 10 for level 0 down to 2 for level 8.
constexpr int SeparationOfLevel(int level) { return PatternPeriod - level; }

// The grey value a map made by the program gives a level: the levels spread evenly from
// black (0) to white (NearestLevel), each value inside its own level's range.
constexpr std::uint8_t GreyOfLevel(int level) {
  return static_cast<std::uint8_t>(level * 255 / NearestLevel);
}

static_assert(NearestLevel == 8);
static_assert([] {
  for (int level = 0; level <= NearestLevel; ++level) {
    if (DepthLevelOf(GreyOfLevel(level)) != level) return false;
  }
  return true;
}());

}  // namespace generator
