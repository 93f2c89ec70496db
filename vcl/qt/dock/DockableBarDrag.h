// A dockable bar's drag by its grip or caption: from the press to the drop. The drag starts
// once the mouse has moved the desktop's drag distance from the press; from then on a rubber
// band, the outline, shows where the bar would go, and the bar holds the keyboard so that
// Esc ends the drag wherever the keyboard was. Esc leaves the bar where it was, and the rest
// of the press (moves, the release) does nothing. Released, the drag tells where the bar's
// top left was dropped; the bar docks or floats there itself.
//
// Where the outline stands is the bar's to say (OutlineAt): in its dock's row where it would
// dock, or where it would float.
#pragma once

#include <QPoint>
#include <QRect>
#include <functional>
#include <memory>
#include <optional>

class QRubberBand;
class QWidget;

namespace vcl {

class DockableBarDrag {
 public:
  // The outline of the bar dropped with its top left at topLeft and the pointer at pointer
  // (global), Ctrl held when keepFloating: global coordinates.
  using OutlineAt =
      std::function<QRect(const QPoint& topLeft, const QPoint& pointer, bool keepFloating)>;

  DockableBarDrag(QWidget& bar, OutlineAt outlineAt);
  ~DockableBarDrag();
  DockableBarDrag(const DockableBarDrag&) = delete;
  DockableBarDrag& operator=(const DockableBarDrag&) = delete;

  // The left button pressed at `at` in the bar, `global` on the desktop.
  void Press(const QPoint& at, const QPoint& global);
  // The mouse at `global` with the button held.
  void Move(const QPoint& global, bool keepFloating);
  // The button released at `global`: the drag ends. Where the bar's top left was dropped
  // (global), when the bar was dragged and Esc did not end the drag.
  std::optional<QPoint> Release(const QPoint& global);
  // Esc: ends a drag under way, and the rest of the press does nothing. False when no drag
  // was under way.
  bool Cancel();
  // Ends the drag, if any, at once: the outline goes and the keyboard is let go.
  void End();

  // Nothing pressed (or the press ended).
  bool Idle() const { return state_ == State::Idle; }
  // The outline follows the mouse.
  bool Dragging() const { return state_ == State::Moving; }
  // The outline, or nullptr before the first drag.
  const QWidget* Outline() const;

 private:
  enum class State { Idle, Pressed, Moving, Cancelled };

  void ShowOutline(const QPoint& global, bool keepFloating);

  QWidget& bar_;
  OutlineAt outlineAt_;
  State state_ = State::Idle;
  QPoint pressGlobal_;
  // Where the bar was grabbed, in the bar.
  QPoint grabOffset_;
  std::unique_ptr<QRubberBand> outline_;
};

}  // namespace vcl
