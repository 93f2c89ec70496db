// The PNG writer: rows read back as they were written, at every compression; a device that
// refuses bytes gives the write error, and is handed nothing more.
#include <QBuffer>
#include <QImage>
#include <QtTest>
#include <cstdint>
#include <optional>
#include <random>
#include <vector>

#include "vcl/errors/Exception.h"
#include "vcl/qt/image/PngGreyWriter.h"

namespace {

// Takes bytes until it holds `room`, then takes only what fits, as a full disk does; counts
// the writes after the first it did not take whole.
class FillingDevice : public QIODevice {
 public:
  explicit FillingDevice(qint64 room) : room_(room) { open(QIODevice::WriteOnly); }
  int writesAfterRefusal = 0;

 protected:
  qint64 readData(char*, qint64) override { return -1; }
  qint64 writeData(const char*, qint64 length) override {
    if (refused_) ++writesAfterRefusal;
    const qint64 taken = std::min(length, room_ - held_);
    held_ += taken;
    refused_ = refused_ || taken < length;
    return taken == 0 ? -1 : taken;
  }

 private:
  qint64 room_;
  qint64 held_ = 0;
  bool refused_ = false;
};

// Rows of grey values: runs of white with random ink, as text has, so that every filter and
// run has something to do.
std::vector<std::uint8_t> Pixels(int width, int height) {
  std::mt19937 random(static_cast<std::mt19937::result_type>(width * 7919 + height));
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) *
                                   static_cast<std::size_t>(height));
  for (std::uint8_t& p : pixels) {
    p = random() % 3 == 0 ? static_cast<std::uint8_t>(random()) : std::uint8_t{0xFF};
  }
  return pixels;
}

std::optional<vcl::Exception::Kind> WriteTo(QIODevice& device, int width, int height) {
  const std::vector<std::uint8_t> pixels = Pixels(width, height);
  try {
    vcl::PngGreyWriter writer(device, width, height, 3);
    for (int y = 0; y < height; ++y) {
      writer.WriteRow(pixels.data() +
                      static_cast<std::size_t>(y) * static_cast<std::size_t>(width));
    }
    writer.Finish();
  } catch (const vcl::Exception& e) {
    return e.kind();
  }
  return std::nullopt;
}

}  // namespace

class PngGreyWriterTest : public QObject {
  Q_OBJECT

 private slots:
  void rowsReadBackAsWritten_data() {
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("compression");
    QTest::newRow("one pixel") << 1 << 1 << vcl::PngGreyWriter::kMinCompression;
    QTest::newRow("odd width, smallest") << 3 << 5 << vcl::PngGreyWriter::kMaxCompression;
    QTest::newRow("rows past a padded width") << 257 << 40 << 3;
    QTest::newRow("more than one compressed piece") << 1001 << 300 << 6;
  }

  void rowsReadBackAsWritten() {
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(int, compression);
    const std::vector<std::uint8_t> pixels = Pixels(width, height);
    QBuffer file;
    file.open(QIODevice::WriteOnly);
    {
      vcl::PngGreyWriter writer(file, width, height, compression);
      for (int y = 0; y < height; ++y) {
        writer.WriteRow(pixels.data() +
                        static_cast<std::size_t>(y) * static_cast<std::size_t>(width));
      }
      writer.Finish();
    }
    const QImage image = QImage::fromData(file.data(), "PNG");
    QCOMPARE(image.format(), QImage::Format_Grayscale8);
    QCOMPARE(image.size(), QSize(width, height));
    for (int y = 0; y < height; ++y) {
      const auto row = pixels.begin() + y * width;
      QVERIFY2(std::equal(row, row + width, image.constScanLine(y)),
               qPrintable(QStringLiteral("row %1").arg(y)));
    }
  }

  void aDeviceThatRefusesBytesGivesTheWriteError_data() {
    // How much of the file the device takes, in per cent (the header, a row in the middle),
    // or all but the last byte (the end of the file).
    QTest::addColumn<int>("percent");
    QTest::newRow("refused at once") << 0;
    QTest::newRow("refused partway") << 50;
    QTest::newRow("the last byte refused") << 100;
  }

  void aDeviceThatRefusesBytesGivesTheWriteError() {
    QFETCH(int, percent);
    constexpr int kWidth = 1000;
    constexpr int kHeight = 800;
    QBuffer whole;
    whole.open(QIODevice::WriteOnly);
    QVERIFY(!WriteTo(whole, kWidth, kHeight).has_value());
    const qint64 size = whole.data().size();
    QVERIFY(size > 4 * (64 << 10));

    FillingDevice device(percent == 100 ? size - 1 : size * percent / 100);
    QCOMPARE(WriteTo(device, kWidth, kHeight), vcl::Exception::Kind::WriteError);
    QCOMPARE(device.writesAfterRefusal, 0);
  }
};

QTEST_MAIN(PngGreyWriterTest)
#include "PngGreyWriterTest.moc"
