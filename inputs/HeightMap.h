// The height map: a BMP file made 24-bit and grey.
#pragma once

#include <cstdint>
#include <string>

#include "vcl/image/TBitmap.h"

namespace inputs {

// The grey value of a pixel whose three bytes add up to sum (0 to 765): sum div 3.
constexpr std::uint8_t GreyOf(unsigned sum) { return static_cast<std::uint8_t>(sum / 3); }

// Sets all three bytes of each of the width pixels at row to GreyOf(B + G + R).
void ConvertRowToGrey(std::uint8_t* row, int width);

// Sets all three bytes of every pixel to GreyOf(B + G + R); row padding stays as it is.
void ConvertToGrey(vcl::TBitmap& bitmap);

// Loads the BMP file at path, turns it grey, and only then replaces heightMap with it:
// on any error heightMap keeps its previous image whole.
void LoadHeightMap(const std::string& path, vcl::TBitmap& heightMap);

}  // namespace inputs
