// The command line of veldrin-probe.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace probe {

inline constexpr std::string_view kUsage =
    "usage: veldrin-probe --height BMP --text FILE [--initial FILE]\n"
    "       veldrin-probe --height BMP --dump-pgm\n"
    "       veldrin-probe --help\n";

// What --help prints: the usage, then what each option means.
inline constexpr std::string_view kOptions =
    "\n"
    "Options:\n"
    "  --height BMP    the BMP picture to load as the height map (both forms)\n"
    "  --text FILE     the Shift-JIS text whose 3D text is written to standard output\n"
    "  --initial FILE  bytes the output view holds before the 3D text is appended\n"
    "  --dump-pgm      write the grey height map as a binary PGM instead\n"
    "  -h, --help      print this help and exit\n";

struct ProbeOptions {
  enum class Mode {
    kMake3DText,  // --height --text [--initial]: the 3D text on standard output
    kDumpPgm,     // --height --dump-pgm: the grey height map as a binary PGM
    kHelp,        // --help: the usage on standard output
  };

  Mode mode = Mode::kHelp;
  std::string heightPath;
  std::string textPath;
  std::optional<std::string> initialPath;
};

// Reads the arguments after the program name. Every option but --dump-pgm and --help takes
// the next argument as its value, which must not itself start with "--". Throws UsageError
// for an unknown option or a stray argument, a missing value, an option given twice, and a
// combination that is neither form.
ProbeOptions ParseProbeOptions(std::span<const std::string_view> args);

}  // namespace probe
