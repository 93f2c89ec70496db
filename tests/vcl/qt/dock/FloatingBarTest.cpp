// The main window's bars moved as a user moves them: dragged off the dock to float, dragged
// or double-clicked back, resized while floating, closed for good; and the window narrowed
// and widened with the bars docked, minimised and restored. The mouse events go to the bar
// the mouse was pressed on, as the desktop's grab sends them. The desktop has two screens
// (TwoScreens.json): 1280 x 1024 at (0, 0), and 1024 x 768 to its right at (1280, 0).
#include <QApplication>
#include <QGuiApplication>
#include <QRubberBand>
#include <QScreen>
#include <QScrollBar>
#include <QtTest>
#include <memory>

#include "app/TForm_Veldrin.h"
#include "support/BarDrag.h"
#include "support/WaitFor.h"
#include "vcl/qt/app/TApplication.h"
#include "vcl/qt/dock/TDock97.h"
#include "vcl/qt/dock/TToolWindow97.h"
#include "vcl/qt/dock/TToolbar97.h"
#include "vcl/qt/dock/TToolbarButton97.h"
#include "vcl/qt/forms/TScrollBox.h"
#include "vcl/qt/text/TMemo.h"

using vcl::TDockableBar;
using State = vcl::TDockableBar::TState;

using testing_support::Caption;
using testing_support::Drag;
using testing_support::DragOff;
using testing_support::DragOnto;
using testing_support::Grip;

class FloatingBarTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    application_ = std::make_unique<vcl::TApplication>();
    vcl::Application->Initialize();
    QCOMPARE(QGuiApplication::screens().size(), 2);
    QCOMPARE(QGuiApplication::screens()[1]->geometry(), QRect(1280, 0, 1024, 768));
  }

  void init() {
    form_ = std::make_unique<TForm_Veldrin>();
    form_->show();
    QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
  }

  void cleanup() { form_.reset(); }

  void FloatingBothPanesFreesTheirRow() {
    TForm_Veldrin& f = *form_;
    const QPoint dockAt = f.UpDock->mapToGlobal(QPoint(0, 0));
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
    QCOMPARE(f.UpDock->height(), 28);
    WAIT_COMPARE(f.ScrollBox3->geometry(), QRect(0, 28, 642, 193 + 240));
    QCOMPARE(f.Toolbar->geometry(), QRect(0, 0, 301, 28));
  }

  void DragShowsTheOutline() {
    TForm_Veldrin& f = *form_;
    TDockableBar* pane = f.ToolWindow972;
    const QPoint dockAt = f.UpDock->mapToGlobal(QPoint(0, 0));
    // Over the dock: the docked size; away from it: the floating size.
    Drag(pane, Grip(pane), dockAt + QPoint(330, 40) + Grip(pane), {}, false);
    QVERIFY(pane->Dragging());
    QVERIFY(pane->Outline() != nullptr && pane->Outline()->isVisible());
    QVERIFY(pane->Outline()->isWindow());
    QCOMPARE(pane->Outline()->geometry(), QRect(dockAt + QPoint(330, 40), QSize(320, 240)));
    QCOMPARE(pane->geometry(), QRect(320, 28, 320, 240));
    QTest::mouseMove(pane, pane->mapFromGlobal(dockAt + QPoint(700, 40) + Grip(pane)));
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
    QCOMPARE(f.UpDock->height(), 268);
    // The middle of the docked outline (240 high) on the dock's bottom edge.
    DragOnto(f.ToolWindow972, f.UpDock, QPoint(10, 268 - 120));
    QCOMPARE(f.ToolWindow972->State(), State::Docked);
    QCOMPARE(f.UpDock->height(), 508);
    QCOMPARE(f.UpDock->RowCount(), 3);
    QCOMPARE(f.UpDock->BarRow(f.ToolWindow972), 2);
    QCOMPARE(f.ToolWindow972->geometry(), QRect(10, 268, 320, 240));
    QCOMPARE(f.ToolWindow972->size(), f.ToolWindow972->DockedSize());
    QVERIFY(!f.ToolWindow972->isWindow());
  }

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
    DragOnto(pane, f.UpDock, QPoint(330, middleY - 120));
    QCOMPARE(pane->State(), State::Docked);
    QCOMPARE(f.UpDock->BarRow(pane), row);
    QCOMPARE(f.UpDock->RowCount(), rows);
    QCOMPARE(f.UpDock->BarPosition(pane), 330);
  }

  void DoubleClicksRoundTrip_data() {
    QTest::addColumn<int>("which");
    QTest::addColumn<QSize>("floatingSize");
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
    const int row = f.UpDock->BarRow(bar);
    const int position = f.UpDock->BarPosition(bar);
    const QRect docked = bar->geometry();
    const QPoint screenAt = bar->mapToGlobal(QPoint(0, 0));

    QTest::mouseDClick(bar, Qt::LeftButton, {}, Grip(bar));
    QCOMPARE(bar->State(), State::Floating);
    // It floats where it stood.
    QCOMPARE(bar->geometry(), QRect(screenAt, floatingSize));
    QCOMPARE(f.UpDock->BarRow(bar), -1);

    QTest::mouseDClick(bar, Qt::LeftButton, {}, Caption(bar));
    QCOMPARE(bar->State(), State::Docked);
    QCOMPARE(f.UpDock->BarRow(bar), row);
    QCOMPARE(f.UpDock->BarPosition(bar), position);
    QCOMPARE(bar->geometry(), docked);
    QCOMPARE(f.UpDock->height(), 268);

    // Floated again, it goes where it floated last.
    bar->Float(screenAt + QPoint(300, 300));
    QTest::mouseDClick(bar, Qt::LeftButton, {}, Caption(bar));
    QTest::mouseDClick(bar, Qt::LeftButton, {}, Grip(bar));
    QCOMPARE(bar->pos(), screenAt + QPoint(300, 300));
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
    const QPoint target = f.UpDock->mapToGlobal(QPoint(330, 30));
    const QPoint grab = startDocked ? Grip(pane) : Caption(pane);
    Drag(pane, grab, target + grab, ctrl ? Qt::ControlModifier : Qt::NoModifier);
    QCOMPARE(pane->State(), docked ? State::Docked : State::Floating);
    if (docked) {
      QCOMPARE(f.UpDock->BarRow(pane), 1);
      QCOMPARE(f.UpDock->BarPosition(pane), 330);
      QCOMPARE(pane->geometry(), QRect(322, 28, 320, 240));
    } else {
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
    QTest::mouseRelease(pane, Qt::LeftButton, {}, pane->mapFromGlobal(to + QPoint(5, 5)));
    QCOMPARE(pane->State(), startDocked ? State::Docked : State::Floating);
    QCOMPARE(pane->geometry(), before);
    QCOMPARE(f.UpDock->height(), 268);
    QVERIFY(!pane->Outline()->isVisible());
  }

  void CloseBoxHidesForGood_data() {
    QTest::addColumn<int>("which");
    QTest::addColumn<bool>("byDesktop");  // the desktop closes the bar's window, not the box
    QTest::newRow("toolbar") << 0 << false;
    QTest::newRow("first pane") << 1 << false;
    QTest::newRow("second pane") << 2 << false;
    QTest::newRow("toolbar, by the desktop") << 0 << true;
    QTest::newRow("second pane, by the desktop") << 2 << true;
  }

  void CloseBoxHidesForGood() {
    QFETCH(int, which);
    QFETCH(bool, byDesktop);
    TForm_Veldrin& f = *form_;
    TDockableBar* bars[] = {f.Toolbar, f.ToolWindow971, f.ToolWindow972};
    TDockableBar* bar = bars[which];
    QTest::mouseDClick(bar, Qt::LeftButton, {}, Grip(bar));
    const QPoint box = bar->CloseBoxRect().center();
    // Pressed on the close box and released away from it: nothing.
    QTest::mousePress(bar, Qt::LeftButton, {}, box);
    QTest::mouseRelease(bar, Qt::LeftButton, {}, box + QPoint(0, 30));
    QCOMPARE(bar->State(), State::Floating);
    if (byDesktop) {
      QVERIFY(bar->windowHandle()->close());
    } else {
      QTest::mouseClick(bar, Qt::LeftButton, {}, box);
    }
    QCOMPARE(bar->State(), State::Closed);
    QVERIFY(bar->isHidden());
    // Nothing brings it back.
    emit qGuiApp->applicationStateChanged(Qt::ApplicationInactive);
    emit qGuiApp->applicationStateChanged(Qt::ApplicationActive);
    f.setWindowState(Qt::WindowMinimized);
    f.setWindowState(Qt::WindowNoState);
    bar->DockAgain();
    bar->Float(QPoint(10, 10));
    QVERIFY(bar->isHidden());
    QCOMPARE(bar->State(), State::Closed);
    QCOMPARE(f.UpDock->BarRow(bar), -1);
    QVERIFY(f.isVisible());
    if (bar == f.Toolbar) QVERIFY(!f.ToolbarButton_Make3D->isVisible());
  }

  void FloatingBarsHideWhileTheApplicationIsInactive() {
    TForm_Veldrin& f = *form_;
    f.ToolWindow971->Float(QPoint(10, 10));
    emit qGuiApp->applicationStateChanged(Qt::ApplicationInactive);
    QVERIFY(f.ToolWindow971->isHidden());
    QVERIFY(f.ToolWindow972->isVisible());  // docked: not its own window
    emit qGuiApp->applicationStateChanged(Qt::ApplicationActive);
    QVERIFY(f.ToolWindow971->isVisible());
    QCOMPARE(f.ToolWindow971->State(), State::Floating);
  }

  void FloatingToolbarLaysItsButtonsOut_data() {
    QTest::addColumn<QPoint>("grab");  // in the toolbar, 294 x 43: buttons 288 x 24
    QTest::addColumn<QPoint>("by");
    QTest::addColumn<int>("perRow");
    QTest::addColumn<QRect>("expected");  // relative to where the toolbar stood
    const QPoint left(1, 30);
    const QPoint right(292, 30);
    const QPoint top(100, 1);
    const QPoint bottom(100, 41);
    const QRect three(0, 0, 294, 43);
    const QRect twoAndOne(0, 0, 198, 67);
    const QRect oneARow(0, 0, 102, 91);
    QTest::newRow("unchanged") << right << QPoint(0, 0) << 3 << three;
    QTest::newRow("a pixel narrower: two and one") << right << QPoint(-1, 0) << 2 << twoAndOne;
    QTest::newRow("two just fit") << right << QPoint(-96, 0) << 2 << twoAndOne;
    QTest::newRow("one a row") << right << QPoint(-97, 0) << 1 << oneARow;
    QTest::newRow("far narrower") << right << QPoint(-500, 0) << 1 << oneARow;
    QTest::newRow("wider stays three") << right << QPoint(200, 0) << 3 << three;
    QTest::newRow("left edge") << left << QPoint(97, 0) << 1 << oneARow.translated(192, 0);
    // Taller: fewer buttons a row, once the rows fit the height.
    QTest::newRow("a pixel short of two rows") << bottom << QPoint(0, 23) << 3 << three;
    QTest::newRow("two rows high") << bottom << QPoint(0, 24) << 2 << twoAndOne;
    QTest::newRow("three rows high") << bottom << QPoint(0, 48) << 1 << oneARow;
    QTest::newRow("far taller") << bottom << QPoint(0, 500) << 1 << oneARow;
    QTest::newRow("top edge") << top << QPoint(0, -48) << 1 << oneARow.translated(0, -48);
    QTest::newRow("lower stays three") << top << QPoint(0, 10) << 3 << three;
    // No corners: the bottom right corner is the right edge.
    QTest::newRow("corner") << QPoint(293, 42) << QPoint(0, 100) << 3 << three;
  }

  void FloatingToolbarLaysItsButtonsOut() {
    QFETCH(QPoint, grab);
    QFETCH(QPoint, by);
    QFETCH(int, perRow);
    QFETCH(QRect, expected);
    TForm_Veldrin& f = *form_;
    vcl::TToolbar97* bar = f.Toolbar;
    const QPoint at(100, 100);
    bar->Float(at);
    QCOMPARE(bar->size(), QSize(294, 43));
    Drag(bar, grab, bar->mapToGlobal(grab) + by);
    QCOMPARE(bar->FloatingButtonsPerRow(), perRow);
    // The edges not dragged stay.
    QCOMPARE(bar->geometry(), expected.translated(at));
    // The buttons in their rows, below the caption.
    const auto buttons = bar->Buttons();
    for (std::size_t i = 0; i < buttons.size(); ++i) {
      const int n = static_cast<int>(i);
      QCOMPARE(buttons[i]->pos(), QPoint(3 + 96 * (n % perRow), 16 + 24 * (n / perRow)));
      QVERIFY(buttons[i]->isVisible());
    }
    QCOMPARE(bar->State(), State::Floating);
    // Docked again it is a row of buttons.
    bar->DockAgain();
    QCOMPARE(bar->geometry(), QRect(0, 0, 301, 28));
    QCOMPARE(buttons[2]->pos(), QPoint(11 + 192, 2));
  }

  void FloatingToolbarKeepsTheWindowsFont() {
    TForm_Veldrin& f = *form_;
    QTest::mouseDClick(f.Toolbar, Qt::LeftButton, {}, Grip(f.Toolbar));
    QCOMPARE(f.Toolbar->State(), State::Floating);
    for (const QWidget* widget :
         {static_cast<QWidget*>(f.Toolbar), static_cast<QWidget*>(f.ToolbarButton_Text),
          static_cast<QWidget*>(f.ToolbarButton_Make3D)}) {
      QCOMPARE(widget->font().families(), f.font().families());
      QCOMPARE(widget->font().pixelSize(), 12);
    }
    f.Toolbar->DockAgain();
    QCOMPARE(f.ToolbarButton_Text->font().families(), f.font().families());
  }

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
    // The input view fills its box, down to the smallest size, and the box does not scroll.
    QCOMPARE(f.ScrollBox1->size(), pane->Client()->size());
    QCOMPARE(f.Memo_InputText->size(), pane->Client()->size() - QSize(4, 4));
    QVERIFY(!f.ScrollBox1->verticalScrollBar()->isVisible());
    QVERIFY(!f.ScrollBox1->horizontalScrollBar()->isVisible());
    QCOMPARE(pane->State(), State::Floating);
    // Docked again it has its docked size.
    pane->DockAgain();
    QCOMPARE(pane->geometry(), QRect(0, 28, 320, 240));
  }

  void FloatingBarsShowTheResizeCursorOnTheirEdges() {
    TForm_Veldrin& f = *form_;
    // The mouse over the bar with no button held, as the desktop tells of it.
    const auto hover = [](QWidget* bar, QPoint at) {
      const QPoint global = bar->mapToGlobal(at);
      QMouseEvent move(QEvent::MouseMove, at, global, Qt::NoButton, Qt::NoButton, {});
      QApplication::sendEvent(bar, &move);
      return bar->cursor().shape();
    };
    TDockableBar* pane = f.ToolWindow971;
    pane->Float(QPoint(300, 300));
    QCOMPARE(hover(pane, QPoint(312, 100)), Qt::SizeHorCursor);
    QCOMPARE(hover(pane, Caption(pane)), Qt::ArrowCursor);
    QCOMPARE(hover(pane, QPoint(311, 0)), Qt::SizeBDiagCursor);
    // The toolbar has no corners: its corner is its right edge.
    TDockableBar* toolbar = f.Toolbar;
    toolbar->Float(QPoint(100, 100));
    QCOMPARE(hover(toolbar, QPoint(293, 42)), Qt::SizeHorCursor);
    // Docked again, the bar keeps no resize cursor.
    QCOMPARE(hover(pane, QPoint(0, 0)), Qt::SizeFDiagCursor);
    pane->DockAgain();
    QVERIFY(!pane->testAttribute(Qt::WA_SetCursor));
    QCOMPARE(pane->cursor().shape(), Qt::ArrowCursor);
  }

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
    WAIT_COMPARE(f.UpDock->width(), width);
    QCOMPARE(f.ToolWindow972->geometry(), QRect(paneX, 28, 320, 240));
    QCOMPARE(f.UpDock->BarVisibleWidth(f.ToolWindow972), paneVisible);
    QCOMPARE(f.UpDock->BarVisibleWidth(f.Toolbar), toolbarVisible);
    f.resize(642, 461);
    WAIT_COMPARE(f.UpDock->width(), 642);
    QCOMPARE(f.ToolWindow972->geometry(), QRect(320, 28, 320, 240));
    QCOMPARE(f.UpDock->BarPosition(f.ToolWindow972), 320);
  }

  void FloatingBarsGoAndComeBackWithTheWindow() {
    TForm_Veldrin& f = *form_;
    TDockableBar* bar = f.Toolbar;
    QTest::mouseDClick(bar, Qt::LeftButton, {}, Grip(bar));
    QVERIFY(bar->isVisible());

    // Minimised: the desktop minimises the tool window with it; the application goes
    // inactive. The bar hides, and the window stays minimised.
    bar->setWindowState(Qt::WindowMinimized);
    f.setWindowState(Qt::WindowMinimized);
    QVERIFY(bar->isHidden());
    emit qGuiApp->applicationStateChanged(Qt::ApplicationInactive);
    QVERIFY(bar->isHidden());
    QCOMPARE(f.windowState(), Qt::WindowMinimized);
    // Active again while the window is still minimised: the bar stays hidden.
    emit qGuiApp->applicationStateChanged(Qt::ApplicationActive);
    QVERIFY(bar->isHidden());
    QCOMPARE(f.windowState(), Qt::WindowMinimized);

    // Restored: the bar is back where it was, as a normal window; shown minimised, the
    // desktop would minimise the main window with it again.
    f.setWindowState(Qt::WindowNoState);
    QVERIFY(bar->isVisible());
    QCOMPARE(bar->windowState(), Qt::WindowNoState);
    QCOMPARE(bar->State(), State::Floating);
    QCOMPARE(f.windowState(), Qt::WindowNoState);

    // Hiding and showing the bar while another application is active leaves the window be.
    emit qGuiApp->applicationStateChanged(Qt::ApplicationInactive);
    QVERIFY(bar->isHidden());
    QCOMPARE(f.windowState(), Qt::WindowNoState);
    QVERIFY(f.isVisible());
    emit qGuiApp->applicationStateChanged(Qt::ApplicationActive);
    QVERIFY(bar->isVisible());
    QCOMPARE(f.windowState(), Qt::WindowNoState);
  }

  void LeavingItsWindowTheActiveBarHandsOnTheKeyboard_data() {
    QTest::addColumn<int>("how");  // 0 dragged onto the dock, 1 double-clicked, 2 closed
    QTest::newRow("dragged onto the dock") << 0;
    QTest::newRow("caption double-clicked") << 1;
    QTest::newRow("closed") << 2;
  }

  void LeavingItsWindowTheActiveBarHandsOnTheKeyboard() {
    QFETCH(int, how);
    TForm_Veldrin& f = *form_;
    const QPoint dockAt = f.UpDock->mapToGlobal(QPoint(0, 0));
    DragOff(f.ToolWindow972, dockAt + QPoint(700, 40));
    DragOff(f.ToolWindow971, dockAt + QPoint(700, 320));
    // The user works in the first pane: it holds the keyboard.
    f.ToolWindow971->activateWindow();
    WAIT_COMPARE(QApplication::activeWindow(), f.ToolWindow971);

    if (how == 0) DragOnto(f.ToolWindow971, f.UpDock, QPoint(0, 28));
    if (how == 1) QTest::mouseDClick(f.ToolWindow971, Qt::LeftButton, {}, Caption(f.ToolWindow971));
    if (how == 2)
      QTest::mouseClick(f.ToolWindow971, Qt::LeftButton, {},
                        f.ToolWindow971->CloseBoxRect().center());
    QCOMPARE(f.ToolWindow971->State(), how == 2 ? State::Closed : State::Docked);
    // Its window gone, the main window has the keyboard: the application stays active, and
    // the desktop has no cause to take it for inactive and hide the other pane.
    WAIT_COMPARE(QApplication::activeWindow(), &f);
    QVERIFY(f.ToolWindow972->isVisible());
  }

  void FloatsWhollyOnTheScreenOfThePointer_data() {
    QTest::addColumn<QPoint>("drop");  // the outline's top left; the pointer is at its grip
    QTest::addColumn<QPoint>("placed");
    // Where it floats again when its grip is double-clicked, the pointer on the first screen.
    QTest::addColumn<QPoint>("again");
    // A floating pane is 313 x 255; its grip is 5 pixels in from its left. The dock lies at
    // about (250, 175) to (900, 445): all these drops lie away from it.
    QTest::newRow("on the first screen")
        << QPoint(700, 500) << QPoint(700, 500) << QPoint(700, 500);
    QTest::newRow("near its right edge")
        << QPoint(1100, 300) << QPoint(1280 - 313, 300) << QPoint(1280 - 313, 300);
    QTest::newRow("near its bottom")
        << QPoint(500, 900) << QPoint(500, 1024 - 255) << QPoint(500, 1024 - 255);
    QTest::newRow("above its top") << QPoint(500, -200) << QPoint(500, 0) << QPoint(500, 0);
    // The pointer on the second screen, the outline reaching back over the first one.
    QTest::newRow("back over the first")
        << QPoint(1277, 100) << QPoint(1280, 100) << QPoint(1280 - 313, 100);
    QTest::newRow("near the second's bottom")
        << QPoint(1400, 600) << QPoint(1400, 768 - 255) << QPoint(1280 - 313, 768 - 255);
  }

  void FloatsWhollyOnTheScreenOfThePointer() {
    QFETCH(QPoint, drop);
    QFETCH(QPoint, placed);
    QFETCH(QPoint, again);
    TForm_Veldrin& f = *form_;
    vcl::TToolWindow97* pane = f.ToolWindow972;
    Drag(pane, Grip(pane), drop + Grip(pane), {}, false);
    // The outline shows where it will float. (The offscreen desktop keeps a tooltip's frame
    // on the screen: an outline at the top edge stands 2 pixels lower.)
    if (placed.y() > 0) QCOMPARE(pane->Outline()->geometry(), QRect(placed, QSize(313, 255)));
    QTest::mouseRelease(pane, Qt::LeftButton, {}, pane->mapFromGlobal(drop + Grip(pane)));
    QCOMPARE(pane->State(), State::Floating);
    QCOMPARE(pane->geometry(), QRect(placed, QSize(313, 255)));
    pane->DockAgain();
    QTest::mouseDClick(pane, Qt::LeftButton, {}, Grip(pane));
    QCOMPARE(pane->geometry(), QRect(again, QSize(313, 255)));
  }

 private:
  std::unique_ptr<vcl::TApplication> application_;
  std::unique_ptr<TForm_Veldrin> form_;
};

QTEST_MAIN(FloatingBarTest)
#include "FloatingBarTest.moc"
