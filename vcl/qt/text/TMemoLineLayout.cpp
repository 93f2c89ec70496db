#include "vcl/qt/text/TMemoLineLayout.h"

#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <algorithm>

namespace vcl {

TMemoLineLayout::TMemoLineLayout(QTextDocument* document, const QFont& font)
    : QPlainTextDocumentLayout(document), reach_(font) {
  TakeDocument(0, document->characterCount());
}

void TMemoLineLayout::SetFont(const QFont& font) {
  reach_ = TMemoGlyphReach(font);
  TakeDocument(0, document()->characterCount());
  grown_ = false;
  // Every line again.
  document()->markContentsDirty(0, document()->characterCount());
}

void TMemoLineLayout::Measure(QStringView text) {
  if (reach_.Measure(text)) grown_ = true;
}

void TMemoLineLayout::TakeDocument(int from, int count) {
  const int end = from + count;
  for (QTextBlock block = document()->findBlock(from); block.isValid() && block.position() < end;
       block = block.next()) {
    const QString text = block.text();
    const int begin = std::max(from - block.position(), 0);
    const int stop = std::min(end - block.position(), static_cast<int>(text.size()));
    if (stop > begin) Measure(QStringView(text).sliced(begin, stop - begin));
  }
}

void TMemoLineLayout::documentChanged(int from, int charsRemoved, int charsAdded) {
  // What the user typed, pasted, dropped or undid.
  if (!own_ && charsAdded > 0) TakeDocument(from, charsAdded);
  QPlainTextDocumentLayout::documentChanged(from, charsRemoved, charsAdded);
  if (grown_) RepaintAll();
}

void TMemoLineLayout::RepaintAll() {
  grown_ = false;
  // Lines keep their number, so the document's size in lines stays; each line takes its new
  // place when it is next asked for its rectangle.
  emit update(QRectF(0, -document()->documentMargin(), 1e9, 1e9));
}

QRectF TMemoLineLayout::blockBoundingRect(const QTextBlock& block) const {
  QRectF rect = QPlainTextDocumentLayout::blockBoundingRect(block);
  QTextLayout* layout = block.layout();
  if (layout == nullptr || layout->lineCount() != 1) return rect;
  // The line stands so that its baseline is where every line's is.
  QTextLine line = layout->lineAt(0);
  const LineGeometry geometry = Geometry();
  const qreal top = geometry.baseline - line.ascent();
  if (line.y() != top) line.setPosition(QPointF(line.x(), top));
  const qreal margin = block.next().isValid() ? 0 : document()->documentMargin();
  rect.setTop(0);
  rect.setHeight(geometry.pitch + margin);
  return rect;
}

}  // namespace vcl
