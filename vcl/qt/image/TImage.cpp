#include "vcl/qt/image/TImage.h"

#include <QPainter>

#include "vcl/qt/accessible/Accessibility.h"
#include "vcl/qt/image/BitmapImage.h"

namespace vcl {

TImage::TImage(QWidget* parent) : QWidget(parent) {
  QAccessible::installFactory(DescribeAs<TImage, QAccessible::Graphic>);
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

void TImage::paintEvent(QPaintEvent*) {
  if (picture_.isNull()) return;
  QPainter painter(this);
  // On a screen of more device pixels than logical ones each pixel of the picture becomes a
  // block of device pixels of its own colour: never blended with its neighbours, so that a
  // height map shows its steps as they are.
  painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
  painter.drawImage(0, 0, picture_);
}

}  // namespace vcl
