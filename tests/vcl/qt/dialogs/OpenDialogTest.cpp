// The open dialogs' size: at first opening the list's columns, the filter entry and the
// preview are whole on the screen at hand; a size the user gave a dialog comes back within
// the run; the text dialog has no file-type row.
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QScreen>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTreeView>
#include <QtTest>
#include <memory>

#include "support/ModalWindow.h"
#include "support/WaitFor.h"
#include "vcl/qt/app/TApplication.h"
#include "vcl/qt/dialogs/FileDialogFit.h"
#include "vcl/qt/dialogs/TOpenPictureDialog.h"
#include "vcl/qt/dialogs/preview/PreviewPane.h"

namespace {

// What a shown dialog looked like once its folder was listed.
struct Seen {
  bool listed = false;
  QStringList cutColumns;
  bool listScrolls = true;
  bool filterCut = true;
  bool fileTypeRowShown = true;
  bool previewShown = false;
  bool onTheScreen = false;
  QString folder;
  QSize size;
};

// Looks at the next file dialog once its list has at least `files` of the folder's files, then
// resizes it to `resizeTo` when valid, and chooses the file `choose`, or cancels the dialog
// without one.
void LookAtDialog(Seen& seen, int files, QSize resizeTo = {}, const QString& choose = {}) {
  testing_support::WhenModal<QFileDialog>([&seen, files, resizeTo, choose](QFileDialog* dialog) {
    auto* tree = dialog->findChild<QTreeView*>(QStringLiteral("treeView"));
    auto* model = dialog->findChild<QFileSystemModel*>();
    QVERIFY(tree != nullptr && model != nullptr);
    const QModelIndex folder = model->index(dialog->directory().absolutePath());
    seen.listed = QTest::qWaitFor([&] { return model->rowCount(folder) >= files; }, 5000);
    QTest::qWait(50);  // the columns widen once the rows are in
    const QHeaderView* header = tree->header();
    const QAbstractItemView* view = tree;
    for (int column = 1; column < header->count(); ++column) {
      if (header->sectionSize(column) < view->sizeHintForColumn(column)) {
        seen.cutColumns << model->headerData(column, Qt::Horizontal).toString();
      }
    }
    seen.listScrolls = tree->horizontalScrollBar()->maximum() > 0;
    auto* filter = dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
    seen.fileTypeRowShown = filter != nullptr && filter->isVisible();
    seen.filterCut = filter != nullptr && filter->width() < filter->sizeHint().width();
    const auto* preview = dialog->findChild<vcl::PreviewPane*>();
    seen.previewShown = preview != nullptr && preview->isVisible() && preview->width() > 100;
    seen.onTheScreen = dialog->screen()->availableGeometry().contains(dialog->frameGeometry());
    seen.folder = dialog->directory().absolutePath();
    seen.size = dialog->size();
    if (resizeTo.isValid()) dialog->resize(resizeTo);
    if (choose.isEmpty()) {
      dialog->reject();
    } else {
      testing_support::ChooseIn(dialog, choose);
    }
  });
}

// A folder of files whose sizes, types and dates make wide columns.
class Folder {
 public:
  Folder() {
    // Sizes in bytes, KiB, MiB and GiB; the files are sparse, so nothing much is written.
    const std::pair<const char*, qint64> files[] = {{"a.bmp", 1},
                                                    {"icon.ico", 1037},
                                                    {"drawing.emf", 1'457'653},
                                                    {"old drawing.wmf", 53'934'161},
                                                    {"notes.txt", 999},
                                                    {"unknown.xyz123", 3'000'000'000}};
    for (const auto& [name, size] : files) {
      QFile file(dir_.filePath(QString::fromLatin1(name)));
      if (!file.open(QIODevice::WriteOnly) || !file.resize(size)) qFatal("cannot write %s", name);
    }
  }
  QString Path() const { return dir_.path(); }
  QString Path(const char* name) const { return dir_.filePath(QString::fromLatin1(name)); }
  static constexpr int kFiles = 6;

 private:
  QTemporaryDir dir_;
};

}  // namespace

class OpenDialogTest : public QObject {
  Q_OBJECT
 private slots:
  // As in the program: no dialog state is read from or left in the user's settings, which
  // would size the next run's dialogs.
  void initTestCase() {
    application_ = std::make_unique<vcl::TApplication>();
    application_->Initialize();
  }

  void opensWithEverythingWhole_data() {
    QTest::addColumn<bool>("picture");
    QTest::newRow("Load Text") << false;
    QTest::newRow("Load Height") << true;
  }

  void opensWithEverythingWhole() {
    QFETCH(bool, picture);
    Folder folder;
    QWidget owner;
    owner.show();
    std::unique_ptr<vcl::TOpenDialog> dialog =
        picture ? std::make_unique<vcl::TOpenPictureDialog>(&owner)
                : std::make_unique<vcl::TOpenDialog>(&owner);
    // The folder is the one of the file offered again.
    testing_support::ChooseFile(folder.Path("notes.txt"));
    QVERIFY(dialog->Execute());

    Seen seen;
    LookAtDialog(seen, picture ? 4 : Folder::kFiles);
    QVERIFY(!dialog->Execute());
    QVERIFY(seen.listed);
    QCOMPARE(seen.cutColumns, QStringList());
    QVERIFY(!seen.listScrolls);
    QVERIFY(seen.onTheScreen);
    if (picture) {
      QVERIFY(seen.fileTypeRowShown);
      QVERIFY(!seen.filterCut);
      QVERIFY(seen.previewShown);
    } else {
      QVERIFY(!seen.fileTypeRowShown);
    }
  }

  void aResizedDialogOpensAtThatSizeAgain() {
    Folder folder;
    vcl::TOpenPictureDialog dialog(nullptr);
    Seen first;
    LookAtDialog(first, 0, QSize(520, 380));
    QVERIFY(!dialog.Execute());
    Seen again;
    LookAtDialog(again, 0);
    QVERIFY(!dialog.Execute());
    QCOMPARE(again.size, QSize(520, 380));
    // Another dialog has its own size.
    vcl::TOpenPictureDialog other(nullptr);
    Seen otherSeen;
    LookAtDialog(otherSeen, 0);
    QVERIFY(!other.Execute());
    QCOMPARE(otherSeen.size, first.size);
  }

  // A dialog left at the size it opened at opens at that size again after a file was chosen
  // in it: the folder of the file offered again is listed at once, where at first it is
  // listed after the dialog is shown. A size the user gave it is kept.
  void reopensAtTheSizeItWasLeftAt_data() {
    QTest::addColumn<bool>("picture");
    QTest::addColumn<QSize>("resizeTo");  // invalid: left as it opened
    QTest::newRow("Load Text") << false << QSize();
    QTest::newRow("Load Height") << true << QSize();
    QTest::newRow("Load Text, resized") << false << QSize(560, 390);
    QTest::newRow("Load Height, resized") << true << QSize(560, 390);
  }

  void reopensAtTheSizeItWasLeftAt() {
    QFETCH(bool, picture);
    QFETCH(QSize, resizeTo);
    Folder folder;
    // Another dialog chose a file in the folder, where the next dialog then opens; the
    // dialog's width is fitted to the folder it lists.
    vcl::TOpenDialog before(nullptr);
    testing_support::ChooseFile(folder.Path("notes.txt"));
    QVERIFY(before.Execute());

    std::unique_ptr<vcl::TOpenDialog> dialog =
        picture ? std::make_unique<vcl::TOpenPictureDialog>(nullptr)
                : std::make_unique<vcl::TOpenDialog>(nullptr);
    const int listed = picture ? 4 : Folder::kFiles;
    Seen first;
    LookAtDialog(first, listed, resizeTo, folder.Path("drawing.emf"));
    QVERIFY(dialog->Execute());
    QVERIFY(first.listed);
    QCOMPARE(first.folder, QDir(folder.Path()).absolutePath());
    Seen again;
    LookAtDialog(again, listed);
    QVERIFY(!dialog->Execute());
    QCOMPARE(again.folder, first.folder);
    QCOMPARE(again.size, resizeTo.isValid() ? resizeTo : first.size);
  }

  void openSize_data() {
    QTest::addColumn<QSize>("wanted");
    QTest::addColumn<QSize>("remembered");
    QTest::addColumn<QSize>("least");
    QTest::addColumn<QSize>("available");
    QTest::addColumn<QSize>("opens");
    const QSize none;
    const QSize least(300, 200);
    const QSize big(1280, 1000);
    QTest::newRow("fits") << QSize(1000, 412) << none << least << big << QSize(1000, 412);
    QTest::newRow("wider than the screen")
        << QSize(1000, 412) << none << least << QSize(798, 580) << QSize(798, 412);
    QTest::newRow("remembered") << QSize(1000, 412) << QSize(700, 500) << least << big
                                << QSize(700, 500);
    QTest::newRow("remembered, larger than the screen")
        << QSize(1000, 412) << QSize(2000, 1500) << least << big << QSize(1280, 1000);
    QTest::newRow("remembered below the least")
        << QSize(1000, 412) << QSize(100, 100) << least << big << least;
    QTest::newRow("the screen below the least")
        << QSize(1000, 412) << none << least << QSize(250, 150) << QSize(250, 150);
  }

  void openSize() {
    QFETCH(QSize, wanted);
    QFETCH(QSize, remembered);
    QFETCH(QSize, least);
    QFETCH(QSize, available);
    QFETCH(QSize, opens);
    QCOMPARE(vcl::OpenSize(wanted, remembered, least, available), opens);
  }

 private:
  std::unique_ptr<vcl::TApplication> application_;
};

QTEST_MAIN(OpenDialogTest)
#include "OpenDialogTest.moc"
