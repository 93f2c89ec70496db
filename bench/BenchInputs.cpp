/*
 * Computes the benchmarks' inputs from fixed formulas and literals, so runs measure the same data.
 */
#include "BenchInputs.h"

#include <cstdint>

#include "support/Cp932Text.h"

namespace bench {

vcl::TBitmap RingMap(int width, int height) {
  vcl::TBitmap map(width, height);
  for (int i = 0; i < height; ++i) {
    std::uint8_t* row = map.ScanLine(i);
    for (int j = 0; j < width; ++j) {
      const long dy = i - height / 2;
      const long dx = j - width / 2;
      // Wraps from 255 back to 0 at squared distance 97 * 256 = 24832, about 158 pixels out.
      const auto d = static_cast<std::uint8_t>((dx * dx + dy * dy) / 97 % 256);
      row[3 * j] = row[3 * j + 1] = row[3 * j + 2] = d;
    }
  }
  return map;
}

const std::string& JapaneseText() {
  // Converted once, on the first call; later calls return the same string.
  static const std::string text = testing_support::Sjis(
      "いろはにほへと　ちりぬるを\r\nわかよたれそ　つねならむ\r\n"
      "うゐのおくやま　けふこえて\r\nあさきゆめみし　ゑひもせす\r\n");
  return text;
}

}  // namespace bench
