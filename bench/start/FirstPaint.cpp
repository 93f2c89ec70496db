/*
 * Filters the whole application's events, since child widgets get paint events of their own, and
 * queues a single quit at the first one inside the window.
 */
#include "FirstPaint.h"

#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

namespace bench {

FirstPaint::FirstPaint(QWidget* window) : QObject(window), window_(window) {
  qApp->installEventFilter(this);
}

bool FirstPaint::eventFilter(QObject* watched, QEvent* event) {
  if (!seen_ && event->type() == QEvent::Paint && watched->isWidgetType()) {
    auto* widget = static_cast<QWidget*>(watched);
    if (widget->window() == window_) {
      seen_ = true;
      QTimer::singleShot(0, qApp, &QApplication::quit);
    }
  }
  // The event still goes on to its widget, so the paint takes place.
  return false;
}

}  // namespace bench
