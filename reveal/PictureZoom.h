// How large "Show Hidden Picture" draws its cells: a square of a few pixels a cell, stepped
// up and down through a few sizes, never so large that the picture passes the largest side
// a saved picture may have.
#pragma once

#include <cstdint>
#include <span>

namespace reveal {

inline constexpr int kDefaultCellPixels = 4;
inline constexpr int kMaxCellPixels = 32;
// The longest side of a saved picture, in pixels.
inline constexpr int kMaxPictureSide = 32767;

// The largest cell size that keeps a picture of width x height cells within
// kMaxPictureSide a side: kMaxCellPixels at most, 1 at least (a picture too large even then
// is shown, and refused when saved).
int LargestCellPixels(int width, int height);

// The next size up or down of 1, 2, 3, 4, 6, 8, 12, 16, 24, 32 from cellPixels (which need
// not be one of them), within 1 .. largest; cellPixels itself when there is none.
int ZoomedIn(int cellPixels, int largest);
int ZoomedOut(int cellPixels);

// One row of greys drawn cellPixels pixels a cell: out takes greys.size() * cellPixels bytes.
void ScaleRow(std::span<const std::uint8_t> greys, int cellPixels, std::uint8_t* out);

}  // namespace reveal
