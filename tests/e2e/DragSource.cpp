// A drag source for the end-to-end tests, as a file manager is one: a small window that,
// pressed with the left button and moved on, starts a drag of the URLs its command line
// names. The drag carries them as a URL list (text/uri-list) and, as file managers also
// offer, as plain text, one URL a line; it offers to copy, move or link, copy first, and
// never touches the files itself whatever the target answers.
//
// Each drag, when it ends, prints a line on standard output: "drop: copy", "drop: move" or
// "drop: link" when the target took it, "drop: ignored" when it was refused or let fall
// elsewhere. The window stays above the others, for further drags, until it is closed or
// the process ended.
//
// Usage: veldrin-drag-source [--at X,Y] [--no-activate] URL...
//        veldrin-drag-source [--at X,Y] [--no-activate] --text TEXT
//   --at X,Y       where the window asks to stand on the screen (else the window manager's
//                  choice)
//   --no-activate  the window never takes the keyboard, neither when shown nor when
//                  pressed: the program dropped on stays the active one, as when a file is
//                  dragged from a panel or a desktop that does not take the keyboard
//   URL          a file:// URL of a local file, or any other URL (https://example.org/x.txt)
//   --text TEXT  drags TEXT as plain text alone, as a text editor does
#include <QApplication>
#include <QDrag>
#include <QLabel>
#include <QList>
#include <QMimeData>
#include <QMouseEvent>
#include <QPoint>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVBoxLayout>
#include <QWidget>
#include <cstdio>

namespace {

class DragSource : public QWidget {
 public:
  DragSource(QList<QUrl> urls, QString text, bool activates)
      : urls_(std::move(urls)), text_(std::move(text)) {
    setWindowTitle(QStringLiteral("Drag source"));
    setWindowFlag(Qt::WindowStaysOnTopHint);
    if (!activates) {
      setWindowFlag(Qt::WindowDoesNotAcceptFocus);
      setAttribute(Qt::WA_ShowWithoutActivating);
    }
    auto* layout = new QVBoxLayout(this);
    auto* label =
        new QLabel(urls_.isEmpty() ? QStringLiteral("text\ndrag from here")
                                   : QStringLiteral("%1 URL(s)\ndrag from here").arg(urls_.size()));
    label->setAlignment(Qt::AlignCenter);
    layout->addWidget(label);
    setFixedSize(160, 100);
  }

 protected:
  void mousePressEvent(QMouseEvent* event) override {
    if (event->button() == Qt::LeftButton) pressedAt_ = event->position().toPoint();
  }

  void mouseMoveEvent(QMouseEvent* event) override {
    if ((event->buttons() & Qt::LeftButton) == 0) return;
    if ((event->position().toPoint() - pressedAt_).manhattanLength() <
        QApplication::startDragDistance()) {
      return;
    }
    auto* mime = new QMimeData;
    if (urls_.isEmpty()) {
      mime->setText(text_);
    } else {
      mime->setUrls(urls_);
      QStringList lines;
      for (const QUrl& url : urls_) lines << url.toString(QUrl::FullyEncoded);
      mime->setText(lines.join(QLatin1Char('\n')));
    }
    auto* drag = new QDrag(this);
    drag->setMimeData(mime);
    const Qt::DropAction action =
        drag->exec(Qt::CopyAction | Qt::MoveAction | Qt::LinkAction, Qt::CopyAction);
    std::printf("drop: %s\n", Name(action));
    std::fflush(stdout);
  }

 private:
  static const char* Name(Qt::DropAction action) {
    switch (action) {
      case Qt::CopyAction:
        return "copy";
      case Qt::MoveAction:
        return "move";
      case Qt::LinkAction:
        return "link";
      default:
        return "ignored";
    }
  }

  QList<QUrl> urls_;
  QString text_;
  QPoint pressedAt_;
};

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QStringList args = QApplication::arguments();
  args.removeFirst();
  QPoint at;
  bool placed = false;
  if (args.size() >= 2 && args[0] == QStringLiteral("--at")) {
    const QStringList xy = args[1].split(QLatin1Char(','));
    bool xOk = false;
    bool yOk = false;
    if (xy.size() == 2) at = QPoint(xy[0].toInt(&xOk), xy[1].toInt(&yOk));
    if (!xOk || !yOk) {
      std::fprintf(stderr, "--at wants X,Y\n");
      return 2;
    }
    placed = true;
    args = args.mid(2);
  }
  bool activates = true;
  if (!args.isEmpty() && args[0] == QStringLiteral("--no-activate")) {
    activates = false;
    args.removeFirst();
  }
  QList<QUrl> urls;
  QString text;
  if (args.size() == 2 && args[0] == QStringLiteral("--text")) {
    text = args[1];
    args.clear();
  }
  for (const QString& arg : args) {
    const QUrl url(arg, QUrl::StrictMode);
    if (!url.isValid() || url.scheme().isEmpty()) {
      std::fprintf(stderr, "not a URL: %s\n", qPrintable(arg));
      return 2;
    }
    urls << url;
  }
  if (urls.isEmpty() && text.isEmpty()) {
    std::fprintf(stderr,
                 "usage: veldrin-drag-source [--at X,Y] [--no-activate] URL...\n"
                 "       veldrin-drag-source [--at X,Y] [--no-activate] --text TEXT\n");
    return 2;
  }
  DragSource window(urls, text, activates);
  if (placed) window.move(at);
  window.show();
  return QApplication::exec();
}
