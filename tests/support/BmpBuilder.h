// Test helper: builds BMP files byte by byte, so that tests can make exactly the layout,
// and exactly the fault, they need.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace testing_support {

struct BmpParts {
  std::uint32_t headerSize = 40;  // 12 for the OS/2 header
  std::int32_t width = 1;
  std::int32_t height = 1;  // negative: top-down
  std::uint16_t planes = 1;
  std::uint16_t bitCount = 24;
  std::uint32_t compression = 0;
  std::uint32_t colorsUsed = 0;
  // Colour-table entries as 0xRRGGBB; written as 4 bytes (3 with the OS/2 header).
  std::vector<std::uint32_t> palette;
  // Bit masks (red, green, blue), written after a 40-byte header or inside a larger one.
  std::optional<std::vector<std::uint32_t>> masks;
  // Extra bytes between the colour table and the pixels.
  std::uint32_t gap = 0;
  // The data offset of the file header; the real start of the pixels when not given.
  std::optional<std::uint32_t> dataOffset;
  std::string pixels;  // raw pixel data as stored in the file
};

std::string MakeBmp(const BmpParts& parts);

// A black 24-bit BMP of width x height pixels, rows bottom-up.
std::string BlackBmp(int width, int height);

// Writes bytes to a file of that name in the test process's temporary folder (removed
// when the process ends) and returns its path.
std::string WriteTempFile(const std::string& name, const std::string& bytes);

// size bytes that look random, the same for the same seed.
std::string Noise(std::size_t size, std::uint32_t seed);

}  // namespace testing_support
