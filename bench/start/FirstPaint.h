// Ends a start-up benchmark's process once its window has been painted for the first time:
// at the window's first paint event a zero timer is started, which fires when the paint
// pass that holds it (every widget of the window, then the flush to the screen) is done.
#pragma once

#include <QObject>

class QWidget;

namespace bench {

class FirstPaint : public QObject {
  Q_OBJECT
 public:
  // Watches window and its children; quits the application after their first paint.
  explicit FirstPaint(QWidget* window);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QWidget* window_;
  bool seen_ = false;
};

}  // namespace bench
