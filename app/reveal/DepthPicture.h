// The picture of "Show Hidden Picture": the depth a block hides, one grey square of
// CellPixels() pixels a cell (nearer brighter), drawn nearest-neighbour, never smoothed.
// A screen reader reads it as a graphic named "Hidden picture", its description giving its
// size in cells.
#pragma once

#include <QImage>
#include <QWidget>

namespace reveal {
struct HiddenDepth;
}

class DepthPicture : public QWidget {
  Q_OBJECT

 public:
  // Throws the out-of-resources error when the picture's greys cannot be had.
  DepthPicture(const reveal::HiddenDepth& depth, int cellPixels, QWidget* parent = nullptr);

  int Columns() const { return greys_.width(); }
  int Rows() const { return greys_.height(); }
  // The greys, one pixel a cell (Format_Grayscale8); null for an empty picture.
  const QImage& Greys() const { return greys_; }
  int CellPixels() const { return cellPixels_; }
  void SetCellPixels(int cellPixels);

  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QImage greys_;
  int cellPixels_;
};
