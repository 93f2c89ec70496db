// Veldrin's entry point. The main window is not built yet: this prints what the program
// will be and exits.
#include <cstdio>

int main() {
  std::puts(
      "Veldrin makes 3D text from a Shift-JIS text and a grey height image.\n"
      "The window is not there yet: this build has the 3D text generator and its tests.");
  return 0;
}
