#include "vcl/qt/dock/TToolbarButton97.h"

#include <QEnterEvent>
#include <QKeySequence>
#include <QMouseEvent>
#include <QPainter>
#include <QPalette>

#include "vcl/qt/dock/DrawBox.h"
#include "vcl/qt/dock/TToolbar97.h"

namespace vcl {

TToolbarButton97::TToolbarButton97(const QString& caption, QWidget* parent)
    : QAbstractButton(parent) {
  setFocusPolicy(Qt::NoFocus);
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  setFixedSize(kDefaultWidth, kDefaultHeight);
  SetCaption(caption);
}

void TToolbarButton97::SetCaption(const QString& caption) {
  caption_ = caption;
  QAbstractButton::setText(caption);
  // Qt's button makes a shortcut of the letter after an "&"; this button has none.
  setShortcut(QKeySequence());
  update();
}

void TToolbarButton97::SetButtonSize(const QSize& size) {
  if (size == this->size() && minimumSize() == maximumSize()) return;
  setFixedSize(size);
  updateGeometry();
  if (auto* toolbar = qobject_cast<TToolbar97*>(parentWidget())) toolbar->ArrangeButtons();
}

TToolbarButton97::TLook TToolbarButton97::Look() const {
  if (isDown()) return TLook::Sunken;
  if (mouseOver_ && isEnabled()) return TLook::Raised;
  return TLook::Flat;
}

QSize TToolbarButton97::sizeHint() const { return size(); }

QSize TToolbarButton97::minimumSizeHint() const { return minimumSize(); }

void TToolbarButton97::enterEvent(QEnterEvent* event) {
  mouseOver_ = true;
  update();
  QAbstractButton::enterEvent(event);
}

void TToolbarButton97::leaveEvent(QEvent* event) {
  mouseOver_ = false;
  update();
  QAbstractButton::leaveEvent(event);
}

void TToolbarButton97::mouseMoveEvent(QMouseEvent* event) {
  // While a mouse button is held no enter or leave comes: the button looks where it is.
  mouseOver_ = rect().contains(event->position().toPoint());
  QAbstractButton::mouseMoveEvent(event);
  update();
}

void TToolbarButton97::mouseReleaseEvent(QMouseEvent* event) {
  mouseOver_ = rect().contains(event->position().toPoint());
  update();
  // Last: the click's handler may do anything, even destroy the button.
  QAbstractButton::mouseReleaseEvent(event);
}

void TToolbarButton97::hideEvent(QHideEvent* event) {
  // A hidden button hears of no leave.
  mouseOver_ = false;
  QAbstractButton::hideEvent(event);
}

void TToolbarButton97::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const QPalette& pal = palette();
  painter.fillRect(rect(), pal.button());

  const TLook look = Look();
  if (look == TLook::Raised) DrawBox(painter, rect(), pal.light().color(), pal.dark().color());
  if (look == TLook::Sunken) DrawBox(painter, rect(), pal.dark().color(), pal.light().color());

  // The caption, one pixel down and right while pressed; greyed and embossed when disabled.
  // No mnemonic flag: an "&" is drawn as it is.
  const int flags = Qt::AlignCenter | Qt::TextSingleLine;
  QRect textRect = rect();
  if (look == TLook::Sunken) textRect.translate(1, 1);
  painter.setFont(font());
  if (isEnabled()) {
    painter.setPen(pal.color(QPalette::Active, QPalette::ButtonText));
    painter.drawText(textRect, flags, caption_);
  } else {
    painter.setPen(pal.light().color());
    painter.drawText(textRect.translated(1, 1), flags, caption_);
    painter.setPen(pal.dark().color());
    painter.drawText(textRect, flags, caption_);
  }
}

}  // namespace vcl
