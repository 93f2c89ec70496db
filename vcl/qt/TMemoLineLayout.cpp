#include "vcl/qt/TMemoLineLayout.h"

#include <QFontMetricsF>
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

// Every character the view shows from code page 932 bytes: the single bytes, each lead
// byte with every second byte, and the stand-ins.
QString ShownCharacters() {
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
  QString shown = Cp932Codec::Instance().Decode(bytes);
  for (int b = 0; b < 0x100; ++b)
    shown += QChar(Cp932Codec::StandIn(static_cast<unsigned char>(b)));
  return shown;
}

// The characters whose glyphs reach furthest up and down, which are measured: a row of
// each kind of code page 932 character (ASCII, half-width katakana, the symbol rows with
// brackets, lines and box drawing, kana, the NEC specials, a row of kanji), and every
// character the font itself lacks, which a fallback font shows.
QString MeasuredCharacters(const QFont& font, const QString& shown) {
  const Cp932Codec& codec = Cp932Codec::Instance();
  std::string rows;
  for (int b = 0x20; b < 0x7F; ++b) rows += static_cast<char>(b);
  for (int b = 0xA1; b < 0xE0; ++b) rows += static_cast<char>(b);
  for (const int lead : {0x81, 0x82, 0x83, 0x84, 0x87, 0x88}) {
    for (int second = 0x40; second < 0xFD; ++second) {
      rows += static_cast<char>(lead);
      rows += static_cast<char>(second);
    }
  }
  QString measured = codec.Decode(rows);
  const QRawFont primary = QRawFont::fromFont(font);
  for (const QChar c : shown) {
    if (!primary.supportsCharacter(c)) measured += c;
  }
  return measured;
}

TMemoLineLayout::LineGeometry Measure(const QFont& font) {
  static const QString shown = ShownCharacters();
  const QString measured = MeasuredCharacters(font, shown);
  QTextLayout layout(measured, font);
  layout.beginLayout();
  const QTextLine line = layout.createLine();
  layout.endLayout();
  // The fonts' own ascent and descent (the cursor and the selection span them), and how
  // far any glyph reaches beyond them.
  qreal up = line.ascent();
  qreal down = line.descent();
  for (const QGlyphRun& run : layout.glyphRuns()) {
    const QRawFont raw = run.rawFont();
    for (const quint32 glyph : run.glyphIndexes()) {
      const QRectF box = raw.boundingRect(glyph);
      up = std::max(up, -box.top());
      down = std::max(down, box.bottom());
    }
  }
  const int baseline = static_cast<int>(std::ceil(up));
  return {baseline, baseline + static_cast<int>(std::ceil(down))};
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
