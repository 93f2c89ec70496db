// Writes a few tiny BMP files into a folder, as seeds for the BMP reader's fuzz target:
// one of each layout the BMP Suite files leave thin (RLE8 and RLE4 streams with every
// escape, the 12-byte OS/2 header, bit masks after and inside the header, and the 52-
// and 56-byte headers).
//
// Usage: veldrin_bmp_seeds FOLDER
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr std::uint32_t kRgb = 0;
constexpr std::uint32_t kRle8 = 1;
constexpr std::uint32_t kRle4 = 2;
constexpr std::uint32_t kBitfields = 3;

void Put16(Bytes& out, std::uint32_t v) {
  out.push_back(static_cast<std::uint8_t>(v));
  out.push_back(static_cast<std::uint8_t>(v >> 8));
}

void Put32(Bytes& out, std::uint32_t v) {
  Put16(out, v & 0xFFFF);
  Put16(out, v >> 16);
}

struct Layout {
  std::uint32_t headerSize = 40;
  std::int32_t width = 0;
  std::int32_t height = 0;  // negative for top-down rows
  std::uint32_t bitCount = 24;
  std::uint32_t compression = kRgb;
  std::vector<std::uint32_t> palette = {};  // 0xRRGGBB
  std::uint32_t colorsUsed = 0;
  std::uint32_t masks[4] = {0, 0, 0, 0};  // red, green, blue, alpha
};

// The whole file: file header, info header, masks after a 40-byte header, colour table,
// then pixels.
Bytes MakeBmp(const Layout& l, const Bytes& pixels) {
  Bytes info;
  Put32(info, l.headerSize);
  if (l.headerSize == 12) {
    Put16(info, static_cast<std::uint32_t>(l.width));
    Put16(info, static_cast<std::uint32_t>(l.height));
    Put16(info, 1);
    Put16(info, l.bitCount);
  } else {
    Put32(info, static_cast<std::uint32_t>(l.width));
    Put32(info, static_cast<std::uint32_t>(l.height));
    Put16(info, 1);
    Put16(info, l.bitCount);
    Put32(info, l.compression);
    Put32(info, static_cast<std::uint32_t>(pixels.size()));
    Put32(info, 2835);  // 72 dpi
    Put32(info, 2835);
    Put32(info, l.colorsUsed);
    Put32(info, 0);
    const bool masksInside = l.headerSize >= 52;
    if (masksInside || l.compression == kBitfields) {
      for (int c = 0; c < (l.headerSize >= 56 ? 4 : 3); ++c) Put32(info, l.masks[c]);
    }
    if (l.headerSize >= 108) Put32(info, 0x73524742);  // colour space 'sRGB'
    while (info.size() < l.headerSize) info.push_back(0);
  }
  for (std::uint32_t c : l.palette) {
    info.push_back(static_cast<std::uint8_t>(c));
    info.push_back(static_cast<std::uint8_t>(c >> 8));
    info.push_back(static_cast<std::uint8_t>(c >> 16));
    if (l.headerSize != 12) info.push_back(0);
  }
  const std::uint32_t offset = 14 + static_cast<std::uint32_t>(info.size());
  Bytes file = {'B', 'M'};
  Put32(file, offset + static_cast<std::uint32_t>(pixels.size()));
  Put32(file, 0);
  Put32(file, offset);
  file.insert(file.end(), info.begin(), info.end());
  file.insert(file.end(), pixels.begin(), pixels.end());
  return file;
}

// Uncompressed rows of a pattern, each padded to four bytes. Palette indices stay below 4.
Bytes PatternRows(const Layout& l) {
  const auto rows = static_cast<std::size_t>(l.height < 0 ? -l.height : l.height);
  const std::size_t rowBytes = (static_cast<std::size_t>(l.width) * l.bitCount + 31) / 32 * 4;
  const std::uint8_t mask = l.bitCount == 8 ? 0x03 : l.bitCount == 4 ? 0x33 : 0xFF;
  Bytes pixels(rows * rowBytes);
  for (std::size_t i = 0; i < pixels.size(); ++i) {
    pixels[i] = static_cast<std::uint8_t>((i * 37 + 11) & mask);
  }
  return pixels;
}

const std::vector<std::uint32_t> kGreys = {0x000000, 0x555555, 0xAAAAAA, 0xFFFFFF};

struct Seed {
  const char* name;
  Bytes file;
};

std::vector<Seed> Seeds() {
  std::vector<Seed> seeds;
  {
    // RLE8, 6 x 4: a run, an odd absolute run (padded), a delta, end of line, end of bitmap.
    Layout l{.width = 6, .height = 4, .bitCount = 8, .compression = kRle8, .palette = kGreys};
    const Bytes stream = {2, 1, 0, 3, 2, 3, 1, 0, 0, 0,  // row 0: run, absolute 3 + pad, end
                          0, 2, 1, 1,                    // delta from (0, 1) to (1, 2)
                          4, 3, 0, 0,                    // row 2: run, end of line
                          6, 2, 0, 1};                   // row 3: whole run, end of bitmap
    seeds.push_back({"rle8.bmp", MakeBmp(l, stream)});
  }
  {
    // RLE4, 7 x 3: a two-colour run, an odd absolute run, a delta, end of line, end of bitmap.
    Layout l{.width = 7, .height = 3, .bitCount = 4, .compression = kRle4, .palette = kGreys};
    const Bytes stream = {5, 0x12, 0,    0,              // row 0: run of 5, end of line
                          0, 5,    0x01, 0x23, 0x10, 0,  // row 1: absolute 5 + pad
                          0, 0,                          // end of line
                          0, 2,    2,    0,              // delta from (0, 2) to (2, 2)
                          3, 0x31, 0,    1};             // run, end of bitmap
    seeds.push_back({"rle4.bmp", MakeBmp(l, stream)});
  }
  for (std::uint32_t bits : {1u, 4u, 8u, 24u}) {
    // The 12-byte OS/2 header, whose colour table has three bytes an entry.
    Layout l{.headerSize = 12, .width = 9, .height = 2, .bitCount = bits};
    if (bits <= 8) l.palette = kGreys;
    static const char* const kNames[] = {"os2-1.bmp", "os2-4.bmp", "os2-8.bmp", "os2-24.bmp"};
    const std::size_t at = bits == 1 ? 0 : bits == 4 ? 1 : bits == 8 ? 2 : 3;
    seeds.push_back({kNames[at], MakeBmp(l, PatternRows(l))});
  }
  {
    // 16 bits, 5-6-5 masks after a 40-byte header.
    Layout l{.width = 3, .height = 2, .bitCount = 16, .compression = kBitfields};
    l.masks[0] = 0xF800;
    l.masks[1] = 0x07E0;
    l.masks[2] = 0x001F;
    seeds.push_back({"bitfields16-565.bmp", MakeBmp(l, PatternRows(l))});
  }
  {
    // 32 bits, wide and narrow masks inside a 108-byte header, top-down.
    Layout l{
        .headerSize = 108, .width = 2, .height = -2, .bitCount = 32, .compression = kBitfields};
    l.masks[0] = 0xFFC00000;
    l.masks[1] = 0x003FF000;
    l.masks[2] = 0x00000007;
    seeds.push_back({"bitfields32-v4.bmp", MakeBmp(l, PatternRows(l))});
  }
  {
    // 16 bits, 4-4-4 masks inside a 52-byte header.
    Layout l{.headerSize = 52, .width = 3, .height = 2, .bitCount = 16, .compression = kBitfields};
    l.masks[0] = 0x0F00;
    l.masks[1] = 0x00F0;
    l.masks[2] = 0x000F;
    seeds.push_back({"bitfields16-52.bmp", MakeBmp(l, PatternRows(l))});
  }
  {
    // 32 bits plain after a 56-byte header with an alpha mask.
    Layout l{.headerSize = 56, .width = 2, .height = 2, .bitCount = 32};
    l.masks[3] = 0xFF000000;
    seeds.push_back({"rgb32-56.bmp", MakeBmp(l, PatternRows(l))});
  }
  {
    // 4 bits with a colour table of three entries, after a 124-byte header.
    Layout l{.headerSize = 124, .width = 5, .height = 2, .bitCount = 4, .colorsUsed = 3};
    l.palette = {0x102030, 0x405060, 0x708090};
    seeds.push_back({"pal4-v5.bmp", MakeBmp(l, PatternRows(l))});
  }
  return seeds;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
    return 2;
  }
  for (const Seed& seed : Seeds()) {
    const std::string path = std::string(argv[1]) + "/" + seed.name;
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(seed.file.data()),
              static_cast<std::streamsize>(seed.file.size()));
    if (!out) {
      std::fprintf(stderr, "cannot write %s\n", path.c_str());
      return 1;
    }
  }
  return 0;
}
