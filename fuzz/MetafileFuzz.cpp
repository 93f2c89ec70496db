// libFuzzer target for the metafile parser: reads the input as a WMF or EMF file and, when
// it parses, checks the drawing it gave.
//
// A failed parse is fine; a sanitizer report, an exception, a drawing that breaks its own
// rules or a hang is a finding.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <numeric>
#include <span>

#include "vcl/metafile/Metafile.h"

// Every bitmap byte read, summed, so that the reads are not optimised away.
volatile unsigned bitmapSum = 0;

namespace {

// Small, so that files declaring huge bitmaps or many commands end at once.
constexpr std::size_t kMaxBitmapPixelBytes = std::size_t{16} << 20;
constexpr std::size_t kMaxCommands = std::size_t{1} << 16;

[[noreturn]] void Fail(const char* what) {
  std::fprintf(stderr, "MetafileFuzz: %s\n", what);
  std::abort();
}

void CheckCommand(const vcl::MetafileCommand& c, std::size_t& bitmapBytes) {
  using K = vcl::MetafileCommandKind;
  switch (c.kind) {
    case K::kPolyline:
    case K::kPolygon: {
      if (c.points.empty() || c.figureSizes.empty()) Fail("an empty polyline or polygon");
      const std::uint64_t sum =
          std::accumulate(c.figureSizes.begin(), c.figureSizes.end(), std::uint64_t{0});
      if (sum != c.points.size()) Fail("figure sizes do not add up to the points");
      break;
    }
    case K::kText:
      if (c.points.size() != 1) Fail("a text without exactly one reference point");
      break;
    case K::kBitmap: {
      const vcl::TBitmap& b = c.bitmap;
      if (b.Empty()) Fail("an empty bitmap");
      // Reads every row, so that one outside its memory shows up.
      unsigned sum = 0;
      for (int y = 0; y < b.Height(); ++y) {
        const std::uint8_t* row = b.ScanLine(y);
        for (std::size_t x = 0; x < b.RowStride(); ++x) sum += row[x];
      }
      bitmapSum = bitmapSum + sum;
      bitmapBytes += b.RowStride() * static_cast<std::size_t>(b.Height());
      break;
    }
    case K::kRectangle:
    case K::kEllipse:
      break;
  }
  const vcl::MetafileDevicePoint p = vcl::MapToDevice(c.mapping, 0, 0);
  if (std::isnan(p.x) || std::isnan(p.y)) Fail("the mapping gives NaN");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  vcl::MetafileLimits limits;
  limits.maxBitmapPixelBytes = kMaxBitmapPixelBytes;
  limits.maxCommands = kMaxCommands;
  const auto drawing = vcl::ParseMetafile(std::span<const std::uint8_t>(data, size), limits);
  if (!drawing) return 0;
  if (drawing->commands.empty()) Fail("a drawing without commands");
  if (drawing->commands.size() > kMaxCommands) Fail("more commands than the limit");
  const double w = drawing->sourceRight - drawing->sourceLeft;
  const double h = drawing->sourceBottom - drawing->sourceTop;
  if (!std::isfinite(w) || !std::isfinite(h) || !(w > 0) || !(h > 0)) {
    Fail("the picture covers no area");
  }
  std::size_t bitmapBytes = 0;
  for (const vcl::MetafileCommand& c : drawing->commands) CheckCommand(c, bitmapBytes);
  if (bitmapBytes > kMaxBitmapPixelBytes) Fail("bitmaps beyond their budget");
  return 0;
}
