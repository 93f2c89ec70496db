// Writes a few small blocks into a folder, as seeds for "Show Hidden Picture"'s fuzz target:
// the program's own block of a small map after "Memo_Output", the same cut inside a row,
// and one-byte and two-byte blocks of another program's kind.
//
// Usage: veldrin_reveal_seeds FOLDER
#include <cstdio>
#include <fstream>
#include <string>

#include "generator/DepthLevel.h"
#include "generator/Make3DText.h"
#include "support/ForeignStereogram.h"

namespace {

bool Write(const std::string& folder, const char* name, const std::string& bytes) {
  std::ofstream file(folder + "/" + name, std::ios::binary);
  file << bytes;
  return static_cast<bool>(file);
}

std::string OwnBlock() {
  constexpr int kWidth = 40, kHeight = 6;
  vcl::TBitmap map(kWidth, kHeight);
  for (int i = 0; i < kHeight; ++i) {
    std::uint8_t* row = map.ScanLine(i);
    for (int j = 0; j < kWidth; ++j)
      row[3 * j] = row[3 * j + 1] = row[3 * j + 2] =
          generator::GreyOfLevel(j > 15 && j < 30 ? 3 + i % 3 : 0);
  }
  vcl::ByteText output;
  output.SetTextStr("Memo_Output\r\n");
  // "いろはにほへと" in code page 932.
  generator::Make3DText(map, "\x82\xA2\x82\xEB\x82\xCD\x82\xC9\x82\xD9\x82\xD6\x82\xC6\r\n",
                        output);
  return std::string(output.GetTextStr());
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
    return 2;
  }
  const std::string folder = argv[1];
  const auto depth = [](int, int j) { return j > 30 && j < 50 ? 4 : 0; };
  const std::string own = OwnBlock();
  const bool written = Write(folder, "own.txt", own) &&
                       Write(folder, "own-cut.txt", own.substr(31, 200)) &&
                       Write(folder, "ascii.txt",
                             testing_support::MakeForeignStereogram(70, 4, 1, 24, depth, 1).text) &&
                       Write(folder, "kana.txt",
                             testing_support::MakeForeignStereogram(60, 3, 2, 20, depth, 2).text);
  return written ? 0 : 1;
}
