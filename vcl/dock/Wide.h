// Sums of the dock's sizes and positions, taken in 64 bits so that no input overflows them,
// and brought back into an int by clamping them to its range.
#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>

namespace vcl::detail {

using Wide = std::int64_t;

inline int ToInt(Wide value) {
  return static_cast<int>(
      std::clamp<Wide>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

}  // namespace vcl::detail
