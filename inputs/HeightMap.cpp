#include "inputs/HeightMap.h"

#include <cstddef>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "vcl/image/BmpReader.h"
#include "vcl/io/InputFile.h"

namespace inputs {

namespace {

#if defined(__SSE2__)
// Five pixels (15 bytes) at a time, while 16 bytes are left: at each byte the sum of it and
// the two after it, in 16-bit lanes, divided by 3 as the high half of sum * 21846 (which
// is sum div 3 for every sum up to 765: the excess over a third, 765 * 21846 / 65536 -
// 255, is under 0.01), and the results at the five pixel starts spread over their pixels.
// The sixteenth byte, the first of the next pixel, is stored as it was.
std::uint8_t* ConvertFivesToGrey(std::uint8_t* row, const std::uint8_t* end) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i third = _mm_set1_epi16(21846);
  const __m128i starts = _mm_setr_epi8(-1, 0, 0, -1, 0, 0, -1, 0, 0, -1, 0, 0, -1, 0, 0, 0);
  const __m128i last = _mm_setr_epi8(0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, -1);
  if (end - row < 16) return row;
  __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row));
  for (;;) {
    // The next five pixels are loaded before these are stored: a load that took one byte
    // of a store just made would wait for it.
    const bool more = end - row >= 31;
    const __m128i following =
        more ? _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + 15)) : zero;
    const __m128i next = _mm_srli_si128(bytes, 1);
    const __m128i after = _mm_srli_si128(bytes, 2);
    const __m128i low =
        _mm_add_epi16(_mm_add_epi16(_mm_unpacklo_epi8(bytes, zero), _mm_unpacklo_epi8(next, zero)),
                      _mm_unpacklo_epi8(after, zero));
    const __m128i high =
        _mm_add_epi16(_mm_add_epi16(_mm_unpackhi_epi8(bytes, zero), _mm_unpackhi_epi8(next, zero)),
                      _mm_unpackhi_epi8(after, zero));
    const __m128i grey = _mm_and_si128(
        _mm_packus_epi16(_mm_mulhi_epu16(low, third), _mm_mulhi_epu16(high, third)), starts);
    const __m128i spread =
        _mm_or_si128(grey, _mm_or_si128(_mm_slli_si128(grey, 1), _mm_slli_si128(grey, 2)));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(row),
                     _mm_or_si128(spread, _mm_and_si128(bytes, last)));
    row += 15;
    if (!more) return row;
    bytes = following;
  }
}
#endif

}  // namespace

void ConvertRowToGrey(std::uint8_t* row, int width) {
  if (width <= 0) return;
  const std::uint8_t* const end = row + 3 * static_cast<std::size_t>(width);
#if defined(__SSE2__)
  row = ConvertFivesToGrey(row, end);
  width = static_cast<int>((end - row) / 3);
#endif
  for (int j = 0; j < width; ++j, row += 3) {
    const std::uint8_t grey = GreyOf(unsigned{row[0]} + row[1] + row[2]);
    row[0] = row[1] = row[2] = grey;
  }
}

void ConvertToGrey(vcl::TBitmap& bitmap) {
  for (int i = 0; i < bitmap.Height(); ++i) ConvertRowToGrey(bitmap.ScanLine(i), bitmap.Width());
}

void LoadHeightMap(const std::string& path, vcl::TBitmap& heightMap) {
  // The bitmap's LoadFromFile: the BMP reader on the opened file, its rows turned grey as
  // the reader goes (or, for an indexed image, its colour table turned grey).
  vcl::InputFile file(path);
  vcl::TBitmap loaded = vcl::ReadBmp(file, vcl::TBitmap::kMaxPixelBytes, ConvertRowToGrey);
  heightMap = std::move(loaded);
}

}  // namespace inputs
