// The image view draws from the pixel bytes of the bitmap it was given, without a copy of
// its own, and keeps showing that bitmap as it was: when the bitmap is written later, or
// goes, and for as long as any copy of its picture is held.
#include <QApplication>
#include <QtTest>
#include <cstdint>
#include <optional>

#include "vcl/image/TBitmap.h"
#include "vcl/qt/image/TImage.h"

namespace {

// A bitmap large enough for a mapping of its own outside AddressSanitizer builds, so that
// reading its bytes after they were freed faults in every build: black, with pixel (x, y)
// set to blue, green, red.
vcl::TBitmap Map(int x, int y, QRgb rgb) {
  vcl::TBitmap bitmap(700, 700);
  std::uint8_t* pixel = bitmap.ScanLine(y) + 3 * x;
  pixel[0] = static_cast<std::uint8_t>(qBlue(rgb));
  pixel[1] = static_cast<std::uint8_t>(qGreen(rgb));
  pixel[2] = static_cast<std::uint8_t>(qRed(rgb));
  return bitmap;
}

constexpr QRgb kOrange = qRgb(250, 120, 10);
constexpr QRgb kBlack = qRgb(0, 0, 0);

}  // namespace

class TImageTest : public QObject {
  Q_OBJECT

 private slots:
  // The view reads the bitmap's own bytes; a write to the bitmap afterwards gives the bitmap
  // new bytes and leaves the view's picture as it was, on the screen too.
  void showsTheBitmapAsGivenFromItsOwnBytes() {
    vcl::TBitmap map = Map(5, 7, kOrange);
    vcl::TImage view;
    view.SetGraphic(map);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    const vcl::TBitmap& shown = map;
    QCOMPARE(view.Picture().constBits(), shown.ScanLine(0));

    std::uint8_t* const pixel = map.ScanLine(7) + 3 * 5;
    pixel[0] = pixel[1] = pixel[2] = 0;
    QVERIFY(view.Picture().constBits() != shown.ScanLine(0));
    QCOMPARE(int{shown.ScanLine(7)[3 * 5 + 1]}, 0);
    QCOMPARE(view.Picture().pixel(5, 7), kOrange);
    const QImage painted = view.grab().toImage();
    QCOMPARE(painted.pixel(5, 7), kOrange);
    QCOMPARE(painted.pixel(6, 7), kBlack);

    // A new bitmap shows at once.
    view.SetGraphic(map);
    QCOMPARE(view.grab().toImage().pixel(5, 7), kBlack);
  }

  // A copy of the picture holds the bytes it reads: it outlives the bitmap, a new picture
  // in the view, and the view itself.
  void aCopyOfThePictureHoldsItsBytes() {
    QImage kept;
    {
      std::optional<vcl::TBitmap> map(Map(699, 699, kOrange));
      vcl::TImage view;
      view.SetGraphic(*map);
      map.reset();
      kept = view.Picture();
      view.SetGraphic(Map(0, 0, kOrange));
      QCOMPARE(view.Picture().pixel(699, 699), kBlack);
    }
    QCOMPARE(kept.size(), QSize(700, 700));
    QCOMPARE(kept.pixel(699, 699), kOrange);
    QCOMPARE(kept.pixel(0, 0), kBlack);
  }
};

QTEST_MAIN(TImageTest)
#include "TImageTest.moc"
