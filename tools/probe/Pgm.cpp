#include "probe/Pgm.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "probe/WriteAll.h"

namespace probe {

std::string PgmHeader(const vcl::TBitmap& heightMap) {
  const bool empty = heightMap.Empty();
  return "P5\n" + std::to_string(empty ? 0 : heightMap.Width()) + " " +
         std::to_string(empty ? 0 : heightMap.Height()) + "\n255\n";
}

void WritePgm(const vcl::TBitmap& heightMap, int fd) {
  // The header and the rows go out through one buffer, a write each time it is full, so
  // that a large map takes few writes and no memory of its size.
  std::array<char, std::size_t{16} << 10> buffer;
  const std::string header = PgmHeader(heightMap);
  std::size_t used = header.copy(buffer.data(), buffer.size());
  const auto width = static_cast<std::size_t>(heightMap.Empty() ? 0 : heightMap.Width());
  for (int i = 0; width != 0 && i < heightMap.Height(); ++i) {
    const std::uint8_t* pixel = heightMap.ScanLine(i);
    for (std::size_t left = width; left != 0;) {
      if (used == buffer.size()) {
        WriteAll(fd, std::string_view(buffer.data(), used));
        used = 0;
      }
      const std::size_t count = std::min(left, buffer.size() - used);
      for (std::size_t k = 0; k < count; ++k, pixel += 3)
        buffer[used + k] = static_cast<char>(*pixel);
      used += count;
      left -= count;
    }
  }
  WriteAll(fd, std::string_view(buffer.data(), used));
}

}  // namespace probe
