// The grey height map as a binary PGM image.
#pragma once

#include <string>

#include "vcl/image/TBitmap.h"

namespace probe {

// "P5\n<width> <height>\n255\n"; an empty map is 0 x 0.
std::string PgmHeader(const vcl::TBitmap& heightMap);

// Writes the header, then the rows top to bottom, one byte a pixel: the first of the
// pixel's three bytes, which are all equal in a grey map. Throws as WriteAll does.
void WritePgm(const vcl::TBitmap& heightMap, int fd);

}  // namespace probe
