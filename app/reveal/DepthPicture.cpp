/*
 * Turns the hidden depth into a grey image of one pixel a cell at construction and enlarges it
 * only when painting, so zooming changes cellPixels_ and the widget's fixed size but never the
 * image. The depth is not kept, and may go once the constructor returns.
 */
#include "app/reveal/DepthPicture.h"

#include <QAccessible>
#include <QPaintEvent>
#include <QPainter>
#include <algorithm>
#include <cstring>

#include "reveal/HiddenDepth.h"
#include "vcl/errors/Exception.h"
#include "vcl/qt/accessible/Accessibility.h"

DepthPicture::DepthPicture(const reveal::HiddenDepth& depth, int cellPixels, QWidget* parent)
    : QWidget(parent), cellPixels_(std::max(cellPixels, 1)) {
  QAccessible::installFactory(&vcl::DescribeAs<DepthPicture, QAccessible::Graphic>);
  if (depth.width > 0 && depth.height > 0) {
    greys_ = QImage(depth.width, depth.height, QImage::Format_Grayscale8);
    if (greys_.isNull()) throw vcl::Exception::OutOfResources();
    const reveal::CellBytes greys = reveal::DepthGreys(depth);
    const auto width = static_cast<std::size_t>(depth.width);
    // Copied row by row because QImage pads each line to a multiple of four bytes while the greys
    // are packed: 10 cells take 10 bytes there and 12 here.
    for (int i = 0; i < depth.height; ++i)
      std::memcpy(greys_.scanLine(i), greys.data() + static_cast<std::size_t>(i) * width, width);
  }
  setAccessibleName(QStringLiteral("Hidden picture"));
  setAccessibleDescription(
      greys_.isNull()
          ? QStringLiteral("Nothing hidden: no cells")
          : QStringLiteral("Depth hidden in %1 by %2 cells").arg(Columns()).arg(Rows()));
  // Qt then clears nothing before a paint, so paintEvent has to cover the whole exposed rectangle
  // itself; its black fill does.
  setAttribute(Qt::WA_OpaquePaintEvent);
  setFixedSize(sizeHint());
}

void DepthPicture::SetCellPixels(int cellPixels) {
  cellPixels = std::max(cellPixels, 1);
  if (cellPixels == cellPixels_) return;
  cellPixels_ = cellPixels;
  setFixedSize(sizeHint());
  update();
}

QSize DepthPicture::sizeHint() const { return {Columns() * cellPixels_, Rows() * cellPixels_}; }

void DepthPicture::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
  painter.fillRect(event->rect(), Qt::black);
  if (greys_.isNull()) return;
  // Only the cells the exposed rectangle touches, each a square of cellPixels_.
  const QRect exposed = event->rect().intersected(rect());
  if (exposed.isEmpty()) return;
  // With cells of 4 pixels, an exposed x from 10 to 21 touches cells 2 to 5, drawn at 8 to 23.
  const int left = exposed.left() / cellPixels_;
  const int top = exposed.top() / cellPixels_;
  const int right = std::min(exposed.right() / cellPixels_, Columns() - 1);
  const int bottom = std::min(exposed.bottom() / cellPixels_, Rows() - 1);
  const QRect cells(left, top, right - left + 1, bottom - top + 1);
  const QRect target(left * cellPixels_, top * cellPixels_, cells.width() * cellPixels_,
                     cells.height() * cellPixels_);
  painter.drawImage(target, greys_, cells);
}
