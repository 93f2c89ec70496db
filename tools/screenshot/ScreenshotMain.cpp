// veldrin-screenshot OUT.png [X Y WIDTH HEIGHT]: writes a PNG of the X display named by
// DISPLAY, or of the given part of it.
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <QStringList>
#include <cstdio>

int main(int argc, char** argv) {
  QGuiApplication application(argc, argv);
  const QStringList args = QGuiApplication::arguments();
  if (args.size() != 2 && args.size() != 6) {
    std::fputs("usage: veldrin-screenshot OUT.png [X Y WIDTH HEIGHT]\n", stderr);
    return 2;
  }
  QScreen* screen = QGuiApplication::primaryScreen();
  if (screen == nullptr) return 1;
  QPixmap shot = args.size() == 6 ? screen->grabWindow(0, args[2].toInt(), args[3].toInt(),
                                                       args[4].toInt(), args[5].toInt())
                                  : screen->grabWindow(0);
  return shot.save(args[1], "PNG") ? 0 : 1;
}
