#include "generator/Make3DText.h"

#include <cstring>
#include <memory>

#include "vcl/text/ByteTextAppender.h"

namespace generator {

namespace {

using detail::Glyph;

// Columns 0 to 9 draw from the text; every later cell is a copy of one of them.
constexpr int kDrawnColumns = PatternPeriod;

// Whether the line-break rule leaves the glyph as it is, and a character starts after it,
// whenever one starts before it: a double-byte character (whatever its second byte, CR and
// LF included), or two single bytes of which neither is CR, LF or a lead byte.
bool IsPlain(Glyph glyph) {
  if (glyph >> 16 != 2) return false;
  const auto first = static_cast<unsigned char>(glyph & 0xFF);
  const auto second = static_cast<unsigned char>(glyph >> 8 & 0xFF);
  if (vcl::IsLeadByte(first)) return true;
  return first != vcl::kCR && first != vcl::kLF && second != vcl::kCR && second != vcl::kLF &&
         !vcl::IsLeadByte(second);
}

// The glyphs of the text source: slice s is bytes 2s and 2s + 1 (the last slice one byte
// when the length is odd), a slice starting with CR shown as the blank.
class Slices {
 public:
  explicit Slices(std::string_view text)
      : text_(reinterpret_cast<const unsigned char*>(text.data())),
        length_(text.size()),
        count_((text.size() + 1) / 2) {}

  std::size_t Count() const { return count_; }

  Glyph operator[](std::size_t s) const {
    const std::size_t at = 2 * s;
    if (text_[at] == vcl::kCR) return detail::kBlank;
    return at + 1 < length_ ? detail::MakeGlyph(text_[at], text_[at + 1], 2)
                            : detail::MakeGlyph(text_[at], 0, 1);
  }

 private:
  const unsigned char* text_;
  std::size_t length_;
  std::size_t count_;
};

// Writes a row whose drawn glyphs are all plain straight as bytes, two a cell, then CR LF.
// Cell j from column 11 on copies cell j - separation with a separation of at least 2, so
// cells j and j + 1 depend only on cells before j: both are read before either is written.
void WritePlainRow(const Glyph* drawn, int width, const std::uint8_t* pixel, char* out) {
  const auto cell = [out](int j) { return out + 2 * static_cast<std::ptrdiff_t>(j); };
  for (int j = 0; j < std::min(width, kDrawnColumns); ++j) {
    cell(j)[0] = static_cast<char>(drawn[j] & 0xFF);
    cell(j)[1] = static_cast<char>(drawn[j] >> 8 & 0xFF);
  }
  if (width > PatternPeriod) std::memcpy(cell(PatternPeriod), cell(0), 2);
  int j = PatternPeriod + 1;
  for (; j + 1 < width; j += 2) {
    char pair[4];
    std::memcpy(pair, cell(j - kSeparation[pixel[3 * j]]), 2);
    std::memcpy(pair + 2, cell(j + 1 - kSeparation[pixel[3 * j + 3]]), 2);
    std::memcpy(cell(j), pair, 4);
  }
  if (j < width) std::memcpy(cell(j), cell(j - kSeparation[pixel[3 * j]]), 2);
  cell(width)[0] = static_cast<char>(vcl::kCR);
  cell(width)[1] = static_cast<char>(vcl::kLF);
}

// Appends a row glyph by glyph through the line-break rule, as Make3DTextWith does.
void AppendRow(const Glyph* drawn, int width, const std::uint8_t* pixel, Glyph* row,
               vcl::ByteTextAppender& appender) {
  for (int j = 0; j < width; ++j) {
    const Glyph glyph = j < kDrawnColumns    ? drawn[j]
                        : j == PatternPeriod ? row[0]
                                             : row[j - kSeparation[pixel[3 * j]]];
    row[j] = glyph;
    const char bytes[2] = {static_cast<char>(glyph & 0xFF), static_cast<char>(glyph >> 8 & 0xFF)};
    appender.Append(std::string_view(bytes, glyph >> 16));
  }
  appender.Append(std::string_view("\n"));
}

}  // namespace

void Make3DText(const vcl::TBitmap& heightMap, std::string_view textSource, vcl::ByteText& output,
                const RowsWritten& rowsWritten) {
  vcl::ByteTextAppender appender(output);
  const int width = heightMap.Width();
  const int height = heightMap.Height();
  // Two bytes a cell and CR LF a row, as a Japanese text gives.
  const auto cells = static_cast<std::size_t>(width);
  appender.Reserve(static_cast<std::size_t>(height) * (2 * cells + 2));
  // Hands the rows appended so far to rowsWritten; they stay as they are.
  const auto written = [&] {
    if (!rowsWritten) return;
    appender.Commit();
    rowsWritten();
  };
  if (width == 0) {
    for (int i = 0; i < height; ++i) appender.Append(std::string_view("\n"));
    written();
    return;
  }
  if (height == 0) return;
  if (textSource.empty()) throw vcl::Exception::RangeError();

  const Slices slices(textSource);
  // The slice cell (i, 0) draws: the text cursor moves one slice a cell, row after row.
  std::size_t rowStart = 0;
  const std::size_t rowStep = cells % slices.Count();
  // The glyphs of a row for the rows appended glyph by glyph; only those rows need it.
  std::unique_ptr<Glyph[]> glyphRow;
  for (int i = 0; i < height; ++i) {
    Glyph drawn[kDrawnColumns];
    bool plain = !appender.EndsInLead();
    std::size_t s = rowStart;
    for (int j = 0; j < std::min(width, kDrawnColumns); ++j) {
      drawn[j] = slices[s];
      plain = plain && IsPlain(drawn[j]);
      if (++s == slices.Count()) s = 0;
    }
    rowStart += rowStep;
    if (rowStart >= slices.Count()) rowStart -= slices.Count();

    const std::uint8_t* pixel = heightMap.ScanLine(i);
    // Every cell of a row shows one of its drawn glyphs, so when they are all plain the
    // whole row, and the CR LF after it, goes to the output as it is.
    if (!plain || !appender.AppendAsIs(
                      2 * cells + 2, [&](char* out) { WritePlainRow(drawn, width, pixel, out); })) {
      // A row the rule changes, or one that does not fit whole (which then ends the run at
      // the glyph that does not fit).
      if (!glyphRow) glyphRow = std::make_unique_for_overwrite<Glyph[]>(cells);
      AppendRow(drawn, width, pixel, glyphRow.get(), appender);
    }
    written();
  }
}

}  // namespace generator
