#include "vcl/qt/TMemoLineLayout.h"

#include <QGlyphRun>
#include <QHash>
#include <QRawFont>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <algorithm>
#include <cmath>
#include <string>

#include "vcl/Cp932.h"
#include "vcl/qt/Cp932Codec.h"

namespace vcl {

namespace {

// Every character the view shows from code page 932 bytes, each once: the single bytes,
// each lead byte with every second byte, and the stand-ins.
const std::u16string& ShownCharacters() {
  static const std::u16string shown = [] {
    std::string bytes;
    for (int b = 0x20; b < 0x100; ++b) {
      if (!IsLeadByte(static_cast<char>(b))) bytes += static_cast<char>(b);
    }
    for (int lead = 0x81; lead < 0x100; ++lead) {
      if (!IsLeadByte(static_cast<char>(lead))) continue;
      for (int second = 0x40; second < 0x100; ++second) {
        bytes += static_cast<char>(lead);
        bytes += static_cast<char>(second);
      }
    }
    const QString decoded = Cp932Codec::Instance().Decode(bytes);
    std::u16string characters(decoded.utf16(), decoded.utf16() + decoded.size());
    for (int b = 0; b < 0x100; ++b)
      characters += Cp932Codec::StandIn(static_cast<unsigned char>(b));
    // Undefined pairs all show as stand-ins.
    std::sort(characters.begin(), characters.end());
    characters.erase(std::unique(characters.begin(), characters.end()), characters.end());
    return characters;
  }();
  return shown;
}

// The characters whose glyphs reach furthest up and down: a row of each kind of code
// page 932 character (ASCII, half-width katakana, the symbol rows with brackets, lines and
// box drawing, kana, the NEC specials, a row of kanji).
const QString& RowCharacters() {
  static const QString rows = [] {
    std::string bytes;
    for (int b = 0x20; b < 0x7F; ++b) bytes += static_cast<char>(b);
    for (int b = 0xA1; b < 0xE0; ++b) bytes += static_cast<char>(b);
    for (const int lead : {0x81, 0x82, 0x83, 0x84, 0x87, 0x88}) {
      for (int second = 0x40; second < 0xFD; ++second) {
        bytes += static_cast<char>(lead);
        bytes += static_cast<char>(second);
      }
    }
    return Cp932Codec::Instance().Decode(bytes);
  }();
  return rows;
}

// How far glyphs reach above and below the baseline: at least the fonts' own ascent and
// descent, which the cursor and the selection span.
struct Reach {
  qreal up = 0;
  qreal down = 0;

  void IncludeMetrics(qreal ascent, qreal descent) {
    up = std::max(up, ascent);
    down = std::max(down, descent);
  }
  // Each glyph once: the characters no font has all show the same box.
  void IncludeGlyphs(const QRawFont& font, QList<quint32> glyphs) {
    std::sort(glyphs.begin(), glyphs.end());
    glyphs.erase(std::unique(glyphs.begin(), glyphs.end()), glyphs.end());
    for (const quint32 glyph : glyphs) {
      const QRectF box = font.boundingRect(glyph);
      up = std::max(up, -box.top());
      down = std::max(down, box.bottom());
    }
  }
};

TMemoLineLayout::LineGeometry Measure(const QFont& font) {
  // The font's own characters of the rows: they need no shaping to find their glyphs.
  const QRawFont primary = QRawFont::fromFont(font);
  Reach reach;
  reach.IncludeMetrics(primary.ascent(), primary.descent());
  QString own;
  for (const QChar c : RowCharacters()) {
    if (primary.supportsCharacter(c)) own += c;
  }
  reach.IncludeGlyphs(primary, primary.glyphIndexesForString(own));

  // Every character the font lacks is shown in a font Qt falls back to, or as the font's
  // box for a missing glyph where no font has it; only laying them out tells which. The
  // fonts' ascent and descent count too, as they do for a line that shows them.
  QString lacked;
  for (const char16_t c : ShownCharacters()) {
    if (!primary.supportsCharacter(QChar(c))) lacked += QChar(c);
  }
  if (!lacked.isEmpty()) {
    QTextLayout layout(lacked, font);
    layout.beginLayout();
    const QTextLine line = layout.createLine();
    layout.endLayout();
    reach.IncludeMetrics(line.ascent(), line.descent());
    for (const QGlyphRun& run : layout.glyphRuns()) {
      reach.IncludeGlyphs(run.rawFont(), run.glyphIndexes());
    }
  }
  const int baseline = static_cast<int>(std::ceil(reach.up));
  return {baseline, baseline + static_cast<int>(std::ceil(reach.down))};
}

}  // namespace

TMemoLineLayout::TMemoLineLayout(QTextDocument* document, const QFont& font)
    : QPlainTextDocumentLayout(document), font_(font) {}

TMemoLineLayout::LineGeometry TMemoLineLayout::GeometryFor(const QFont& font) {
  // Measuring takes a while; the views use a font or two.
  static QHash<QString, LineGeometry> known;
  const QString key = font.key();
  const auto it = known.constFind(key);
  if (it != known.constEnd()) return *it;
  const LineGeometry geometry = Measure(font);
  known.insert(key, geometry);
  return geometry;
}

void TMemoLineLayout::SetFont(const QFont& font) {
  if (font == font_) return;
  font_ = font;
  geometry_.reset();
  // Every line again.
  document()->markContentsDirty(0, document()->characterCount());
}

const TMemoLineLayout::LineGeometry& TMemoLineLayout::Geometry() const {
  if (!geometry_) geometry_ = GeometryFor(font_);
  return *geometry_;
}

QRectF TMemoLineLayout::blockBoundingRect(const QTextBlock& block) const {
  QRectF rect = QPlainTextDocumentLayout::blockBoundingRect(block);
  QTextLayout* layout = block.layout();
  if (layout == nullptr || layout->lineCount() != 1) return rect;
  // The line stands so that its baseline is where every line's is.
  const LineGeometry& geometry = Geometry();
  QTextLine line = layout->lineAt(0);
  const qreal top = geometry.baseline - line.ascent();
  if (line.y() != top) line.setPosition(QPointF(line.x(), top));
  const qreal margin = block.next().isValid() ? 0 : document()->documentMargin();
  rect.setTop(0);
  rect.setHeight(geometry.pitch + margin);
  return rect;
}

}  // namespace vcl
