// A floating bar going and coming back with the application and its owner (the window it
// floats above): shown while the application is active and its owner is not minimised,
// hidden otherwise, so that it hides while another application is active and goes and comes
// back with its owner. Only the bar is shown or hidden; the owner is left as it is. A docked
// or closed bar is left alone.
//
// The application counts as active until it tells otherwise. Before the bar hides, it is
// told (BeforeHiding), to end a drag or a resize under way.
#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>
#include <functional>

class QEvent;

namespace vcl {

class TDockableBar;

class BarAppVisibility : public QObject {
  Q_OBJECT
 public:
  using BeforeHiding = std::function<void()>;

  BarAppVisibility(TDockableBar& bar, BeforeHiding beforeHiding);

  // Watches owner for being minimised and restored; nullptr: none.
  void Watch(QWidget* owner);
  // Shows or hides the bar, when it floats, as the application's state and its owner's say.
  void Follow();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  TDockableBar& bar_;
  BeforeHiding beforeHiding_;
  // The application's state as last told.
  bool applicationActive_ = true;
  QPointer<QWidget> watched_;
};

}  // namespace vcl
