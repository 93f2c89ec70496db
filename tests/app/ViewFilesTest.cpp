// Files in and out of the main window beyond its commands: files given from outside
// (OpenFiles, drops from other programs) load as their kind, and the views' text saved to
// files, whole or not at all, with the error box on a failure.
#include <sys/resource.h>

#include <QApplication>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QFileDialog>
#include <QImage>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>
#include <QtTest>
#include <csignal>
#include <memory>

#include "app/TForm_Veldrin.h"
#include "app/ViewFiles.h"
#include "support/BmpBuilder.h"
#include "support/Cp932Text.h"
#include "support/ModalWindow.h"
#include "support/WaitFor.h"
#include "vcl/qt/app/TApplication.h"
#include "vcl/qt/dock/TToolWindow97.h"
#include "vcl/qt/image/TImage.h"
#include "vcl/qt/text/TMemo.h"
#include "vcl/qt/text/TextPicture.h"

namespace {

// The error boxes shown while one lives, each closed with its OK button.
class ShownErrors {
 public:
  // An error box runs its own event loop and holds up the code that raised it, so the test cannot
  // close it itself. A timer still fires inside that loop. One of these must therefore exist
  // before the call that may raise a box.
  ShownErrors() {
    timer_.setInterval(10);
    QObject::connect(&timer_, &QTimer::timeout, &timer_, [this] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      // The cast gives null when nothing modal is up and also for a modal window of another class,
      // such as a file dialog, which is left alone.
      if (box == nullptr || !box->isVisible()) return;
      // The text is taken before the click, since the click closes the box.
      texts << box->text();
      box->button(QMessageBox::Ok)->click();
    });
    timer_.start();
  }
  QStringList texts;

 private:
  QTimer timer_;
};

// Copies by length, so NUL bytes stay in and the result does not depend on the string it came
// from.
QByteArray Bytes(std::string_view s) {
  return QByteArray(s.data(), static_cast<qsizetype>(s.size()));
}

QByteArray Sjis(const char* utf8) { return Bytes(testing_support::Sjis(utf8)); }

// A failing check here returns from this helper, not from its caller. The bytes are flushed when
// file goes out of scope, so the file is complete once the call returns.
void Write(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  QVERIFY(file.open(QIODevice::WriteOnly));
  QCOMPARE(file.write(bytes), bytes.size());
}

QByteArray Read(const QString& path) {
  QFile file(path);
  // A path that cannot be opened, be it missing or a folder, gives a text of its own. It compares
  // equal before and after a save that made nothing, yet differs from an empty file.
  if (!file.open(QIODevice::ReadOnly)) return "(none)";
  return file.readAll();
}

// Sends a drag carrying data to widget at its middle, then the drop; whether the drop was
// taken.
bool Drop(QWidget* widget, const QMimeData& data) {
  const QPoint at = widget->rect().center();
  QDragEnterEvent enter(at, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(widget, &enter);
  // A widget that refuses the drag never gets the drop, as in a real drag.
  if (!enter.isAccepted()) return false;
  QDropEvent drop(at, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(widget, &drop);
  return drop.isAccepted();
}

// The caller owns the result. It must outlive the events made from it, which hold just a pointer.
QMimeData* Files(const QStringList& paths) {
  auto* data = new QMimeData;
  QList<QUrl> urls;
  for (const QString& path : paths) urls << QUrl::fromLocalFile(path);
  data->setUrls(urls);  // also text/plain with the links, as file managers give
  data->setText(QUrl::fromLocalFile(paths.value(0)).toString());
  return data;
}

}  // namespace

// The application and the sample files are made once and serve the whole run, and the _data
// functions build their rows from those paths. The form is new for every row, so no loaded map or
// text carries over into the next.
class ViewFilesTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    application_ = std::make_unique<vcl::TApplication>();
    vcl::Application->Initialize();
    vcl::Application->SetTitle(QStringLiteral("Veldrin"));
    QVERIFY(dir_.isValid());
    bmp_ = dir_.filePath("map.bmp");
    // The width of 12 is what the tests look for afterwards: HeightMap()->Width() is 12 once this
    // picture is loaded and 0 when none is.
    Write(bmp_, Bytes(testing_support::BlackBmp(12, 2)));
    text_ = dir_.filePath("text.txt");
    // The line break is a lone LF here, while the tests expect CR LF from the memo, so loading has
    // to convert it.
    Write(text_, Sjis("あいう\nえお"));
    // Without a name that tells, the content does.
    bmpUnnamed_ = dir_.filePath("map");
    Write(bmpUnnamed_, Bytes(testing_support::BlackBmp(12, 2)));
    textUnnamed_ = dir_.filePath("text");
    Write(textUnnamed_, Sjis("あいう\nえお"));
    // Pictures of other formats, and files that are neither a picture nor a text.
    png_ = dir_.filePath("map.png");
    // The same 12 by 2 as the BMP, so the same expected width serves for both formats.
    QImage black(12, 2, QImage::Format_Grayscale8);
    black.fill(0);
    QVERIFY(black.save(png_));
    brokenPng_ = dir_.filePath("broken.png");
    // The PNG signature, a chunk length of 13 and the name IHDR, then filler in place of a real
    // header. The length 16 is given because the NUL bytes would otherwise end the literal early:
    // 8 + 4 + 4.
    Write(brokenPng_, QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16) + QByteArray(40, '\x7f'));
    pdf_ = dir_.filePath("paper.pdf");
    // Printable characters and line breaks throughout, so NUL bytes cannot be the reason it is
    // refused; the file "data" below covers that case.
    Write(pdf_, "%PDF-1.4\n1 0 obj << /Type /Catalog >> endobj\n%%EOF\n");
    nulBytes_ = dir_.filePath("data");
    Write(nulBytes_, QByteArray("abc\0\0\0def", 9));
  }

  void init() {
    form_ = std::make_unique<TForm_Veldrin>();
    form_->show();
    QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
  }

  void cleanup() { form_.reset(); }

  void openFilesLoadsEachAsItsKind_data() {
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<int>("errors");
    // Compared with the start of each shown error, so it has no effect in rows that expect none.
    QTest::addColumn<QString>("errorStart");
    QTest::addColumn<int>("mapWidth");
    QTest::addColumn<QByteArray>("text");
    const QString missing = dir_.filePath("missing.txt");
    const QString open = QStringLiteral("ファイル ");
    const QByteArray text = Sjis("あいう\r\nえお");
    QTest::newRow("BMP, text") << QStringList{bmp_, text_} << 0 << open << 12 << text;
    QTest::newRow("text, BMP") << QStringList{text_, bmp_} << 0 << open << 12 << text;
    QTest::newRow("BMP, text, no extensions")
        << QStringList{textUnnamed_, bmpUnnamed_} << 0 << open << 12 << text;
    // The missing file comes first: the map and text after it prove that one failure does not stop
    // the rest of the list.
    QTest::newRow("a failure, then the rest")
        << QStringList{missing, bmp_, text_} << 1 << open << 12 << text;
    QTest::newRow("a folder") << QStringList{dir_.path()} << 1 << open << 0 << QByteArray();
    QTest::newRow("PNG, text") << QStringList{png_, text_} << 0 << open << 12 << text;
    QTest::newRow("a broken PNG, then the text")
        << QStringList{brokenPng_, text_} << 1 << "Cannot read the picture " + brokenPng_ << 0
        << text;
    QTest::newRow("a PDF") << QStringList{pdf_} << 1 << pdf_ + " is neither a picture nor a text"
                           << 0 << QByteArray();
    QTest::newRow("NUL bytes, then the PNG")
        << QStringList{nulBytes_, png_} << 1 << nulBytes_ + " is neither a picture nor a text" << 12
        << QByteArray();
  }

  void openFilesLoadsEachAsItsKind() {
    QFETCH(QStringList, files);
    QFETCH(int, errors);
    QFETCH(QString, errorStart);
    QFETCH(int, mapWidth);
    QFETCH(QByteArray, text);
    ShownErrors shown;
    form_->OpenFiles(files);
    // Checked straight after the call with no waiting: OpenFiles has to have loaded the files and
    // been through its error boxes by the time it returns.
    QCOMPARE(shown.texts.size(), errors);
    for (const QString& error : shown.texts)
      QVERIFY2(error.startsWith(errorStart), qPrintable(error));
    QCOMPARE(form_->HeightMap()->Width(), mapWidth);
    QCOMPARE(Bytes(form_->Memo_InputText->Lines().GetTextStr()), text);
  }

  // Files dropped from another program anywhere on the window (or a floating pane) load;
  // a web address is refused and nothing changes.
  void droppedFilesLoad_data() {
    QTest::addColumn<QString>("target");
    for (const char* target :
         {"input view", "output view", "image view", "dock", "window", "floating pane"}) {
      QTest::newRow(target) << target;
    }
  }

  void droppedFilesLoad() {
    QFETCH(QString, target);
    TForm_Veldrin& f = *form_;
    // The target need not take drops itself; the loop below climbs to a parent that does, so one
    // of them has to.
    QWidget* widget = nullptr;
    if (target == "input view") widget = f.Memo_InputText->viewport();
    if (target == "output view") widget = f.Memo_Output->viewport();
    if (target == "image view") widget = f.Image_Input;
    if (target == "dock") widget = f.UpDock;
    if (target == "window") widget = &f;
    if (target == "floating pane") {
      f.ToolWindow972->Float(QPoint(700, 100));
      QVERIFY(f.ToolWindow972->isWindow());
      widget = f.ToolWindow972;
    }
    // The receiver Qt picks: the widget, or its nearest parent that takes drops.
    while (!widget->acceptDrops()) widget = widget->parentWidget();

    QMimeData web;
    web.setUrls({QUrl("https://example.org/text.txt")});
    web.setText("https://example.org/text.txt");
    // The refusal may come at the drag or at the drop; Drop gives false for both. It is tried
    // first, on a form with nothing loaded.
    QVERIFY(!Drop(widget, web));
    const std::unique_ptr<QMimeData> files(Files({bmp_, text_}));
    QVERIFY(Drop(widget, *files));
    // Waits, because the files may load after the drop event has returned.
    WAIT_COMPARE(f.HeightMap()->Width(), 12);
    WAIT_COMPARE(Bytes(f.Memo_InputText->Lines().GetTextStr()), Sjis("あいう\r\nえお"));
    // The output view still holds its starting text, so a drop on it has not been inserted there
    // as text or as a link.
    QCOMPARE(Bytes(f.Memo_Output->Lines().GetTextStr()), QByteArray("Memo_Output\r\n"));
  }

  void savesEachType_data() {
    QTest::addColumn<int>("type");
    QTest::addColumn<QByteArray>("file");
    // A byte no character shows (0x80), a full-width character, line breaks.
    QTest::newRow("Shift-JIS") << int(ViewFiles::TextType::ShiftJis)
                               << "A\x80" + Sjis("あ\r\n\r\nb");
    // The byte 0x80 becomes U+FFFD (EF BF BD), the full-width character its three bytes E3 81 82,
    // and the breaks plain LF.
    QTest::newRow("UTF-8") << int(ViewFiles::TextType::Utf8)
                           << QByteArray("A\xEF\xBF\xBD\xE3\x81\x82\n\nb");
  }

  void savesEachType() {
    QFETCH(int, type);
    QFETCH(QByteArray, file);
    // The breaks are mixed on purpose, one CR LF and one LF. Both files must come out with one
    // kind: CR LF twice in Shift-JIS, LF twice in UTF-8.
    form_->Memo_Output->Lines().SetTextStr(std::string("A\x80") +
                                           testing_support::Sjis("あ\r\n\nb"));
    const QString path = dir_.filePath(QStringLiteral("saved-%1.txt").arg(type));
    // 38 bytes against the 9 or 10 of the new text: if the file were overwritten without being cut
    // short, the old tail would show.
    Write(path, "an older text, longer than the new one");
    ViewFiles::WriteText(*form_->Memo_Output, static_cast<ViewFiles::TextType>(type), path);
    QCOMPARE(Read(path), file);
  }

  // A save that fails shows the error box and leaves everything as it was: no file where
  // there was none, the old bytes where there was one, no temporary file beside it.
  void failedSaveChangesNothing_data() {
    QTest::addColumn<QString>("path");
    // In bytes; a negative value sets no limit.
    QTest::addColumn<qlonglong>("sizeLimit");
    QTest::addColumn<QString>("error");
    const QString plain = dir_.filePath("plain-file");
    Write(plain, "x");
    // The parent of this path is a plain file, so nothing can be created under it, whatever rights
    // the test runs with.
    QTest::newRow("folder missing") << plain + "/out.txt" << qlonglong{-1}
                                    << "ファイル " + plain + "/out.txt を作成できません.";
    const QString folder = dir_.filePath("a-folder.txt");
    QDir().mkpath(folder);
    QTest::newRow("a folder of that name")
        << folder << qlonglong{-1} << "ファイル " + folder + " を作成できません.";
    // A file size limit fails writes as a full disk does.
    QTest::newRow("disk full, new file") << dir_.filePath("full-new.txt") << qlonglong{1024}
                                         << QStringLiteral("ストリームへの書き込みエラー.");
    const QString existing = dir_.filePath("full-existing.txt");
    Write(existing, "the old text");
    QTest::newRow("disk full, existing file")
        << existing << qlonglong{1024} << QStringLiteral("ストリームへの書き込みエラー.");
  }

  void failedSaveChangesNothing() {
    QFETCH(QString, path);
    QFETCH(qlonglong, sizeLimit);
    QFETCH(QString, error);
    // 262144 bytes, far over the limit of 1024, so the write is sure to run into it.
    form_->Memo_Output->Lines().SetTextStr(std::string(256 << 10, 'x'));
    const QByteArray before = Read(path);
    // Hidden entries are listed too, so that a leftover temporary file with a dot name would be
    // noticed.
    const QStringList filesBefore = QDir(dir_.path()).entryList(QDir::AllEntries | QDir::Hidden);

    rlimit old{};
    QCOMPARE(getrlimit(RLIMIT_FSIZE, &old), 0);
    // Writing past the limit raises SIGXFSZ, which by default ends the process. With the signal
    // ignored, the write fails with an error instead.
    const auto oldSignal = std::signal(SIGXFSZ, SIG_IGN);
    if (sizeLimit >= 0) {
      // The hard limit stays as it was, since an unprivileged process may raise its soft limit
      // again up to the hard one but cannot raise the hard one.
      rlimit limited = old;
      limited.rlim_cur = static_cast<rlim_t>(sizeLimit);
      QCOMPARE(setrlimit(RLIMIT_FSIZE, &limited), 0);
    }
    ShownErrors shown;
    // Dispatch turns the exception into the error box, which shown then closes and records.
    vcl::Application->Dispatch(
        [&] { ViewFiles::WriteText(*form_->Memo_Output, ViewFiles::TextType::ShiftJis, path); });
    // Put back before the comparisons: a failing one returns at once, and the limit holds for the
    // whole process, so later writes would fail too. The limit goes before the signal handler, so
    // no write meets the limit with the default action back.
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldSignal);

    QCOMPARE(shown.texts, QStringList{error});
    QCOMPARE(Read(path), before);
    QCOMPARE(QDir(dir_.path()).entryList(QDir::AllEntries | QDir::Hidden), filesBefore);
  }

  // "Export Image…" draws the selection (its first line where the view shows it), or the
  // whole view; the empty line after the last line break is left out.
  void exportDrawsSelectionOrWholeView_data() {
    // -1 stands for no selection.
    QTest::addColumn<int>("selectFrom");
    QTest::addColumn<int>("selectTo");
    QTest::addColumn<QString>("drawn");
    QTest::addColumn<int>("firstColumn");
    QTest::newRow("whole view") << -1 << -1 << "Memo_Output\u2029あいう\u2029えお" << 0;
    QTest::newRow("selection from inside a line") << 5 << 17 << "Output\u2029あいう\u2029え" << 5;
    // Position 19 lies after the last break (18), on the empty last line, yet the expected drawing
    // has no third break.
    QTest::newRow("everything selected") << 0 << 19 << "Memo_Output\u2029あいう\u2029えお" << 0;
  }

  void exportDrawsSelectionOrWholeView() {
    QFETCH(int, selectFrom);
    QFETCH(int, selectTo);
    QFETCH(QString, drawn);
    QFETCH(int, firstColumn);
    vcl::TMemo& output = *form_->Memo_Output;
    output.Lines().SetTextStr("Memo_Output\r\n" + testing_support::Sjis("あいう\r\nえお\r\n"));
    output.Refresh();
    if (selectFrom >= 0) {
      QTextCursor cursor = output.textCursor();
      // The first call sets the anchor and the second moves just the end. textCursor() gives a
      // copy, so the selection takes effect with setTextCursor.
      cursor.setPosition(selectFrom);
      cursor.setPosition(selectTo, QTextCursor::KeepAnchor);
      output.setTextCursor(cursor);
    }
    const QString path = dir_.filePath(QStringLiteral("export-%1.png").arg(selectFrom));
    // Arranged beforehand, because ExportImage does not return until its file dialog is answered.
    testing_support::ChooseFile(path);
    ShownErrors shown;
    ViewFiles files(form_.get());
    vcl::Application->Dispatch([&] { files.ExportImage(output); });
    QCOMPARE(shown.texts, QStringList());
    const QImage image(path);
    QVERIFY(!image.isNull());
    const vcl::TextPicture expected(drawn, firstColumn, output.font());
    const QString expectedPath = path + ".expected.png";
    // The expected picture goes through a file as well, so both images are compared as read back
    // from disk, with the same pixel format.
    QVERIFY(expected.Write(expectedPath));
    QCOMPARE(image, QImage(expectedPath));
  }

  // A picture too large is refused with its size before a file is asked for.
  void exportTooLargeIsRefusedBeforeTheDialog() {
    std::string line;
    // The message names 32767 as the bound; at five pixels a cell this line would already be 40000
    // wide.
    for (int i = 0; i < 4000; ++i) line += testing_support::Sjis("あ");  // 8000 cells
    form_->Memo_Output->Lines().SetTextStr(line);
    form_->Memo_Output->Refresh();
    int dialogs = 0;
    QTimer dialogWatch;
    dialogWatch.setInterval(10);
    connect(&dialogWatch, &QTimer::timeout, &dialogWatch, [&dialogs] {
      if (auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
        ++dialogs;
        // Rejected, so that a dialog that does open makes the count wrong instead of hanging the
        // test. Error boxes are left to shown, whose cast in turn passes over file dialogs.
        dialog->reject();
      }
    });
    dialogWatch.start();
    ShownErrors shown;
    ViewFiles files(form_.get());
    vcl::Application->Dispatch([&] { files.ExportImage(*form_->Memo_Output); });
    QCOMPARE(dialogs, 0);
    QCOMPARE(shown.texts.size(), 1);
    QVERIFY2(shown.texts[0].startsWith("The picture would be "), qPrintable(shown.texts[0]));
    QVERIFY2(shown.texts[0].contains("32767"), qPrintable(shown.texts[0]));
  }

 private:
  std::unique_ptr<vcl::TApplication> application_;
  std::unique_ptr<TForm_Veldrin> form_;
  // Deleted with its contents when the test object goes.
  QTemporaryDir dir_;
  QString bmp_;
  QString text_;
  QString bmpUnnamed_;
  QString textUnnamed_;
  QString png_;
  QString brokenPng_;
  QString pdf_;
  QString nulBytes_;
};

QTEST_MAIN(ViewFilesTest)
#include "ViewFilesTest.moc"
