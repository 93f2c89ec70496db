// An image view: shows a bitmap as it was given, at its natural size, and takes that size
// itself when the bitmap is not empty (automatic size, not stretched, not centred). Sizes are
// logical pixels: on a screen of device pixel ratio 2 each bitmap pixel is a 2 x 2 block of
// its own colour, never smoothed. A screen reader finds a graphic whose description gives
// the picture's size ("30 by 20 pixels") or says it is "Empty".
#pragma once

#include <QImage>
#include <QWidget>

#include "vcl/image/TBitmap.h"

namespace vcl {

class TImage : public QWidget {
  Q_OBJECT
 public:
  explicit TImage(QWidget* parent = nullptr);

  // Shows bitmap as it is now; later changes to bitmap do not show. The view draws from
  // bitmap's own pixel bytes and holds them (see BitmapImage), so that a large picture is
  // not held twice; bitmap, written later, gets bytes of its own. An empty bitmap shows
  // nothing and leaves the view's size as it is.
  void SetGraphic(const TBitmap& bitmap);
  const QImage& Picture() const { return picture_; }

 signals:
  void PictureChanged();

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  // A screen reader's description: the picture's size, or that there is none.
  void DescribePicture();

  QImage picture_;
};

}  // namespace vcl
