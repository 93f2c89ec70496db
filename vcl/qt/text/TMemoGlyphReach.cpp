#include "vcl/qt/text/TMemoGlyphReach.h"

#include <QGlyphRun>
#include <QTextLayout>
#include <algorithm>
#include <cmath>

namespace vcl {

TMemoGlyphReach::TMemoGlyphReach(const QFont& font)
    : font_(font),
      primary_(QRawFont::fromFont(font)),
      up_(primary_.ascent()),
      down_(primary_.descent()) {
  // Line and paragraph breaks and control characters have no glyph of their own.
  for (char16_t c = 0; c < 0x20; ++c) SetMeasured(c);
  SetMeasured(0x2028);
  SetMeasured(0x2029);
}

bool TMemoGlyphReach::Measure(QStringView text) {
  QString own;
  QString lacked;
  const char16_t* const end = text.utf16() + text.size();
  for (const char16_t* p = text.utf16(); p != end; ++p) {
    const char16_t c = *p;
    if (Measured(c)) continue;
    if (QChar::isHighSurrogate(c) && p + 1 != end && QChar::isLowSurrogate(p[1])) {
      const char32_t wide = QChar::surrogateToUcs4(c, p[1]);
      if (!measuredWide_.contains(wide)) {
        measuredWide_.insert(wide);
        lacked.append(QChar(c)).append(QChar(p[1]));
      }
      ++p;
      continue;
    }
    // A lone half of a pair shows as a box; it is measured each time, which is rare.
    if (!QChar::isSurrogate(c)) SetMeasured(c);
    (primary_.supportsCharacter(QChar(c)) ? own : lacked) += QChar(c);
  }
  if (own.isEmpty() && lacked.isEmpty()) return false;
  const LineGeometry before = Geometry();
  Measure(own, lacked);
  return Geometry() != before;
}

void TMemoGlyphReach::Measure(const QString& own, const QString& lacked) {
  const auto include = [this](const QRawFont& font, const QList<quint32>& glyphs) {
    for (const quint32 glyph : glyphs) {
      const QRectF box = font.boundingRect(glyph);
      up_ = std::max(up_, -box.top());
      down_ = std::max(down_, box.bottom());
    }
  };
  // The font's own characters need no shaping to find their glyphs.
  if (!own.isEmpty()) include(primary_, primary_.glyphIndexesForString(own));
  if (lacked.isEmpty()) return;
  // Only laying the others out tells which font shows each. A line that shows them is as
  // high as those fonts' ascent and descent.
  QTextLayout layout(lacked, font_);
  layout.beginLayout();
  const QTextLine line = layout.createLine();
  layout.endLayout();
  up_ = std::max(up_, line.ascent());
  down_ = std::max(down_, line.descent());
  for (const QGlyphRun& run : layout.glyphRuns()) include(run.rawFont(), run.glyphIndexes());
}

TMemoGlyphReach::LineGeometry TMemoGlyphReach::Geometry() const {
  const int baseline = static_cast<int>(std::ceil(up_));
  return {baseline, baseline + static_cast<int>(std::ceil(down_))};
}

}  // namespace vcl
