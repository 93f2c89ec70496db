#include "vcl/qt/app/TApplication.h"

#include <QApplication>
#include <QDirIterator>
#include <QEvent>
#include <QIcon>
#include <QLibraryInfo>
#include <QLocale>
#include <QMessageBox>
#include <QSettings>
#include <QTimer>
#include <QTranslator>
#include <cstdlib>
#include <functional>
#include <string>
#include <string_view>
#include <utility>

#include "vcl/errors/ErrorText.h"
#include "vcl/errors/Exception.h"
#include "vcl/platform/PlatformChoice.h"
#include "vcl/qt/text/TMemo.h"

namespace vcl {

TApplication* Application = nullptr;

namespace {

// Calls done once, when a widget of window has been painted for the first time, and then
// goes.
class FirstPaintWatch : public QObject {
 public:
  FirstPaintWatch(QWidget* window, std::function<void()> done)
      : QObject(window), window_(window), done_(std::move(done)) {
    qApp->installEventFilter(this);
  }

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint && watched->isWidgetType() &&
        static_cast<QWidget*>(watched)->window() == window_) {
      qApp->removeEventFilter(this);
      done_();
      deleteLater();
    }
    return false;
  }

 private:
  QWidget* window_;
  std::function<void()> done_;
};

// The program takes no command line, and Qt's own options (-reverse, -qwindowgeometry,
// -style, ...) must not act on its window either: Qt sees the program's name only. The
// platform stays selectable through QT_QPA_PLATFORM.
char* ProgramName(int argc, char** argv) {
  static char fallback[] = "veldrin";
  return argc > 0 && argv != nullptr && argv[0] != nullptr ? argv[0] : fallback;
}

// Qt reads the platform when the application object is made, so the choice is put in the
// environment first.
std::unique_ptr<QApplication> StartQt(int& argc, char** argv) {
  const std::string_view platform = PreferredPlatform(ProcessPlatformEnvironment());
  if (!platform.empty()) setenv("QT_QPA_PLATFORM", std::string(platform).c_str(), 1);
  return std::make_unique<QApplication>(argc, argv);
}

// Qt's own texts (the file dialogs, the message box's button) in the user's language, where
// the system has Qt's translation for it; the program's own texts are not translated.
void InstallQtTranslations(QApplication& application) {
  auto* translator = new QTranslator(&application);
  if (translator->load(QLocale::system(), QStringLiteral("qtbase"), QStringLiteral("_"),
                       QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    QCoreApplication::installTranslator(translator);
  } else {
    delete translator;
  }
}

}  // namespace

TApplication::TApplication(int argc, char** argv)
    : qtArgv_{ProgramName(argc, argv), nullptr}, qt_(StartQt(qtArgc_, qtArgv_.data())) {
  InstallQtTranslations(*qt_);
  Application = this;
}

TApplication::TApplication() { Application = this; }

TApplication::~TApplication() {
  if (Application == this) Application = nullptr;
}

void TApplication::Initialize() {
  // The program keeps no settings. Qt's own file dialog would store its history in the
  // user's configuration; a settings path that cannot hold a file leaves nothing behind.
  for (const auto format : {QSettings::NativeFormat, QSettings::IniFormat}) {
    for (const auto scope : {QSettings::UserScope, QSettings::SystemScope}) {
      QSettings::setPath(format, scope, QStringLiteral("/dev/null"));
    }
  }
  iconWanted_ = true;
}

void TApplication::ShowIcon() {
  iconWanted_ = false;
  QIcon icon;
  QDirIterator files(QStringLiteral(":/application-icon"), {QStringLiteral("*.png")});
  while (files.hasNext()) icon.addFile(files.next());
  if (!icon.isNull()) QApplication::setWindowIcon(icon);
}

void TApplication::SetDesktopFileName(const QString& name) {
  QGuiApplication::setDesktopFileName(name);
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
  if (iconWanted_) {
    // After the main window's first paint, and after what that paint set going (its flush
    // to the screen).
    new FirstPaintWatch(mainForm_, [this] {
      QTimer::singleShot(0, qApp, [this] {
        QTimer::singleShot(0, qApp, [this] {
          if (iconWanted_) ShowIcon();
        });
      });
    });
  }
  mainForm_->show();
  QApplication::exec();
}

void TApplication::Dispatch(const std::function<void()>& handler) {
  // The views are refreshed after the command, error or not; an error of either is shown
  // (the command's first), and the program goes on.
  std::exception_ptr errors[2];
  try {
    handler();
  } catch (...) {
    errors[0] = std::current_exception();
  }
  try {
    TMemo::RefreshAll();
  } catch (...) {
    errors[1] = std::current_exception();
  }
  for (const std::exception_ptr& error : errors) {
    if (!error) continue;
    try {
      std::rethrow_exception(error);
    } catch (const std::exception& e) {
      ShowException(e);
    } catch (...) {
      ShowException(std::runtime_error("Unknown error"));
    }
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
