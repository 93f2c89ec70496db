#include "vcl/qt/text/TextPicture.h"

#include <QFileInfo>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QList>
#include <QPainter>
#include <QPointF>
#include <QRawFont>
#include <QRectF>
#include <QSaveFile>
#include <QTextLayout>
#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "vcl/errors/Exception.h"
#include "vcl/qt/image/PngGreyWriter.h"
#include "vcl/qt/text/Cp932Codec.h"

namespace vcl {

namespace {

// One character of the text: a unit, or a surrogate pair.
struct Character {
  char32_t code;
  int units;
};

Character CharacterAt(const char16_t* p, const char16_t* end) {
  if (QChar::isHighSurrogate(*p) && p + 1 != end && QChar::isLowSurrogate(p[1])) {
    return {QChar::surrogateToUcs4(p[0], p[1]), 2};
  }
  return {*p, 1};
}

// The cells a character takes: the bytes of its code page 932 form, one where it has none.
int CellsOf(const Cp932Codec& codec, char32_t c) {
  if (c > 0xFFFF) return 1;
  const auto unit = static_cast<char16_t>(c);
  if (Cp932Codec::IsStandIn(unit) || QChar::isSurrogate(unit)) return 1;
  return std::max(1, static_cast<int>(codec.FormSize(unit)));
}

// Write draws the picture this many bytes at a time (whole lines, at least one), in 32-bit
// pixels.
constexpr std::int64_t kStripBytes = std::int64_t{2} << 20;

std::string FullPath(const QString& path) {
  return QFileInfo(path).absoluteFilePath().toStdString();
}

}  // namespace

int TextPicture::Cells(QStringView line) {
  const Cp932Codec& codec = Cp932Codec::Instance();
  const char16_t* p = line.utf16();
  const char16_t* const end = p + line.size();
  int cells = 0;
  while (p != end) {
    const Character character = CharacterAt(p, end);
    cells += CellsOf(codec, character.code);
    p += character.units;
  }
  return cells;
}

// The glyph each character is drawn with, found the first time the character is met.
class TextPicture::Glyphs {
 public:
  struct Glyph {
    // The font in Font(); -1 when there is nothing to draw.
    int font = -1;
    quint32 index = 0;
    // From the left of the character's first cell to the glyph's origin.
    qreal x = 0;
    // The ink, from the left of the character's first cell; none when right < left.
    qreal left = 0;
    qreal right = -1;
  };

  // Glyphs antialiased in grey, never by the screen's subpixels (which a desktop may ask
  // for): the picture is grey, and shows on any screen.
  explicit Glyphs(const QFont& font) : font_(font), slots_(0x10000, 0) {
    font_.setStyleStrategy(QFont::StyleStrategy(font.styleStrategy() | QFont::NoSubpixelAntialias));
    fonts_.push_back(QRawFont::fromFont(font_));
  }

  const Glyph& Of(char32_t c) {
    std::uint32_t& slot = c <= 0xFFFF ? slots_[c] : wide_[c];
    if (slot == 0) {
      glyphs_.push_back(Find(c));
      slot = static_cast<std::uint32_t>(glyphs_.size());
    }
    return glyphs_[slot - 1];
  }
  const QRawFont& Font(int i) const { return fonts_[static_cast<std::size_t>(i)]; }
  int FontCount() const { return static_cast<int>(fonts_.size()); }

 private:
  Glyph Find(char32_t c) {
    Glyph glyph;
    if (c == u'\t') return glyph;  // a blank cell
    const QString character = QString::fromUcs4(&c, 1);
    if (c <= 0xFFFF && fonts_[0].supportsCharacter(QChar(static_cast<char16_t>(c)))) {
      const QList<quint32> indexes = fonts_[0].glyphIndexesForString(character);
      if (!indexes.isEmpty()) {
        glyph.font = 0;
        glyph.index = indexes[0];
      }
    } else {
      // Only laying the character out tells which font shows it, or that it shows as the
      // box of a missing glyph.
      QTextLayout layout(character, font_);
      layout.beginLayout();
      layout.createLine();
      layout.endLayout();
      for (const QGlyphRun& run : layout.glyphRuns()) {
        if (run.glyphIndexes().isEmpty()) continue;
        glyph.font = FontIndex(run.rawFont());
        glyph.index = run.glyphIndexes()[0];
        glyph.x = run.positions()[0].x();
        break;
      }
    }
    if (glyph.font < 0) return glyph;
    const QRectF box = Font(glyph.font).boundingRect(glyph.index);
    if (!box.isEmpty()) {
      glyph.left = glyph.x + box.left();
      glyph.right = glyph.x + box.right();
    }
    return glyph;
  }

  int FontIndex(const QRawFont& font) {
    const auto at = std::find(fonts_.begin(), fonts_.end(), font);
    if (at != fonts_.end()) return static_cast<int>(at - fonts_.begin());
    fonts_.push_back(font);
    return static_cast<int>(fonts_.size()) - 1;
  }

  QFont font_;
  // The view's font first.
  std::vector<QRawFont> fonts_;
  std::vector<Glyph> glyphs_;
  // Each unit's glyph in glyphs_, counted from 1; 0 before it is found.
  std::vector<std::uint32_t> slots_;
  std::map<char32_t, std::uint32_t> wide_;
};

TextPicture::TextPicture(QStringView text, int firstColumn, const QFont& font)
    : text_(text.toString()),
      firstColumn_(std::max(firstColumn, 0)),
      glyphs_(std::make_unique<Glyphs>(font)),
      cellWidth_(QFontMetricsF(font).horizontalAdvance(QLatin1Char('0'))) {
  TMemoGlyphReach reach(font);
  reach.Measure(text_);
  geometry_ = reach.Geometry();

  const Cp932Codec& codec = Cp932Codec::Instance();
  // The ink's reach from the left of the first cell; no less than the cells'.
  qreal inkLeft = 0;
  qreal inkRight = 0;
  std::int64_t widest = 0;
  std::int64_t column = firstColumn_;
  lineCount_ = 1;
  const QStringView units(text_);
  const char16_t* const end = units.utf16() + units.size();
  for (const char16_t* p = units.utf16(); p != end;) {
    if (*p == Cp932Codec::kLineBreak) {
      widest = std::max(widest, column);
      column = 0;
      ++lineCount_;
      ++p;
      continue;
    }
    const Character character = CharacterAt(p, end);
    const Glyphs::Glyph& glyph = glyphs_->Of(character.code);
    if (glyph.right >= glyph.left) {
      const qreal x = static_cast<qreal>(column) * cellWidth_;
      inkLeft = std::min(inkLeft, x + glyph.left);
      inkRight = std::max(inkRight, x + glyph.right);
    }
    column += CellsOf(codec, character.code);
    p += character.units;
  }
  widest = std::max(widest, column);

  const qreal right = std::max(static_cast<qreal>(widest) * cellWidth_, inkRight);
  left_ = kMargin + static_cast<int>(std::ceil(-inkLeft));
  width_ = left_ + static_cast<std::int64_t>(std::ceil(right)) + kMargin;
  height_ = 2 * kMargin + lineCount_ * geometry_.pitch;
}

TextPicture::~TextPicture() = default;

void TextPicture::CheckSize() const {
  const std::string size = "The picture would be " + std::to_string(width_) + " × " +
                           std::to_string(height_) + " pixels";
  const std::string smaller = ". Select a smaller part of the block";
  if (width_ > kMaxSide || height_ > kMaxSide) {
    throw Exception(Exception::Kind::PictureTooLarge, size + "; a picture can be at most " +
                                                          std::to_string(kMaxSide) +
                                                          " pixels a side" + smaller);
  }
  if (width_ * height_ > kMaxPixels) {
    throw Exception(Exception::Kind::PictureTooLarge,
                    size + ", " + std::to_string(width_ * height_) +
                        " in all; a picture can have at most " + std::to_string(kMaxPixels) +
                        " pixels (" + std::to_string(TBitmap::kMaxPixelBytes >> 20) +
                        " MiB at 4 bytes a pixel)" + smaller);
  }
}

bool TextPicture::Write(const QString& path, const Progress& progress, int compression) const {
  CheckSize();
  const auto width = static_cast<int>(width_);
  const int pitch = std::max(geometry_.pitch, 1);
  const auto total = static_cast<int>(lineCount_);
  const auto perStrip = static_cast<int>(
      std::clamp<std::int64_t>(kStripBytes / (std::int64_t{4} * width * pitch), 1, total));

  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) throw Exception::FCreateError(FullPath(path));
  PngGreyWriter png(file, width, static_cast<int>(height_), compression);
  const std::vector<std::uint8_t> white(static_cast<std::size_t>(width), 0xFF);
  for (int y = 0; y < kMargin; ++y) png.WriteRow(white.data());

  // Qt draws text faster into 32-bit pixels than into 8-bit grey ones; the glyphs are
  // antialiased in grey (Glyphs), so every channel holds the same grey.
  QImage strip(width, perStrip * pitch, QImage::Format_RGB32);
  if (strip.isNull()) throw Exception::OutOfResources();
  std::vector<std::uint8_t> grey(static_cast<std::size_t>(width));
  qsizetype from = 0;
  for (int done = 0; done < total;) {
    const int count = std::min(perStrip, total - done);
    from = DrawLines(strip, done, count, from);
    for (int y = 0; y < count * pitch; ++y) {
      const auto* pixels = reinterpret_cast<const QRgb*>(strip.constScanLine(y));
      std::transform(pixels, pixels + width, grey.begin(),
                     [](QRgb pixel) { return static_cast<std::uint8_t>(qGreen(pixel)); });
      png.WriteRow(grey.data());
    }
    done += count;
    if (progress && !progress(done, total)) {
      file.cancelWriting();
      return false;
    }
  }

  for (int y = 0; y < kMargin; ++y) png.WriteRow(white.data());
  png.Finish();
  if (!file.commit()) {
    if (file.error() == QFileDevice::RenameError) throw Exception::FCreateError(FullPath(path));
    throw Exception::WriteError();
  }
  return true;
}

qsizetype TextPicture::DrawLines(QImage& strip, int first, int count, qsizetype from) const {
  strip.fill(Qt::white);
  const Cp932Codec& codec = Cp932Codec::Instance();
  // The strip's glyphs, a run for each font.
  std::vector<QList<quint32>> indexes(static_cast<std::size_t>(glyphs_->FontCount()));
  std::vector<QList<QPointF>> positions(indexes.size());
  const QStringView units(text_);
  const char16_t* p = units.utf16() + from;
  const char16_t* const end = units.utf16() + units.size();
  for (int line = 0; line < count; ++line) {
    const qreal baseline = line * geometry_.pitch + geometry_.baseline;
    int column = first + line == 0 ? firstColumn_ : 0;
    for (; p != end && *p != Cp932Codec::kLineBreak;) {
      const Character character = CharacterAt(p, end);
      const Glyphs::Glyph& glyph = glyphs_->Of(character.code);
      if (glyph.font >= 0) {
        const auto font = static_cast<std::size_t>(glyph.font);
        indexes[font].append(glyph.index);
        positions[font].append(QPointF(left_ + column * cellWidth_ + glyph.x, baseline));
      }
      column += CellsOf(codec, character.code);
      p += character.units;
    }
    if (p != end) ++p;  // the line break
  }
  QPainter painter(&strip);
  painter.setRenderHint(QPainter::TextAntialiasing);
  painter.setPen(Qt::black);
  for (std::size_t font = 0; font < indexes.size(); ++font) {
    if (indexes[font].isEmpty()) continue;
    QGlyphRun run;
    run.setRawFont(glyphs_->Font(static_cast<int>(font)));
    run.setGlyphIndexes(indexes[font]);
    run.setPositions(positions[font]);
    painter.drawGlyphRun(QPointF(0, 0), run);
  }
  return p - units.utf16();
}

}  // namespace vcl
