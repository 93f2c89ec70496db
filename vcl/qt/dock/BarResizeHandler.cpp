#include "vcl/qt/dock/BarResizeHandler.h"

#include <QMouseEvent>
#include <QWidget>
#include <QWindow>
#include <utility>

namespace vcl {

namespace {

Qt::CursorShape CursorFor(Qt::Edges edges) {
  const bool horizontal = (edges & (Qt::LeftEdge | Qt::RightEdge)) != 0;
  const bool vertical = (edges & (Qt::TopEdge | Qt::BottomEdge)) != 0;
  if (horizontal && vertical) {
    const bool falling =
        edges == (Qt::LeftEdge | Qt::TopEdge) || edges == (Qt::RightEdge | Qt::BottomEdge);
    return falling ? Qt::SizeFDiagCursor : Qt::SizeBDiagCursor;
  }
  if (horizontal) return Qt::SizeHorCursor;
  if (vertical) return Qt::SizeVerCursor;
  return Qt::ArrowCursor;
}

}  // namespace

BarResizeHandler::BarResizeHandler(QWidget& bar, int edgeWidth, Resize resize)
    : bar_(bar), edgeWidth_(edgeWidth), resize_(std::move(resize)) {}

Qt::Edges BarResizeHandler::EdgesAt(const QPoint& at, Qt::Edges resizable, bool byCorners) const {
  constexpr Qt::Edges kSides = Qt::LeftEdge | Qt::RightEdge;
  constexpr Qt::Edges kEnds = Qt::TopEdge | Qt::BottomEdge;
  const int width = bar_.width();
  const int height = bar_.height();
  Qt::Edges edges;
  if (at.x() < edgeWidth_) edges |= Qt::LeftEdge;
  if (at.x() >= width - edgeWidth_) edges |= Qt::RightEdge;
  if (at.y() < edgeWidth_) edges |= Qt::TopEdge;
  if (at.y() >= height - edgeWidth_) edges |= Qt::BottomEdge;
  if (byCorners) {
    // Near a corner along either edge: both edges.
    if (edges & kSides) {
      if (at.y() < kCornerReach) edges |= Qt::TopEdge;
      if (at.y() >= height - kCornerReach) edges |= Qt::BottomEdge;
    }
    if (edges & kEnds) {
      if (at.x() < kCornerReach) edges |= Qt::LeftEdge;
      if (at.x() >= width - kCornerReach) edges |= Qt::RightEdge;
    }
  } else if ((edges & kSides) && (edges & kEnds)) {
    // The corner itself: the left or right edge.
    edges &= kSides;
  }
  return edges & resizable;
}

void BarResizeHandler::Hover(Qt::Edges edges) { bar_.setCursor(CursorFor(edges)); }

void BarResizeHandler::Press(const QMouseEvent& event, Qt::Edges edges, const QSize& size) {
  edges_ = edges;
  pressGlobal_ = event.globalPosition().toPoint();
  // Where the window stands, from the X server's own numbers in the press. Qt's records of
  // it may be stale: the window manager places a bar that has just floated and need not
  // tell Qt where, which then takes it to stand at the screen's top left. Qt resizes the
  // window where its records say it stands: they are put right first.
  start_ = QRect((event.globalPosition() - event.position()).toPoint(), size);
  Place(start_);
}

QRect BarResizeHandler::Move(const QPoint& global) {
  const QPoint delta = global - pressGlobal_;
  QRect wanted = start_;
  if (edges_ & Qt::LeftEdge) wanted.setLeft(wanted.left() + delta.x());
  if (edges_ & Qt::RightEdge) wanted.setRight(wanted.right() + delta.x());
  if (edges_ & Qt::TopEdge) wanted.setTop(wanted.top() + delta.y());
  if (edges_ & Qt::BottomEdge) wanted.setBottom(wanted.bottom() + delta.y());
  // The edges not dragged stay where they were. The bar's new size is its own: Qt's records
  // of the window's lag behind while the window manager catches up with the mouse.
  QRect placed(start_.topLeft(), resize_(wanted.size(), edges_));
  if (edges_ & Qt::LeftEdge) placed.moveRight(start_.right());
  if (edges_ & Qt::TopEdge) placed.moveBottom(start_.bottom());
  Place(placed);
  return placed;
}

void BarResizeHandler::Place(const QRect& placed) {
  bar_.move(placed.topLeft());
  // Qt asks the window system only for what differs from its records, and a resize keeps
  // the place the window's own record gives, which news from the window manager about an
  // earlier step may have put back: the window is asked for its whole place and size.
  if (QWindow* window = bar_.windowHandle()) window->setGeometry(placed);
}

}  // namespace vcl
