// Veldrin's entry point: the command line, the display, the application object, its title,
// the main window, the files given on the command line, the event loop. Without a display
// the program says so on standard error and exits with 1, before Qt starts. An error that
// escapes start-up or the loop is shown by the error display; the exit code is then 0.
#include <QTimer>
#include <cstdio>
#include <exception>
#include <memory>
#include <optional>
#include <string>

#include "app/CommandLine.h"
#include "app/GeometryReport.h"
#include "app/TForm_Veldrin.h"
#include "vcl/platform/DisplayCheck.h"
#include "vcl/platform/X11Connection.h"
#include "vcl/qt/app/TApplication.h"

int main(int argc, char** argv) {
  const std::variant<QStringList, int> command = ReadCommandLine(argc, argv);
  if (const int* exitCode = std::get_if<int>(&command)) return *exitCode;
  const QStringList& files = std::get<QStringList>(command);

  // The connection that asks the X server stays open until Qt has made its own (see
  // vcl/platform/X11Connection.h).
  std::optional<vcl::X11Connection> x11;
  const std::string displayProblem =
      vcl::DisplayProblem(vcl::ProcessPlatformEnvironment(),
                          [&x11](std::string_view display) { return x11.emplace(display).Open(); });
  if (!displayProblem.empty()) {
    std::fprintf(stderr, "veldrin: %s\n", displayProblem.c_str());
    return 1;
  }

  vcl::TApplication application(argc, argv);
  x11.reset();
  try {
    vcl::Application->Initialize();
    vcl::Application->SetTitle(QStringLiteral("Veldrin"));
    vcl::Application->SetDesktopFileName(QStringLiteral("org.example.Veldrin"));
    TForm_Veldrin form;
    // With VELDRIN_GEOMETRY_FILE set (by the end-to-end tests), where the widgets stand.
    const std::unique_ptr<GeometryReport> geometryReport = GeometryReport::FromEnvironment(form);
    // Once the window shows, so that an error box has it as its owner.
    if (!files.isEmpty()) QTimer::singleShot(0, &form, [&form, &files] { form.OpenFiles(files); });
    vcl::Application->Run();
  } catch (const std::exception& error) {
    vcl::Application->ShowException(error);
  }
  return 0;
}
