#include "inputs/HeightMap.h"

#include <utility>

#include "vcl/BmpReader.h"
#include "vcl/ReadWholeFile.h"

namespace inputs {

void ConvertRowToGrey(std::uint8_t* row, int width) {
  for (int j = 0; j < width; ++j, row += 3) {
    const std::uint8_t grey = GreyOf(unsigned{row[0]} + row[1] + row[2]);
    row[0] = row[1] = row[2] = grey;
  }
}

void ConvertToGrey(vcl::TBitmap& bitmap) {
  for (int i = 0; i < bitmap.Height(); ++i) ConvertRowToGrey(bitmap.ScanLine(i), bitmap.Width());
}

void LoadHeightMap(const std::string& path, vcl::TBitmap& heightMap) {
  // What TBitmap::LoadFromFile reads, turned grey row by row as the reader goes (or, for an
  // indexed image, by turning its colour table grey).
  vcl::InputFile file(path);
  vcl::TBitmap loaded = vcl::ReadBmp(file, vcl::TBitmap::kMaxPixelBytes, ConvertRowToGrey);
  heightMap = std::move(loaded);
}

}  // namespace inputs
