#include "app/CommandLine.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <cstdio>

namespace {

void Print(std::FILE* stream, const QString& text) {
  const QByteArray bytes = text.toLocal8Bit();
  std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), stream);
  std::fflush(stream);
}

}  // namespace

std::variant<QStringList, int> ReadCommandLine(int argc, char** argv) {
  // A core application of its own (no platform) gives the parser the arguments as the
  // system encodes them, and the program's name; it is gone before the window's starts.
  int coreArgc = argc;
  const QCoreApplication core(coreArgc, argv);
  QCoreApplication::setApplicationName(QStringLiteral("veldrin"));
  QCoreApplication::setApplicationVersion(QStringLiteral(VELDRIN_VERSION));

  QCommandLineParser parser;
  // A word after a single dash is one option, named whole: "-style" is the unknown option
  // "style", not the letters s, t, y, l and e.
  parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
  parser.setApplicationDescription(QStringLiteral(
      "Makes 3D text: a text autostereogram built from the characters of a Shift-JIS text\n"
      "and a grey height map read from a BMP file."));
  // Qt's own help option would add --help-all, listing Qt's options, which the program
  // does not take.
  const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help"), QStringLiteral("?")},
                                QStringLiteral("Displays this help."));
  parser.addOption(help);
  const QCommandLineOption version = parser.addVersionOption();
  parser.addPositionalArgument(
      QStringLiteral("FILE"),
      QStringLiteral("A BMP picture to load as the height map, or a text file to load as the "
                     "input text (Shift-JIS)."),
      QStringLiteral("[FILE…]"));

  if (!parser.parse(QCoreApplication::arguments())) {
    Print(stderr, QStringLiteral("veldrin: %1\n\n%2").arg(parser.errorText(), parser.helpText()));
    return 2;
  }
  if (parser.isSet(help)) {
    Print(stdout, parser.helpText());
    return 0;
  }
  if (parser.isSet(version)) {
    Print(stdout, QStringLiteral("veldrin %1\n").arg(QCoreApplication::applicationVersion()));
    return 0;
  }
  return parser.positionalArguments();
}
