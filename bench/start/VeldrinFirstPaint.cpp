// Veldrin's start, as its entry point makes it, up to the first paint of its window, then
// the end of the process: timed as a whole process by scripts/bench-start.sh.
#include "FirstPaint.h"
#include "app/TForm_Veldrin.h"
#include "vcl/qt/app/TApplication.h"

int main(int argc, char** argv) {
  vcl::TApplication application(argc, argv);
  vcl::Application->Initialize();
  vcl::Application->SetTitle(QStringLiteral("Veldrin"));
  vcl::Application->SetDesktopFileName(QStringLiteral("org.example.Veldrin"));
  TForm_Veldrin form;
  new bench::FirstPaint(&form);
  vcl::Application->Run();
  return 0;
}
