// Veldrin's entry point: the application object, its title, the main window, the event
// loop. An error that escapes start-up or the loop is shown by the error display; the exit
// code is 0 in every case.
#include <exception>

#include "app/TForm_Veldrin.h"
#include "vcl/qt/TApplication.h"

int main(int argc, char** argv) {
  vcl::TApplication application(argc, argv);
  try {
    vcl::Application->Initialize();
    vcl::Application->SetTitle(QStringLiteral("Veldrin"));
    vcl::Application->SetDesktopFileName(QStringLiteral("org.example.Veldrin"));
    TForm_Veldrin form;
    vcl::Application->Run();
  } catch (const std::exception& error) {
    vcl::Application->ShowException(error);
  }
  return 0;
}
