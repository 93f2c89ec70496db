// Acting on modal windows (file dialogs, the error box) that a widget test's command opens.
#pragma once

#include <QApplication>
#include <QTimer>
#include <functional>

namespace testing_support {

// Runs act on the next modal window of kind Window (a file dialog, the error box) once it
// is shown.
template <class Window>
void WhenModal(std::function<void(Window*)> act) {
  auto* timer = new QTimer;
  timer->setInterval(10);
  QObject::connect(timer, &QTimer::timeout, timer, [timer, act] {
    auto* modal = qobject_cast<Window*>(QApplication::activeModalWidget());
    if (modal == nullptr || !modal->isVisible()) return;
    timer->stop();
    timer->deleteLater();
    act(modal);
  });
  timer->start();
}

}  // namespace testing_support
