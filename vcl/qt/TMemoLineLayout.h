// The text view's line layout: every line is a whole number of pixels high, the same for
// all lines, with its baseline the same whole number of pixels from its top, so that
// every glyph the view can show lies within its own line. Qt's plain text layout makes a
// line as high as its fonts' ascent and descent, which some glyphs overshoot (the
// underscore of a Japanese font at small sizes, fallback fonts' descenders), and then one
// line's glyphs reach into the next and are painted over when that line alone is
// repainted.
//
// The text views lay out one line a block (no soft wrap).
#pragma once

#include <QFont>
#include <QPlainTextDocumentLayout>
#include <optional>

namespace vcl {

class TMemoLineLayout : public QPlainTextDocumentLayout {
  Q_OBJECT
 public:
  struct LineGeometry {
    // From the line's top to its baseline, and from one line's top to the next.
    int baseline = 0;
    int pitch = 0;
  };

  TMemoLineLayout(QTextDocument* document, const QFont& font);

  // The geometry that holds every glyph the view can show in font: the characters of code
  // page 932 and the stand-ins, in font or the fonts Qt falls back to for those it lacks.
  static LineGeometry GeometryFor(const QFont& font);

  // Lays the lines out anew for font, which the view shows its text in.
  void SetFont(const QFont& font);
  // The geometry of the lines, measured when first needed.
  const LineGeometry& Geometry() const;

  QRectF blockBoundingRect(const QTextBlock& block) const override;

 private:
  QFont font_;
  mutable std::optional<LineGeometry> geometry_;
};

}  // namespace vcl
