// The cursor a floating bar shows over its edges and corners, on a 100 x 60 widget with a
// 3-pixel edge: a double arrow across the edges the mouse would drag, diagonal at a corner,
// and the plain arrow where a press would not resize.
#include <QCursor>
#include <QSize>
#include <QTest>
#include <QWidget>

#include "vcl/qt/dock/BarResizeHandler.h"

using vcl::BarResizeHandler;

class BarResizeHandlerTest : public QObject {
  Q_OBJECT

 private slots:
  void CursorShowsTheEdgesUnderTheMouse_data() {
    QTest::addColumn<bool>("byCorners");
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<Qt::CursorShape>("cursor");
    QTest::newRow("left edge") << true << QPoint(0, 30) << Qt::SizeHorCursor;
    QTest::newRow("right edge, its inner pixel") << true << QPoint(97, 30) << Qt::SizeHorCursor;
    QTest::newRow("inside the right edge") << true << QPoint(96, 30) << Qt::ArrowCursor;
    QTest::newRow("inside the left edge") << true << QPoint(3, 30) << Qt::ArrowCursor;
    QTest::newRow("top edge") << true << QPoint(50, 0) << Qt::SizeVerCursor;
    QTest::newRow("bottom edge") << true << QPoint(50, 59) << Qt::SizeVerCursor;
    QTest::newRow("top left corner") << true << QPoint(0, 0) << Qt::SizeFDiagCursor;
    QTest::newRow("bottom right corner") << true << QPoint(99, 59) << Qt::SizeFDiagCursor;
    QTest::newRow("top right corner") << true << QPoint(99, 0) << Qt::SizeBDiagCursor;
    QTest::newRow("bottom left corner") << true << QPoint(0, 59) << Qt::SizeBDiagCursor;
    // Along an edge, a corner reaches 12 pixels: x 0 to 11 and 88 to 99, y 0 to 11 and 48 to 59.
    QTest::newRow("top edge at x 11") << true << QPoint(11, 1) << Qt::SizeFDiagCursor;
    QTest::newRow("top edge at x 12") << true << QPoint(12, 1) << Qt::SizeVerCursor;
    QTest::newRow("right edge at y 48") << true << QPoint(98, 48) << Qt::SizeFDiagCursor;
    QTest::newRow("right edge at y 47") << true << QPoint(98, 47) << Qt::SizeHorCursor;
    QTest::newRow("left edge at y 11") << true << QPoint(2, 11) << Qt::SizeFDiagCursor;
    QTest::newRow("bottom edge at x 88") << true << QPoint(88, 57) << Qt::SizeFDiagCursor;
    // Without corners, the corner itself is the left or right edge, and no more.
    QTest::newRow("no corners: top left") << false << QPoint(0, 0) << Qt::SizeHorCursor;
    QTest::newRow("no corners: bottom right") << false << QPoint(99, 59) << Qt::SizeHorCursor;
    QTest::newRow("no corners: top edge near the left")
        << false << QPoint(5, 0) << Qt::SizeVerCursor;
    QTest::newRow("no corners: left edge near the top")
        << false << QPoint(0, 5) << Qt::SizeHorCursor;
  }

  void CursorShowsTheEdgesUnderTheMouse() {
    QFETCH(bool, byCorners);
    QFETCH(QPoint, at);
    QFETCH(Qt::CursorShape, cursor);
    QWidget bar;
    bar.resize(100, 60);
    BarResizeHandler handler(bar, 3, [](const QSize& wanted, Qt::Edges) { return wanted; });
    const Qt::Edges all = Qt::LeftEdge | Qt::RightEdge | Qt::TopEdge | Qt::BottomEdge;
    // From another shape, so that the cursor cannot be left as it was.
    bar.setCursor(cursor == Qt::ArrowCursor ? Qt::SizeAllCursor : Qt::ArrowCursor);
    handler.Hover(handler.EdgesAt(at, all, byCorners));
    QCOMPARE(bar.cursor().shape(), cursor);
  }

  void EdgesTheBarIsNotResizedByShowTheArrow() {
    QWidget bar;
    bar.resize(100, 60);
    BarResizeHandler handler(bar, 3, [](const QSize& wanted, Qt::Edges) { return wanted; });
    const Qt::Edges sides = Qt::LeftEdge | Qt::RightEdge;
    QCOMPARE(handler.EdgesAt(QPoint(50, 0), sides, true), Qt::Edges{});
    QCOMPARE(handler.EdgesAt(QPoint(0, 0), sides, true), Qt::Edges(Qt::LeftEdge));
    QCOMPARE(handler.EdgesAt(QPoint(0, 30), {}, true), Qt::Edges{});
    bar.setCursor(Qt::SizeVerCursor);
    handler.Hover(handler.EdgesAt(QPoint(50, 59), sides, true));
    QCOMPARE(bar.cursor().shape(), Qt::ArrowCursor);
  }
};

QTEST_MAIN(BarResizeHandlerTest)
#include "BarResizeHandlerTest.moc"
