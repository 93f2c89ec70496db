#include "app/heights/WordsHeightMap.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPainterPathStroker>
#include <QStringList>
#include <QTransform>
#include <algorithm>
#include <cstdint>

#include "generator/DepthLevel.h"

namespace {

// The outlines are laid out at this size, then scaled to the map: large enough that the
// font's own rounding plays no part in the shape.
constexpr int kLayoutPixels = 256;
// Cells kept clear on each side of the letters, on a side of at least kMarginSides cells.
constexpr int kMarginCells = 1;
constexpr int kMarginSides = 3;
// A bold font drawn from a family without a bold face has each stroke widened by
// 1/kSyntheticBoldPerEm of its size, half on either side, as a desktop emboldens it.
constexpr int kSyntheticBoldPerEm = 20;
// A cell of the drawing at or above this value is a letter.
constexpr int kLetterCoverage = 128;

QStringList LinesOf(QString text) {
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  for (const QChar breakChar : {QChar(u'\r'), QChar(0x2028), QChar(0x2029)}) {
    text.replace(breakChar, QChar(u'\n'));
  }
  return text.split(QChar(u'\n'));
}

// The letters' outlines, each line centred on x = 0 by its ink, lines stacked downwards.
QPainterPath OutlinesOf(const WordsMapSettings& settings) {
  QFont font = settings.font;
  font.setPixelSize(kLayoutPixels);
  font.setHintingPreference(QFont::PreferNoHinting);
  font.setStyleStrategy(QFont::ForceOutline);
  const QFontMetricsF metrics(font);
  QPainterPath outlines;
  // Glyphs' contours may overlap; a point inside any of them is inside the letter.
  outlines.setFillRule(Qt::WindingFill);
  const QStringList lines = LinesOf(settings.text);
  for (qsizetype i = 0; i < lines.size(); ++i) {
    QPainterPath line;
    line.addText(0, static_cast<qreal>(i) * metrics.lineSpacing() + metrics.ascent(), font,
                 lines[i]);
    if (line.isEmpty()) continue;
    const QRectF ink = line.boundingRect();
    outlines.addPath(line.translated(-ink.center().x(), 0));
  }
  return outlines;
}

// Whether the font asks for more weight than the family it is drawn from has in any face.
bool NeedsSyntheticBold(const QFont& font) {
  if (font.weight() < QFont::DemiBold) return false;
  const QString family = QFontInfo(font).family();
  const QStringList styles = QFontDatabase::styles(family);
  return std::none_of(styles.begin(), styles.end(), [&](const QString& style) {
    return QFontDatabase::weight(family, style) >= QFont::DemiBold;
  });
}

int MarginOf(int side) { return side >= kMarginSides ? kMarginCells : 0; }

// 255 where the cell's centre is inside the letters, 0 elsewhere.
QImage InkOf(const WordsMapSettings& settings) {
  QImage ink(settings.width, settings.height, QImage::Format_Grayscale8);
  ink.fill(0);
  const QPainterPath outlines = OutlinesOf(settings);
  if (outlines.isEmpty()) return ink;
  // The widening is a round-cornered stroke along the outlines, filled beside them: filled
  // together in one path, contours turning opposite ways would cancel where they overlap.
  QPainterPath widening;
  QRectF box = outlines.boundingRect();
  if (NeedsSyntheticBold(settings.font)) {
    QPainterPathStroker stroker;
    stroker.setWidth(static_cast<qreal>(kLayoutPixels) / kSyntheticBoldPerEm);
    stroker.setJoinStyle(Qt::RoundJoin);
    stroker.setCapStyle(Qt::RoundCap);
    widening = stroker.createStroke(outlines);
    const qreal half = stroker.width() / 2;
    box.adjust(-half, -half, half, half);
  }
  if (box.isNull()) return ink;
  const qreal roomX = settings.width - 2 * MarginOf(settings.width);
  const qreal roomY = settings.height - 2 * MarginOf(settings.height);
  // A side of no extent (a lone stroke) leaves the other side to set the scale.
  const qreal scaleX = box.width() > 0 ? roomX / box.width() : roomY / box.height();
  const qreal scaleY = box.height() > 0 ? roomY / box.height() : scaleX;
  const qreal scale = std::min(scaleX, scaleY);
  QTransform fit;
  fit.translate(settings.width / 2.0, settings.height / 2.0);
  fit.scale(scale, scale);
  fit.translate(-box.center().x(), -box.center().y());
  QPainter painter(&ink);
  painter.setRenderHint(QPainter::Antialiasing, false);
  painter.fillPath(fit.map(outlines), Qt::white);
  if (!widening.isEmpty()) painter.fillPath(fit.map(widening), Qt::white);
  return ink;
}

}  // namespace

vcl::TBitmap DrawWordsHeightMap(const WordsMapSettings& settings) {
  vcl::TBitmap map(settings.width, settings.height);
  if (map.Empty()) return map;
  const auto greyOf = [](int level) {
    return generator::GreyOfLevel(std::clamp(level, 0, generator::NearestLevel));
  };
  const std::uint8_t letter = greyOf(settings.letterLevel);
  const std::uint8_t background = greyOf(settings.backgroundLevel);
  const QImage ink = InkOf(settings);
  for (int y = 0; y < map.Height(); ++y) {
    const uchar* from = ink.constScanLine(y);
    std::uint8_t* to = map.ScanLine(y);
    for (int x = 0; x < map.Width(); ++x) {
      const std::uint8_t grey = from[x] >= kLetterCoverage ? letter : background;
      to[0] = grey;
      to[1] = grey;
      to[2] = grey;
      to += 3;
    }
  }
  return map;
}

WordsMapSettings DefaultWordsMapSettings() {
  WordsMapSettings settings;
  settings.text = QStringLiteral("3D");
  const QStringList installed = QFontDatabase::families();
  const QStringList gothics = {
      QStringLiteral("ＭＳ ゴシック"),    QStringLiteral("MS Gothic"),
      QStringLiteral("IPAGothic"),        QStringLiteral("IPAexGothic"),
      QStringLiteral("Noto Sans CJK JP"), QStringLiteral("Source Han Sans JP"),
      QStringLiteral("TakaoGothic"),      QStringLiteral("VL Gothic")};
  const auto found = std::find_if(gothics.begin(), gothics.end(), [&](const QString& family) {
    return installed.contains(family);
  });
  settings.font = found != gothics.end() ? QFont(*found)
                                         : QFontDatabase::systemFont(QFontDatabase::GeneralFont);
  settings.font.setBold(true);
  return settings;
}
