// Inverting a height map's depth: near becomes far and far near, for a viewer who crosses
// the eyes in front of the block instead of looking through it (which shows every depth
// reversed).
#pragma once

#include <cstdint>

#include "vcl/image/TBitmap.h"

namespace inputs {

// The grey whose depth level is 8 - L for a grey of level L: the negative 255 - grey where
// that lies in level 8 - L, else the nearest grey of that level (the negative of the top
// few greys of a level falls one level short). Inverting twice gives every level back, and
// the negative keeps a picture's shading within each level.
std::uint8_t InvertedGrey(std::uint8_t grey);

// Inverts every pixel of the 24-bit grey bitmap: all three bytes become InvertedGrey of the
// first. Row padding stays as it is.
void InvertHeights(vcl::TBitmap& heightMap);

}  // namespace inputs
