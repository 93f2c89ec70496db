/*
 * Wraps Qt's application object, shows the main form, runs the event loop and turns exceptions
 * from commands into message boxes. SetMainForm has to come before Run, which returns at once
 * without a form and otherwise blocks until the loop ends. Dispatch catches what a command throws
 * and hands it to ShowException.
 */
#include "vcl/qt/TApplication.h"

#include <QApplication>
#include <QMessageBox>
#include <QSettings>

#include "vcl/ErrorText.h"
#include "vcl/Exception.h"
#include "vcl/qt/TMemo.h"

namespace vcl {

TApplication* Application = nullptr;

// Qt keeps references to argc and argv, so both must outlive this object.
TApplication::TApplication(int& argc, char** argv)
    : qt_(std::make_unique<QApplication>(argc, argv)) {
  Application = this;
}

TApplication::TApplication() { Application = this; }

TApplication::~TApplication() {
  // The check keeps a newer TApplication registered when an older one is destroyed.
  if (Application == this) Application = nullptr;
}

void TApplication::Initialize() {
  // The program keeps no settings. Qt's own file dialog would store its history in the
  // user's configuration; a settings path that cannot hold a file leaves nothing behind.
  for (const auto format : {QSettings::NativeFormat, QSettings::IniFormat}) {
    for (const auto scope : {QSettings::UserScope, QSettings::SystemScope}) {
      // setPath affects only QSettings objects made afterwards, so this must run before any that
      // should obey it.
      QSettings::setPath(format, scope, QStringLiteral("/dev/null"));
    }
  }
}

void TApplication::SetTitle(const QString& title) {
  title_ = title;
  QApplication::setApplicationName(title);
}

void TApplication::SetMainForm(QWidget* form) {
  if (mainForm_ == nullptr) mainForm_ = form;
}

void TApplication::Run() {
  if (mainForm_ == nullptr) return;
  mainForm_->show();
  QApplication::exec();
}

void TApplication::Dispatch(const std::function<void()>& handler) {
  std::exception_ptr error;
  try {
    handler();
  } catch (...) {
    error = std::current_exception();
  }
  // The views are refreshed before the error box opens, because its exec() blocks here until the
  // user closes it.
  TMemo::RefreshAll();
  if (!error) return;
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    ShowException(e);
  } catch (...) {
    ShowException(std::runtime_error("Unknown error"));
  }
}

void TApplication::ShowException(const std::exception& error) {
  const auto* platformError = dynamic_cast<const Exception*>(&error);
  if (platformError != nullptr && platformError->IsSilent()) return;
  QMessageBox box(QMessageBox::Critical, title_,
                  QString::fromStdString(ErrorDisplayText(error.what())), QMessageBox::Ok);
  box.setWindowModality(Qt::ApplicationModal);
  box.exec();
}

}  // namespace vcl
