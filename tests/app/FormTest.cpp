// The main window as a user meets it: its layout at start, the three commands through the
// real file dialogs, and errors in the error box.
#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>
#include <QtTest>
#include <functional>
#include <memory>

#include "app/TForm_Veldrin.h"
#include "support/BmpBuilder.h"
#include "support/Cp932Text.h"
#include "support/ModalWindow.h"
#include "support/WaitFor.h"
#include "vcl/qt/app/TApplication.h"
#include "vcl/qt/dialogs/TOpenPictureDialog.h"
#include "vcl/qt/dock/TDock97.h"
#include "vcl/qt/dock/TToolWindow97.h"
#include "vcl/qt/dock/TToolbar97.h"
#include "vcl/qt/dock/TToolbarButton97.h"
#include "vcl/qt/forms/TScrollBox.h"
#include "vcl/qt/image/TImage.h"
#include "vcl/qt/text/TMemo.h"

namespace {

using testing_support::ChooseFile;
using testing_support::WhenModal;

// Called before the click that opens the dialog, as ChooseFile is: the dialog runs inside that
// click, so nothing after it could answer the dialog.
void CancelDialog() {
  WhenModal<QFileDialog>([](QFileDialog* dialog) { dialog->reject(); });
}

// What CaptureError saw. The count is never reset, so one object can follow several errors in
// turn, while the other fields hold the last box only.
struct ShownError {
  QString title;
  QString text;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  int boxes = 0;
};

// Captures the next error box and closes it with its OK button.
void CaptureError(ShownError& shown) {
  // The handler keeps a reference to shown, which must therefore outlive the wait for the box.
  WhenModal<QMessageBox>([&shown](QMessageBox* box) {
    shown.title = box->windowTitle();
    shown.text = box->text();
    shown.icon = box->icon();
    ++shown.boxes;
    QCOMPARE(box->buttons().size(), 1);
    box->button(QMessageBox::Ok)->click();
  });
}

QString Temp(const char* name, const std::string& bytes) {
  return QString::fromStdString(testing_support::WriteTempFile(name, bytes));
}

}  // namespace

// Runs the real window under Qt Test, which calls initTestCase once, and init and cleanup around
// every test and every data row. The application object is shared by all tests while each gets a
// new form, so no text, height map or layout is carried from one to the next.
class FormTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    application_ = std::make_unique<vcl::TApplication>();
    vcl::Application->Initialize();
    // Error boxes show this title as their caption, which the error test compares.
    vcl::Application->SetTitle(QStringLiteral("Veldrin"));
  }

  void init() {
    form_ = std::make_unique<TForm_Veldrin>();
    form_->show();
    // The tests read geometry and send keys and clicks, so they start only once the window is
    // really on the screen.
    QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
  }

  void cleanup() { form_.reset(); }

  void startsWithTheDesignedLayout() {
    TForm_Veldrin& f = *form_;
    QCOMPARE(f.pos(), QPoint(251, 154));
    QCOMPARE(f.size(), QSize(642, 461));
    QVERIFY(f.windowTitle().startsWith(QStringLiteral("Veldrin ")));
    // The heights add up: a toolbar row of 28 and a pane row of 240 make the dock's 268, which
    // leaves 461 - 268 = 193 for the output box. Each memo is 4 smaller than what holds it, 2 for
    // the border on each side: 642 x 193 gives 638 x 189, and 307 x 236 gives 303 x 232.
    QCOMPARE(f.UpDock->geometry(), QRect(0, 0, 642, 268));
    QCOMPARE(f.Toolbar->geometry(), QRect(0, 0, 301, 28));
    QCOMPARE(f.ToolWindow971->geometry(), QRect(0, 28, 320, 240));
    QCOMPARE(f.ToolWindow972->geometry(), QRect(320, 28, 320, 240));
    QCOMPARE(f.ToolWindow971->Client()->size(), QSize(307, 236));
    QCOMPARE(f.ScrollBox3->geometry(), QRect(0, 268, 642, 193));
    QCOMPARE(f.Memo_Output->size(), QSize(638, 189));
    QCOMPARE(f.Memo_InputText->size(), QSize(303, 232));
    for (auto* button :
         {f.ToolbarButton_Text, f.ToolbarButton_LoadHeight, f.ToolbarButton_Make3D}) {
      QCOMPARE(button->size(), QSize(96, 24));
    }
    // The distance equals a button's width, so the buttons stand edge to edge.
    QCOMPARE(f.ToolbarButton_LoadHeight->pos().x() - f.ToolbarButton_Text->pos().x(), 96);
    QCOMPARE(f.Image_Input->geometry(), QRect(0, -4, 105, 105));
    QCOMPARE(f.Memo_Output->Lines().GetTextStr(), "Memo_Output\r\n");
    QCOMPARE(f.Memo_InputText->Lines().GetTextStr(), "");
    QCOMPARE(f.HeightMap()->Width(), 0);
    QCOMPARE(f.font().families().value(0), QStringLiteral("ＭＳ Ｐゴシック"));
    QCOMPARE(f.font().pixelSize(), 12);
    QCOMPARE(f.Memo_InputText->font().families().value(0), QStringLiteral("FixedSys"));
    QCOMPARE(f.Memo_InputText->font().pixelSize(), 19);
    QCOMPARE(f.Memo_Output->font().families().value(0), QStringLiteral("ＭＳ ゴシック"));
    QCOMPARE(f.Memo_Output->font().pixelSize(), 11);
    // As in the VCL, the filter is one string of names and patterns in turn, parted by bars.
    QCOMPARE(f.OpenPictureDialog->Filter(),
             QStringLiteral("すべてのファイル (*.bmp;*.ico;*.emf;*.wmf)|*.bmp;*.ico;*.emf;*.wmf|"
                            "ビットマップ (*.bmp)|*.bmp|アイコン (*.ico)|*.ico|エンハンス "
                            "メタファイル (*.emf)|*.emf|メタファイル (*.wmf)|*.wmf"));
    QCOMPARE(f.OpenPictureDialog->FilterIndex(), 1);
  }

  void threeCommandsMakeTheBlock() {
    TForm_Veldrin& f = *form_;
    ChooseFile(Temp("aiueo.txt", testing_support::Sjis("あいうえお")));
    QTest::mouseClick(f.ToolbarButton_Text, Qt::LeftButton);
    // The lines hold code page 932 bytes while the widget shows Unicode, so both forms are
    // compared.
    QCOMPARE(f.Memo_InputText->Lines().GetTextStr(), testing_support::Sjis("あいうえお"));
    QCOMPARE(f.Memo_InputText->toPlainText(), QStringLiteral("あいうえお"));

    ChooseFile(Temp("black.bmp", testing_support::BlackBmp(12, 2)));
    QTest::mouseClick(f.ToolbarButton_LoadHeight, Qt::LeftButton);
    QCOMPARE(f.HeightMap()->Width(), 12);
    // The view takes the bitmap's size but stays where the form's design put it.
    QCOMPARE(f.Image_Input->size(), QSize(12, 2));
    QCOMPARE(f.Image_Input->pos(), QPoint(0, -4));

    QTest::mouseClick(f.ToolbarButton_Make3D, Qt::LeftButton);
    // The five characters run on across the line break: twelve cells end on the second character,
    // so the next row starts with the third.
    const std::string block =
        testing_support::Sjis("あいうえおあいうえおあい\r\nうえおあいうえおあいうえ\r\n");
    QCOMPARE(f.Memo_Output->Lines().GetTextStr(), "Memo_Output\r\n" + block);
    QCOMPARE(f.Memo_Output->toPlainText(),
             QStringLiteral("Memo_Output\nあいうえおあいうえおあい\nうえおあいうえおあいうえ\n"));

    // A second run appends the same block; the dialogs offer the last files again.
    QTest::mouseClick(f.ToolbarButton_Make3D, Qt::LeftButton);
    // The second block starts with the first character again, so no place in the text is carried
    // from one run to the next.
    QCOMPARE(f.Memo_Output->Lines().GetTextStr(), "Memo_Output\r\n" + block + block);
    QVERIFY(f.OpenTextDialog->FileName().endsWith(QStringLiteral("aiueo.txt")));
  }

  void errorsShowInTheBoxAndTheWindowGoesOn() {
    TForm_Veldrin& f = *form_;
    // With a height map loaded, the missing text is the only thing left to fail.
    ChooseFile(Temp("black2.bmp", testing_support::BlackBmp(12, 2)));
    QTest::mouseClick(f.ToolbarButton_LoadHeight, Qt::LeftButton);

    // Make 3D Text with no text: the range-check error, nothing appended.
    ShownError shown;
    CaptureError(shown);
    QTest::mouseClick(f.ToolbarButton_Make3D, Qt::LeftButton);
    QCOMPARE(shown.boxes, 1);
    QCOMPARE(shown.title, QStringLiteral("Veldrin"));
    QCOMPARE(shown.text, QStringLiteral("範囲チェックエラー."));
    QCOMPARE(shown.icon, QMessageBox::Critical);
    QCOMPARE(f.Memo_Output->Lines().GetTextStr(), "Memo_Output\r\n");

    // An icon chosen through the filter: invalid, and the height map stays, and so does the
    // view, which draws from the map's own bytes.
    const std::uint8_t* const pixels = f.HeightMap()->ScanLine(0);
    // Equal pointers mean that the view has no copy of its own. The map's memory must therefore
    // stay in place for as long as the view shows it.
    QCOMPARE(f.Image_Input->Picture().constBits(), pixels);
    // The file dialog comes up first, but this waits for a QMessageBox and so passes it over; that
    // is why both answers can be set up before the click.
    CaptureError(shown);
    ChooseFile(Temp("icon.ico", std::string("\0\0\1\0\1\0\x10\x10\0\0\1\0\x20\0", 14)));
    QTest::mouseClick(f.ToolbarButton_LoadHeight, Qt::LeftButton);
    // The count rises only when the handler runs, so this wait must come before the text is
    // compared, which would otherwise still be the first box's.
    WAIT_COMPARE(shown.boxes, 2);
    QCOMPARE(shown.text, QStringLiteral("ビットマップイメージが不正です."));
    QCOMPARE(f.HeightMap()->Width(), 12);
    // Comparing the address as well as the width catches a map that was replaced by an equal one.
    QCOMPARE(f.HeightMap()->ScanLine(0), pixels);
    QCOMPARE(f.Image_Input->Picture().constBits(), pixels);
    QCOMPARE(f.Image_Input->size(), QSize(12, 2));

    // A typed name of a missing file is taken, and fails when it is opened.
    const QString missing = QDir::temp().absoluteFilePath(QStringLiteral("veldrin-missing.txt"));
    CaptureError(shown);
    ChooseFile(missing);
    // Gives the failing load something to lose.
    f.Memo_InputText->Lines().SetTextStr("kept");
    QTest::mouseClick(f.ToolbarButton_Text, Qt::LeftButton);
    WAIT_COMPARE(shown.boxes, 3);
    // The box adds a full stop: the exception's own message ends without one.
    QCOMPARE(shown.text, QStringLiteral("ファイル %1 は開けません.").arg(missing));
    QCOMPARE(f.Memo_InputText->Lines().GetTextStr(), "kept");

    // Cancelling a dialog changes nothing.
    CancelDialog();
    QTest::mouseClick(f.ToolbarButton_Text, Qt::LeftButton);
    QCOMPARE(f.Memo_InputText->Lines().GetTextStr(), "kept");
  }

  void tabMovesBetweenTheViewsAndTheHeightMap() {
    TForm_Veldrin& f = *form_;
    // What Tab can reach: only what a user sees and types into, and the height map, whose
    // context menu the menu key opens.
    QList<QWidget*> reachable;
    // Qt's focus chain is a ring through all the window's widgets, so the walk ends when it is
    // back at the form.
    for (QWidget* w = f.nextInFocusChain(); w != &f; w = w->nextInFocusChain()) {
      // Tab focus is one bit of the policy, set in the strong and wheel policies too, hence the
      // mask and not a comparison.
      if ((w->focusPolicy() & Qt::TabFocus) != 0 && w->isVisibleTo(&f) && w->isEnabled()) {
        reachable << w;
      }
    }
    // The order counts as well, and the toolbar's buttons must not appear.
    QCOMPARE(reachable, (QList<QWidget*>{f.Memo_InputText, f.Memo_Output, f.Image_Input}));

    f.Memo_InputText->setFocus();
    QTest::keyClicks(f.Memo_InputText, "a");
    // Tab goes round the three views and Shift+Tab, which Qt reports as Backtab, goes the other
    // way. With Ctrl held the text views do the same.
    const struct {
      Qt::Key key;
      Qt::KeyboardModifiers modifiers;
      QWidget* to;
    } steps[] = {
        {Qt::Key_Tab, Qt::NoModifier, f.Memo_Output},
        {Qt::Key_Tab, Qt::NoModifier, f.Image_Input},
        {Qt::Key_Tab, Qt::NoModifier, f.Memo_InputText},
        {Qt::Key_Backtab, Qt::ShiftModifier, f.Image_Input},
        {Qt::Key_Backtab, Qt::ShiftModifier, f.Memo_Output},
        {Qt::Key_Backtab, Qt::ShiftModifier, f.Memo_InputText},
        {Qt::Key_Tab, Qt::ControlModifier, f.Memo_Output},
        {Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier, f.Memo_InputText},
    };
    for (const auto& step : steps) {
      // The key goes to whichever widget has the focus, so each step starts where the one before
      // it ended and the order of the table matters.
      QTest::keyClick(QApplication::focusWidget(), step.key, step.modifiers);
      QCOMPARE(QApplication::focusWidget(), step.to);
    }
    QTest::keyClicks(f.Memo_InputText, "b");
    // Only the two typed letters are there: a Tab that a memo had taken as text would stand
    // between them.
    QCOMPARE(f.Memo_InputText->Lines().GetTextStr(), "ab");
    QCOMPARE(f.Memo_Output->Lines().GetTextStr(), "Memo_Output\r\n");
  }

  void dockNeverSizesTheWindow() {
    TForm_Veldrin& f = *form_;
    // Qt posts its layout requests as events; this delivers them at once, so that the geometry
    // read next is the new one.
    const auto settle = [] { QCoreApplication::sendPostedEvents(); };
    QCOMPARE(f.minimumSize(), QSize(0, 0));

    // A pane in a new third row: the dock grows to 508, over the window's bottom, and is cut
    // off there; the output area is left with nothing; the window keeps its size.
    f.UpDock->InsertBarInNewRow(f.ToolWindow972, 2, 0);
    settle();
    // The other pane keeps the second row at 240, so the rows are 28 + 240 + 240 = 508. The output
    // box starts there, and 461 - 508 is cut to a height of 0.
    QCOMPARE(f.UpDock->geometry(), QRect(0, 0, 642, 508));
    QCOMPARE(f.size(), QSize(642, 461));
    QCOMPARE(f.minimumSize(), QSize(0, 0));
    QCOMPARE(f.ScrollBox3->geometry(), QRect(0, 508, 642, 0));

    // The user makes the window shorter than the dock, and taller again.
    f.resize(642, 120);
    settle();
    QCOMPARE(f.size(), QSize(642, 120));
    // The dock's height follows from its rows alone, whatever the window's height.
    QCOMPARE(f.UpDock->height(), 508);
    f.resize(642, 700);
    settle();
    // 700 - 508 = 192: the output box gets room again as soon as the window reaches past the dock.
    QCOMPARE(f.ScrollBox3->geometry(), QRect(0, 508, 642, 192));

    // Back in its row, the output area takes the rest again.
    f.UpDock->InsertBar(f.ToolWindow972, 1, 320);
    // The move leaves the third row empty; it has to go for the dock to return to 268.
    f.UpDock->RemoveEmptyRows();
    f.resize(642, 461);
    settle();
    QCOMPARE(f.ScrollBox3->geometry(), QRect(0, 268, 642, 193));
  }

  // Qt Test fills the table from the function with the _data ending and runs the test once a row.
  // The view is the window less 4 across, and less the dock's 268 and 4 more down: 300 gives 28,
  // and 272 leaves just the border and a height of 0.
  void outputViewFillsItsBox_data() {
    QTest::addColumn<QSize>("window");
    QTest::addColumn<QSize>("view");
    QTest::newRow("at start") << QSize(642, 461) << QSize(638, 189);
    QTest::newRow("low") << QSize(642, 300) << QSize(638, 28);
    QTest::newRow("its border only") << QSize(642, 272) << QSize(638, 0);
    QTest::newRow("narrow") << QSize(60, 461) << QSize(56, 189);
  }

  void outputViewFillsItsBox() {
    QFETCH(QSize, window);
    // The names fetched must match those of the columns.
    QFETCH(QSize, view);
    TForm_Veldrin& f = *form_;
    f.resize(window);
    QCoreApplication::sendPostedEvents();
    QCOMPARE(f.ScrollBox3->geometry(), QRect(0, 268, window.width(), window.height() - 268));
    // The view fills the box inside its border; the box has nothing to scroll.
    QCOMPARE(f.Memo_Output->size(), view);
    // The offset of 2 is the box's border.
    QCOMPARE(f.Memo_Output->mapTo(f.ScrollBox3, QPoint(0, 0)), QPoint(2, 2));
    QVERIFY(!f.ScrollBox3->verticalScrollBar()->isVisible());
    QVERIFY(!f.ScrollBox3->horizontalScrollBar()->isVisible());
  }

  void closingReleasesTheHeightMap() {
    form_->close();
    // Closing does not destroy the form, which lives until cleanup, so its height map can be null
    // while the form is still in use.
    QVERIFY(form_->HeightMap() == nullptr);
  }

 private:
  // Declared before the form so that it is destroyed after it.
  std::unique_ptr<vcl::TApplication> application_;
  std::unique_ptr<TForm_Veldrin> form_;
};

// Makes the QApplication before any of the slots run. The moc output is included below because the
// Q_OBJECT class is declared in a source file.
QTEST_MAIN(FormTest)
#include "FormTest.moc"
