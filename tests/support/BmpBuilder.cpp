/*
 * Assembles BMP files in memory from separately settable parts and supplies test data and
 * temporary files. The info header, masks, palette and gap are gathered first, because the file
 * header in front of them needs their total length for its offset and size fields. Values are
 * written as given, without checks for consistency, so a test can produce a malformed file.
 */
#include "support/BmpBuilder.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace testing_support {

namespace {

void Put16(std::string& out, std::uint32_t v) {
  out += static_cast<char>(v & 0xFF);
  out += static_cast<char>(v >> 8 & 0xFF);
}

void Put32(std::string& out, std::uint32_t v) {
  Put16(out, v & 0xFFFF);
  Put16(out, v >> 16);
}

}  // namespace

std::string MakeBmp(const BmpParts& parts) {
  std::string info;
  Put32(info, parts.headerSize);
  if (parts.headerSize == 12) {
    Put16(info, static_cast<std::uint32_t>(parts.width));
    Put16(info, static_cast<std::uint32_t>(parts.height));
    Put16(info, parts.planes);
    Put16(info, parts.bitCount);
  } else {
    Put32(info, static_cast<std::uint32_t>(parts.width));
    Put32(info, static_cast<std::uint32_t>(parts.height));
    Put16(info, parts.planes);
    Put16(info, parts.bitCount);
    Put32(info, parts.compression);
    Put32(info, static_cast<std::uint32_t>(parts.pixels.size()));
    Put32(info, 2835);
    Put32(info, 2835);
    Put32(info, parts.colorsUsed);
    Put32(info, 0);
    // Masks inside a larger header start at byte 40, so they must be appended before the zero fill
    // below.
    if (parts.headerSize > 40 && parts.masks) {
      for (std::uint32_t mask : *parts.masks) Put32(info, mask);
    }
    // A header size no real header has is only written, not filled.
    if (parts.headerSize <= 124) info.resize(parts.headerSize, '\0');
    // Here the masks lie outside the declared header size, so they follow the resize, which would
    // otherwise cut them off.
    if (parts.headerSize == 40 && parts.masks) {
      for (std::uint32_t mask : *parts.masks) Put32(info, mask);
    }
  }
  for (std::uint32_t color : parts.palette) {
    info += static_cast<char>(color & 0xFF);
    info += static_cast<char>(color >> 8 & 0xFF);
    info += static_cast<char>(color >> 16 & 0xFF);
    if (parts.headerSize != 12) info += '\0';
  }
  info.append(parts.gap, '\0');

  // With a 40-byte header and no masks, palette or gap this gives 14 + 40 = 54.
  const auto offset = static_cast<std::uint32_t>(14 + info.size());
  std::string file = "BM";
  Put32(file, static_cast<std::uint32_t>(offset + parts.pixels.size()));
  Put32(file, 0);
  Put32(file, parts.dataOffset.value_or(offset));
  return file + info + parts.pixels;
}

namespace {

// One temporary folder for the test process, removed when it ends.
class TempFolder {
 public:
  TempFolder() {
    path_ = (std::filesystem::temp_directory_path() / "veldrin-test-XXXXXX").string();
    // mkdtemp replaces the X's in place, so path_ then holds the real folder name.
    if (::mkdtemp(path_.data()) == nullptr) throw std::runtime_error("no temporary folder");
  }
  ~TempFolder() {
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

}  // namespace

std::string WriteTempFile(const std::string& name, const std::string& bytes) {
  static const TempFolder folder;
  const std::string path = folder.path() + "/" + name;
  // The temporary stream closes at the end of this statement, so the bytes are flushed before the
  // path is returned.
  std::ofstream(path, std::ios::binary)
      .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return path;
}

std::string Noise(std::size_t size, std::uint32_t seed) {
  std::string bytes(size, '\0');
  for (char& b : bytes) {
    seed = seed * 1664525 + 1013904223;
    b = static_cast<char>(seed >> 24);
  }
  return bytes;
}

std::string BlackBmp(int width, int height) {
  BmpParts parts;
  parts.width = width;
  parts.height = height;
  // Rows padded to whole 32-bit words.
  const auto row = static_cast<std::size_t>((width * 3 + 3) / 4 * 4);
  // A width of 2 needs 6 bytes, rounded up to 8 a row; height must not be negative here.
  parts.pixels = std::string(row * static_cast<std::size_t>(height), '\0');
  return MakeBmp(parts);
}

}  // namespace testing_support
