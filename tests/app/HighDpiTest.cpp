// The main window on a screen of twice the pixels (device pixel ratio 2): CTest runs this
// once with QT_SCALE_FACTOR=2, and once on a screen that reports 192 dots per inch
// (HighDpi.json, HighDpi192.json). Every size of the window is in logical pixels and comes
// out as it does at ratio 1; each logical pixel is a 2 x 2 block of device pixels. The mouse
// events go through the window system, which gives them in device pixels, as a desktop
// does.
#define QTEST_QPA_MOUSE_HANDLING

#include <QApplication>
#include <QFontMetrics>
#include <QtTest>
#include <memory>
#include <string>

#include "app/TForm_Veldrin.h"
#include "support/BarDrag.h"
#include "support/BmpBuilder.h"
#include "support/ModalWindow.h"
#include "vcl/qt/app/TApplication.h"
#include "vcl/qt/dock/TDock97.h"
#include "vcl/qt/dock/TToolWindow97.h"
#include "vcl/qt/dock/TToolbar97.h"
#include "vcl/qt/dock/TToolbarButton97.h"
#include "vcl/qt/forms/TScrollBox.h"
#include "vcl/qt/image/TImage.h"
#include "vcl/qt/text/TMemo.h"

using vcl::TDockableBar;
using State = vcl::TDockableBar::TState;

namespace {

constexpr qreal kRatio = 2.0;

using testing_support::Caption;
using testing_support::DragOff;
using testing_support::DragOnto;
using testing_support::Grip;

// A height map 3 wide and 8 high, black and white as a checkerboard, its top left white: a
// map pixel smeared into its neighbours, or a block put half a pixel aside, shows.
constexpr int kMapWidth = 3;
constexpr int kMapHeight = 8;
int MapGrey(int x, int y) { return (x + y) % 2 == 0 ? 255 : 0; }

std::string CheckerboardBmp() {
  testing_support::BmpParts parts;
  parts.width = kMapWidth;
  parts.height = -kMapHeight;  // top-down
  for (int y = 0; y < kMapHeight; ++y) {
    for (int x = 0; x < kMapWidth; ++x) {
      parts.pixels += std::string(3, static_cast<char>(MapGrey(x, y)));
    }
    parts.pixels += std::string(3, '\0');  // rows of 9 bytes padded to 12
  }
  return testing_support::MakeBmp(parts);
}

// The first device pixel of `image` (at the ratio) whose grey is not that of map pixel
// (x / 2, top + y / 2), with its colour; empty when there is none.
QString FirstStrayPixel(const QImage& image, int top) {
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      const int grey = MapGrey(x / 2, top + y / 2);
      if (image.pixelColor(x, y) != QColor(grey, grey, grey)) {
        return QStringLiteral("%1,%2 is %3").arg(x).arg(y).arg(image.pixelColor(x, y).name());
      }
    }
  }
  return {};
}

// The device pixels of `image` (in `area`, in device pixels) that differ from `background`:
// their bounding box.
QRect Ink(const QImage& image, const QRect& area, const QColor& background) {
  QRect ink;
  for (int y = area.top(); y <= area.bottom(); ++y) {
    for (int x = area.left(); x <= area.right(); ++x) {
      if (image.pixelColor(x, y) != background) ink |= QRect(x, y, 1, 1);
    }
  }
  return ink;
}

QRect Device(const QRect& logical) {
  return QRect(logical.topLeft() * kRatio, logical.size() * kRatio);
}

}  // namespace

class HighDpiTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    application_ = std::make_unique<vcl::TApplication>();
    vcl::Application->Initialize();
  }

  void init() {
    form_ = std::make_unique<TForm_Veldrin>();
    form_->show();
    QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
  }

  void cleanup() { form_.reset(); }

  void LayoutInLogicalPixels() {
    TForm_Veldrin& f = *form_;
    QCOMPARE(f.devicePixelRatio(), kRatio);
    // The window's client area and everything in it as at ratio 1.
    QCOMPARE(f.size(), QSize(642, 461));
    QCOMPARE(f.grab().size(), QSize(642, 461) * kRatio);
    QCOMPARE(f.UpDock->geometry(), QRect(0, 0, 642, 268));
    QCOMPARE(f.Toolbar->geometry(), QRect(0, 0, 301, 28));
    QCOMPARE(f.ToolWindow971->geometry(), QRect(0, 28, 320, 240));
    QCOMPARE(f.ToolWindow972->geometry(), QRect(320, 28, 320, 240));
    QCOMPARE(f.ToolWindow971->Client()->size(), QSize(307, 236));
    QCOMPARE(f.ToolbarButton_LoadHeight->geometry(), QRect(11 + 96, 2, 96, 24));
    QCOMPARE(f.ScrollBox3->geometry(), QRect(0, 268, 642, 193));
    QCOMPARE(f.Memo_Output->size(), QSize(638, 189));
    QCOMPARE(f.Memo_InputText->size(), QSize(303, 232));
    QCOMPARE(f.Image_Input->geometry(), QRect(0, -4, 105, 105));
  }

  void FrameAndGripAreTheirRatioOneLookInBlocks_data() {
    QTest::addColumn<int>("which");
    QTest::newRow("toolbar") << 0;
    QTest::newRow("pane") << 1;
    QTest::newRow("floating pane") << 2;
  }

  // The edges and the grip are drawn in logical pixels: at ratio 2 each pixel of the ratio-1
  // drawing is a 2 x 2 block. (The content, text above all, is drawn finer and is left out.)
  void FrameAndGripAreTheirRatioOneLookInBlocks() {
    QFETCH(int, which);
    TForm_Veldrin& f = *form_;
    TDockableBar* bar = which == 0 ? static_cast<TDockableBar*>(f.Toolbar) : f.ToolWindow971;
    if (which == 2) QTest::mouseDClick(bar, Qt::LeftButton, {}, Grip(bar));
    QCOMPARE(bar->State(), which == 2 ? State::Floating : State::Docked);

    const QImage grabbed = bar->grab().toImage();
    QCOMPARE(grabbed.size(), bar->size() * kRatio);
    QImage plain(bar->size(), QImage::Format_RGB32);
    plain.setDevicePixelRatio(1);
    bar->render(&plain);
    const QImage blocks =
        plain.scaled(plain.size() * kRatio, Qt::IgnoreAspectRatio, Qt::FastTransformation);

    // The frame all round and the grip (docked), or the frame (floating): all but the
    // content and the caption.
    const bool floating = which == 2;
    const QMargins frame =
        floating ? QMargins(TDockableBar::kFloatingEdge,
                            TDockableBar::kFloatingEdge + TDockableBar::kCaptionHeight,
                            TDockableBar::kFloatingEdge, TDockableBar::kFloatingEdge)
                 : QMargins(TDockableBar::kFrameWidth + TDockableBar::kGripWidth,
                            TDockableBar::kFrameWidth, TDockableBar::kFrameWidth,
                            TDockableBar::kFrameWidth);
    const QRect inside = Device(bar->rect().marginsRemoved(frame));
    const QRect caption = Device(bar->CaptionRect());
    int compared = 0;
    for (int y = 0; y < grabbed.height(); ++y) {
      for (int x = 0; x < grabbed.width(); ++x) {
        if (inside.contains(x, y) || caption.contains(x, y)) continue;
        ++compared;
        QVERIFY2(grabbed.pixelColor(x, y) == blocks.pixelColor(x, y),
                 qPrintable(QStringLiteral("device pixel %1,%2").arg(x).arg(y)));
      }
    }
    QVERIFY(compared > 0);
  }

  void TextScalesWithTheLayout_data() {
    QTest::addColumn<bool>("caption");
    QTest::newRow("toolbar button") << false;
    QTest::newRow("floating caption") << true;
  }

  // A text's ink is as large in device pixels as its font's glyphs in logical pixels times
  // the ratio: fonts grow with everything else.
  void TextScalesWithTheLayout() {
    QFETCH(bool, caption);
    TForm_Veldrin& f = *form_;
    QWidget* widget = f.ToolbarButton_LoadHeight;
    QString text = QStringLiteral("Load Height");
    QFont font = widget->font();
    QRect area = widget->rect();
    QColor background = widget->palette().button().color();
    if (caption) {
      TDockableBar* bar = f.ToolWindow972;
      QTest::mouseDClick(bar, Qt::LeftButton, {}, Grip(bar));
      QCOMPARE(bar->State(), State::Floating);
      widget = bar;
      text = bar->Caption();
      font.setPixelSize(TDockableBar::kCaptionHeight - 3);
      font.setBold(true);
      area = bar->CaptionRect().adjusted(0, 0, -(TDockableBar::kCloseBoxSize + 3), 0);
      background = bar->palette().highlight().color();
    }
    const QImage image = widget->grab().toImage();
    const QRect ink = Ink(image, Device(area), background);
    const QRect glyphs = QFontMetrics(font).tightBoundingRect(text);
    QVERIFY2(qAbs(ink.height() - glyphs.height() * kRatio) <= 3,
             qPrintable(
                 QStringLiteral("ink %1 high, glyphs %2").arg(ink.height()).arg(glyphs.height())));
    QVERIFY2(
        qAbs(ink.width() - glyphs.width() * kRatio) <= glyphs.width() * kRatio / 10,
        qPrintable(QStringLiteral("ink %1 wide, glyphs %2").arg(ink.width()).arg(glyphs.width())));
  }

  void FloatingAndBackKeepsLogicalGeometry_data() {
    QTest::addColumn<int>("which");
    QTest::addColumn<QSize>("floatingSize");
    // Where its outline is dropped to bring it back, in the dock: the panes onto the place
    // they had; the toolbar, whose row is empty once it has gone, with the outline's middle
    // on the dock's top edge, for a new row there.
    QTest::addColumn<QPoint>("backAt");
    QTest::newRow("toolbar") << 0 << QSize(3 * 96 + 6, 24 + 6 + 13) << QPoint(0, -14);
    QTest::newRow("first pane") << 1 << QSize(313, 255) << QPoint(0, 28);
    QTest::newRow("second pane") << 2 << QSize(313, 255) << QPoint(320, 28);
  }

  void FloatingAndBackKeepsLogicalGeometry() {
    QFETCH(int, which);
    QFETCH(QSize, floatingSize);
    QFETCH(QPoint, backAt);
    TForm_Veldrin& f = *form_;
    TDockableBar* bars[] = {f.Toolbar, f.ToolWindow971, f.ToolWindow972};
    TDockableBar* bar = bars[which];
    const int row = f.UpDock->BarRow(bar);
    const int position = f.UpDock->BarPosition(bar);
    const QPoint dockAt = f.UpDock->mapToGlobal(QPoint(0, 0));
    const QPoint screenAt = bar->mapToGlobal(QPoint(0, 0));
    const auto asAtStart = [&] {
      QCOMPARE(bar->State(), State::Docked);
      QCOMPARE(f.Toolbar->geometry(), QRect(0, 0, 301, 28));
      QCOMPARE(f.ToolWindow971->geometry(), QRect(0, 28, 320, 240));
      QCOMPARE(f.ToolWindow972->geometry(), QRect(320, 28, 320, 240));
      QCOMPARE(f.UpDock->height(), 268);
      QCOMPARE(f.ScrollBox3->geometry(), QRect(0, 268, 642, 193));
    };

    // Double-clicked off and back: it floats where it stood, in a window of its own at the
    // same ratio, and goes back to its row and position.
    QTest::mouseDClick(bar, Qt::LeftButton, {}, Grip(bar));
    QCOMPARE(bar->State(), State::Floating);
    QCOMPARE(bar->geometry(), QRect(screenAt, floatingSize));
    QCOMPARE(bar->devicePixelRatio(), kRatio);
    QCOMPARE(bar->grab().size(), floatingSize * kRatio);
    QTest::mouseDClick(bar, Qt::LeftButton, {}, Caption(bar));
    asAtStart();
    if (QTest::currentTestFailed()) return;
    QCOMPARE(f.UpDock->BarRow(bar), row);
    QCOMPARE(f.UpDock->BarPosition(bar), position);

    // Dragged off by its grip, and back by its caption.
    DragOff(bar, dockAt + QPoint(660, 300));
    QCOMPARE(bar->State(), State::Floating);
    QCOMPARE(bar->geometry(), QRect(dockAt + QPoint(660, 300), floatingSize));
    DragOnto(bar, f.UpDock, backAt);
    asAtStart();
  }

  void DropNearARowEdgeStartsANewRow_data() {
    QTest::addColumn<int>("middleY");  // of the dropped outline, in the dock
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("rows");
    // The edge between the toolbar's row (0 to 27) and the panes' row (28 to 267).
    QTest::newRow("5 lines above the edge: a new row") << 23 << 1 << 3;
    QTest::newRow("6 lines above: the toolbar's row") << 22 << 0 << 2;
    QTest::newRow("5 lines below the edge: a new row") << 32 << 1 << 3;
    QTest::newRow("6 lines below: the panes' row") << 33 << 1 << 2;
  }

  void DropNearARowEdgeStartsANewRow() {
    QFETCH(int, middleY);
    QFETCH(int, row);
    QFETCH(int, rows);
    TForm_Veldrin& f = *form_;
    TDockableBar* pane = f.ToolWindow971;
    QTest::mouseDClick(pane, Qt::LeftButton, {}, Grip(pane));
    QCOMPARE(pane->State(), State::Floating);
    // The docked outline is 240 high.
    DragOnto(pane, f.UpDock, QPoint(330, middleY - 120));
    QCOMPARE(pane->State(), State::Docked);
    QCOMPARE(f.UpDock->BarRow(pane), row);
    QCOMPARE(f.UpDock->RowCount(), rows);
    QCOMPARE(f.UpDock->BarPosition(pane), 330);
  }

  // Each pixel of the height map is a 2 x 2 block of its own grey, with nothing blended in,
  // in the view and on the screen; the view is as large as the map in logical pixels.
  void ImageViewShowsMapPixelsAsBlocks() {
    TForm_Veldrin& f = *form_;
    testing_support::ChooseFile(QString::fromStdString(
        testing_support::WriteTempFile("checkerboard.bmp", CheckerboardBmp())));
    QTest::mouseClick(f.ToolbarButton_LoadHeight, Qt::LeftButton);
    QCOMPARE(f.HeightMap()->Width(), kMapWidth);
    QCOMPARE(f.Image_Input->size(), QSize(kMapWidth, kMapHeight));
    QCOMPARE(f.Image_Input->pos(), QPoint(0, -4));

    const QPixmap view = f.Image_Input->grab();
    QCOMPARE(view.devicePixelRatio(), kRatio);
    QCOMPARE(view.size(), QSize(kMapWidth, kMapHeight) * kRatio);
    QCOMPARE(FirstStrayPixel(view.toImage(), 0), QString());

    // The view stands 4 pixels above the top of its box: the box shows map rows 4 to 7.
    QWidget* viewport = f.ScrollBox2->viewport();
    const QImage shown = viewport->grab(QRect(0, 0, kMapWidth, kMapHeight - 4)).toImage();
    QCOMPARE(shown.size(), QSize(kMapWidth, kMapHeight - 4) * kRatio);
    QCOMPARE(FirstStrayPixel(shown, 4), QString());
  }

 private:
  std::unique_ptr<vcl::TApplication> application_;
  std::unique_ptr<TForm_Veldrin> form_;
};

QTEST_MAIN(HighDpiTest)
#include "HighDpiTest.moc"
