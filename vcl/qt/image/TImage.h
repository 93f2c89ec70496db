// An image view: shows a bitmap as it was given, at its natural size, and takes that size
// itself when the bitmap is not empty (automatic size, not stretched, not centred). Sizes are
// logical pixels: on a screen of device pixel ratio 2 each bitmap pixel is a 2 x 2 block of
// its own colour, never smoothed. A screen reader finds a graphic whose description gives
// the picture's size ("30 by 20 pixels") or says it is "Empty".
//
// The view takes the keyboard focus by Tab or a click, and shows it with a focus frame; its
// context menu (the right button, or the menu key while it has the focus) holds the items
// OnContextPopup adds, and shows only when there are some.
#pragma once

#include <QImage>
#include <QWidget>
#include <functional>

#include "vcl/image/TBitmap.h"

class QMenu;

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

  // Adds the program's items to the context menu.
  std::function<void(QMenu& menu)> OnContextPopup;
  // Shows the context menu at globalPos (a point on the screen), as a right click there
  // would; for a click beside the picture, in the box that holds it.
  void PopupMenu(const QPoint& globalPos);

 signals:
  void PictureChanged();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  // A screen reader's description: the picture's size, or that there is none.
  void DescribePicture();

  QImage picture_;
};

}  // namespace vcl
