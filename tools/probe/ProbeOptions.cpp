/*
 * Turns the argument list into options in two stages. A loop reads the arguments and refuses
 * unknown ones and missing values, then checks on the whole set pick the mode, so options may come
 * in any order. Each refusal is thrown as a UsageError.
 */
#include "probe/ProbeOptions.h"

#include "probe/UsageError.h"

namespace probe {

namespace {

// Takes the value of the option at args[i], moving i onto it.
std::string TakeValue(std::span<const std::string_view> args, std::size_t& i) {
  const std::string_view option = args[i];
  // Only a leading "--" counts as the next option, so "--text -h" takes "-h" as the path.
  if (i + 1 == args.size() || args[i + 1].starts_with("--")) {
    throw UsageError("option " + std::string(option) + " needs a value");
  }
  return std::string(args[++i]);
}

void RefuseRepeat(bool given, std::string_view option) {
  if (given) throw UsageError("option " + std::string(option) + " given twice");
}

}  // namespace

ProbeOptions ParseProbeOptions(std::span<const std::string_view> args) {
  ProbeOptions options;
  bool help = false;
  // Flags record what was given, because an empty argument is accepted as a path.
  bool height = false;
  bool text = false;
  bool dumpPgm = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string_view arg = args[i];
    if (arg == "--help" || arg == "-h") {
      help = true;
    } else if (arg == "--height") {
      RefuseRepeat(height, arg);
      options.heightPath = TakeValue(args, i);
      height = true;
    } else if (arg == "--text") {
      RefuseRepeat(text, arg);
      options.textPath = TakeValue(args, i);
      text = true;
    } else if (arg == "--initial") {
      RefuseRepeat(options.initialPath.has_value(), arg);
      options.initialPath = TakeValue(args, i);
    } else if (arg == "--dump-pgm") {
      RefuseRepeat(dumpPgm, arg);
      dumpPgm = true;
    } else if (arg.starts_with("-")) {
      throw UsageError("unknown option " + std::string(arg));
    } else {
      throw UsageError("unexpected argument " + std::string(arg));
    }
  }

  // Help skips the checks below, so it needs no --height, but "--help --foo" has already been
  // refused in the loop.
  if (help) {
    options.mode = ProbeOptions::Mode::kHelp;
    return options;
  }
  if (!height) throw UsageError("--height is missing");
  if (dumpPgm) {
    if (text || options.initialPath) {
      throw UsageError("--dump-pgm takes neither --text nor --initial");
    }
    options.mode = ProbeOptions::Mode::kDumpPgm;
    return options;
  }
  if (!text) throw UsageError("give --text FILE or --dump-pgm");
  options.mode = ProbeOptions::Mode::kMake3DText;
  return options;
}

}  // namespace probe
