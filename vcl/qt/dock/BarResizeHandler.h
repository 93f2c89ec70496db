// Resizes a floating bar from its edges, as Qt's QWidgetResizeHandler does a window: the bar
// hands it the mouse over it and the presses on its edges, and it shows the cursor for the
// edges under the mouse and resizes the bar while the mouse drags them.
//
// The edges are the outer `edgeWidth` pixels of the bar, those of them the bar resizes by.
// Resized by its corners, a press on an edge within kCornerReach pixels of a corner takes
// both edges there; otherwise a press in the corner itself takes the left or right edge. The
// cursor is a double arrow across the edges (diagonal at a corner), the arrow elsewhere.
//
// While the mouse drags, the bar is asked for the outer size the mouse makes (Resize) and
// takes as much of it as it can; the edges not dragged stay where they were.
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>
#include <Qt>
#include <functional>

class QMouseEvent;
class QWidget;

namespace vcl {

class BarResizeHandler {
 public:
  // How far from a corner a press on an edge takes the edge round the corner too.
  static constexpr int kCornerReach = 12;

  // Resizes the bar as near to the outer size `wanted` as it can, `edges` being the edges
  // dragged, and gives its outer size now.
  using Resize = std::function<QSize(const QSize& wanted, Qt::Edges edges)>;

  BarResizeHandler(QWidget& bar, int edgeWidth, Resize resize);

  // The edges a press at `at` (in the bar) takes, of the `resizable` ones; byCorners when
  // the bar's corners resize it.
  Qt::Edges EdgesAt(const QPoint& at, Qt::Edges resizable, bool byCorners) const;
  // The mouse over the bar, no button held, on `edges` (EdgesAt): the cursor shows them.
  void Hover(Qt::Edges edges);

  // The left button pressed on `edges` of the bar, whose outer size is `size`: resizing
  // starts.
  void Press(const QMouseEvent& event, Qt::Edges edges, const QSize& size);
  // The mouse at `global` while resizing: the bar takes the size the mouse makes. Where the
  // bar stands now (global).
  QRect Move(const QPoint& global);
  bool Resizing() const { return edges_ != Qt::Edges{}; }
  // Resizing ends.
  void End() { edges_ = {}; }

 private:
  // Puts the bar's window at `placed` (global), with both of Qt's records of where it
  // stands: the widget's and the window's own.
  void Place(const QRect& placed);

  QWidget& bar_;
  int edgeWidth_;
  Resize resize_;
  // The edges dragged, none when not resizing.
  Qt::Edges edges_;
  QPoint pressGlobal_;
  // Where the bar stood when the press came.
  QRect start_;
};

}  // namespace vcl
