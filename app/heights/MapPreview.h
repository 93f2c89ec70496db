// A height map shown as large as the widget holds it, keeping its proportions (a cell is
// square), every cell a block of one grey: the picture is never smoothed.
#pragma once

#include <QImage>
#include <QWidget>

class MapPreview : public QWidget {
  Q_OBJECT

 public:
  explicit MapPreview(QWidget* parent);

  void SetImage(const QImage& image);
  const QImage& Image() const { return image_; }
  // Where the picture is drawn in the widget: centred, as large as fits.
  QRect PictureRect() const;

  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QImage image_;
};
