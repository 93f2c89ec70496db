// "Show Hidden Picture"'s window: the picture of a block in the output view (the whole view,
// or a selection inside the block), zooming, saving it as a PNG, and an empty view.
#include <QFileDialog>
#include <QImage>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>
#include <QToolButton>
#include <QWheelEvent>
#include <QtTest>
#include <cmath>
#include <memory>

#include "app/reveal/DepthPicture.h"
#include "app/reveal/HiddenPictureWindow.h"
#include "generator/DepthLevel.h"
#include "generator/Make3DText.h"
#include "reveal/HiddenDepth.h"
#include "support/Cp932Text.h"
#include "support/ModalWindow.h"
#include "vcl/errors/Exception.h"
#include "vcl/qt/app/TApplication.h"
#include "vcl/qt/text/TMemo.h"

namespace {

// The tests' cell positions follow from these sizes. The disc's centre is map row 12, column 30,
// and the heading line above the block moves it to picture row 13, out of 25 rows.
constexpr int kWidth = 60;
constexpr int kHeight = 24;
constexpr int kDiscLevel = 5;
constexpr int kBackgroundLevel = 1;

// The output view after "Make 3D Text" of a disc at level 5 in the middle of a map at
// level 1, kWidth x kHeight, below the line "Memo_Output".
void MakeBlock(vcl::TMemo& view) {
  vcl::TBitmap map(kWidth, kHeight);
  for (int i = 0; i < kHeight; ++i) {
    std::uint8_t* row = map.ScanLine(i);
    for (int j = 0; j < kWidth; ++j) {
      // The strict comparison puts map rows 5 to 19 and columns 23 to 37 in the disc at its
      // widest, since a distance of exactly 8 is already background.
      const bool disc = std::hypot(i - kHeight / 2.0, j - kWidth / 2.0) < 8;
      row[3 * j] = row[3 * j + 1] = row[3 * j + 2] =
          generator::GreyOfLevel(disc ? kDiscLevel : kBackgroundLevel);
    }
  }
  // The heading goes in first, so it stays above the block and map row i becomes view row i + 1.
  view.Lines().SetTextStr("Memo_Output\r\n");
  generator::Make3DText(
      map, testing_support::Sjis("いろはにほへと　ちりぬるを\r\nわかよたれそ　つねならむ\r\n"),
      view.Lines());
  view.Refresh();
}

// The window is found as a child of its owner. Each test has an owner of its own, so a window from
// another test cannot be picked up.
HiddenPictureWindow* ShownWindow(QWidget& owner) { return owner.findChild<HiddenPictureWindow*>(); }

// The grey the window shows at cell (row, column), read from what it draws.
int ShownGrey(const HiddenPictureWindow& window, int row, int column) {
  // grab() is not const while Picture() gives a const reference, hence the cast.
  const QImage drawn = const_cast<DepthPicture&>(window.Picture()).grab().toImage();
  const int cell = window.CellPixels();
  // Samples the middle of the cell's square, away from its edges. At 4 pixels a cell, row 0 and
  // column 20 are read at x = 82, y = 2.
  return qGray(drawn.pixel(column * cell + cell / 2, row * cell + cell / 2));
}

// Matches by accessible name, and serves for the spin box as well as for buttons. Null means that
// no widget of that type has the name.
template <class Button>
Button* Named(QWidget& window, const QString& name) {
  for (Button* button : window.findChildren<Button*>())
    if (button->accessibleName() == name) return button;
  return nullptr;
}

}  // namespace

class HiddenPictureWindowTest : public QObject {
  Q_OBJECT

 private slots:
  // Qt Test runs this once before the other slots, so the application object exists before the
  // first TMemo is made.
  void initTestCase() {
    application_ = std::make_unique<vcl::TApplication>();
    vcl::Application->Initialize();
  }

  void ShowsTheWholeViewsPicture() {
    // The owner is declared before the view, so the view is destroyed first and leaves the owner's
    // children. In the other order the owner would delete an object that lives on the stack.
    QWidget owner;
    vcl::TMemo view(&owner);
    MakeBlock(view);
    ShowHiddenPicture(view, &owner);
    HiddenPictureWindow* window = ShownWindow(owner);
    QVERIFY(window != nullptr);
    QCOMPARE(window->windowTitle(), QStringLiteral("Hidden Picture"));
    QVERIFY(window->isWindow());
    QCOMPARE(window->CellPixels(), 4);
    QCOMPARE(window->Picture().Columns(), kWidth);
    QCOMPARE(window->Picture().Rows(), kHeight + 1);
    QCOMPARE(window->Picture().accessibleDescription(),
             QStringLiteral("Depth hidden in 60 by 25 cells"));
    // The heading has 11 characters, so column 20 lies past its end, where nothing is hidden and
    // the grey is 0.
    QCOMPARE(ShownGrey(*window, 0, 20), 0);               // "Memo_Output"
    QCOMPARE(ShownGrey(*window, 1 + kHeight / 2, 3), 0);  // a fresh glyph
    QCOMPARE(ShownGrey(*window, 1 + kHeight / 2, kWidth / 2), generator::GreyOfLevel(kDiscLevel));
    // Picture row 2 is map row 1. From the disc's centre, column 40 there is 11 rows and 10
    // columns away, about 14.9 cells, so it is background.
    QCOMPARE(ShownGrey(*window, 2, 40), generator::GreyOfLevel(kBackgroundLevel));
    window->close();
  }

  void Zooms() {
    QWidget owner;
    vcl::TMemo view(&owner);
    MakeBlock(view);
    ShowHiddenPicture(view, &owner);
    HiddenPictureWindow& window = *ShownWindow(owner);
    // Qt matches window shortcuts only in the active window, so the keys have to wait for it.
    QVERIFY(QTest::qWaitForWindowActive(&window));
    // Tests the number and the widget's size together, so a zoom that changed only one of them
    // fails. At 6 pixels a cell the size is 360 by 150.
    const auto shows = [&window](int cell) {
      return window.CellPixels() == cell &&
             window.Picture().size() == QSize(kWidth * cell, (kHeight + 1) * cell);
    };
    // Keys, buttons and wheel share one series of steps, here 3, 4 and 6: one step in from 4 gives
    // 6, and two steps out give 3.
    QTest::keyClick(&window, Qt::Key_Plus, Qt::ControlModifier);
    QVERIFY(shows(6));
    QTest::keyClick(&window, Qt::Key_Minus, Qt::ControlModifier);
    QTest::keyClick(&window, Qt::Key_Minus, Qt::ControlModifier);
    QVERIFY(shows(3));
    QTest::mouseClick(Named<QToolButton>(window, QStringLiteral("Zoom in")), Qt::LeftButton);
    QVERIFY(shows(4));
    QTest::mouseClick(Named<QToolButton>(window, QStringLiteral("Zoom out")), Qt::LeftButton);
    QVERIFY(shows(3));
    const QPointF at(5, 5);
    // An angle delta of 120 is one notch of an ordinary wheel; with Ctrl held it zooms one step,
    // from 3 to 4.
    QWheelEvent wheel(at, window.Picture().mapToGlobal(at), QPoint(), QPoint(0, 120), Qt::NoButton,
                      Qt::ControlModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(const_cast<DepthPicture*>(&window.Picture()), &wheel);
    QVERIFY(shows(4));
    auto* cellBox = Named<QSpinBox>(window, QStringLiteral("Pixels a cell"));
    QVERIFY(cellBox != nullptr);
    // The box has to follow zooming done by other means; setting its value then drives the zoom
    // the other way, to a size outside those steps.
    QCOMPARE(cellBox->value(), 4);
    cellBox->setValue(10);
    QVERIFY(shows(10));
    // Nearest-neighbour: every pixel of a cell's square is the cell's grey.
    const QImage drawn = const_cast<DepthPicture&>(window.Picture()).grab().toImage();
    const QImage& greys = window.Picture().Greys();
    // These points are (column, row), the reverse of ShownGrey's arguments. The four corners of
    // each 10-pixel square are read because smoothing would blend neighbouring cells there first.
    for (const QPoint cell : {QPoint(kWidth / 2, 1 + kHeight / 2), QPoint(40, 2), QPoint(29, 8)})
      for (const QPoint in : {QPoint(0, 0), QPoint(9, 0), QPoint(0, 9), QPoint(9, 9)})
        QCOMPARE(qGray(drawn.pixel(cell * 10 + in)), qGray(greys.pixel(cell)));
    window.close();
  }

  void SavesThePictureAtItsSize() {
    QWidget owner;
    vcl::TMemo view(&owner);
    MakeBlock(view);
    ShowHiddenPicture(view, &owner);
    HiddenPictureWindow& window = *ShownWindow(owner);
    // A size other than the opening 4 shows that the file follows the current zoom: 120 by 50
    // pixels.
    window.SetCellPixels(2);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("hidden.png"));
    // Registered before the click, because the click opens a modal dialog and does not return
    // until that is closed.
    testing_support::WhenModal<QFileDialog>(
        [&path](QFileDialog* dialog) { testing_support::ChooseIn(dialog, path); });
    QTest::mouseClick(Named<QPushButton>(window, QStringLiteral("Save As…")), Qt::LeftButton);
    const QImage saved(path);
    QCOMPARE(saved.size(), QSize(2 * kWidth, 2 * (kHeight + 1)));
    const QImage& greys = window.Picture().Greys();
    for (int y = 0; y < saved.height(); ++y)
      for (int x = 0; x < saved.width(); ++x)
        QCOMPARE(qGray(saved.pixel(x, y)), qGray(greys.pixel(x / 2, y / 2)));
    // Pixel (60, 26) halves to cell (30, 13), the disc's centre. int{} gives QCOMPARE the same
    // type on both sides.
    QCOMPARE(qGray(saved.pixel(kWidth, 2 + kHeight)), int{generator::GreyOfLevel(kDiscLevel)});
    window.close();
  }

  void RefusesToSaveAPictureTooWide() {
    reveal::HiddenDepth depth;
    depth.width = 40000;
    depth.height = 1;
    depth.separations.assign(40000, 10);
    HiddenPictureWindow window(depth, nullptr);
    // So wide a picture opens at 1 pixel a cell instead of 4, so the size refused below is 40000 ×
    // 1.
    QCOMPARE(window.CellPixels(), 1);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("wide.png"));
    try {
      window.SavePicture(path);
      // Reached only when SavePicture returns without throwing, which fails the test.
      QFAIL("saved");
    } catch (const vcl::Exception& e) {
      QCOMPARE(e.kind(), vcl::Exception::Kind::PictureTooLarge);
      QVERIFY2(QString::fromStdString(e.what()).contains("40000 × 1 pixels"), e.what());
    }
    // The refusal must come without leaving even a partly written file.
    QVERIFY(!QFile::exists(path));
  }

  // A selection from inside the block's third row to its end: the rows selected, the first
  // one under the columns it has in the block.
  void ShowsTheSelectionsPicture() {
    QWidget owner;
    vcl::TMemo view(&owner);
    MakeBlock(view);
    // Block 0 is the heading and block 1 is map row 0, so block 3 is map row 2. From there to the
    // end are rows 2 to 23, the 22 rows expected below.
    QTextCursor cursor(view.document()->findBlockByNumber(3));
    cursor.movePosition(QTextCursor::Right, QTextCursor::MoveAnchor, 25);
    cursor.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
    view.setTextCursor(cursor);
    ShowHiddenPicture(view, &owner);
    HiddenPictureWindow& window = *ShownWindow(owner);
    QCOMPARE(window.Picture().Columns(), kWidth);
    QCOMPARE(window.Picture().Rows(), kHeight - 2);
    // Picture row 10 is map row 12, since the selection leaves out the first two map rows.
    QCOMPARE(ShownGrey(window, kHeight / 2 - 2, kWidth / 2), generator::GreyOfLevel(kDiscLevel));
    QCOMPARE(ShownGrey(window, 0, 50), generator::GreyOfLevel(kBackgroundLevel));
    QCOMPARE(ShownGrey(window, 0, 20), 0);  // before the selection
    window.close();
  }

  void EmptyViewShowsAnEmptyPicture() {
    QWidget owner;
    vcl::TMemo view(&owner);
    ShowHiddenPicture(view, &owner);
    HiddenPictureWindow* window = ShownWindow(owner);
    QVERIFY(window != nullptr);
    QCOMPARE(window->Picture().Columns(), 0);
    QCOMPARE(window->Picture().size(), QSize(0, 0));
    QCOMPARE(window->Picture().accessibleDescription(), QStringLiteral("Nothing hidden: no cells"));
    // With no cells there is nothing to write, so saving is disabled, although the window itself
    // still opens.
    QVERIFY(!Named<QPushButton>(*window, QStringLiteral("Save As…"))->isEnabled());
    window->close();
  }

 private:
  // Held by the test object so that it outlives the views and windows, which are made and
  // destroyed within each slot.
  std::unique_ptr<vcl::TApplication> application_;
};

QTEST_MAIN(HiddenPictureWindowTest)
#include "HiddenPictureWindowTest.moc"
