// Loads every file of the BMP Suite corpus as "Load Height" does and checks the outcome
// its manifest expects: the grey map of the .pgm, or an error that leaves the previous
// height map whole.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "inputs/HeightMap.h"
#include "vcl/errors/Exception.h"

namespace {

const std::string kSuite = VELDRIN_BMPSUITE_DIR;

struct Entry {
  std::string path;  // relative to the suite
  std::string layout;
  std::string expected;
};

void PrintTo(const Entry& e, std::ostream* os) { *os << e.path << " (" << e.expected << ")"; }

std::vector<Entry> ReadManifest() {
  std::vector<Entry> entries;
  std::ifstream manifest(kSuite + "/MANIFEST.tsv");
  std::string line;
  std::getline(manifest, line);  // column names
  while (std::getline(manifest, line)) {
    std::istringstream columns(line);
    Entry e;
    std::getline(columns, e.path, '\t');
    std::getline(columns, e.layout, '\t');
    std::getline(columns, e.expected, '\t');
    if (!e.path.empty()) entries.push_back(e);
  }
  return entries;
}

struct Pgm {
  int width = 0;
  int height = 0;
  std::string pixels;
};

// A binary PGM (P5, maxval 255); false when there is none.
bool ReadPgm(const std::string& path, Pgm& pgm) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::string magic;
  int maxval = 0;
  in >> magic >> pgm.width >> pgm.height >> maxval;
  in.get();
  pgm.pixels.assign(static_cast<std::size_t>(pgm.width) * static_cast<std::size_t>(pgm.height),
                    '\0');
  in.read(pgm.pixels.data(), static_cast<std::streamsize>(pgm.pixels.size()));
  return magic == "P5" && maxval == 255 && in.good();
}

// A map that no file of the corpus gives, to see it stay whole after a failure.
vcl::TBitmap Previous() {
  vcl::TBitmap map(3, 2);
  for (int i = 0; i < 2; ++i) {
    for (int b = 0; b < 9; ++b) map.ScanLine(i)[b] = static_cast<std::uint8_t>(17 * i + b);
  }
  return map;
}

void ExpectGreyMap(const vcl::TBitmap& map, const Pgm& pgm) {
  ASSERT_EQ(map.Width(), pgm.width);
  ASSERT_EQ(map.Height(), pgm.height);
  int differing = 0;
  for (int i = 0; i < pgm.height; ++i) {
    const std::uint8_t* row = map.ScanLine(i);
    for (int j = 0; j < pgm.width; ++j) {
      const auto grey =
          static_cast<std::uint8_t>(pgm.pixels[static_cast<std::size_t>(i * pgm.width + j)]);
      const std::uint8_t* p = row + 3 * j;
      if (p[0] != p[1] || p[1] != p[2] || p[0] != grey) {
        if (++differing <= 5) {
          ADD_FAILURE() << "pixel (" << j << ", " << i << ") is " << int{p[0]} << "/" << int{p[1]}
                        << "/" << int{p[2]} << ", expected " << int{grey};
        }
      }
    }
  }
  EXPECT_EQ(differing, 0);
}

bool IsLoadError(vcl::Exception::Kind kind) {
  using K = vcl::Exception::Kind;
  return kind == K::InvalidGraphic || kind == K::ReadError || kind == K::OutOfResources;
}

class BmpSuite : public testing::TestWithParam<Entry> {};

TEST_P(BmpSuite, LoadsAsTheManifestSays) {
  const Entry& e = GetParam();
  const std::string bmp = kSuite + "/" + e.path;
  Pgm pgm;
  const bool hasPgm = ReadPgm(bmp.substr(0, bmp.size() - 4) + ".pgm", pgm);
  // Every file that must load comes with its grey map, and loads to exactly that.
  if (e.expected == "ok") {
    ASSERT_TRUE(hasPgm) << "no grey map for " << e.path;
  }

  vcl::TBitmap map = Previous();
  try {
    inputs::LoadHeightMap(bmp, map);
  } catch (const vcl::Exception& error) {
    EXPECT_NE(e.expected, "ok") << "failed: " << error.what();
    if (e.expected == "invalid") {
      EXPECT_EQ(error.kind(), vcl::Exception::Kind::InvalidGraphic) << error.what();
    }
    EXPECT_TRUE(IsLoadError(error.kind())) << error.what();
    EXPECT_TRUE(map == Previous()) << "the previous height map changed";
    return;
  }
  EXPECT_TRUE(e.expected == "ok" || e.expected == "ok-or-invalid") << "loaded";
  if (hasPgm) {
    ExpectGreyMap(map, pgm);
  } else {
    EXPECT_EQ(map.Width(), 127);
    EXPECT_EQ(map.Height(), 64);
  }
}

INSTANTIATE_TEST_SUITE_P(Corpus, BmpSuite, testing::ValuesIn(ReadManifest()),
                         [](const testing::TestParamInfo<Entry>& p) {
                           std::string name = p.param.path;
                           for (char& c : name) {
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           }
                           return name;
                         });

TEST(BmpSuite, ManifestIsThere) { EXPECT_EQ(ReadManifest().size(), 88u); }

}  // namespace
