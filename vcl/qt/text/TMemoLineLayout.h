// The text view's line layout: every line is a whole number of pixels high, the same for
// all lines, with its baseline the same whole number of pixels from its top, so that
// every glyph the view shows lies within its own line. Qt's plain text layout makes a
// line as high as its fonts' ascent and descent, which some glyphs overshoot (the
// underscore of a Japanese font at small sizes, fallback fonts' descenders), and then one
// line's glyphs reach into the next and are painted over when that line alone is
// repainted.
//
// The lines hold the glyphs of every character the view has shown since its font was set
// (TMemoGlyphReach): a character that reaches further than any before makes every line
// higher, and the view is repainted; lines never get lower.
//
// The text views lay out one line a block (no soft wrap).
#pragma once

#include <QFont>
#include <QPlainTextDocumentLayout>
#include <QStringView>

#include "vcl/qt/text/TMemoGlyphReach.h"

namespace vcl {

class TMemoLineLayout : public QPlainTextDocumentLayout {
  Q_OBJECT
 public:
  using LineGeometry = TMemoGlyphReach::LineGeometry;

  TMemoLineLayout(QTextDocument* document, const QFont& font);

  // Lays the lines out anew for font, which the view shows its text in.
  void SetFont(const QFont& font);
  // Measures text that comes into the view: the program's own, as it comes, before it is
  // put into the document (whose changes made while an OwnChanges lives are not read
  // again). When the lines get higher, every line moves and the view is repainted.
  void Measure(QStringView text);
  LineGeometry Geometry() const { return reach_.Geometry(); }
  const TMemoGlyphReach& Reach() const { return reach_; }

  // While one lives, the document's changes are the program's own, measured through Measure.
  class OwnChanges {
   public:
    explicit OwnChanges(TMemoLineLayout& layout) : layout_(layout), was_(layout.own_) {
      layout.own_ = true;
    }
    ~OwnChanges() { layout_.own_ = was_; }
    OwnChanges(const OwnChanges&) = delete;
    OwnChanges& operator=(const OwnChanges&) = delete;

   private:
    TMemoLineLayout& layout_;
    bool was_;
  };

  QRectF blockBoundingRect(const QTextBlock& block) const override;

 protected:
  void documentChanged(int from, int charsRemoved, int charsAdded) override;

 private:
  // Measures the document's text from unit `from`, `count` units.
  void TakeDocument(int from, int count);
  void RepaintAll();

  TMemoGlyphReach reach_;
  bool own_ = false;
  // The lines got higher since the document last reported a change.
  bool grown_ = false;
};

}  // namespace vcl
