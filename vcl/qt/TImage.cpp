#include "vcl/qt/TImage.h"

#include <QPainter>

namespace vcl {

TImage::TImage(QWidget* parent) : QWidget(parent) {}

void TImage::SetGraphic(const TBitmap& bitmap) {
  if (bitmap.Empty()) {
    picture_ = QImage();
  } else {
    // The bitmap's rows are blue, green, red; copy() detaches from its memory.
    picture_ = QImage(bitmap.ScanLine(0), bitmap.Width(), bitmap.Height(),
                      static_cast<qsizetype>(bitmap.RowStride()), QImage::Format_BGR888)
                   .copy();
    resize(picture_.size());
  }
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
