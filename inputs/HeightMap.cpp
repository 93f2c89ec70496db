#include "inputs/HeightMap.h"

#include <utility>

namespace inputs {

void ConvertToGrey(vcl::TBitmap& bitmap) {
  for (int i = 0; i < bitmap.Height(); ++i) {
    std::uint8_t* pixel = bitmap.ScanLine(i);
    for (int j = 0; j < bitmap.Width(); ++j, pixel += 3) {
      const std::uint8_t grey = GreyOf(unsigned{pixel[0]} + pixel[1] + pixel[2]);
      pixel[0] = pixel[1] = pixel[2] = grey;
    }
  }
}

void LoadHeightMap(const std::string& path, vcl::TBitmap& heightMap) {
  vcl::TBitmap loaded;
  loaded.LoadFromFile(path);
  ConvertToGrey(loaded);
  heightMap = std::move(loaded);
}

}  // namespace inputs
