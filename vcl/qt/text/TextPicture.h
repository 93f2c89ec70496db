// A text view's text as a picture, written to a PNG file: the characters drawn on a grid of
// half-width cells in the view's font, as the output view shows its block.
//
// The text is the view's own (Cp932Codec): lines apart at each U+2029, stand-ins for the
// bytes that show as nothing else. Every character takes cells as its code page 932 form
// takes bytes: a two-byte character (kanji, kana, the ideographic space) two cells, a
// one-byte character (ASCII, half-width katakana) one, a stand-in one (its byte), a tab one
// (a blank cell: one byte, where the view would jump to its next tab stop), and a character
// without a form, which the view never holds (it becomes "?"), one; a surrogate pair is one
// character. The first line starts `firstColumn` cells in, so that a selection starting
// inside a line keeps its first line where the view shows it; the cells before it are
// blank.
//
// A cell is as wide as the font's half-width advance (that of "0"), so a fixed-pitch
// Japanese font lays the characters out as the view does. Each glyph stands at the left of
// its first cell, drawn alone, in the font the view shows it in (the view's font, a font Qt
// falls back to, or the box of a missing glyph), never shaped or kerned with its
// neighbours. The lines are as high and have their baseline where the view's lines would
// for this text (TMemoGlyphReach), so every glyph lies within its own line.
//
// The picture is the cells plus kMargin pixels of white all round; where a glyph reaches
// past the cells (a stand-in's box, as wide as a full-width character in its one cell, at
// the end of a line), the picture is as much wider as the glyph's box (its outline rounded
// out to whole pixels) needs, so no glyph is clipped and no ink comes into the margin. The
// ink is black, antialiased in grey, on white; the file holds 8-bit grey.
//
// A picture is at most kMaxSide pixels a side, and at most kMaxPixels pixels: as 32-bit
// pixels, the form a picture viewer holds it in, that is TBitmap::kMaxPixelBytes, the most
// the program holds of a bitmap.
#pragma once

#include <QFont>
#include <QImage>
#include <QString>
#include <QStringView>
#include <cstdint>
#include <functional>
#include <memory>

#include "vcl/image/TBitmap.h"
#include "vcl/qt/text/TMemoGlyphReach.h"

namespace vcl {

class TextPicture {
 public:
  // White pixels all round the cells.
  static constexpr int kMargin = 6;
  static constexpr std::int64_t kMaxSide = 32767;
  static constexpr std::int64_t kMaxPixels = static_cast<std::int64_t>(TBitmap::kMaxPixelBytes / 4);
  // zlib's level for the file: the smallest file of its fast levels (1 to 3, which take
  // the same time); level 4 and above take about twice as long for a file about 40 %
  // smaller (docs/performance.md, bench/PictureBench.cpp).
  static constexpr int kCompression = 3;
  // Told, after each strip written, the lines written so far and all the lines; false stops
  // the writing.
  using Progress = std::function<bool(int done, int total)>;

  // Lays text out in font, its first line starting at cell firstColumn (a negative column
  // counts as 0). Keeps a copy of the text.
  TextPicture(QStringView text, int firstColumn, const QFont& font);
  ~TextPicture();
  TextPicture(const TextPicture&) = delete;
  TextPicture& operator=(const TextPicture&) = delete;

  // The cells the characters of line (no line break in it) take.
  static int Cells(QStringView line);

  // The picture's size in pixels.
  std::int64_t Width() const { return width_; }
  std::int64_t Height() const { return height_; }
  std::int64_t LineCount() const { return lineCount_; }
  TMemoGlyphReach::LineGeometry LineGeometry() const { return geometry_; }
  qreal CellWidth() const { return cellWidth_; }

  // Throws the picture-too-large error, naming the picture's size and the limit, when the
  // picture is larger than a picture can be.
  void CheckSize() const;

  // Writes the picture to the PNG file at path, compressed at zlib's level `compression`.
  // The file appears whole or not at all: the picture goes to a temporary file beside it,
  // which takes the file's place only once the last row is written; until then, and on any
  // failure or when stopped, the file at path stays as it was. Calls progress after each
  // strip of lines; when progress returns false, stops, leaves nothing and returns false.
  // Returns true when the file is written.
  //
  // Throws, before anything is drawn or a file is made, what CheckSize throws; the
  // file-create error, with the full path, when the file cannot be made (no such folder, a
  // folder that cannot be written, a folder at path); the write error when writing fails
  // (a full disk).
  bool Write(const QString& path, const Progress& progress = {},
             int compression = kCompression) const;

 private:
  class Glyphs;

  // Draws `count` lines into strip, one under the other from its top, the first of them
  // line `first`, starting at unit `from` of the text; returns where the next line starts.
  qsizetype DrawLines(QImage& strip, int first, int count, qsizetype from) const;

  QString text_;
  int firstColumn_;
  std::unique_ptr<Glyphs> glyphs_;
  qreal cellWidth_ = 0;
  TMemoGlyphReach::LineGeometry geometry_;
  std::int64_t lineCount_ = 0;
  // From the picture's left to the left of the first cell: the margin, and the ink that
  // reaches left of its cell.
  int left_ = kMargin;
  std::int64_t width_ = 0;
  std::int64_t height_ = 0;
};

}  // namespace vcl
