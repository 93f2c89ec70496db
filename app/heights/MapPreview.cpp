/*
 * Keeps one image and paints it centred at the largest size that fits, worked out afresh at each
 * paint.
 */
#include "app/heights/MapPreview.h"

#include <QPaintEvent>
#include <QPainter>
#include <QPalette>

MapPreview::MapPreview(QWidget* parent) : QWidget(parent) {
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
  setMinimumSize(120, 60);
  setBackgroundRole(QPalette::Dark);
  setAutoFillBackground(true);
}

void MapPreview::SetImage(const QImage& image) {
  image_ = image;
  setAccessibleDescription(
      image_.isNull() ? tr("Empty") : tr("%1 x %2 cells").arg(image_.width()).arg(image_.height()));
  update();
}

QRect MapPreview::PictureRect() const {
  if (image_.isNull()) return {};
  // Works from the image's shape, not its size, so small maps grow: 120 x 40 in a 480 x 200 widget
  // becomes 480 x 160, leaving 20 pixels above and below.
  const QSize fitted = image_.size().scaled(size(), Qt::KeepAspectRatio);
  QRect picture(QPoint(0, 0), fitted);
  picture.moveCenter(rect().center());
  return picture;
}

QSize MapPreview::sizeHint() const { return {480, 200}; }

void MapPreview::paintEvent(QPaintEvent*) {
  if (image_.isNull()) return;
  QPainter painter(this);
  painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
  painter.drawImage(PictureRect(), image_);
}
