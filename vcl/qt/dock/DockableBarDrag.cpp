/*
 * Follows a drag through states: Press arms it, Move starts it once the mouse has gone far enough
 * and then keeps an outline under it, and Release or Cancel ends it. The bar is not moved here;
 * Release returns its new top left. The keyboard is grabbed on entering Moving, and End() releases
 * it.
 */
#include "vcl/qt/dock/DockableBarDrag.h"

#include <QApplication>
#include <QRubberBand>
#include <QWidget>
#include <utility>

namespace vcl {

DockableBarDrag::DockableBarDrag(QWidget& bar, OutlineAt outlineAt)
    : bar_(bar), outlineAt_(std::move(outlineAt)) {}

DockableBarDrag::~DockableBarDrag() = default;

const QWidget* DockableBarDrag::Outline() const { return outline_.get(); }

void DockableBarDrag::Press(const QPoint& at, const QPoint& global) {
  state_ = State::Pressed;
  pressGlobal_ = global;
  grabOffset_ = at;
}

void DockableBarDrag::Move(const QPoint& global, bool keepFloating) {
  switch (state_) {
    case State::Pressed:
      if ((global - pressGlobal_).manhattanLength() < QApplication::startDragDistance()) break;
      state_ = State::Moving;
      // Esc ends the drag wherever the keyboard is.
      bar_.grabKeyboard();
      ShowOutline(global, keepFloating);
      break;
    case State::Moving:
      ShowOutline(global, keepFloating);
      break;
    case State::Idle:
    case State::Cancelled:
      break;
  }
}

std::optional<QPoint> DockableBarDrag::Release(const QPoint& global) {
  const bool moved = state_ == State::Moving;
  // End() resets state_, so whether the bar was dragged is read before it.
  End();
  if (!moved) return std::nullopt;
  // Grabbed at (10, 5) and released at (300, 200), the result is (290, 195).
  return global - grabOffset_;
}

bool DockableBarDrag::Cancel() {
  if (state_ != State::Moving) return false;
  End();
  // Set after End(), which leaves Idle; moves are then ignored until the next press.
  state_ = State::Cancelled;
  return true;
}

void DockableBarDrag::End() {
  if (state_ == State::Moving) {
    if (outline_) outline_->hide();
    bar_.releaseKeyboard();
  }
  state_ = State::Idle;
}

void DockableBarDrag::ShowOutline(const QPoint& global, bool keepFloating) {
  if (!outline_) outline_ = std::make_unique<QRubberBand>(QRubberBand::Rectangle);
  outline_->setGeometry(outlineAt_(global - grabOffset_, global, keepFloating));
  outline_->show();
  outline_->raise();
}

}  // namespace vcl
