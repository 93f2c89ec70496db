// Dragging the dock's bars in a widget test, as a user does with the mouse: by a docked
// bar's grip, by a floating bar's caption.
#pragma once

#include <QPoint>
#include <QtTest>

#include "vcl/qt/dock/TDock97.h"
#include "vcl/qt/dock/TDockableBar.h"

namespace testing_support {

// On a docked bar's grip; on a floating bar's caption, clear of its close box.
inline QPoint Grip(const vcl::TDockableBar* bar) { return QPoint(5, bar->height() / 2); }
inline QPoint Caption(const vcl::TDockableBar* bar) {
  return bar->CaptionRect().topLeft() + QPoint(10, 6);
}

// Presses the left button at `from` (in the bar), moves the mouse in two steps to `to`
// (global) and, unless `release` is false, releases it there with `modifiers` held.
inline void Drag(vcl::TDockableBar* bar, QPoint from, QPoint to,
                 Qt::KeyboardModifiers modifiers = {}, bool release = true) {
  const QPoint start = bar->mapToGlobal(from);
  QTest::mousePress(bar, Qt::LeftButton, {}, from);
  QTest::mouseMove(bar, bar->mapFromGlobal((start + to) / 2));
  QTest::mouseMove(bar, bar->mapFromGlobal(to));
  if (release) QTest::mouseRelease(bar, Qt::LeftButton, modifiers, bar->mapFromGlobal(to));
}

// Drags a docked bar by its grip so that it floats with its top left at topLeft (global).
inline void DragOff(vcl::TDockableBar* bar, QPoint topLeft) {
  Drag(bar, Grip(bar), topLeft + Grip(bar));
}

// Drags a floating bar by its caption so that the outline's top left lies at `at` in the
// dock's coordinates.
inline void DragOnto(vcl::TDockableBar* bar, const vcl::TDock97* dock, QPoint at,
                     Qt::KeyboardModifiers modifiers = {}) {
  Drag(bar, Caption(bar), dock->mapToGlobal(at) + Caption(bar), modifiers);
}

}  // namespace testing_support
