// The dock, its bars and the toolbar's buttons, set up as the main window has them: the
// toolbar with three buttons in row 0, the two panes in row 1 at 0 and 320.

// Mouse events go through the window, as the desktop's do: enter and leave, and the grab of
// the widget a button was pressed on.
#define QTEST_QPA_MOUSE_HANDLING

#include <QColor>
#include <QImage>
#include <QPalette>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>
#include <memory>
#include <vector>

#include "support/WaitFor.h"
#include "vcl/qt/dock/TDock97.h"
#include "vcl/qt/dock/TToolWindow97.h"
#include "vcl/qt/dock/TToolbar97.h"
#include "vcl/qt/dock/TToolbarButton97.h"

using vcl::TDock97;
using vcl::TToolbar97;
using vcl::TToolbarButton97;
using vcl::TToolWindow97;
using Look = vcl::TToolbarButton97::TLook;

namespace {

// The classic desktop's colours, each one different, so that a pixel tells which it is.
QPalette ClassicPalette() {
  QPalette pal;
  pal.setColor(QPalette::Button, QColor(192, 192, 192));
  // Window shares its grey with Button, so a pixel of this colour cannot tell a bar's face from
  // the background behind it. The other roles set here differ from it and from one another.
  pal.setColor(QPalette::Window, QColor(192, 192, 192));
  pal.setColor(QPalette::Light, QColor(255, 255, 255));
  pal.setColor(QPalette::Midlight, QColor(223, 223, 223));
  pal.setColor(QPalette::Dark, QColor(128, 128, 128));
  pal.setColor(QPalette::Shadow, QColor(0, 0, 0));
  pal.setColor(QPalette::ButtonText, QColor(0, 0, 128));
  return pal;
}

// The main window's dock in a window of its own: the dock's parent is `area`, 642 wide.
struct Program {
  // The one member held by value. The widgets behind the raw pointers below are made with a parent
  // that leads up to this window, so they go when it goes and a test deletes none of them for
  // cleanup.
  QWidget window;
  QWidget* area;
  TDock97* dock;
  TToolbar97* toolbar;
  // In the order of the captions, which is also their order on the toolbar. A test that deletes a
  // button leaves its stale pointer in this list and must not use that entry again.
  std::vector<TToolbarButton97*> buttons;
  TToolWindow97* pane1;
  TToolWindow97* pane2;

  // Builds and docks everything but shows nothing, so a test can change sizes or rows before the
  // first show.
  Program() {
    // Child widgets take their colours from the window, which is why the pixel tests can compare a
    // bar or a button with a fresh ClassicPalette().
    window.setPalette(ClassicPalette());
    // Wider than the area by 58 pixels. The strip from x 642 to 699 belongs to no bar, and
    // ButtonFollowsTheMouse rests the mouse there at x 680.
    window.resize(700, 461);
    area = new QWidget(&window);
    area->setGeometry(0, 0, 642, 461);
    dock = new TDock97(area);
    toolbar = new TToolbar97(QStringLiteral("Toolbar"), dock);
    // The size is the client's, not the bar's. The frame and grip add 13 to the width and 4 to the
    // height, so 307 x 236 becomes a bar of 320 x 240.
    pane1 = new TToolWindow97(QStringLiteral("ToolWindow971"), QSize(307, 236), dock);
    pane2 = new TToolWindow97(QStringLiteral("ToolWindow972"), QSize(307, 236), dock);
    for (const char* caption : {"Load Text", "Load Height", "Make 3D Text"}) {
      buttons.push_back(new TToolbarButton97(QString::fromLatin1(caption), toolbar));
      toolbar->AddButton(buttons.back());
    }
    // The arguments after the bar are its row and its position along that row. The second pane's
    // 320 is exactly where the first one ends, so the two touch without either being pushed.
    dock->InsertBar(toolbar, 0, 0);
    dock->InsertBar(pane1, 1, 0);
    dock->InsertBar(pane2, 1, 320);
  }

  // False when the window is not exposed in time. Callers wrap it in QVERIFY, as geometry and
  // mouse checks on a window not yet on screen would fail for the wrong reason.
  bool Show() {
    window.show();
    return QTest::qWaitForWindowExposed(&window);
  }
};

}  // namespace

// A step of the mouse on a button: where it happens, and how the button looks after it.
struct MouseStep {
  enum Action { Move, Press, Release, PressRight, ReleaseRight };
  enum Where { OverButton, OverToolbar, OverOtherButton };
  Action action;
  Where where;
  // Checked once the action is done, not before it.
  Look look;
  // A running total from the start of the row, so a step without a click repeats the number of the
  // step before.
  int clicks;  // clicks so far
};
using MouseSteps = QList<MouseStep>;
// Lets a whole list of steps be one value in a test data column. The macro has to stand outside
// any class and ahead of the first use in DockTest.
Q_DECLARE_METATYPE(MouseSteps)

// A pixel of a bar and the palette role it shows.
struct Pixel {
  // In the bar's own coordinates, with 0,0 at its top left, wherever the dock has placed it.
  QPoint at;
  QPalette::ColorRole role;
};
using Pixels = QList<Pixel>;
Q_DECLARE_METATYPE(Pixels)

class DockTest : public QObject {
  Q_OBJECT

 private slots:
  void StartsAsTheMainWindowHasIt() {
    Program p;
    QVERIFY(p.Show());
    // The height is the sum of the rows: 28 for the toolbar and 240 for the panes make 268. The
    // width is that of the area, not of the window.
    QCOMPARE(p.dock->geometry(), QRect(0, 0, 642, 268));
    QCOMPARE(p.dock->RowCount(), 2);
    // 301 is 13 for frame and grip plus three buttons of 96, and 28 is a button's 24 plus 2 above
    // and 2 below.
    QCOMPARE(p.toolbar->geometry(), QRect(0, 0, 301, 28));
    QCOMPARE(p.pane1->geometry(), QRect(0, 28, 320, 240));
    QCOMPARE(p.pane2->geometry(), QRect(320, 28, 320, 240));
    // The client starts after 9 pixels of grip and 2 of edge. From there 11 + 307 + 2 gives the
    // bar's 320, and 2 + 236 + 2 its 240.
    QCOMPARE(p.pane1->Client()->geometry(), QRect(11, 2, 307, 236));
    QCOMPARE(p.pane2->Client()->size(), QSize(307, 236));
    QCOMPARE(p.pane1->Client()->parentWidget(), p.pane1);
    for (std::size_t i = 0; i < p.buttons.size(); ++i) {
      // The buttons touch one another, at x 11, 107 and 203.
      QCOMPARE(p.buttons[i]->geometry(), QRect(11 + 96 * static_cast<int>(i), 2, 96, 24));
    }
    QCOMPARE(p.dock->BarRow(p.toolbar), 0);
    QCOMPARE(p.dock->BarRow(p.pane1), 1);
    QCOMPARE(p.dock->BarRow(p.pane2), 1);
    QCOMPARE(p.dock->BarPosition(p.pane2), 320);
    QCOMPARE(p.dock->BarRect(p.pane2), QRect(320, 28, 320, 240));
    QCOMPARE(p.dock->BarVisibleWidth(p.pane2), 320);
    QCOMPARE(p.dock->BarsInRow(1), (std::vector<vcl::TDockableBar*>{p.pane1, p.pane2}));
    QCOMPARE(p.toolbar->Caption(), QStringLiteral("Toolbar"));
    QCOMPARE(p.pane1->Caption(), QStringLiteral("ToolWindow971"));
    QCOMPARE(p.pane1->DockedTo(), p.dock);
    // Docked bars have a fixed size.
    QCOMPARE(p.pane1->minimumSize(), p.pane1->maximumSize());
    QCOMPARE(p.toolbar->minimumSize(), QSize(301, 28));
    QCOMPARE(p.toolbar->maximumSize(), QSize(301, 28));
  }

  // A bar cut off by the dock's edge keeps its full geometry and only its visible width shrinks.
  // At 500 the second pane starts at 320 and shows 500 - 320 = 180. At 200 it starts past the edge
  // and shows 0, while the toolbar and the first pane show 200 each.
  void FollowsItsParentsWidth_data() {
    QTest::addColumn<int>("width");
    QTest::addColumn<QRect>("toolbar");
    QTest::addColumn<int>("toolbarVisible");
    QTest::addColumn<QRect>("pane2");
    QTest::addColumn<int>("pane2Visible");
    QTest::addColumn<int>("pane1Visible");
    // The second pane cannot move left past the first: it is cut off at the right.
    QTest::newRow("500") << 500 << QRect(0, 0, 301, 28) << 301 << QRect(320, 28, 320, 240) << 180
                         << 320;
    QTest::newRow("200") << 200 << QRect(0, 0, 301, 28) << 200 << QRect(320, 28, 320, 240) << 0
                         << 200;
    QTest::newRow("900") << 900 << QRect(0, 0, 301, 28) << 301 << QRect(320, 28, 320, 240) << 320
                         << 320;
  }

  void FollowsItsParentsWidth() {
    QFETCH(int, width);
    QFETCH(QRect, toolbar);
    QFETCH(int, toolbarVisible);
    QFETCH(QRect, pane2);
    QFETCH(int, pane2Visible);
    QFETCH(int, pane1Visible);
    Program p;
    QVERIFY(p.Show());
    // Attached after the window is shown, so that it records only what the resizes below cause. A
    // change of width leaves the rows' heights alone, hence the count of 0 at the end.
    QSignalSpy heights(p.dock, &TDock97::HeightChanged);

    // The comparisons follow without a wait: the dock has to have laid itself out by the time
    // resize() returns.
    p.area->resize(width, 461);
    QCOMPARE(p.dock->geometry(), QRect(0, 0, width, 268));
    QCOMPARE(p.toolbar->geometry(), toolbar);
    QCOMPARE(p.dock->BarVisibleWidth(p.toolbar), toolbarVisible);
    QCOMPARE(p.pane1->geometry(), QRect(0, 28, 320, 240));
    QCOMPARE(p.dock->BarVisibleWidth(p.pane1), pane1Visible);
    QCOMPARE(p.pane2->geometry(), pane2);
    QCOMPARE(p.dock->BarVisibleWidth(p.pane2), pane2Visible);
    // The position asked for stays 320 even where the bar is cut off or out of sight.
    QCOMPARE(p.dock->BarPosition(p.pane2), 320);

    // Back to 642: everything where it was.
    p.area->resize(642, 461);
    QCOMPARE(p.dock->geometry(), QRect(0, 0, 642, 268));
    QCOMPARE(p.toolbar->geometry(), QRect(0, 0, 301, 28));
    QCOMPARE(p.pane2->geometry(), QRect(320, 28, 320, 240));
    QCOMPARE(p.dock->BarVisibleWidth(p.pane2), 320);
    QCOMPARE(heights.count(), 0);
  }

  void BarPastTheEdgeMovesLeftAndBack() {
    Program p;
    QVERIFY(p.Show());
    p.dock->InsertBar(p.pane2, 1, 400);  // ends at 720, past 642
    // To fit, the pane moves left to 642 - 320 = 322. That is still right of the first pane's end
    // at 320, so nothing blocks the move and the whole width stays visible.
    QCOMPARE(p.pane2->geometry(), QRect(322, 28, 320, 240));
    QCOMPARE(p.dock->BarVisibleWidth(p.pane2), 320);
    p.area->resize(800, 461);
    // With 800 there is room for 400 + 320 = 720, so the bar returns to the place it was given.
    // This works because the dock keeps the requested position apart from the one it lays out.
    QCOMPARE(p.pane2->geometry(), QRect(400, 28, 320, 240));
    p.area->resize(642, 461);
    QCOMPARE(p.pane2->geometry(), QRect(322, 28, 320, 240));
    QCOMPARE(p.dock->BarPosition(p.pane2), 400);
  }

  void FollowsAParentResizedBeforeShown() {
    Program p;
    // Qt holds back the resize event of a hidden widget until it is shown, so the dock has to pick
    // up this width at the show.
    p.area->resize(500, 461);
    QVERIFY(p.Show());
    QCOMPARE(p.dock->geometry(), QRect(0, 0, 500, 268));
    QCOMPARE(p.dock->BarVisibleWidth(p.pane2), 180);
  }

  void HeightFollowsTheRows() {
    Program p;
    QVERIFY(p.Show());
    QSignalSpy heights(p.dock, &TDock97::HeightChanged);

    // The toolbar joins the panes' row, after them: row 0 is left empty and takes no space.
    p.dock->InsertBar(p.toolbar, 1, 640);
    QCOMPARE(p.dock->height(), 240);
    QCOMPARE(p.dock->RowCount(), 2);
    QVERIFY(p.dock->BarsInRow(0).empty());
    QCOMPARE(p.dock->BarsInRow(1), (std::vector<vcl::TDockableBar*>{p.pane1, p.pane2, p.toolbar}));
    QCOMPARE(p.pane1->geometry(), QRect(0, 0, 320, 240));
    QCOMPARE(p.toolbar->geometry(), QRect(640, 0, 301, 28));
    QCOMPARE(p.dock->BarVisibleWidth(p.toolbar), 2);

    // A new row at the top for it again.
    p.dock->InsertBarInNewRow(p.toolbar, 0, 0);
    QCOMPARE(p.dock->RowCount(), 3);
    QCOMPARE(p.dock->height(), 268);
    QCOMPARE(p.dock->BarRow(p.pane1), 2);
    // Dropping the empty row renumbers the panes from 2 to 1 but moves nothing on screen, so the
    // height stays 268 and no signal is due.
    p.dock->RemoveEmptyRows();
    QCOMPARE(p.dock->RowCount(), 2);
    QCOMPARE(p.dock->BarRow(p.pane1), 1);
    QCOMPARE(p.pane1->geometry(), QRect(0, 28, 320, 240));

    // Out of the dock: it stays its child, hidden.
    p.dock->RemoveBar(p.pane1);
    p.dock->RemoveBar(p.pane2);
    QCOMPARE(p.dock->height(), 28);
    QCOMPARE(p.dock->BarRow(p.pane1), -1);
    QCOMPARE(p.pane1->DockedTo(), nullptr);
    QVERIFY(p.pane1->isHidden());
    QCOMPARE(p.pane1->parentWidget(), p.dock);
    p.dock->RemoveBar(p.toolbar);
    QCOMPARE(p.dock->height(), 0);
    // The dock has no bars left at this point, yet row 1 can still be named. Docking also shows
    // the bar again, without a call to show().
    p.dock->InsertBar(p.pane1, 1, 0);
    QVERIFY(p.pane1->isVisible());
    QCOMPARE(p.dock->height(), 240);

    // One entry for each real change of height: toolbar into the panes' row, toolbar back on top,
    // second pane out, toolbar out, first pane in again. Steps that leave the height as it was
    // must not appear here.
    const QList<int> expected{240, 268, 28, 0, 240};
    QCOMPARE(heights.count(), expected.size());
    for (qsizetype i = 0; i < expected.size(); ++i) QCOMPARE(heights[i][0].toInt(), expected[i]);
  }

  void BarInsertedAtATakenPositionGoesFirst() {
    Program p;
    // Both panes now ask for position 0. The newcomer gets it and the other is pushed to 320, just
    // past it. The window is not shown in this test, so the layout must be right for a hidden dock
    // too.
    p.dock->InsertBar(p.pane2, 1, 0);
    QCOMPARE(p.dock->BarsInRow(1), (std::vector<vcl::TDockableBar*>{p.pane2, p.pane1}));
    QCOMPARE(p.pane2->geometry(), QRect(0, 28, 320, 240));
    QCOMPARE(p.pane1->geometry(), QRect(320, 28, 320, 240));
  }

  void DestroyedOrMovedBarLeavesItsRow() {
    Program p;
    QVERIFY(p.Show());
    QSignalSpy heights(p.dock, &TDock97::HeightChanged);
    // No RemoveBar first: the dock has to let go of a bar that is destroyed under it. The first
    // pane still holds the row at 240, so the height does not change yet.
    delete p.pane2;
    QCOMPARE(p.dock->BarsInRow(1), (std::vector<vcl::TDockableBar*>{p.pane1}));
    QCOMPARE(p.dock->height(), 268);
    // A new parent outside the dock also undocks the bar. This empties row 1 and causes the single
    // height change counted below, from 268 to 28.
    p.pane1->setParent(&p.window);
    QVERIFY(p.dock->BarsInRow(1).empty());
    QCOMPARE(p.pane1->DockedTo(), nullptr);
    QCOMPARE(p.dock->height(), 28);
    QCOMPARE(heights.count(), 1);
    // Docked in another dock, it leaves the first.
    auto* other = new TDock97(&p.window);
    other->InsertBar(p.toolbar, 0, 0);
    QCOMPARE(p.dock->height(), 0);
    QCOMPARE(p.toolbar->DockedTo(), other);
    QCOMPARE(other->height(), 28);
  }

  void ToolbarSizeFollowsItsButtons() {
    Program p;
    QVERIFY(p.Show());
    QSignalSpy heights(p.dock, &TDock97::HeightChanged);
    // The tallest button sets the toolbar's height: 30 + 4 = 34. The 24-pixel buttons are centred
    // beside it, at y 2 + (30 - 24) / 2 = 5, and the third moves right to 11 + 96 + 120 = 227.
    p.buttons[1]->SetButtonSize(QSize(120, 30));
    QCOMPARE(p.toolbar->size(), QSize(9 + 4 + 96 + 120 + 96, 34));
    QCOMPARE(p.buttons[0]->geometry(), QRect(11, 5, 96, 24));
    QCOMPARE(p.buttons[1]->geometry(), QRect(107, 2, 120, 30));
    QCOMPARE(p.buttons[2]->geometry(), QRect(227, 5, 96, 24));
    // The growth passes on to the dock, 34 + 240 = 274, and pushes the pane row down to y 34. All
    // this makes one signal, not one for each step of the layout.
    QCOMPARE(p.dock->height(), 274);
    QCOMPARE(p.pane1->geometry(), QRect(0, 34, 320, 240));
    QCOMPARE(heights.count(), 1);
    QCOMPARE(heights[0][0].toInt(), 274);

    // Deleting a button closes the gap: the width falls to 13 + 2 * 96 = 205 and the last button
    // moves to x 107. With the tall button gone, the heights return to 28 and 268.
    delete p.buttons[1];
    QCOMPARE(p.toolbar->size(), QSize(205, 28));
    QCOMPARE(p.toolbar->Buttons().size(), std::size_t{2});
    QCOMPARE(p.buttons[2]->geometry(), QRect(107, 2, 96, 24));
    QCOMPARE(p.dock->height(), 268);

    auto* empty = new TToolbar97(QStringLiteral("Empty"), p.dock);
    // Without buttons, what remains is the frame and grip, 13 x 4. The bar has the dock as parent
    // but was not inserted in a row.
    QCOMPARE(empty->size(), QSize(13, 4));
  }

  // Here a layout sets the dock's geometry, in place of the dock following a plain parent, so its
  // size hints and its notice of a changed height are what count.
  void DockInAVerticalBox() {
    QWidget window;
    window.resize(642, 461);
    auto* layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* dock = new TDock97(&window);
    layout->addWidget(dock);
    auto* below = new QWidget(&window);
    // The stretch gives this widget the height the dock leaves over, 461 - 268 = 193 at first.
    layout->addWidget(below, 1);
    auto* toolbar = new TToolbar97(QStringLiteral("Toolbar"), dock);
    toolbar->AddButton(new TToolbarButton97(QStringLiteral("Load Text"), toolbar));
    auto* pane1 = new TToolWindow97(QStringLiteral("ToolWindow971"), QSize(307, 236), dock);
    auto* pane2 = new TToolWindow97(QStringLiteral("ToolWindow972"), QSize(307, 236), dock);
    dock->InsertBar(toolbar, 0, 0);
    dock->InsertBar(pane1, 1, 0);
    dock->InsertBar(pane2, 1, 320);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCOMPARE(dock->geometry(), QRect(0, 0, 642, 268));
    QCOMPARE(below->geometry(), QRect(0, 268, 642, 461 - 268));
    QCOMPARE(toolbar->geometry(), QRect(0, 0, 109, 28));

    window.resize(500, 461);
    WAIT_COMPARE(dock->width(), 500);
    QCOMPARE(dock->height(), 268);
    QCOMPARE(dock->BarVisibleWidth(pane2), 180);
    // The window can be narrower than the bars.
    QCOMPARE(dock->minimumSizeHint().width(), 0);
    QCOMPARE(dock->sizeHint(), QSize(640, 268));

    // A layout reacts to a changed size hint through a posted event, so the new geometry is waited
    // for instead of compared at once.
    dock->RemoveBar(toolbar);
    WAIT_COMPARE(below->geometry(), QRect(0, 240, 500, 461 - 240));
  }

  void FrameAndGrip_data() {
    QTest::addColumn<bool>("pane");
    QTest::addColumn<Pixels>("pixels");
    // The raised edge: outer box light and dark shadow, inner box highlight and shadow. The
    // grip: two raised lines three pixels wide, at x 3-5 and 6-8, y 3 to the height less 4.
    const Pixels edges{
        {{0, 0}, QPalette::Midlight}, {{0, 10}, QPalette::Midlight}, {{1, 1}, QPalette::Light},
        {{1, 10}, QPalette::Light},   {{2, 2}, QPalette::Button},    {{3, 3}, QPalette::Light},
        {{3, 10}, QPalette::Light},   {{4, 10}, QPalette::Button},   {{5, 10}, QPalette::Dark},
        {{6, 10}, QPalette::Light},   {{7, 10}, QPalette::Button},   {{8, 10}, QPalette::Dark},
        {{9, 10}, QPalette::Button},  {{10, 10}, QPalette::Button},  {{4, 2}, QPalette::Button},
        {{4, 3}, QPalette::Light}};
    // The toolbar is 301 x 28, so its last pixel is 300,27. The dark sides own the top right and
    // bottom left corners as well. The grip's last line is y 24, and at y 25 the face shows again.
    Pixels toolbar = edges;
    toolbar << Pixel{{300, 0}, QPalette::Shadow} << Pixel{{0, 27}, QPalette::Shadow}
            << Pixel{{300, 27}, QPalette::Shadow} << Pixel{{299, 26}, QPalette::Dark}
            << Pixel{{1, 26}, QPalette::Dark} << Pixel{{299, 1}, QPalette::Dark}
            << Pixel{{4, 24}, QPalette::Dark} << Pixel{{4, 25}, QPalette::Button};
    // The same checks for a bar of 320 x 240, where the grip ends at y 236. The pixel at 160,120
    // lies in the client, which shows the plain face colour.
    Pixels pane = edges;
    pane << Pixel{{319, 0}, QPalette::Shadow} << Pixel{{0, 239}, QPalette::Shadow}
         << Pixel{{319, 239}, QPalette::Shadow} << Pixel{{318, 238}, QPalette::Dark}
         << Pixel{{4, 236}, QPalette::Dark} << Pixel{{4, 237}, QPalette::Button}
         << Pixel{{160, 120}, QPalette::Button};
    QTest::newRow("toolbar") << false << toolbar;
    QTest::newRow("pane") << true << pane;
  }

  void FrameAndGrip() {
    QFETCH(bool, pane);
    QFETCH(Pixels, pixels);
    Program p;
    QVERIFY(p.Show());
    // The cast gives both arms of the conditional one type. The coordinates are used directly on
    // the grabbed image, which needs one image pixel for each widget pixel.
    const QImage image = (pane ? static_cast<QWidget*>(p.pane1) : p.toolbar)->grab().toImage();
    const QPalette pal = ClassicPalette();
    for (const Pixel& pixel : pixels) {
      QVERIFY2(image.pixelColor(pixel.at) == pal.color(pixel.role),
               qPrintable(QStringLiteral("at %1,%2").arg(pixel.at.x()).arg(pixel.at.y())));
    }
  }

  void ButtonFollowsTheMouse_data() {
    QTest::addColumn<MouseSteps>("steps");
    using S = MouseStep;
    // After the release the mouse is still over the button, so it goes back to raised and turns
    // flat only on leaving.
    QTest::newRow("click") << MouseSteps{{S::Move, S::OverToolbar, Look::Flat, 0},
                                         {S::Move, S::OverButton, Look::Raised, 0},
                                         {S::Press, S::OverButton, Look::Sunken, 0},
                                         {S::Release, S::OverButton, Look::Raised, 1},
                                         {S::Move, S::OverToolbar, Look::Flat, 1}};
    QTest::newRow("released outside") << MouseSteps{{S::Move, S::OverButton, Look::Raised, 0},
                                                    {S::Press, S::OverButton, Look::Sunken, 0},
                                                    {S::Move, S::OverToolbar, Look::Flat, 0},
                                                    {S::Release, S::OverToolbar, Look::Flat, 0}};
    // The button pressed first holds the mouse until the release, so the other button must not
    // react. Its click count is checked at the end of the test.
    QTest::newRow("released over another button")
        << MouseSteps{{S::Move, S::OverButton, Look::Raised, 0},
                      {S::Press, S::OverButton, Look::Sunken, 0},
                      {S::Move, S::OverOtherButton, Look::Flat, 0},
                      {S::Release, S::OverOtherButton, Look::Flat, 0}};
    QTest::newRow("out and back") << MouseSteps{{S::Move, S::OverButton, Look::Raised, 0},
                                                {S::Press, S::OverButton, Look::Sunken, 0},
                                                {S::Move, S::OverToolbar, Look::Flat, 0},
                                                {S::Move, S::OverButton, Look::Sunken, 0},
                                                {S::Release, S::OverButton, Look::Raised, 1}};
    // The toolbar holds the mouse after the press on its grip, so the button stays flat under it.
    // Once released, the button notices the mouse and rises, but does not count a click.
    QTest::newRow("pressed elsewhere") << MouseSteps{{S::Move, S::OverToolbar, Look::Flat, 0},
                                                     {S::Press, S::OverToolbar, Look::Flat, 0},
                                                     {S::Move, S::OverButton, Look::Flat, 0},
                                                     {S::Release, S::OverButton, Look::Raised, 0}};
    QTest::newRow("right button") << MouseSteps{{S::Move, S::OverButton, Look::Raised, 0},
                                                {S::PressRight, S::OverButton, Look::Raised, 0},
                                                {S::ReleaseRight, S::OverButton, Look::Raised, 0}};
    // No move comes first: a press straight onto the button has to sink it as well.
    QTest::newRow("two clicks") << MouseSteps{{S::Press, S::OverButton, Look::Sunken, 0},
                                              {S::Release, S::OverButton, Look::Raised, 1},
                                              {S::Press, S::OverButton, Look::Sunken, 1},
                                              {S::Release, S::OverButton, Look::Raised, 2}};
  }

  void ButtonFollowsTheMouse() {
    QFETCH(MouseSteps, steps);
    Program p;
    QVERIFY(p.Show());
    TToolbarButton97* button = p.buttons[0];
    QSignalSpy clicks(button, &TToolbarButton97::clicked);
    QSignalSpy otherClicks(p.buttons[1], &TToolbarButton97::clicked);
    const QPalette pal = ClassicPalette();
    // From a place away from the bars, wherever the mouse was left before.
    QTest::mouseMove(&p.window, QPoint(680, 400));

    for (qsizetype i = 0; i < steps.size(); ++i) {
      const MouseStep& step = steps[i];
      QWidget* target = p.toolbar;
      if (step.where == MouseStep::OverButton) target = button;
      if (step.where == MouseStep::OverOtherButton) target = p.buttons[1];
      // On the toolbar: its grip.
      const QPoint at = target == p.toolbar ? QPoint(5, 14) : target->rect().center();
      switch (step.action) {
        case MouseStep::Move:
          QTest::mouseMove(target, at);
          break;
        case MouseStep::Press:
          QTest::mousePress(target, Qt::LeftButton, {}, at);
          break;
        case MouseStep::Release:
          QTest::mouseRelease(target, Qt::LeftButton, {}, at);
          break;
        case MouseStep::PressRight:
          QTest::mousePress(target, Qt::RightButton, {}, at);
          break;
        case MouseStep::ReleaseRight:
          QTest::mouseRelease(target, Qt::RightButton, {}, at);
          break;
      }
      const QString where = QStringLiteral("step %1").arg(i);
      QVERIFY2(button->Look() == step.look, qPrintable(where));
      QVERIFY2(clicks.count() == step.clicks, qPrintable(where));
      // The edge shows the look: top left and bottom right pixels.
      const QImage image = button->grab().toImage();
      const QColor topLeft = image.pixelColor(0, 0);
      // The button is 96 x 24, which makes 95,23 its last pixel. Raised and sunken swap the light
      // and dark corners, and flat has the face colour in both.
      const QColor bottomRight = image.pixelColor(95, 23);
      switch (step.look) {
        case Look::Flat:
          QVERIFY2(topLeft == pal.color(QPalette::Button), qPrintable(where));
          QVERIFY2(bottomRight == pal.color(QPalette::Button), qPrintable(where));
          break;
        case Look::Raised:
          QVERIFY2(topLeft == pal.color(QPalette::Light), qPrintable(where));
          QVERIFY2(bottomRight == pal.color(QPalette::Dark), qPrintable(where));
          break;
        case Look::Sunken:
          QVERIFY2(topLeft == pal.color(QPalette::Dark), qPrintable(where));
          QVERIFY2(bottomRight == pal.color(QPalette::Light), qPrintable(where));
          break;
      }
    }
    QCOMPARE(otherClicks.count(), 0);
  }

  void AmpersandIsNoShortcut() {
    Program p;
    auto* control = new QPushButton(QStringLiteral("&Other"), &p.window);
    // Below the dock, which ends at y 268, so that the bars do not cover it.
    control->move(0, 300);
    QSignalSpy controlClicks(control, &QPushButton::clicked);
    TToolbarButton97* button = p.buttons[0];
    button->SetCaption(QStringLiteral("&Load"));
    QSignalSpy clicks(button, &TToolbarButton97::clicked);
    p.window.show();
    p.window.activateWindow();
    // Shortcuts need an active window, not just an exposed one, so this test does not use Show().
    QVERIFY(QTest::qWaitForWindowActive(&p.window));

    QCOMPARE(button->Caption(), QStringLiteral("&Load"));
    QCOMPARE(button->text(), QStringLiteral("&Load"));
    QVERIFY(button->shortcut().isEmpty());
    // The same key on a Qt button clicks it: the keys do reach the window's shortcuts.
    QTest::keyClick(&p.window, Qt::Key_O, Qt::AltModifier);
    WAIT_COMPARE(controlClicks.count(), 1);
    QTest::keyClick(&p.window, Qt::Key_L, Qt::AltModifier);
    // A click that must not come cannot be waited for, so the test gives a wrong one 300 ms to
    // arrive before it counts.
    QTest::qWait(300);
    QCOMPARE(clicks.count(), 0);

    // Setting the text through the button keeps it so.
    button->setText(QStringLiteral("&Make"));
    QVERIFY(button->shortcut().isEmpty());
    QTest::keyClick(&p.window, Qt::Key_M, Qt::AltModifier);
    QTest::qWait(300);
    QCOMPARE(clicks.count(), 0);
    // The caption's "&" itself is drawn.
    auto* lone = new TToolbarButton97(QStringLiteral("&"), p.toolbar);
    p.toolbar->AddButton(lone);
    const QImage image = lone->grab().toImage();
    // The mouse has not been over this button, so it is flat and its edge has the face colour.
    // Whatever differs from the face is therefore the drawn character. Taken as a shortcut mark, a
    // lone "&" would leave nothing to count.
    int inked = 0;
    for (int y = 0; y < image.height(); ++y) {
      for (int x = 0; x < image.width(); ++x) {
        if (image.pixelColor(x, y) != ClassicPalette().color(QPalette::Button)) ++inked;
      }
    }
    QVERIFY(inked > 0);
  }
};

// Supplies a main() with the QApplication that widgets need and runs each private slot as a test,
// with a slot of the same name plus _data providing its rows. The moc include must stay below,
// since the Q_OBJECT class is declared in this source file.
QTEST_MAIN(DockTest)
#include "DockTest.moc"
