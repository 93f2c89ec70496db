// libFuzzer target for "Show Hidden Picture": reads any bytes as a block and checks the
// depth it gives against its own rules.
//
// A sanitizer report, a picture that breaks its rules or a hang is a finding.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "reveal/HiddenDepth.h"

namespace {

[[noreturn]] void Fail(const char* what) {
  std::fprintf(stderr, "HiddenDepthFuzz: %s\n", what);
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const reveal::HiddenDepth depth = reveal::ReadHiddenDepth(bytes);
  if (depth.width < 0 || depth.height < 0) Fail("a negative size");
  if (depth.cellBytes != 1 && depth.cellBytes != 2) Fail("a cell neither one nor two bytes");
  const auto cells = static_cast<std::size_t>(depth.width) * static_cast<std::size_t>(depth.height);
  if (depth.separations.size() != cells) Fail("separations not width x height");
  if (cells > std::max(reveal::kMinPictureCells, 2 * size)) Fail("a picture beyond its budget");
  if (static_cast<std::size_t>(depth.height) > size) Fail("more lines than bytes");
  for (const std::uint8_t s : depth.separations)
    if (s == 1 || s > reveal::kMaxSeparation) Fail("a separation out of range");
  if (reveal::DepthGreys(depth).size() != cells) Fail("greys not one a cell");
  return 0;
}
