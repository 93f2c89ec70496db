#include "vcl/qt/dock/BarAppVisibility.h"

#include <QEvent>
#include <QGuiApplication>
#include <utility>

#include "vcl/qt/dock/TDockableBar.h"

namespace vcl {

BarAppVisibility::BarAppVisibility(TDockableBar& bar, BeforeHiding beforeHiding)
    : bar_(bar), beforeHiding_(std::move(beforeHiding)) {
  if (qGuiApp != nullptr) {
    connect(qGuiApp, &QGuiApplication::applicationStateChanged, this,
            [this](Qt::ApplicationState state) {
              applicationActive_ = state == Qt::ApplicationActive;
              Follow();
            });
  }
}

void BarAppVisibility::Watch(QWidget* owner) {
  if (watched_ == owner) return;
  if (watched_ != nullptr) watched_->removeEventFilter(this);
  watched_ = owner;
  if (watched_ != nullptr) watched_->installEventFilter(this);
}

bool BarAppVisibility::eventFilter(QObject* watched, QEvent* event) {
  if (watched == watched_ && event->type() == QEvent::WindowStateChange) Follow();
  return QObject::eventFilter(watched, event);
}

void BarAppVisibility::Follow() {
  if (bar_.State() != TDockableBar::TState::Floating) return;
  const bool ownerMinimised = watched_ != nullptr && watched_->isMinimized();
  if (!applicationActive_ || ownerMinimised) {
    beforeHiding_();
    bar_.hide();
    return;
  }
  if (!bar_.isHidden()) return;
  // The desktop minimises a tool window with its owner. Shown minimised again, it would be
  // taken as minimised on purpose, and its owner with it: it comes back as a normal window.
  if (bar_.windowState() & Qt::WindowMinimized) {
    bar_.setWindowState(bar_.windowState() & ~Qt::WindowMinimized);
  }
  bar_.show();
}

}  // namespace vcl
