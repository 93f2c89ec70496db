#include "vcl/qt/TDockableBar.h"

#include <QPainter>
#include <QPalette>

#include "vcl/qt/TDock97.h"

namespace vcl {

namespace {

// A 1-pixel box round r, as the classic desktop draws its edges: the top row and the left
// column in one colour, the bottom row and the right column (with the corners they share
// with the others) in the other.
void DrawBox(QPainter& painter, const QRect& r, const QColor& topLeft, const QColor& bottomRight) {
  if (r.width() <= 0 || r.height() <= 0) return;
  painter.fillRect(QRect(r.left(), r.top(), r.width() - 1, 1), topLeft);
  painter.fillRect(QRect(r.left(), r.top(), 1, r.height() - 1), topLeft);
  painter.fillRect(QRect(r.left(), r.bottom(), r.width(), 1), bottomRight);
  painter.fillRect(QRect(r.right(), r.top(), 1, r.height()), bottomRight);
}

}  // namespace

TDockableBar::TDockableBar(const QString& caption, QWidget* parent)
    : QWidget(parent), caption_(caption) {
  setWindowTitle(caption_);
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void TDockableBar::SetCaption(const QString& caption) {
  if (caption == caption_) return;
  caption_ = caption;
  setWindowTitle(caption_);
  update();
}

TDock97* TDockableBar::DockedTo() const {
  auto* dock = qobject_cast<TDock97*>(parentWidget());
  return dock != nullptr && dock->BarRow(this) >= 0 ? dock : nullptr;
}

QMargins TDockableBar::FrameMargins() const {
  // Only the docked frame so far; a floating bar's window will bring its own.
  return QMargins(kFrameWidth + kGripWidth, kFrameWidth, kFrameWidth, kFrameWidth);
}

QSize TDockableBar::DockedSize() const { return ContentSize().grownBy(FrameMargins()); }

QRect TDockableBar::ContentRect() const { return rect().marginsRemoved(FrameMargins()); }

void TDockableBar::ContentSizeChanged() {
  setFixedSize(DockedSize());
  ArrangeContent();
  if (TDock97* dock = DockedTo()) dock->ArrangeBars();
}

void TDockableBar::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  ArrangeContent();
}

void TDockableBar::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const QPalette& pal = palette();
  painter.fillRect(rect(), pal.button());

  // The raised edge: the outer box light and dark shadow, the inner one highlight and
  // shadow.
  const QRect outer = rect();
  DrawBox(painter, outer, pal.midlight().color(), pal.shadow().color());
  DrawBox(painter, outer.adjusted(1, 1, -1, -1), pal.light().color(), pal.dark().color());

  // The grip: two raised lines, each three pixels wide, one line in from the frame.
  const int top = kFrameWidth + 1;
  const int height = outer.height() - 2 * (kFrameWidth + 1);
  for (int line = 0; line < 2; ++line) {
    const QRect bar(kFrameWidth + 1 + 3 * line, top, 3, height);
    DrawBox(painter, bar, pal.light().color(), pal.dark().color());
  }
}

}  // namespace vcl
