// The picture reader: pictures of every pixel format Qt has, and files of every kind Qt's
// readers decode, against their colours laid over black as this test works them out from the
// pictures' own pixels; the grey filter on every row; the limits, checked by the header
// before decoding; and the errors.
#include <sys/stat.h>

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QTemporaryDir>
#include <QtTest>
#include <cmath>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "inputs/HeightMap.h"
#include "vcl/errors/Exception.h"
#include "vcl/image/TBitmap.h"
#include "vcl/qt/image/PictureReader.h"

Q_DECLARE_METATYPE(QImage)
Q_DECLARE_METATYPE(vcl::Exception::Kind)

namespace {

// A value of a channel from x, y and a seed, spread over the whole range, ends included.
int Level(int x, int y, int seed, int max) {
  const int v = (x * 37 + y * 101 + seed * 59) % 23;
  return v == 0 ? 0 : v == 1 ? max : v * max / 23;
}

// A picture in format whose pixels run through the whole range of every channel, alpha
// included when with alpha (0, full, and between).
QImage Sample(QImage::Format format, int width, int height, bool withAlpha) {
  QImage image(width, height, QImage::Format_RGBA64);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const int max = 65535;
      image.setPixelColor(
          x, y,
          QColor::fromRgba64(static_cast<quint16>(Level(x, y, 1, max)),
                             static_cast<quint16>(Level(x, y, 2, max)),
                             static_cast<quint16>(Level(x, y, 3, max)),
                             withAlpha ? static_cast<quint16>(Level(x, y, 4, max)) : max));
    }
  }
  return image.convertToFormat(format);
}

// A paletted picture: 40 colours, some of them partly or wholly transparent.
QImage Paletted(int width, int height, bool withAlpha) {
  QImage image(width, height, QImage::Format_Indexed8);
  QList<QRgb> table;
  for (int i = 0; i < 40; ++i) {
    table.append(qRgba(Level(i, 0, 1, 255), Level(i, 0, 2, 255), Level(i, 0, 3, 255),
                       withAlpha ? Level(i, 0, 4, 255) : 255));
  }
  image.setColorTable(table);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) image.setPixel(x, y, static_cast<uint>((x * 7 + y * 3) % 40));
  }
  return image;
}

// Fails with where and what when bitmap is not picture's colours (grey: their grey) or its
// row padding is not zero. A colour is each channel laid over black and made 8 bits as
// round(c * a * 255 / 65535²), worked out in floating point from the picture's pixels in
// 16 bits (of an 8-bit picture, c * 257 and a * 257, which gives round(c * a / 255)); slack
// is how far a channel may be from it, for a premultiplied picture whose colours Qt rounded
// on the way in.
void CompareWith(const vcl::TBitmap& bitmap, const QImage& picture, bool grey, int slack = 0) {
  QCOMPARE(bitmap.Width(), picture.width());
  QCOMPARE(bitmap.Height(), picture.height());
  const QImage wide = picture.convertToFormat(QImage::Format_RGBA64);
  for (int y = 0; y < picture.height(); ++y) {
    const std::uint8_t* row = bitmap.ScanLine(y);
    const auto* pixels = reinterpret_cast<const QRgba64*>(wide.constScanLine(y));
    for (int x = 0; x < picture.width(); ++x) {
      const QRgba64 p = pixels[x];
      const auto over = [&](quint16 c) {
        return static_cast<int>(
            std::lround(double(c) * double(p.alpha()) * 255.0 / (65535.0 * 65535.0)));
      };
      int b = over(p.blue()), g = over(p.green()), r = over(p.red());
      if (grey) b = g = r = (b + g + r) / 3;
      const std::uint8_t* at = row + 3 * x;
      if (std::abs(at[0] - b) > slack || std::abs(at[1] - g) > slack ||
          std::abs(at[2] - r) > slack) {
        QFAIL(qPrintable(QStringLiteral("pixel %1, %2 is %3 %4 %5, not %6 %7 %8")
                             .arg(x)
                             .arg(y)
                             .arg(at[0])
                             .arg(at[1])
                             .arg(at[2])
                             .arg(b)
                             .arg(g)
                             .arg(r)));
      }
    }
    for (std::size_t i = 3 * static_cast<std::size_t>(picture.width()); i < bitmap.RowStride();
         ++i) {
      QCOMPARE(row[i], std::uint8_t{0});
    }
  }
}

void Append16(QByteArray& bytes, int v) {
  bytes.append(static_cast<char>(v & 0xff));
  bytes.append(static_cast<char>(v >> 8));
}

// A GIF of the paletted frames (each at most 256 colours and of the first one's size), one
// after the other as an animation. The pixels are coded 9 bits each with a clear code
// before every 250, so that the code table never grows past 9 bits: no compression, but a
// valid LZW stream.
QByteArray Gif(const std::vector<QImage>& frames) {
  const QImage& first = frames.front();
  QByteArray gif("GIF89a");
  Append16(gif, first.width());
  Append16(gif, first.height());
  gif.append(static_cast<char>(0xf7));  // a global table of 256 colours
  gif.append(2, '\0');
  for (int i = 0; i < 256; ++i) {
    const QRgb c = i < first.colorCount() ? first.color(i) : 0;
    gif.append(static_cast<char>(qRed(c)));
    gif.append(static_cast<char>(qGreen(c)));
    gif.append(static_cast<char>(qBlue(c)));
  }
  for (const QImage& frame : frames) {
    gif.append("\x21\xf9\x04\x00\x0a\x00\x00\x00", 8);  // 100 ms, no transparency
    gif.append('\x2c');
    Append16(gif, 0);
    Append16(gif, 0);
    Append16(gif, frame.width());
    Append16(gif, frame.height());
    gif.append('\x00');
    gif.append('\x08');  // 8-bit codes at the start, 9 bits written
    QByteArray data;
    std::uint32_t bits = 0;
    int held = 0;
    const auto code = [&](std::uint32_t c) {
      bits |= c << held;
      held += 9;
      while (held >= 8) {
        data.append(static_cast<char>(bits & 0xff));
        bits >>= 8;
        held -= 8;
      }
    };
    int run = 0;
    for (int y = 0; y < frame.height(); ++y) {
      for (int x = 0; x < frame.width(); ++x) {
        if (run++ % 250 == 0) code(256);
        code(static_cast<std::uint32_t>(frame.pixelIndex(x, y)));
      }
    }
    code(257);
    if (held > 0) data.append(static_cast<char>(bits & 0xff));
    for (qsizetype at = 0; at < data.size(); at += 255) {
      const QByteArray block = data.mid(at, 255);
      gif.append(static_cast<char>(block.size()));
      gif.append(block);
    }
    gif.append('\x00');
  }
  gif.append('\x3b');
  return gif;
}

QByteArray Encoded(const QImage& picture, const char* format, int quality = -1) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  QImageWriter writer(&buffer, format);
  writer.setQuality(quality);
  if (!writer.write(picture)) qWarning() << "not written:" << writer.errorString();
  return bytes;
}

QString Write(const QTemporaryDir& folder, const QString& name, const QByteArray& bytes) {
  const QString path = folder.filePath(name);
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) return {};
  return path;
}

// A PNG chunk with its length and CRC.
QByteArray Chunk(const char* type, const QByteArray& data) {
  QByteArray body(type, 4);
  body.append(data);
  std::uint32_t crc = 0xffffffffu;
  for (const char c : body) {
    crc ^= static_cast<std::uint8_t>(c);
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
  }
  crc = ~crc;
  QByteArray chunk;
  const auto be32 = [&](std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) chunk.append(static_cast<char>(v >> shift));
  };
  be32(static_cast<std::uint32_t>(data.size()));
  chunk.append(body);
  be32(crc);
  return chunk;
}

// A PNG whose header claims width x height 8-bit RGB pixels, and whose pixel data is a few
// bytes of a zlib stream: what a decompression bomb shows before it is decoded.
QByteArray BombPng(std::uint32_t width, std::uint32_t height) {
  QByteArray header;
  for (const std::uint32_t v : {width, height}) {
    for (int shift = 24; shift >= 0; shift -= 8) header.append(static_cast<char>(v >> shift));
  }
  header.append("\x08\x02\x00\x00\x00", 5);
  return QByteArray("\x89PNG\r\n\x1a\n", 8) + Chunk("IHDR", header) +
         Chunk("IDAT", QByteArray("\x78\x9c\x62\x00\x00", 5)) + Chunk("IEND", {});
}

}  // namespace

class PictureReaderTest : public QObject {
  Q_OBJECT

 private slots:
  void convertsEveryPixelFormat_data();
  void convertsEveryPixelFormat();
  void readsEveryPictureFile_data();
  void readsEveryPictureFile();
  void refusesWhatNeedsMoreThanTheLimit_data();
  void refusesWhatNeedsMoreThanTheLimit();
  void refusesABombByItsHeader();
  void liftsQtsOwnAllocationLimitForTheRead();
  void errorsNameTheFile_data();
  void errorsNameTheFile();

 private:
  QTemporaryDir folder_;
};

void PictureReaderTest::convertsEveryPixelFormat_data() {
  QTest::addColumn<QImage>("picture");
  // The colours the bitmap must have, as a picture of a format without premultiplied alpha.
  QTest::addColumn<QImage>("expected");
  QTest::addColumn<int>("slack");
  // Odd width: rows with padding. Tall enough for several strips of a format converted a
  // strip at a time.
  const QImage source = Sample(QImage::Format_RGBA64, 1001, 300, true);
  for (int f = QImage::Format_Mono; f < QImage::NImageFormats; ++f) {
    const auto format = static_cast<QImage::Format>(f);
    const QImage picture = source.convertToFormat(format);
    const bool premultiplied = picture.pixelFormat().premultiplied() == QPixelFormat::Premultiplied;
    // Qt 6.4 takes the alpha out of premultiplied pixels of 16 bits or more wrongly, so
    // those are held to the picture before Qt premultiplied it.
    const bool wide = format == QImage::Format_RGBA64_Premultiplied ||
                      format == QImage::Format_RGBA16FPx4_Premultiplied ||
                      format == QImage::Format_RGBA32FPx4_Premultiplied;
    QTest::addRow("format %d", f) << picture << (wide ? source : picture)
                                  << (premultiplied ? 1 : 0);
  }
  QImage paletted = Paletted(13, 5, true);
  paletted.setColorCount(20);
  // An index past the colour table is black.
  QImage black = paletted;
  QList<QRgb> table = paletted.colorTable();
  table.resize(256, qRgba(0, 0, 0, 0));
  black.setColorTable(table);
  QTest::newRow("paletted, indexes past the colour table") << paletted << black << 0;
}

void PictureReaderTest::convertsEveryPixelFormat() {
  QFETCH(QImage, picture);
  QFETCH(QImage, expected);
  QFETCH(int, slack);
  CompareWith(vcl::ImageBitmap(picture, vcl::TBitmap::kMaxPixelBytes, nullptr), expected, false,
              slack);
  if (QTest::currentTestFailed()) return;
  CompareWith(vcl::ImageBitmap(picture, vcl::TBitmap::kMaxPixelBytes, inputs::ConvertRowToGrey),
              expected, true, slack);
}

void PictureReaderTest::readsEveryPictureFile_data() {
  QTest::addColumn<QByteArray>("file");
  // The picture the file holds, or null when its pixels are the ones Qt decodes from it
  // (a lossy format).
  QTest::addColumn<QImage>("picture");
  QTest::addColumn<int>("slack");

  const auto row = [](const char* name, const QImage& picture, const char* format, int slack) {
    QTest::newRow(name) << Encoded(picture, format) << picture << slack;
  };
  row("grey 8-bit PNG", Sample(QImage::Format_Grayscale8, 13, 5, false), "png", 0);
  row("grey 16-bit PNG", Sample(QImage::Format_Grayscale16, 13, 5, false), "png", 0);
  row("RGB PNG", Sample(QImage::Format_RGB32, 13, 5, false), "png", 0);
  row("RGBA PNG", Sample(QImage::Format_ARGB32, 13, 5, true), "png", 0);
  row("RGB 16-bit PNG", Sample(QImage::Format_RGBX64, 13, 5, false), "png", 0);
  row("RGBA 16-bit PNG", Sample(QImage::Format_RGBA64, 13, 5, true), "png", 0);
  row("paletted PNG", Paletted(13, 5, false), "png", 0);
  row("paletted PNG with alpha", Paletted(13, 5, true), "png", 0);
  row("1-bit PNG", Sample(QImage::Format_Mono, 13, 5, false), "png", 0);
  const QImage frame = Paletted(13, 5, false);
  QImage second = frame;
  second.fill(3);
  QTest::newRow("GIF") << Gif({frame}) << frame << 0;
  QTest::newRow("animated GIF: its first frame") << Gif({frame, second}) << frame << 0;
  QTest::newRow("JPEG") << Encoded(Sample(QImage::Format_RGB32, 13, 5, false), "jpeg", 90)
                        << QImage() << 0;
  QTest::newRow("grey JPEG") << Encoded(Sample(QImage::Format_Grayscale8, 13, 5, false), "jpeg", 90)
                             << QImage() << 0;
  const QList<QByteArray> writers = QImageWriter::supportedImageFormats();
  if (writers.contains("tiff")) {
    row("TIFF", Sample(QImage::Format_ARGB32, 13, 5, true), "tiff", 0);
    // Read back premultiplied in 16 bits.
    row("16-bit TIFF", Sample(QImage::Format_RGBA64, 13, 5, true), "tiff", 1);
  }
  if (writers.contains("webp")) {
    QTest::newRow("WebP, lossless")
        << Encoded(Sample(QImage::Format_ARGB32, 13, 5, true), "webp", 100) << QImage() << 0;
  }
}

void PictureReaderTest::readsEveryPictureFile() {
  QFETCH(QByteArray, file);
  QFETCH(QImage, picture);
  QFETCH(int, slack);
  QVERIFY(!file.isEmpty());
  const QString path = Write(folder_, QStringLiteral("picture"), file);
  if (picture.isNull()) picture = QImage(path);
  QVERIFY(!picture.isNull());

  CompareWith(vcl::ReadPicture(path, vcl::TBitmap::kMaxPixelBytes, nullptr), picture, false, slack);
  if (QTest::currentTestFailed()) return;
  CompareWith(vcl::ReadPicture(path, vcl::TBitmap::kMaxPixelBytes, inputs::ConvertRowToGrey),
              picture, true, slack);
}

void PictureReaderTest::refusesWhatNeedsMoreThanTheLimit_data() {
  QTest::addColumn<QImage>("picture");
  QTest::addColumn<qulonglong>("needed");
  // 10 x 10: the bitmap takes 10 rows of 32 bytes.
  QTest::newRow("grey: the bitmap is the larger")
      << Sample(QImage::Format_Grayscale8, 10, 10, false) << qulonglong{320};
  // Decoded, 8 bytes a pixel.
  QTest::newRow("16-bit RGBA: the decoded picture is the larger")
      << Sample(QImage::Format_RGBA64, 10, 10, true) << qulonglong{800};
}

void PictureReaderTest::refusesWhatNeedsMoreThanTheLimit() {
  QFETCH(QImage, picture);
  QFETCH(qulonglong, needed);
  const QString path = Write(folder_, QStringLiteral("limit.png"), Encoded(picture, "png"));
  CompareWith(vcl::ReadPicture(path, needed, nullptr), picture, false);
  try {
    vcl::ReadPicture(path, needed - 1, nullptr);
    QFAIL("read past the limit");
  } catch (const vcl::Exception& e) {
    QCOMPARE(e.kind(), vcl::Exception::Kind::PictureTooLargeToLoad);
    QCOMPARE(QString::fromUtf8(e.what()),
             QStringLiteral("The picture %1 is 10 × 10 pixels and needs %2 bytes to load; a "
                            "height map can take %3 bytes")
                 .arg(path)
                 .arg(needed)
                 .arg(needed - 1));
  }
}

void PictureReaderTest::refusesABombByItsHeader() {
  const QString path = Write(folder_, QStringLiteral("bomb.png"), BombPng(100000, 100000));
  try {
    vcl::ReadPicture(path);
    QFAIL("read a bomb");
  } catch (const vcl::Exception& e) {
    QCOMPARE(e.kind(), vcl::Exception::Kind::PictureTooLargeToLoad);
    // Decoded as 32-bit pixels, 4 * 10^10 bytes, more than the bitmap's 3 * 10^10; a decoder
    // that had started would have found the pixel data short instead.
    QCOMPARE(QString::fromUtf8(e.what()),
             QStringLiteral("The picture %1 is 100000 × 100000 pixels and needs 38147.0 MiB to "
                            "load; a height map can take 1024 MiB")
                 .arg(path));
  }
}

void PictureReaderTest::liftsQtsOwnAllocationLimitForTheRead() {
  // 600 x 600 16-bit RGBA decodes into 2.7 MiB, past a limit of 1 MiB set for Qt; the
  // reader's own limit lets it through, and Qt's is as it was after.
  const QImage picture = Sample(QImage::Format_RGBA64, 600, 600, true);
  const QString path = Write(folder_, QStringLiteral("big.png"), Encoded(picture, "png"));
  const int before = QImageReader::allocationLimit();
  QImageReader::setAllocationLimit(1);
  std::optional<vcl::TBitmap> bitmap;
  try {
    bitmap = vcl::ReadPicture(path, 8 << 20, nullptr);
  } catch (const vcl::Exception& e) {
    QImageReader::setAllocationLimit(before);
    QFAIL(e.what());
  }
  const int after = QImageReader::allocationLimit();
  QImageReader::setAllocationLimit(before);
  QCOMPARE(after, 1);
  CompareWith(*bitmap, picture, false);
}

void PictureReaderTest::errorsNameTheFile_data() {
  QTest::addColumn<QString>("name");
  QTest::addColumn<QByteArray>("file");
  QTest::addColumn<vcl::Exception::Kind>("kind");

  const QByteArray png = Encoded(Sample(QImage::Format_RGB32, 64, 64, false), "png");
  QTest::newRow("truncated PNG") << QStringLiteral("cut.png") << png.left(png.size() / 2)
                                 << vcl::Exception::Kind::PictureUnreadable;
  QByteArray noise;
  for (int i = 0; i < 4096; ++i) noise.append(static_cast<char>((i * 7919 + 13) % 251));
  QTest::newRow("random bytes") << QStringLiteral("noise.png") << noise
                                << vcl::Exception::Kind::PictureUnreadable;
  QTest::newRow("empty file") << QStringLiteral("empty.png") << QByteArray()
                              << vcl::Exception::Kind::PictureUnreadable;
  QTest::newRow("missing") << QStringLiteral("missing.png") << QByteArray()
                           << vcl::Exception::Kind::FOpenError;
  QTest::newRow("folder") << QStringLiteral("folder") << QByteArray()
                          << vcl::Exception::Kind::FOpenError;
  // Opening it would wait for a writer for good.
  QTest::newRow("pipe") << QStringLiteral("pipe") << QByteArray()
                        << vcl::Exception::Kind::FOpenError;
}

void PictureReaderTest::errorsNameTheFile() {
  QFETCH(QString, name);
  QFETCH(QByteArray, file);
  QFETCH(vcl::Exception::Kind, kind);
  const QString path = folder_.filePath(name);
  if (name == QLatin1String("folder")) {
    QVERIFY(QDir().mkpath(path));
  } else if (name == QLatin1String("pipe")) {
    QVERIFY(::mkfifo(QFile::encodeName(path).constData(), 0600) == 0);
  } else if (name != QLatin1String("missing.png")) {
    QVERIFY(!Write(folder_, name, file).isEmpty());
  }
  try {
    vcl::ReadPicture(path);
    QFAIL("read");
  } catch (const vcl::Exception& e) {
    QCOMPARE(e.kind(), kind);
    const QString message = QString::fromUtf8(e.what());
    if (kind == vcl::Exception::Kind::FOpenError) {
      QCOMPARE(message, QStringLiteral("ファイル %1 は開けません").arg(path));
    } else {
      const QString start = QStringLiteral("Cannot read the picture %1: ").arg(path);
      QVERIFY2(message.startsWith(start) && message.size() > start.size(), e.what());
    }
  }
}

QTEST_GUILESS_MAIN(PictureReaderTest)
#include "PictureReaderTest.moc"
