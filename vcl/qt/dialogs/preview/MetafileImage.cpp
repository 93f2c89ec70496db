/*
 * Turns the bytes of a metafile into a picture on white, or a null QImage when they do not parse
 * or give no usable size. RenderMetafile fixes the image's size first, from the drawing's natural
 * size, and then plays the commands in file order on one painter. Each command carries its own
 * mapping, which Draw joins with the shared device-to-image transform, so no mapping passes from
 * one command to the next. The drawing functions return the area they covered, and the sum of
 * these decides when painting stops early.
 */
#include "vcl/qt/dialogs/preview/MetafileImage.h"

#include <QColor>
#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QTransform>
#include <algorithm>
#include <cmath>
#include <string_view>

#include "vcl/metafile/Metafile.h"
#include "vcl/qt/text/Cp932Codec.h"

namespace vcl {

namespace {

// Commands whose device coordinates go beyond this are left out: they are far outside any
// picture and would only cost the rasteriser time.
constexpr double kMaxCoordinate = 1e7;
// Text that would come out taller is drawn at this height, not left out.
constexpr double kMaxTextPixels = 2048;
// Painting stops once the commands have covered this many times the image's area (each
// counted by its bounding box on the image), so that a file of many huge shapes costs a
// bounded time.
constexpr double kMaxCoverage = 64;

QColor ToQColor(MetafileColor c) { return QColor(c.r, c.g, c.b); }

// The picture's size at 96 dots per inch, before capping.
QSizeF NaturalSize(const MetafileDrawing& d) {
  // Held as doubles, so a zero unitsPerInch below gives an infinite or NaN size, which
  // RenderMetafile turns away.
  const double w = d.sourceRight - d.sourceLeft;
  const double h = d.sourceBottom - d.sourceTop;
  if (d.kind == MetafileKind::kPlaceableWmf) {
    return {w * 96.0 / d.unitsPerInch, h * 96.0 / d.unitsPerInch};
  }
  if (d.kind == MetafileKind::kEmf && d.frame.right > d.frame.left &&
      d.frame.bottom > d.frame.top) {
    // The frame is in hundredths of a millimetre, 2540 to the inch: a frame 5080 wide gives 192
    // pixels. Converting to double before subtracting keeps extreme edges from overflowing.
    return {(double(d.frame.right) - d.frame.left) * 96.0 / 2540.0,
            (double(d.frame.bottom) - d.frame.top) * 96.0 / 2540.0};
  }
  return {w, h};
}

// A zero scale would flatten everything to a line, and DrawText divides by the mapping's scale, so
// both scales must be nonzero before anything is drawn. Rotation and shear need no test, as the
// transforms here have none.
bool Finite(const QTransform& t) {
  return std::isfinite(t.m11()) && std::isfinite(t.m22()) && std::isfinite(t.dx()) &&
         std::isfinite(t.dy()) && t.m11() != 0 && t.m22() != 0;
}

// Written as "within the limit" so that a NaN edge, for which every comparison is false, is
// refused too.
bool InRange(const QRectF& r) {
  return std::abs(r.left()) <= kMaxCoordinate && std::abs(r.right()) <= kMaxCoordinate &&
         std::abs(r.top()) <= kMaxCoordinate && std::abs(r.bottom()) <= kMaxCoordinate;
}

// Normalized because a file may give the edges in either order; the box then has no negative width
// or height.
QRectF BoxOf(const MetafileRect& r) {
  return QRectF(QPointF(r.left, r.top), QPointF(r.right, r.bottom)).normalized();
}

// The part of the image a box on it covers, in pixels.
double CoveredArea(const QRectF& box, const QSizeF& image) {
  const QRectF part = box.intersected(QRectF(QPointF(0, 0), image));
  return part.isEmpty() ? 0 : part.width() * part.height();
}

double DrawText(QPainter& painter, const MetafileCommand& c, const QTransform& toImage,
                const QSizeF& imageSize) {
  if (c.points.empty() || c.text.empty()) return 0;
  const QPointF at = toImage.map(QPointF(c.points[0].x, c.points[0].y));
  // A zero height means 12 device units, so the mapping's own scale is divided out again. Any
  // other height is in logical units and its sign is dropped: -20 at a scale of 0.5 gives 10
  // pixels.
  double pixels = c.font.height == 0 ? 12.0 * std::abs(toImage.m22() / MappingScaleY(c.mapping))
                                     : std::abs(c.font.height * toImage.m22());
  if (!std::isfinite(pixels) || pixels < 1) return 0;
  pixels = std::min(pixels, kMaxTextPixels);
  QFont font;
  font.setPixelSize(std::max(1, static_cast<int>(std::lround(pixels))));
  font.setWeight(c.font.weight >= 600 ? QFont::Bold : QFont::Normal);
  font.setItalic(c.font.italic);
  const QString text = Cp932Codec::Instance().Decode(std::string_view(c.text));
  const QFontMetricsF metrics(font);
  const double width = metrics.horizontalAdvance(text);
  double x = at.x();
  // Both bits must be tested first: centred text also has the right-align bit set. The baseline
  // test below comes before the bottom one for the same reason.
  if ((c.textAlign & 6) == 6) {
    x -= width / 2;  // TA_CENTER
  } else if (c.textAlign & 2) {
    x -= width;  // TA_RIGHT
  }
  double y = at.y() + metrics.ascent();  // TA_TOP
  if ((c.textAlign & 24) == 24) {
    y = at.y();  // TA_BASELINE
  } else if (c.textAlign & 8) {
    y = at.y() - metrics.descent();  // TA_BOTTOM
  }
  if (std::abs(x) > kMaxCoordinate || std::abs(y) > kMaxCoordinate) return 0;
  // Position and font size are in image pixels by now. Painting without a transform also keeps the
  // letters upright where the mapping flips an axis.
  painter.setTransform(QTransform());
  painter.setFont(font);
  painter.setPen(ToQColor(c.textColor));
  painter.drawText(QPointF(x, y), text);
  // The added pixels make text that lies off the image count towards the limit as well.
  return CoveredArea(QRectF(x, y - metrics.ascent(), width, metrics.height()), imageSize) + pixels;
}

double DrawBitmap(QPainter& painter, const MetafileCommand& c, const QTransform& toImage,
                  const QSizeF& imageSize) {
  const TBitmap& b = c.bitmap;
  // This QImage only wraps the bitmap's own memory, so the command must outlive it. The stride is
  // passed because rows may be longer than their pixels.
  const QImage image(b.ScanLine(0), b.Width(), b.Height(), static_cast<qsizetype>(b.RowStride()),
                     QImage::Format_BGR888);
  const QRectF target = toImage.mapRect(BoxOf(c.rect));
  QRectF source = QRectF(c.source.left, c.source.top, c.source.right, c.source.bottom).normalized();
  source = source.intersected(QRectF(0, 0, b.Width(), b.Height()));
  if (source.isEmpty() || target.isEmpty() || !InRange(target)) return 0;
  painter.setTransform(QTransform());
  painter.drawImage(target, image, source);
  return CoveredArea(target, imageSize) + 1;
}

// Draws one command and returns the area of the image it covered (an estimate: its bounding
// box), 0 when it was left out.
double Draw(QPainter& painter, const MetafileCommand& c, const QTransform& deviceToImage,
            const QSizeF& imageSize) {
  // Logical -> device -> image; the mapping is a scale and a shift on each axis.
  const MetafileMapping& m = c.mapping;
  const double sx = MappingScaleX(m);
  const double sy = MappingScaleY(m);
  // Computes (logical - windowOrg) * scale + viewportOrg. With windowOrg 100, scale 2 and
  // viewportOrg 10, logical 150 lands on 300 - 190 = 110.
  const QTransform toDevice(sx, 0, 0, sy, m.viewportOrg.x - m.windowOrg.x * sx,
                            m.viewportOrg.y - m.windowOrg.y * sy);
  // Qt applies the left factor first, so the order matters.
  const QTransform toImage = toDevice * deviceToImage;
  if (!Finite(toImage)) return 0;

  if (c.kind == MetafileCommandKind::kText) return DrawText(painter, c, toImage, imageSize);
  if (c.kind == MetafileCommandKind::kBitmap) return DrawBitmap(painter, c, toImage, imageSize);

  QPainterPath path;
  if (c.kind == MetafileCommandKind::kRectangle) {
    path.addRect(BoxOf(c.rect));
  } else if (c.kind == MetafileCommandKind::kEllipse) {
    path.addEllipse(BoxOf(c.rect));
  } else {
    std::size_t at = 0;
    for (const std::uint32_t n : c.figureSizes) {
      // The count is checked against the points still left, and `at` never passes the end, so the
      // subtraction cannot wrap. With 10 points and sizes 4 and 7, the first figure is kept and
      // the second ends the loop.
      if (n == 0 || n > c.points.size() - at) break;
      QPolygonF figure;
      figure.reserve(static_cast<qsizetype>(n));
      for (std::size_t i = at; i < at + n; ++i) figure << QPointF(c.points[i].x, c.points[i].y);
      // Repeating the first point makes the outline draw the closing edge; a polyline stays open.
      if (c.kind == MetafileCommandKind::kPolygon && n > 1) figure << figure.front();
      path.addPolygon(figure);
      at += n;
    }
  }
  const QRectF box = toImage.mapRect(path.boundingRect());
  if (!InRange(box)) return 0;
  path.setFillRule(c.windingFill ? Qt::WindingFill : Qt::OddEvenFill);

  // The path stays in logical units and the painter scales it, so the pen's width scales along
  // with the shape.
  painter.setTransform(toImage);
  if (c.kind != MetafileCommandKind::kPolyline && c.brush.visible) {
    painter.fillPath(path, ToQColor(c.brush.color));
  }
  // Stroked after the fill, which would otherwise cover the inner half of the outline.
  if (c.pen.visible) {
    QPen pen(ToQColor(c.pen.color));
    pen.setWidthF(c.pen.width);  // 0: cosmetic, one pixel
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    painter.strokePath(path, pen);
  }
  // A stroke of the box's size at least, so that thin shapes count too.
  return CoveredArea(box, imageSize) + box.width() + box.height();
}

}  // namespace

QImage RenderMetafile(std::span<const std::uint8_t> bytes) {
  const std::optional<MetafileDrawing> drawing = ParseMetafile(bytes);
  if (!drawing) return QImage();
  const QSizeF natural = NaturalSize(*drawing);
  if (!std::isfinite(natural.width()) || !std::isfinite(natural.height()) || natural.width() <= 0 ||
      natural.height() <= 0) {
    return QImage();
  }
  // Shrinks only, by one factor for both sides to keep the proportions: a picture twice the limit
  // in width gets 0.5 or less.
  const double fit = std::min(
      {1.0, kMaxMetafileImageSide / natural.width(), kMaxMetafileImageSide / natural.height()});
  // A very thin picture can round to 0 here, so each side is kept at 1 pixel or more.
  const int width =
      std::clamp(static_cast<int>(std::lround(natural.width() * fit)), 1, kMaxMetafileImageSide);
  const int height =
      std::clamp(static_cast<int>(std::lround(natural.height() * fit)), 1, kMaxMetafileImageSide);

  QImage image(width, height, QImage::Format_RGB32);
  if (image.isNull()) return QImage();
  image.fill(Qt::white);
  // Taken from the rounded size, not from `fit`, so the source area fills the image to its edges.
  const double sw = width / (drawing->sourceRight - drawing->sourceLeft);
  const double sh = height / (drawing->sourceBottom - drawing->sourceTop);
  // With a source from 50 to 250 and a width of 100, the scale is 0.5 and the shift -25: 50 maps
  // to 0 and 250 to 100.
  const QTransform deviceToImage(sw, 0, 0, sh, -drawing->sourceLeft * sw, -drawing->sourceTop * sh);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  painter.setClipRect(QRect(0, 0, width, height));
  const QSizeF imageSize(width, height);
  // Small images are counted as 256 by 256, or an icon of 16 by 16 would use up its allowance
  // after a few commands.
  const double budget = kMaxCoverage * std::max(double(width) * height, 256.0 * 256.0);
  double covered = 0;
  for (const MetafileCommand& c : drawing->commands) {
    covered += Draw(painter, c, deviceToImage, imageSize);
    // Tested after drawing, so the command that passes the limit is still painted, and the picture
    // so far is returned.
    if (covered > budget) break;
  }
  painter.end();
  return image;
}

}  // namespace vcl
