#include "vcl/qt/image/TImage.h"

#include <QAccessibleWidget>
#include <QPainter>

#include "vcl/qt/accessible/Accessibility.h"
#include "vcl/qt/image/BitmapImage.h"

namespace vcl {

namespace {

QAccessibleInterface* DescribeImage(const QString&, QObject* object) {
  auto* image = qobject_cast<TImage*>(object);
  return image != nullptr ? new QAccessibleWidget(image, QAccessible::Graphic) : nullptr;
}

}  // namespace

TImage::TImage(QWidget* parent) : QWidget(parent) {
  InstallAccessibleFactory(DescribeImage);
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
