#include "probe/Pgm.h"

#include <cstddef>
#include <cstdint>

#include "probe/WriteAll.h"

namespace probe {

std::string PgmHeader(const vcl::TBitmap& heightMap) {
  const bool empty = heightMap.Empty();
  return "P5\n" + std::to_string(empty ? 0 : heightMap.Width()) + " " +
         std::to_string(empty ? 0 : heightMap.Height()) + "\n255\n";
}

void WritePgm(const vcl::TBitmap& heightMap, int fd) {
  WriteAll(fd, PgmHeader(heightMap));
  if (heightMap.Empty()) return;
  std::string row(static_cast<std::size_t>(heightMap.Width()), '\0');
  for (int i = 0; i < heightMap.Height(); ++i) {
    const std::uint8_t* pixel = heightMap.ScanLine(i);
    for (char& grey : row) {
      grey = static_cast<char>(*pixel);
      pixel += 3;
    }
    WriteAll(fd, row);
  }
}

}  // namespace probe
