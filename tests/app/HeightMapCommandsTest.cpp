// The height map's own commands beyond the dialogs: "Save Height As…" writes a map that
// "Load Height" reads back to the same bytes (BMP) or a grey PNG of the same pixels, the
// name's extension choosing the type; "Invert Heights" on the window's map shows it inverted.
#include <QImage>
#include <QTemporaryDir>
#include <QtTest>
#include <cstdint>
#include <memory>
#include <string>

#include "app/HeightMapCommands.h"
#include "inputs/HeightMap.h"
#include "vcl/image/TBitmap.h"

namespace {

// A grey map of every grey, row by row, at a width that pads its rows.
vcl::TBitmap GreyRamp(int width, int height) {
  vcl::TBitmap map(width, height);
  for (int i = 0; i < height; ++i) {
    std::uint8_t* pixel = map.ScanLine(i);
    for (int j = 0; j < width; ++j, pixel += 3) {
      pixel[0] = pixel[1] = pixel[2] = static_cast<std::uint8_t>((i * width + j) % 256);
    }
  }
  return map;
}

}  // namespace

class HeightMapCommandsTest : public QObject {
  Q_OBJECT

 private slots:
  void savedMapReadsBack_data() {
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("png");
    using T = HeightMapCommands::MapType;
    QTest::newRow("BMP") << int(T::Bmp) << "map.bmp" << false;
    QTest::newRow("PNG") << int(T::Png) << "map.png" << true;
    QTest::newRow("BMP chosen, named .png") << int(T::Bmp) << "map.PNG" << true;
    QTest::newRow("PNG chosen, named .bmp") << int(T::Png) << "map.bmp" << false;
    QTest::newRow("PNG chosen, no extension") << int(T::Png) << "map" << true;
  }

  void savedMapReadsBack() {
    QFETCH(int, type);
    QFETCH(QString, name);
    QFETCH(bool, png);
    QTemporaryDir dir;
    const QString path = dir.filePath(name);
    const vcl::TBitmap map = GreyRamp(37, 11);
    HeightMapCommands::WriteMap(map, static_cast<HeightMapCommands::MapType>(type), path);

    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray start = file.read(8);
    if (!png) {
      QVERIFY(start.startsWith("BM"));
      vcl::TBitmap loaded;
      inputs::LoadHeightMap(path.toStdString(), loaded);
      QVERIFY(loaded == map);
      return;
    }
    QCOMPARE(start, QByteArray("\x89PNG\r\n\x1a\n"));
    const QImage image(path);
    QCOMPARE(image.format(), QImage::Format_Grayscale8);
    QCOMPARE(image.size(), QSize(37, 11));
    for (int y = 0; y < 11; ++y) {
      for (int x = 0; x < 37; ++x) QCOMPARE(image.constScanLine(y)[x], map.ScanLine(y)[3 * x]);
    }
  }

  void invertTwiceGivesTheLevelsBack() {
    vcl::TBitmap map = GreyRamp(16, 16);
    const vcl::TBitmap original = map;
    int shown = 0;
    HeightMapCommands commands(
        nullptr, [&map] { return &map; }, [&shown] { ++shown; });
    commands.InvertHeights();
    QCOMPARE(shown, 1);
    QCOMPARE(map.ScanLine(0)[0], std::uint8_t{255});
    commands.InvertHeights();
    for (int i = 0; i < 16; ++i) {
      for (int j = 0; j < 16; ++j) {
        QCOMPARE(map.ScanLine(i)[3 * j] / 29, original.ScanLine(i)[3 * j] / 29);
      }
    }
    // Nothing to invert: nothing shown.
    vcl::TBitmap empty;
    HeightMapCommands none(
        nullptr, [&empty] { return &empty; }, [&shown] { ++shown; });
    none.InvertHeights();
    QCOMPARE(shown, 2);
  }
};

QTEST_MAIN(HeightMapCommandsTest)
#include "HeightMapCommandsTest.moc"
