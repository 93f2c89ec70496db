// The peer of Veldrin's start: a bare Qt program showing one window of the same size with
// two QPlainTextEdits in the views' places, fonts, sizes and text, up to its first paint,
// then the end of the process.
#include <QApplication>
#include <QFont>
#include <QPlainTextEdit>
#include <QWidget>

#include "FirstPaint.h"

namespace {

QFont FontOf(const QStringList& families, int pixels) {
  QFont font;
  font.setFamilies(families);
  font.setPixelSize(pixels);
  return font;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  QWidget window;
  window.setWindowTitle(QStringLiteral("Veldrin The-Veldrin-Authors https://example.org/veldrin/"));
  window.setFont(FontOf({QStringLiteral("ＭＳ Ｐゴシック"), QStringLiteral("IPAPGothic")}, 12));
  window.move(251, 154);
  window.resize(642, 461);
  auto* input = new QPlainTextEdit(&window);
  input->setFont(FontOf({QStringLiteral("FixedSys"), QStringLiteral("IPAGothic")}, 19));
  input->setGeometry(11, 30, 303, 232);
  auto* output = new QPlainTextEdit(&window);
  output->setFont(FontOf({QStringLiteral("ＭＳ ゴシック"), QStringLiteral("IPAGothic")}, 11));
  output->setGeometry(2, 270, 638, 189);
  output->setPlainText(QStringLiteral("Memo_Output\n"));
  new bench::FirstPaint(&window);
  window.show();
  return application.exec();
}
