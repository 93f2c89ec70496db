#include "vcl/qt/image/TImage.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QPainter>
#include <QStyleOptionFocusRect>

#include "vcl/qt/accessible/Accessibility.h"
#include "vcl/qt/image/BitmapImage.h"

namespace vcl {

TImage::TImage(QWidget* parent) : QWidget(parent) {
  QAccessible::installFactory(DescribeAs<TImage, QAccessible::Graphic>);
  setFocusPolicy(Qt::StrongFocus);
  DescribePicture();
}

void TImage::DescribePicture() {
  setAccessibleDescription(
      picture_.isNull()
          ? QStringLiteral("Empty")
          : QStringLiteral("%1 by %2 pixels").arg(picture_.width()).arg(picture_.height()));
}

void TImage::SetGraphic(const TBitmap& bitmap) {
  if (bitmap.Empty()) {
    picture_ = QImage();
  } else {
    picture_ = BitmapImage(bitmap);
    resize(picture_.size());
  }
  DescribePicture();
  update();
  emit PictureChanged();
}

void TImage::PopupMenu(const QPoint& globalPos) {
  if (!OnContextPopup) return;
  auto* menu = new QMenu(this);
  menu->setAttribute(Qt::WA_DeleteOnClose);
  OnContextPopup(*menu);
  if (menu->isEmpty()) {
    delete menu;
    return;
  }
  menu->popup(globalPos);
}

void TImage::contextMenuEvent(QContextMenuEvent* event) {
  // From the menu key, at the top left corner of the part of the view its box shows.
  const QPoint at = event->reason() == QContextMenuEvent::Keyboard
                        ? mapToGlobal(visibleRegion().boundingRect().topLeft())
                        : event->globalPos();
  PopupMenu(at);
}

void TImage::focusInEvent(QFocusEvent* event) {
  QWidget::focusInEvent(event);
  update();
}

void TImage::focusOutEvent(QFocusEvent* event) {
  QWidget::focusOutEvent(event);
  update();
}

void TImage::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  if (!picture_.isNull()) {
    // On a screen of more device pixels than logical ones each pixel of the picture becomes
    // a block of device pixels of its own colour: never blended with its neighbours, so that
    // a height map shows its steps as they are.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.drawImage(0, 0, picture_);
  }
  if (hasFocus()) {
    // Around the part of the view its box shows.
    QStyleOptionFocusRect frame;
    frame.initFrom(this);
    frame.rect = visibleRegion().boundingRect();
    style()->drawPrimitive(QStyle::PE_FrameFocusRect, &frame, &painter, this);
  }
}

}  // namespace vcl
