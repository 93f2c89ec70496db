// The peer of Veldrin's start: a bare Qt program showing one window of the same size with
// two QPlainTextEdits in the views' places, fonts, sizes and text, up to its first paint,
// then the end of the process.
#include <QApplication>
#include <QPlainTextEdit>
#include <QWidget>

#include "FirstPaint.h"
#include "app/Fonts.h"

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  QWidget window;
  window.setWindowTitle(QStringLiteral("Veldrin The-Veldrin-Authors https://example.org/veldrin/"));
  window.setFont(fonts::Window());
  window.move(251, 154);
  window.resize(642, 461);
  auto* input = new QPlainTextEdit(&window);
  input->setFont(fonts::InputText());
  input->setGeometry(11, 30, 303, 232);
  auto* output = new QPlainTextEdit(&window);
  output->setFont(fonts::Output());
  output->setGeometry(2, 270, 638, 189);
  output->setPlainText(QStringLiteral("Memo_Output\n"));
  new bench::FirstPaint(&window);
  window.show();
  return application.exec();
}
