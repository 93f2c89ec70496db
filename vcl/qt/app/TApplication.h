// The application object: owns Qt's application, carries the title, runs the event loop,
// and is the one place where the platform's errors meet the user. Every command runs
// through Dispatch, which catches what the command raises and shows it with the error
// display, as the event dispatch of the platform does; nothing else catches.
#pragma once

#include <QString>
#include <array>
#include <exception>
#include <functional>
#include <memory>

class QApplication;
class QWidget;

namespace vcl {

class TApplication {
 public:
  // Creates Qt's application object, giving it none of the command line but the program's
  // name; there is one TApplication a process, reachable through the global Application
  // while it exists.
  TApplication(int argc, char** argv);
  // The same over a Qt application that already exists (and stays its creator's).
  TApplication();
  ~TApplication();
  TApplication(const TApplication&) = delete;
  TApplication& operator=(const TApplication&) = delete;

  // Takes the program's icon from its resources (the PNG files under
  // :/application-icon/), for every window of the program, as a Windows program's icon comes
  // from its executable's resources. A program without one keeps Qt's default. Run gives it
  // to the windows once the main window has been painted for the first time: reading its
  // sizes and handing them all to the window system would keep the window from the screen
  // for several milliseconds.
  void Initialize();
  // Gives every window of the program its icon, now.
  void ShowIcon();
  // The name (without ".desktop") of the desktop entry that starts the program, by which a
  // desktop finds its menu entry and icon for the program's windows.
  void SetDesktopFileName(const QString& name);
  void SetTitle(const QString& title);
  const QString& Title() const { return title_; }

  // The first form created becomes the main window; Run shows it and processes events
  // until it is closed.
  void SetMainForm(QWidget* form);
  QWidget* MainForm() const { return mainForm_; }
  void Run();

  // Runs a command as an event handler: an error it raises ends it and is shown by the
  // error display; the text views then show what the command changed, error or not.
  void Dispatch(const std::function<void()>& handler);

  // The error display: a modal message box owned by the application, captioned with the
  // title, with the stop icon and one OK button; a silent error shows nothing.
  void ShowException(const std::exception& error);

 private:
  // What Qt is given as its command line; it must outlive Qt's application object.
  int qtArgc_ = 1;
  std::array<char*, 2> qtArgv_{};
  std::unique_ptr<QApplication> qt_;
  QString title_;
  QWidget* mainForm_ = nullptr;
  // Initialize asked for the program's icon, which no window has yet.
  bool iconWanted_ = false;
};

// The application object of the running program.
extern TApplication* Application;

}  // namespace vcl
