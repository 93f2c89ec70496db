// veldrin-probe: a headless developer tool. It runs "Load Height", "Load Text" and
// "Make 3D Text" as the program's commands do and writes the output view's bytes to
// standard output, or writes the grey height map as a PGM image. See README.md.
#include <unistd.h>

#include <csignal>
#include <exception>
#include <string_view>
#include <vector>

#include "probe/ExitCode.h"
#include "probe/ProbeCommands.h"
#include "probe/ProbeOptions.h"
#include "probe/Report.h"
#include "probe/UsageError.h"
#include "probe/WriteAll.h"

namespace {

int Run(int argc, char** argv) {
  const std::vector<std::string_view> args(argv + (argc > 0 ? 1 : 0), argv + argc);
  probe::ProbeOptions options;
  try {
    options = probe::ParseProbeOptions(args);
  } catch (const probe::UsageError& error) {
    probe::WriteToStderr("veldrin-probe: ");
    probe::WriteToStderr(error.what());
    probe::WriteToStderr("\n");
    probe::WriteToStderr(probe::kUsage);
    return probe::kExitUsage;
  }
  switch (options.mode) {
    case probe::ProbeOptions::Mode::kMake3DText:
      return probe::RunMake3DText(options);
    case probe::ProbeOptions::Mode::kDumpPgm:
      return probe::RunDumpPgm(options);
    case probe::ProbeOptions::Mode::kHelp:
      break;
  }
  probe::WriteAll(STDOUT_FILENO, probe::kUsage);
  probe::WriteAll(STDOUT_FILENO, probe::kOptions);
  return probe::kExitOk;
}

}  // namespace

int main(int argc, char** argv) {
  // A reader that goes away early should give a write error, not end the process.
  std::signal(SIGPIPE, SIG_IGN);
  try {
    return Run(argc, argv);
  } catch (const std::exception& error) {
    probe::ReportOtherError(error);
  } catch (...) {
    probe::WriteToStderr("veldrin-probe: unknown error\n");
  }
  return probe::kExitFailed;
}
