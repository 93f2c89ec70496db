#include "vcl/qt/TDockableBar.h"

#include <QPainter>
#include <QPalette>

#include "vcl/qt/Edges.h"
#include "vcl/qt/TDock97.h"

namespace vcl {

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
