// The main window's bars moved as a user moves them: dragged off the dock to float, dragged
// or double-clicked back, resized while floating, closed for good; and the window narrowed
// and widened with the bars docked. The mouse events go to the bar the mouse was pressed
// on, as the desktop's grab sends them.
#include <QGuiApplication>
#include <QRubberBand>
#include <QtTest>
#include <memory>

#include "app/TForm_Veldrin.h"
#include "vcl/qt/TApplication.h"
#include "vcl/qt/TDock97.h"
#include "vcl/qt/TScrollBox.h"
#include "vcl/qt/TToolWindow97.h"
#include "vcl/qt/TToolbar97.h"
#include "vcl/qt/TToolbarButton97.h"

using vcl::TDockableBar;
using State = vcl::TDockableBar::TState;

namespace {

// On a docked bar's grip; on a floating bar's caption, clear of its close box.
QPoint Grip(const TDockableBar* bar) { return QPoint(5, bar->height() / 2); }
// Adds 10 across and 6 down to the caption's own corner. The caption exists on a floating bar, so
// callers evaluate this after the bar has floated.
QPoint Caption(const TDockableBar* bar) { return bar->CaptionRect().topLeft() + QPoint(10, 6); }

// Presses the left button at `from` (in the bar), moves the mouse in two steps to `to`
// (global) and, unless `release` is false, releases it there with `modifiers` held.
void Drag(TDockableBar* bar, QPoint from, QPoint to, Qt::KeyboardModifiers modifiers = {},
          bool release = true) {
  // The start is fixed in global coordinates before the press. The later points go through
  // mapFromGlobal again at the moment they are sent, so a bar that moves or changes size during
  // the drag still gets the intended screen position.
  const QPoint start = bar->mapToGlobal(from);
  QTest::mousePress(bar, Qt::LeftButton, {}, from);
  QTest::mouseMove(bar, bar->mapFromGlobal((start + to) / 2));
  QTest::mouseMove(bar, bar->mapFromGlobal(to));
  // The modifiers go with the release alone; the press and the moves carry none. A test with Ctrl
  // therefore checks the key as it is held at the drop.
  if (release) QTest::mouseRelease(bar, Qt::LeftButton, modifiers, bar->mapFromGlobal(to));
}

// Drags a docked bar by its grip so that it floats with its top left at topLeft (global).
void DragOff(TDockableBar* bar, QPoint topLeft) { Drag(bar, Grip(bar), topLeft + Grip(bar)); }

// Drags a floating bar by its caption so that the outline's top left lies at `at` in the
// dock's coordinates.
void DragOnto(TDockableBar* bar, const vcl::TDock97* dock, QPoint at,
              Qt::KeyboardModifiers modifiers = {}) {
  // The grab offset is added to the target because the outline keeps its top left at the mouse
  // position minus that offset. Leaving it out would put the outline up and to the left of `at`.
  Drag(bar, Caption(bar), dock->mapToGlobal(at) + Caption(bar), modifiers);
}

}  // namespace

// Qt Test runs initTestCase() once, then init(), the test and cleanup() for each test or data row.
// A slot named like a test with _data added supplies that test's rows. The tests share the
// application but not the form, so a bar closed or floated in one row is docked again in the next.
class FloatingBarTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    // The application object has to exist before Initialize() is called through the
    // vcl::Application pointer, and before init() makes the first form.
    application_ = std::make_unique<vcl::TApplication>();
    vcl::Application->Initialize();
  }

  void init() {
    form_ = std::make_unique<TForm_Veldrin>();
    form_->show();
    // The tests compare global positions and send mouse events right away, so the form must be on
    // screen first. If it isn't exposed in time, QVERIFY fails here and the test body does not
    // run.
    QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
  }

  // Qt Test calls this after a failed test too, so the old form and its bars are gone before
  // init() makes another.
  void cleanup() { form_.reset(); }

  void FloatingBothPanesFreesTheirRow() {
    TForm_Veldrin& f = *form_;
    const QPoint dockAt = f.UpDock->mapToGlobal(QPoint(0, 0));
    // A target 700 to the right lies past the 642 wide dock, so the drop floats the pane. The
    // second drop is 280 lower, which keeps the 255 high panes from overlapping.
    DragOff(f.ToolWindow972, dockAt + QPoint(700, 40));
    DragOff(f.ToolWindow971, dockAt + QPoint(700, 320));
    for (auto [pane, at] : {std::pair{f.ToolWindow972, QPoint(700, 40)},
                            std::pair{f.ToolWindow971, QPoint(700, 320)}}) {
      QCOMPARE(pane->State(), State::Floating);
      QVERIFY(pane->isWindow());
      QVERIFY(pane->isVisible());
      // A tool window of the main window, with no frame from the desktop.
      QCOMPARE(pane->parentWidget(), &f);
      QCOMPARE(pane->windowType(), Qt::Tool);
      QVERIFY(pane->windowFlags().testFlag(Qt::FramelessWindowHint));
      // The client area keeps its size in the floating frame: 3-pixel edges and the caption.
      QCOMPARE(pane->geometry(), QRect(dockAt + at, QSize(307 + 6, 236 + 6 + 13)));
      QCOMPARE(pane->Client()->geometry(), QRect(3, 16, 307, 236));
    }
    // With both panes gone the 240 high second row disappears: 268 - 240 leaves the toolbar's 28.
    QCOMPARE(f.UpDock->height(), 28);
    // The form lays out its children later, from the event loop, hence the retrying compare. The
    // scroll box moves up to 28 and gains the freed 240, so 28 + 433 fills the form's height of
    // 461.
    QTRY_COMPARE(f.ScrollBox3->geometry(), QRect(0, 28, 642, 193 + 240));
    QCOMPARE(f.Toolbar->geometry(), QRect(0, 0, 301, 28));
  }

  void DragShowsTheOutline() {
    TForm_Veldrin& f = *form_;
    TDockableBar* pane = f.ToolWindow972;
    const QPoint dockAt = f.UpDock->mapToGlobal(QPoint(0, 0));
    // Over the dock: the docked size; away from it: the floating size.
    Drag(pane, Grip(pane), dockAt + QPoint(330, 40) + Grip(pane), {}, false);
    // The drag was left without a release, so this is its state with the button still down.
    QVERIFY(pane->Dragging());
    QVERIFY(pane->Outline() != nullptr && pane->Outline()->isVisible());
    QVERIFY(pane->Outline()->isWindow());
    QCOMPARE(pane->Outline()->geometry(), QRect(dockAt + QPoint(330, 40), QSize(320, 240)));
    // During the drag the outline alone moves; the pane keeps its docked place until the release.
    QCOMPARE(pane->geometry(), QRect(320, 28, 320, 240));
    QTest::mouseMove(pane, pane->mapFromGlobal(dockAt + QPoint(700, 40) + Grip(pane)));
    // Once the mouse leaves the dock the outline changes to the floating 313 x 255, and its top
    // left still follows the mouse less the grip offset.
    QCOMPARE(pane->Outline()->geometry(), QRect(dockAt + QPoint(700, 40), QSize(313, 255)));
    QTest::mouseRelease(pane, Qt::LeftButton, {},
                        pane->mapFromGlobal(dockAt + QPoint(700, 40) + Grip(pane)));
    QVERIFY(!pane->Outline()->isVisible());
    QCOMPARE(pane->State(), State::Floating);
  }

  void DockingInANewThirdRow() {
    TForm_Veldrin& f = *form_;
    const QPoint dockAt = f.UpDock->mapToGlobal(QPoint(0, 0));
    DragOff(f.ToolWindow972, dockAt + QPoint(700, 40));
    // The first pane still holds the second row, so floating one pane does not shrink the dock.
    QCOMPARE(f.UpDock->height(), 268);
    // The middle of the docked outline (240 high) on the dock's bottom edge.
    DragOnto(f.ToolWindow972, f.UpDock, QPoint(10, 268 - 120));
    QCOMPARE(f.ToolWindow972->State(), State::Docked);
    // The new row adds the pane's full height: 268 + 240 = 508. Its index is 2, since rows count
    // from 0.
    QCOMPARE(f.UpDock->height(), 508);
    QCOMPARE(f.UpDock->RowCount(), 3);
    QCOMPARE(f.UpDock->BarRow(f.ToolWindow972), 2);
    QCOMPARE(f.ToolWindow972->geometry(), QRect(10, 268, 320, 240));
    QCOMPARE(f.ToolWindow972->size(), f.ToolWindow972->DockedSize());
    QVERIFY(!f.ToolWindow972->isWindow());
  }

  // middleY is the height in the dock at which the middle of the docked outline is dropped. Row 0
  // covers 0 to 27 and row 1 covers 28 to 267. The values 2 and 30 lie two pixels from a row's top
  // edge, close enough to open a new row there, while 14 and 150 are well inside a row.
  void DropJoinsTheRowUnderTheMiddle_data() {
    QTest::addColumn<int>("middleY");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("rows");
    QTest::newRow("row 0") << 14 << 0 << 2;
    QTest::newRow("row 1") << 150 << 1 << 2;
    QTest::newRow("top edge: a new row 0") << 2 << 0 << 3;
    QTest::newRow("between the rows: a new row 1") << 30 << 1 << 3;
  }

  void DropJoinsTheRowUnderTheMiddle() {
    QFETCH(int, middleY);
    QFETCH(int, row);
    QFETCH(int, rows);
    TForm_Veldrin& f = *form_;
    TDockableBar* pane = f.ToolWindow971;
    pane->Float(f.UpDock->mapToGlobal(QPoint(700, 40)));
    // The docked outline is 240 high, so its top goes 120 above the wanted middle: for middleY 150
    // the top is at 30, for 14 it is at -106, above the dock.
    DragOnto(pane, f.UpDock, QPoint(330, middleY - 120));
    QCOMPARE(pane->State(), State::Docked);
    QCOMPARE(f.UpDock->BarRow(pane), row);
    // The other pane stays docked and keeps its row, so two rows remain while this one floats; a
    // drop on an edge makes them three.
    QCOMPARE(f.UpDock->RowCount(), rows);
    QCOMPARE(f.UpDock->BarPosition(pane), 330);
  }

  void DoubleClicksRoundTrip_data() {
    QTest::addColumn<int>("which");
    QTest::addColumn<QSize>("floatingSize");
    // Three 96 x 24 buttons in one row, plus 3-pixel edges on both sides and the 13-pixel caption:
    // 294 x 43.
    QTest::newRow("toolbar") << 0 << QSize(3 * 96 + 6, 24 + 6 + 13);
    QTest::newRow("first pane") << 1 << QSize(313, 255);
    QTest::newRow("second pane") << 2 << QSize(313, 255);
  }

  void DoubleClicksRoundTrip() {
    QFETCH(int, which);
    QFETCH(QSize, floatingSize);
    TForm_Veldrin& f = *form_;
    TDockableBar* bars[] = {f.Toolbar, f.ToolWindow971, f.ToolWindow972};
    TDockableBar* bar = bars[which];
    // Row, position and geometry are taken before the first double click, because the dock no
    // longer lists the bar once it floats.
    const int row = f.UpDock->BarRow(bar);
    const int position = f.UpDock->BarPosition(bar);
    const QRect docked = bar->geometry();
    const QPoint screenAt = bar->mapToGlobal(QPoint(0, 0));

    QTest::mouseDClick(bar, Qt::LeftButton, {}, Grip(bar));
    QCOMPARE(bar->State(), State::Floating);
    // It floats where it stood.
    QCOMPARE(bar->geometry(), QRect(screenAt, floatingSize));
    // BarRow() gives -1 for a bar that is not in the dock.
    QCOMPARE(f.UpDock->BarRow(bar), -1);

    QTest::mouseDClick(bar, Qt::LeftButton, {}, Caption(bar));
    QCOMPARE(bar->State(), State::Docked);
    QCOMPARE(f.UpDock->BarRow(bar), row);
    QCOMPARE(f.UpDock->BarPosition(bar), position);
    QCOMPARE(bar->geometry(), docked);
    QCOMPARE(f.UpDock->height(), 268);

    // Floated again, it goes where it floated last.
    bar->Float(screenAt + QPoint(400, 300));
    // This docks the bar from its new place and the next double click floats it again. Grip() is
    // evaluated after the docking, so it uses the docked height.
    QTest::mouseDClick(bar, Qt::LeftButton, {}, Caption(bar));
    QTest::mouseDClick(bar, Qt::LeftButton, {}, Grip(bar));
    QCOMPARE(bar->pos(), screenAt + QPoint(400, 300));
  }

  void CtrlKeepsABarFromDocking_data() {
    QTest::addColumn<bool>("startDocked");
    QTest::addColumn<bool>("ctrl");
    QTest::addColumn<bool>("docked");
    QTest::newRow("floating, dropped on the dock") << false << false << true;
    QTest::newRow("floating, dropped with Ctrl") << false << true << false;
    QTest::newRow("docked, moved along its row") << true << false << true;
    QTest::newRow("docked, dropped with Ctrl") << true << true << false;
  }

  void CtrlKeepsABarFromDocking() {
    QFETCH(bool, startDocked);
    QFETCH(bool, ctrl);
    QFETCH(bool, docked);
    TForm_Veldrin& f = *form_;
    TDockableBar* pane = f.ToolWindow972;
    if (!startDocked) pane->Float(f.UpDock->mapToGlobal(QPoint(700, 40)));
    // With its top at 30 the docked outline has its middle at 150, inside row 1, so a drop without
    // Ctrl joins the existing row.
    const QPoint target = f.UpDock->mapToGlobal(QPoint(330, 30));
    const QPoint grab = startDocked ? Grip(pane) : Caption(pane);
    Drag(pane, grab, target + grab, ctrl ? Qt::ControlModifier : Qt::NoModifier);
    QCOMPARE(pane->State(), docked ? State::Docked : State::Floating);
    if (docked) {
      QCOMPARE(f.UpDock->BarRow(pane), 1);
      // The position stays 330 as dropped, though the pane is shown at 322: 330 + 320 would pass
      // the dock's width of 642, so it is moved left to 642 - 320.
      QCOMPARE(f.UpDock->BarPosition(pane), 330);
      QCOMPARE(pane->geometry(), QRect(322, 28, 320, 240));
    } else {
      // With Ctrl the pane floats exactly where it was dropped, even though that lies over the
      // dock.
      QCOMPARE(pane->pos(), target);
      QCOMPARE(f.UpDock->height(), 268);
    }
  }

  void EscCancelsADrag_data() {
    QTest::addColumn<bool>("startDocked");
    QTest::newRow("docked") << true;
    QTest::newRow("floating") << false;
  }

  void EscCancelsADrag() {
    QFETCH(bool, startDocked);
    TForm_Veldrin& f = *form_;
    TDockableBar* pane = f.ToolWindow972;
    if (!startDocked) pane->Float(f.UpDock->mapToGlobal(QPoint(700, 40)));
    const QRect before = pane->geometry();
    const QPoint grab = startDocked ? Grip(pane) : Caption(pane);
    // Away from the dock for a docked bar, onto it for a floating one.
    const QPoint to = f.UpDock->mapToGlobal(startDocked ? QPoint(800, 400) : QPoint(0, 30)) + grab;
    Drag(pane, grab, to, {}, false);
    QVERIFY(pane->Outline()->isVisible());
    QTest::keyClick(pane, Qt::Key_Escape);
    QVERIFY(!pane->Outline()->isVisible());
    QVERIFY(!pane->Dragging());
    // The rest of the drag does nothing.
    QTest::mouseMove(pane, pane->mapFromGlobal(to + QPoint(5, 5)));
    // The release comes after the cancel, as it does when a user lets go of the button late. It
    // must not be taken for a drop.
    QTest::mouseRelease(pane, Qt::LeftButton, {}, pane->mapFromGlobal(to + QPoint(5, 5)));
    QCOMPARE(pane->State(), startDocked ? State::Docked : State::Floating);
    QCOMPARE(pane->geometry(), before);
    QCOMPARE(f.UpDock->height(), 268);
    QVERIFY(!pane->Outline()->isVisible());
  }

  void CloseBoxHidesForGood_data() {
    QTest::addColumn<int>("which");
    QTest::newRow("toolbar") << 0;
    QTest::newRow("first pane") << 1;
    QTest::newRow("second pane") << 2;
  }

  void CloseBoxHidesForGood() {
    QFETCH(int, which);
    TForm_Veldrin& f = *form_;
    TDockableBar* bars[] = {f.Toolbar, f.ToolWindow971, f.ToolWindow972};
    TDockableBar* bar = bars[which];
    QTest::mouseDClick(bar, Qt::LeftButton, {}, Grip(bar));
    // The bar must float before this line: the close box is looked up in the floating frame.
    const QPoint box = bar->CloseBoxRect().center();
    // Pressed on the close box and released away from it: nothing.
    QTest::mousePress(bar, Qt::LeftButton, {}, box);
    QTest::mouseRelease(bar, Qt::LeftButton, {}, box + QPoint(0, 30));
    QCOMPARE(bar->State(), State::Floating);
    QTest::mouseClick(bar, Qt::LeftButton, {}, box);
    QCOMPARE(bar->State(), State::Closed);
    QVERIFY(bar->isHidden());
    // Nothing brings it back.
    emit qGuiApp->applicationStateChanged(Qt::ApplicationInactive);
    emit qGuiApp->applicationStateChanged(Qt::ApplicationActive);
    // Both calls must leave a closed bar alone: Closed is a final state, unlike the hiding of
    // floating bars while the application is inactive.
    bar->DockAgain();
    bar->Float(QPoint(10, 10));
    QVERIFY(bar->isHidden());
    QCOMPARE(bar->State(), State::Closed);
    QCOMPARE(f.UpDock->BarRow(bar), -1);
    QVERIFY(f.isVisible());
    // The button sits in the toolbar, so hiding the bar hides it as well.
    if (bar == f.Toolbar) QVERIFY(!f.ToolbarButton_Make3D->isVisible());
  }

  void FloatingBarsHideWhileTheApplicationIsInactive() {
    TForm_Veldrin& f = *form_;
    f.ToolWindow971->Float(QPoint(10, 10));
    // The signal is emitted by hand, so the test does not depend on the desktop really taking the
    // focus away.
    emit qGuiApp->applicationStateChanged(Qt::ApplicationInactive);
    QVERIFY(f.ToolWindow971->isHidden());
    QVERIFY(f.ToolWindow972->isVisible());  // docked: not its own window
    emit qGuiApp->applicationStateChanged(Qt::ApplicationActive);
    QVERIFY(f.ToolWindow971->isVisible());
    // Hiding for inactivity leaves the state at Floating, which is what tells such a bar from a
    // closed one when the application becomes active.
    QCOMPARE(f.ToolWindow971->State(), State::Floating);
  }

  // The size snaps to whole buttons: 96 per column + 6 wide, 24 per row + 19 high. From 294, one
  // pixel less no longer holds three columns. At 294 - 96 = 198 two just fit, and at 197 one is
  // left. The count stays between one and the three buttons there are.
  void FloatingToolbarLaysItsButtonsOut_data() {
    QTest::addColumn<bool>("leftEdge");
    QTest::addColumn<int>("dragBy");  // outwards
    QTest::addColumn<int>("perRow");
    QTest::addColumn<QSize>("size");
    QTest::newRow("unchanged") << false << 0 << 3 << QSize(294, 43);
    QTest::newRow("a pixel narrower: two and one") << false << -1 << 2 << QSize(198, 67);
    QTest::newRow("two just fit") << false << -96 << 2 << QSize(198, 67);
    QTest::newRow("one a row") << false << -97 << 1 << QSize(102, 91);
    QTest::newRow("far narrower") << false << -500 << 1 << QSize(102, 91);
    QTest::newRow("wider stays three") << false << 200 << 3 << QSize(294, 43);
    QTest::newRow("left edge") << true << -97 << 1 << QSize(102, 91);
  }

  void FloatingToolbarLaysItsButtonsOut() {
    QFETCH(bool, leftEdge);
    QFETCH(int, dragBy);
    QFETCH(int, perRow);
    QFETCH(QSize, size);
    TForm_Veldrin& f = *form_;
    vcl::TToolbar97* bar = f.Toolbar;
    bar->Float(QPoint(100, 100));
    const QRect before = bar->geometry();
    const QPoint edge = leftEdge ? QPoint(1, 30) : QPoint(bar->width() - 2, 30);
    // dragBy counts outwards, so its sign turns for the left edge: -97 there moves the mouse 97 to
    // the right, which narrows the bar.
    const QPoint to = bar->mapToGlobal(edge) + QPoint(leftEdge ? -dragBy : dragBy, 0);
    Drag(bar, edge, to);
    QCOMPARE(bar->FloatingButtonsPerRow(), perRow);
    QCOMPARE(bar->size(), size);
    // The edge not dragged stays.
    if (leftEdge) {
      QCOMPARE(bar->geometry().right(), before.right());
    } else {
      QCOMPARE(bar->pos(), before.topLeft());
    }
    // The buttons in their rows, below the caption.
    const auto buttons = bar->Buttons();
    for (std::size_t i = 0; i < buttons.size(); ++i) {
      const int n = static_cast<int>(i);
      // With two a row, button 2 has column 0 and row 1, so it stands at (3, 16 + 24) = (3, 40).
      QCOMPARE(buttons[i]->pos(), QPoint(3 + 96 * (n % perRow), 16 + 24 * (n / perRow)));
      QVERIFY(buttons[i]->isVisible());
    }
    QCOMPARE(bar->State(), State::Floating);
    // Docked again it is a row of buttons.
    bar->DockAgain();
    QCOMPARE(bar->geometry(), QRect(0, 0, 301, 28));
    // The docked layout ignores the floating rows: the third button is two widths of 96 past the
    // first one's 11.
    QCOMPARE(buttons[2]->pos(), QPoint(11 + 192, 2));
  }

  // An edge follows the mouse along its own axis only: the bottom edge ignores the -36 across, the
  // left edge the 9 down. The smallest client is 32 x 32, which makes the frame 32 + 6 by 32 + 19,
  // or 38 x 51. In the last row the bottom stays put, so the top stops at 255 - 51 = 204.
  void FloatingPaneResizes_data() {
    QTest::addColumn<QPoint>("grab");  // in the pane, 313 x 255
    QTest::addColumn<QPoint>("by");
    QTest::addColumn<QRect>("expected");  // relative to where the pane stood
    QTest::newRow("right edge") << QPoint(312, 100) << QPoint(40, 0) << QRect(0, 0, 353, 255);
    QTest::newRow("bottom edge") << QPoint(100, 254) << QPoint(-36, 0 - 50)
                                 << QRect(0, 0, 313, 205);
    QTest::newRow("left edge") << QPoint(0, 100) << QPoint(30, 9) << QRect(30, 0, 283, 255);
    QTest::newRow("top left corner")
        << QPoint(1, 1) << QPoint(-20, -10) << QRect(-20, -10, 333, 265);
    QTest::newRow("down to 32 x 32")
        << QPoint(312, 254) << QPoint(-1000, -1000) << QRect(0, 0, 38, 51);
    QTest::newRow("top right corner, down to 32 x 32")
        << QPoint(311, 0) << QPoint(-1000, 1000) << QRect(0, 255 - 51, 38, 51);
  }

  void FloatingPaneResizes() {
    QFETCH(QPoint, grab);
    QFETCH(QPoint, by);
    QFETCH(QRect, expected);
    TForm_Veldrin& f = *form_;
    vcl::TToolWindow97* pane = f.ToolWindow971;
    const QPoint at(300, 300);
    pane->Float(at);
    Drag(pane, grab, pane->mapToGlobal(grab) + by);
    QCOMPARE(pane->geometry(), expected.translated(at));
    QCOMPARE(pane->Client()->geometry(),
             QRect(3, 16, expected.width() - 6, expected.height() - 19));
    QCOMPARE(pane->State(), State::Floating);
    // Docked again it has its docked size.
    pane->DockAgain();
    // Resizing the floating frame leaves the docked size alone, so the pane returns at 320 x 240.
    QCOMPARE(pane->geometry(), QRect(0, 28, 320, 240));
  }

  // The pane wants x = 320 and is 320 wide. At width 500 it moves left to 180 and still fits. At
  // 300 it stops at 0 and is cut to 300, and the 301 wide toolbar loses one pixel. At 900 nothing
  // moves, as the wanted place fits.
  void NarrowingMovesBarsLeftAndCutsThemOff_data() {
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("paneX");
    QTest::addColumn<int>("paneVisible");
    QTest::addColumn<int>("toolbarVisible");
    QTest::newRow("500") << 500 << 180 << 320 << 301;
    QTest::newRow("300") << 300 << 0 << 300 << 300;
    QTest::newRow("900") << 900 << 320 << 320 << 301;
  }

  void NarrowingMovesBarsLeftAndCutsThemOff() {
    QFETCH(int, width);
    QFETCH(int, paneX);
    QFETCH(int, paneVisible);
    QFETCH(int, toolbarVisible);
    TForm_Veldrin& f = *form_;
    // The first pane floats: the second one, at 320, is alone in its row.
    QTest::mouseDClick(f.ToolWindow971, Qt::LeftButton, {}, Grip(f.ToolWindow971));
    f.resize(width, 461);
    // The dock takes its new width when the resize is processed, so the test waits for it before
    // reading the bars.
    QTRY_COMPARE(f.UpDock->width(), width);
    QCOMPARE(f.ToolWindow972->geometry(), QRect(paneX, 28, 320, 240));
    QCOMPARE(f.UpDock->BarVisibleWidth(f.ToolWindow972), paneVisible);
    QCOMPARE(f.UpDock->BarVisibleWidth(f.Toolbar), toolbarVisible);
    f.resize(642, 461);
    QTRY_COMPARE(f.UpDock->width(), 642);
    // The move to the left does not overwrite the wanted position. Widening therefore brings the
    // pane back to 320 even after the 300 row had pushed it to 0.
    QCOMPARE(f.ToolWindow972->geometry(), QRect(320, 28, 320, 240));
    QCOMPARE(f.UpDock->BarPosition(f.ToolWindow972), 320);
  }

 private:
  std::unique_ptr<vcl::TApplication> application_;
  // Declared after application_, so it would be destroyed first: a form must not outlive the
  // application object.
  std::unique_ptr<TForm_Veldrin> form_;
};

QTEST_MAIN(FloatingBarTest)
#include "FloatingBarTest.moc"
