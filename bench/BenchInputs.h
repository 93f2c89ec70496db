// Inputs the benchmarks share: a height map that uses every separation, a Japanese text.
#pragma once

#include <string>

#include "vcl/image/TBitmap.h"

namespace bench {

// Rings around the centre, so the separation takes every value from 10 down to 2.
vcl::TBitmap RingMap(int width, int height);

// The iroha poem in code page 932, with ideographic spaces and CR LF line breaks.
const std::string& JapaneseText();

}  // namespace bench
