// The program's command line: veldrin [OPTION…] [FILE…]. It is read before Qt's platform
// starts, so that --help and --version work without a display:
//   --help, -h, -?   prints the usage on standard output; the program exits with 0
//   --version, -v    prints "veldrin VERSION" on standard output; exits with 0
//   an unknown option prints what is wrong and the usage on standard error; exits with 2
// Otherwise the program starts and opens each FILE (TForm_Veldrin::OpenFiles). "--" ends
// the options, so a file whose name starts with "-" can be given after it. Qt's own
// options (-style, -platform, …) are unknown options here, each named whole: they never act on
// the window.
#pragma once

#include <QStringList>
#include <variant>

// The files to open, or the exit code when the program is to end at once.
std::variant<QStringList, int> ReadCommandLine(int argc, char** argv);
