// Acting on modal windows (file dialogs, the error box) that a widget test's command opens.
#pragma once

#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QTimer>
#include <QtTest>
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

// Puts path in the file dialog's name field and presses Return, as a user would.
inline void ChooseIn(QFileDialog* dialog, const QString& path) {
  auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
  QVERIFY(name != nullptr);
  // The dialog fills its name field with its chosen file when the folder has loaded,
  // which may be later: choosing the file first makes that fill in the same name.
  dialog->selectFile(path);
  name->setText(path);
  QTest::keyClick(name, Qt::Key_Return);
}

// Chooses path in the next file dialog (ChooseIn).
inline void ChooseFile(const QString& path) {
  WhenModal<QFileDialog>([path](QFileDialog* dialog) { ChooseIn(dialog, path); });
}

}  // namespace testing_support
