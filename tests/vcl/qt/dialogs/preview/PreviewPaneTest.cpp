// The picture-open dialog's preview: what it reads from a file, how it shows it, the
// larger window behind its button, and the preview inside the real dialog.
#include <sys/stat.h>

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QStyle>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QtTest>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "support/BmpBuilder.h"
#include "support/ModalWindow.h"
#include "support/WaitFor.h"
#include "vcl/qt/dialogs/TOpenPictureDialog.h"
#include "vcl/qt/dialogs/preview/PictureFile.h"
#include "vcl/qt/dialogs/preview/PreviewPane.h"

namespace {

using testing_support::BmpParts;
using testing_support::MakeBmp;

// The name's extension matters to the tests, as some give a file one that does not match its
// bytes. The bytes come as a std::string because they may hold zeros.
QString Temp(const std::string& name, const std::string& bytes) {
  return QString::fromStdString(testing_support::WriteTempFile(name, bytes));
}

// Low byte first, as BMP, ICO and metafiles store numbers: 0x0300 becomes 00 03. Bits above the
// lowest 16 are dropped. The shift binds tighter than the mask, so no parentheses are needed.
void PutWord(std::string& out, std::uint32_t value) {
  out += static_cast<char>(value & 0xFF);
  out += static_cast<char>(value >> 8 & 0xFF);
}

// Low word first, so together with PutWord the four bytes run from lowest to highest: 0x9AC6CDD7
// becomes D7 CD C6 9A.
void PutDWord(std::string& out, std::uint32_t value) {
  PutWord(out, value & 0xFFFF);
  PutWord(out, value >> 16);
}

// An image of ARGB pixels, rows top to bottom.
QImage Pixels(int width, int height, const std::vector<QRgb>& pixels) {
  QImage image(width, height, QImage::Format_ARGB32);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      // The index runs along a row before moving down, so pixel (1, 1) of a 3 x 2 image is entry
      // 4. The vector must hold at least width * height entries, since nothing checks the index.
      image.setPixel(x, y, pixels[static_cast<std::size_t>(y * width + x)]);
    }
  }
  return image;
}

// A 24-bit BMP of the image's colours (bottom-up rows, as most files have them).
std::string Bmp24(const QImage& image) {
  BmpParts parts;
  parts.width = image.width();
  parts.height = image.height();
  for (int y = image.height() - 1; y >= 0; --y) {
    std::string row;
    for (int x = 0; x < image.width(); ++x) {
      const QRgb pixel = image.pixel(x, y);
      // A BMP pixel is stored blue first, the reverse of the order in qRgb's arguments.
      row += static_cast<char>(qBlue(pixel));
      row += static_cast<char>(qGreen(pixel));
      row += static_cast<char>(qRed(pixel));
    }
    // BMP rows take a multiple of four bytes. Three pixels are 9 bytes, and (9 + 3) / 4 * 4 pads
    // them to 12; without the padding the rows after the first would be read shifted.
    row.resize((row.size() + 3) / 4 * 4, '\0');
    parts.pixels += row;
  }
  return MakeBmp(parts);
}

// An icon file of 32-bit images (each a BITMAPINFOHEADER of twice the height, the colour
// pixels bottom-up as B G R A, then an all-zero AND mask), written byte by byte.
std::string Ico(const std::vector<QImage>& images) {
  std::string out;
  PutWord(out, 0);  // reserved
  PutWord(out, 1);  // icon
  PutWord(out, static_cast<std::uint32_t>(images.size()));
  std::vector<std::string> bodies;
  for (const QImage& image : images) {
    std::string body;
    const auto width = static_cast<std::uint32_t>(image.width());
    const auto height = static_cast<std::uint32_t>(image.height());
    PutDWord(body, 40);
    PutDWord(body, width);
    // The height counts the colour rows and the mask rows together, so a 2 x 2 image announces 4.
    PutDWord(body, 2 * height);
    PutWord(body, 1);   // planes
    PutWord(body, 32);  // bits
    // The rest of the 40-byte header: compression, image size, two resolutions and two colour
    // counts. The fields above take 16 bytes and these six take 24.
    for (int i = 0; i < 6; ++i) PutDWord(body, 0);
    for (int y = image.height() - 1; y >= 0; --y) {
      for (int x = 0; x < image.width(); ++x) {
        const QRgb pixel = image.pixel(x, y);
        body += static_cast<char>(qBlue(pixel));
        body += static_cast<char>(qGreen(pixel));
        body += static_cast<char>(qRed(pixel));
        body += static_cast<char>(qAlpha(pixel));
      }
    }
    // The mask has one bit a pixel, in rows padded to 32 bits: 3 pixels wide gives (3 + 31) / 32 *
    // 4 = 4 bytes. Zero bits mask nothing out, which leaves transparency to the alpha channel.
    const std::size_t maskRow = (width + 31) / 32 * 4;
    body.append(maskRow * height, '\0');
    bodies.push_back(body);
  }
  // The first image starts behind the 6-byte file header and one 16-byte entry per image. With
  // three images that is 54; a first body of 48 bytes (1 x 1: 40 header, 4 colour, 4 mask) puts
  // the second at 102.
  std::uint32_t offset = 6 + 16 * static_cast<std::uint32_t>(images.size());
  for (std::size_t i = 0; i < images.size(); ++i) {
    // Width and height get one byte each in the entry, so images passed in must stay below 256
    // pixels a side to be stored as they are.
    out += static_cast<char>(images[i].width());
    out += static_cast<char>(images[i].height());
    out += '\0';  // colours
    out += '\0';  // reserved
    PutWord(out, 1);
    PutWord(out, 32);
    PutDWord(out, static_cast<std::uint32_t>(bodies[i].size()));
    PutDWord(out, offset);
    offset += static_cast<std::uint32_t>(bodies[i].size());
  }
  // The bodies must follow in the order of the entries, because the offsets were summed in that
  // order.
  for (const auto& body : bodies) out += body;
  return out;
}

// A WMF record: its size in words, its function, its 16-bit parameters.
void WmfRecord(std::string& out, std::uint16_t function, std::vector<std::int16_t> words) {
  // The size counts the record's own header: two words for the size and one for the function. The
  // brush record with its four parameters is 7 words long.
  PutDWord(out, static_cast<std::uint32_t>(3 + words.size()));
  PutWord(out, function);
  for (const std::int16_t word : words) PutWord(out, static_cast<std::uint16_t>(word));
}

// A placeable WMF of a 100 x 50 box at 96 units an inch (100 x 50 pixels): a red rectangle
// from (20, 10) to (80, 40), no outline, on white.
std::string PlaceableWmf() {
  std::string records;
  WmfRecord(records, 0x02FC, {0, 0x00FF, 0, 0});  // CreateBrushIndirect: solid red
  WmfRecord(records, 0x02FA, {5, 0, 0, 0, 0});    // CreatePenIndirect: PS_NULL
  // Objects are numbered in the order they are created, so 0 is the brush and 1 the pen. Both must
  // be selected before the rectangle is drawn, or it would get the default outline and fill.
  WmfRecord(records, 0x012D, {0});                // SelectObject
  WmfRecord(records, 0x012D, {1});
  WmfRecord(records, 0x020B, {0, 0});            // SetWindowOrg (y, x)
  WmfRecord(records, 0x020C, {50, 100});         // SetWindowExt (y, x)
  WmfRecord(records, 0x041B, {40, 80, 10, 20});  // Rectangle (bottom, right, top, left)
  WmfRecord(records, 0x0000, {});                // EOF

  std::string out;
  PutDWord(out, 0x9AC6CDD7u);  // placeable key
  PutWord(out, 0);
  for (const std::uint32_t v : {0u, 0u, 100u, 50u}) PutWord(out, v);  // bounding box
  PutWord(out, 96);                                                   // units an inch
  PutDWord(out, 0);
  // The checksum is the exclusive or of the ten 16-bit words written so far (20 bytes), so it must
  // be computed before anything else is appended. The casts to an unsigned byte keep a char such
  // as 0xD7 from being sign-extended into the upper bits.
  std::uint32_t checksum = 0;
  for (std::size_t i = 0; i < out.size(); i += 2) {
    checksum ^= static_cast<std::uint8_t>(out[i]) |
                static_cast<std::uint32_t>(static_cast<std::uint8_t>(out[i + 1])) << 8;
  }
  PutWord(out, checksum);
  PutWord(out, 1);  // in memory
  PutWord(out, 9);  // header words
  PutWord(out, 0x0300);
  // The size in words covers the 9-word header and the records, and leaves out the placeable
  // header in front of them.
  PutDWord(out, static_cast<std::uint32_t>(9 + records.size() / 2));
  PutWord(out, 2);   // objects
  // The pen record is the longest: 3 words of record header and 5 parameters.
  PutDWord(out, 8);  // largest record, in words
  PutWord(out, 0);
  return out + records;
}

// Unlike a WMF record, the type comes first, the size is in bytes and the values are 32 bits wide.
// The size includes the 8 bytes of type and size, so four values make 24.
void EmfRecord(std::string& out, std::uint32_t type, std::vector<std::uint32_t> values) {
  PutDWord(out, type);
  PutDWord(out, static_cast<std::uint32_t>(8 + 4 * values.size()));
  for (const std::uint32_t value : values) PutDWord(out, value);
}

// An EMF whose frame is one inch by half an inch (96 x 48 pixels): a red rectangle from
// (24, 12) to (72, 36), no outline, on white.
std::string Emf() {
  std::string records;
  // Handle 0 is reserved in an EMF, so the brush is number 1. The colour has red in its lowest
  // byte, hence 0x0000FF for red, where a QRgb has blue there.
  EmfRecord(records, 39, {1, 0, 0x0000FF, 0});  // CreateBrushIndirect 1: solid red
  EmfRecord(records, 37, {1});                  // SelectObject
  EmfRecord(records, 37, {0x80000008u});        // SelectObject NULL_PEN
  EmfRecord(records, 43, {24, 12, 72, 36});     // Rectangle
  // The end record repeats its own size as its last value: 8 + 3 * 4 = 20.
  EmfRecord(records, 14, {0, 16, 20});          // EOF

  std::string out;
  PutDWord(out, 1);                                                       // EMR_HEADER
  PutDWord(out, 88);                                                      // its size
  // The bounds are inclusive, so 0 to 95 and 0 to 47 cover 96 x 48 pixels, in step with the frame:
  // 2540 hundredths of a millimetre are one inch.
  for (const std::uint32_t v : {0u, 0u, 95u, 47u}) PutDWord(out, v);      // bounds
  for (const std::uint32_t v : {0u, 0u, 2540u, 1270u}) PutDWord(out, v);  // frame, 0.01 mm
  PutDWord(out, 0x464D4520u);                                             // " EMF"
  PutDWord(out, 0x10000);
  PutDWord(out, static_cast<std::uint32_t>(88 + records.size()));
  // The header counts as a record too, beside the five made above. The handle count likewise
  // includes the reserved handle 0 with the brush.
  PutDWord(out, 6);  // records
  PutWord(out, 2);   // handles
  PutWord(out, 0);
  for (int i = 0; i < 3; ++i) PutDWord(out, 0);                             // description, palette
  // The reference device is 960 pixels across 254 mm, which is 10 inches. This ratio turns the
  // one-inch frame into 96 pixels.
  for (const std::uint32_t v : {960u, 960u, 254u, 254u}) PutDWord(out, v);  // 96 dpi
  return out + records;
}

// qRgb sets the alpha to 255, so comparing these with QImage::pixel also checks that the pixel is
// opaque.
const QRgb kRed = qRgb(255, 0, 0);
const QRgb kGreen = qRgb(0, 255, 0);
const QRgb kBlue = qRgb(0, 0, 255);
const QRgb kWhite = qRgb(255, 255, 255);
const QRgb kOrange = qRgb(255, 128, 0);

// Three by two, every pixel a different colour, so that a swapped channel, row or column
// shows.
QImage Colours3x2() {
  return Pixels(3, 2, {kRed, kGreen, kBlue, kWhite, kOrange, qRgb(10, 20, 30)});
}

// A newly made QImage has undefined contents, so the fill has to cover it before use.
QImage Filled(int width, int height, QRgb colour) {
  QImage image(width, height, QImage::Format_ARGB32);
  image.fill(colour);
  return image;
}

// Finds the label by its object name, and gives null if the pane has no child label of that name.
QLabel* CaptionOf(const vcl::PreviewPane& preview) {
  return preview.findChild<QLabel*>(QStringLiteral("pictureCaption"));
}

// The file dialog list's entry of that name, in the folder it shows.
QModelIndex ItemNamed(const QListView& files, const QString& name) {
  // The rows are counted below the view's root index, because a file system model holds a tree and
  // its top level is not the folder shown. An invalid index means the name is not listed, perhaps
  // not yet, so callers can poll with this.
  const QAbstractItemModel* model = files.model();
  for (int row = 0; row < model->rowCount(files.rootIndex()); ++row) {
    const QModelIndex item = model->index(row, 0, files.rootIndex());
    if (item.data().toString() == name) return item;
  }
  return {};
}

// The names of the files the dialog's list highlights.
QStringList HighlightedNames(const QListView& files) {
  QStringList names;
  // Reads the selection and not the current index, since an entry can be current without being
  // highlighted. selectedRows gives the first column's index, which carries the name.
  for (const QModelIndex& row : files.selectionModel()->selectedRows()) {
    names << row.data().toString();
  }
  return names;
}

// Runs act on the next modal file dialog once it is shown.
void WhenDialog(std::function<void(QFileDialog*)> act) {
  // Call this before Execute, which does not return while the dialog is open. The action must end
  // the dialog itself, by rejecting it or accepting a file.
  testing_support::WhenModal<QFileDialog>(std::move(act));
}

}  // namespace

// Qt Test runs each slot as a test of its own; a slot ending in _data fills the table for the slot
// it is named after, which then runs once per row. Tests of the pane alone call it directly, while
// those of the real dialog record what they see in a callback and check it after Execute returns.
class PreviewPaneTest : public QObject {
  Q_OBJECT

 private slots:
  void readsThePictureByWhatTheFileHolds_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QImage>("expected");  // null: nothing to show

    const auto add = [](const char* row, const char* name, const std::string& bytes,
                        const QImage& expected) {
      // The length is passed along because the files contain zero bytes, at which a plain C string
      // would end.
      QTest::newRow(row) << QString::fromLatin1(name)
                         << QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size()))
                         << expected;
    };

    add("BMP, 24 bits", "colours.bmp", Bmp24(Colours3x2()), Colours3x2());
    {
      BmpParts parts;  // 8 bits through the colour table, top-down
      parts.width = 2;
      // A negative height means the first row stored is the top one, the opposite of what Bmp24
      // writes.
      parts.height = -2;
      parts.bitCount = 8;
      parts.palette = {0xFF0000, 0x00FF00, 0x0000FF};
      // Two rows of two palette indices, each padded to four bytes: 0 1 is red, green and 2 0 is
      // blue, red. The explicit length of 8 keeps the string from ending at its first zero.
      parts.pixels = std::string("\0\1\0\0\2\0\0\0", 8);
      add("BMP, 8 bits", "palette.bmp", MakeBmp(parts), Pixels(2, 2, {kRed, kGreen, kBlue, kRed}));
    }
    add("a BMP named .ico", "really-a-bmp.ico", Bmp24(Colours3x2()), Colours3x2());
    add("ICO, 32 bits", "two.ico", Ico({Pixels(2, 2, {kRed, kGreen, kBlue, kWhite})}),
        Pixels(2, 2, {kRed, kGreen, kBlue, kWhite}));
    // The largest image stands in the middle, so that a reader taking the first or the last one
    // fails. The three have different sizes, so a wrong choice already shows in the size.
    add("ICO, the largest of three", "three.ico",
        Ico({Filled(1, 1, kRed), Pixels(3, 2, {kRed, kGreen, kBlue, kWhite, kRed, kBlue}),
             Filled(2, 2, kGreen)}),
        Pixels(3, 2, {kRed, kGreen, kBlue, kWhite, kRed, kBlue}));
    add("a cut BMP", "cut.bmp", Bmp24(Colours3x2()).substr(0, 40), QImage());
    {
      BmpParts parts;
      parts.bitCount = 7;
      parts.pixels = std::string(4, '\0');
      add("a BMP of no known layout", "seven.bmp", MakeBmp(parts), QImage());
    }
    // At 24 bits the pixels would need 36,000 * 12,000 = 432,000,000 bytes. The expected result is
    // no picture, not a blank one of that size.
    add(
        "a BMP of 12,000 x 12,000 without its pixels", "huge.bmp",
        [] {
          BmpParts parts;
          parts.width = 12000;
          parts.height = 12000;
          return MakeBmp(parts);
        }(),
        QImage());
    // The header announces one image, but its 16-byte entry breaks off after 8 bytes, before the
    // size and offset of the image.
    add("a cut ICO", "cut.ico", std::string("\0\0\1\0\1\0\x10\x10\0\0\1\0\x20\0", 14), QImage());
    add("an ICO of no images", "empty.ico", std::string("\0\0\1\0\0\0", 6), QImage());
    add("an empty file", "empty.bmp", std::string(), QImage());
    add("a text file", "text.bmp", std::string("just some text\n"), QImage());
    add("a WMF header and nothing else", "short.wmf", std::string("\1\0\x09\0\0\3", 6), QImage());
  }

  void readsThePictureByWhatTheFileHolds() {
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(QImage, expected);
    const QString path = Temp(name.toStdString(), bytes.toStdString());
    const QImage picture = vcl::ReadPictureFile(path);
    QCOMPARE(picture.isNull(), expected.isNull());
    // A null image has no size or pixels worth comparing, so such rows end here.
    if (expected.isNull()) return;
    QCOMPARE(picture.size(), expected.size());
    // The reader may return another pixel format, and QImage's comparison treats images of
    // different formats as different even when their colours agree.
    QCOMPARE(picture.convertToFormat(QImage::Format_ARGB32), expected);
  }

  void drawsMetafiles_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QPoint>("inside");
    QTest::addColumn<QPoint>("outside");
    const auto bytes = [](const std::string& b) {
      return QByteArray(b.data(), static_cast<qsizetype>(b.size()));
    };
    QTest::newRow("placeable WMF") << QStringLiteral("box.wmf") << bytes(PlaceableWmf())
                                   << QSize(100, 50) << QPoint(50, 25) << QPoint(5, 5);
    QTest::newRow("EMF") << QStringLiteral("box.emf") << bytes(Emf()) << QSize(96, 48)
                         << QPoint(48, 24) << QPoint(90, 42);
    // The contents decide, not the extension. The outside point is at the height of the rectangle
    // but left of it, while the row above looks below and to the right.
    QTest::newRow("an EMF named .bmp") << QStringLiteral("emf-inside.bmp") << bytes(Emf())
                                       << QSize(96, 48) << QPoint(30, 30) << QPoint(10, 24);
  }

  void drawsMetafiles() {
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(QSize, size);
    QFETCH(QPoint, inside);
    QFETCH(QPoint, outside);
    const QString path = Temp(name.toStdString(), bytes.toStdString());
    const QImage picture = vcl::ReadPictureFile(path);
    QCOMPARE(picture.size(), size);
    // The sampled points lie well away from the rectangle's edges, where smoothing could blend the
    // colours, so the comparison can be exact.
    QCOMPARE(picture.pixel(inside), kRed);
    QCOMPARE(picture.pixel(outside), kWhite);

    vcl::PreviewPane preview;
    preview.ShowFile(path);
    QCOMPARE(CaptionOf(preview)->text(),
             QStringLiteral("画像: (%1x%2)").arg(size.width()).arg(size.height()));
    QVERIFY(preview.PreviewButton()->isEnabled());
  }

  void showsNothingOfWhatIsNoFile_data() {
    QTest::addColumn<QString>("path");
    const QString file = Temp("present.bmp", Bmp24(Colours3x2()));
    const QString folder = QFileInfo(file).absolutePath();
    const QString fifo = folder + QStringLiteral("/pipe.bmp");
    // mkfifo fails if the name exists, so the folder must not hold a pipe.bmp from before. A
    // failure here ends the function before any row is added.
    QVERIFY(::mkfifo(QFile::encodeName(fifo).constData(), 0600) == 0);
    QTest::newRow("a missing file") << folder + QStringLiteral("/missing.bmp");
    QTest::newRow("a folder") << folder;
    // Reading this one to its end would never finish, as it supplies zeros without limit.
    QTest::newRow("a device") << QStringLiteral("/dev/zero");
    QTest::newRow("a pipe") << fifo;  // reading it would wait for a writer
    QTest::newRow("no name") << QString();
  }

  void showsNothingOfWhatIsNoFile() {
    QFETCH(QString, path);
    QVERIFY(vcl::ReadPictureFile(path).isNull());
  }

  void captionAndButtonFollowThePicture() {
    vcl::PreviewPane preview;
    QLabel* caption = CaptionOf(preview);
    QVERIFY(caption != nullptr);
    // The text without a picture has no space after the colon, while the one with a size has. The
    // comparisons are exact, so the two forms must not be mixed up.
    QCOMPARE(caption->text(), QStringLiteral("画像:(なし)"));
    QVERIFY(!preview.PreviewButton()->isEnabled());
    QCOMPARE(preview.PreviewButton()->toolTip(), QStringLiteral("プレビュー"));

    preview.ShowFile(Temp("caption.bmp", Bmp24(Colours3x2())));
    QCOMPARE(caption->text(), QStringLiteral("画像: (3x2)"));
    QCOMPARE(preview.Caption(), caption->text());
    QVERIFY(preview.PreviewButton()->isEnabled());
    QCOMPARE(preview.Picture().convertToFormat(QImage::Format_ARGB32), Colours3x2());

    // The second picture is twice as wide as high, which shows both that the old size is replaced
    // and that width comes before height.
    preview.ShowFile(Temp("caption.ico", Ico({Filled(16, 8, kBlue)})));
    QCOMPARE(caption->text(), QStringLiteral("画像: (16x8)"));

    // A broken file after a picture: nothing, and the button off again.
    preview.ShowFile(Temp("broken.bmp", std::string("BM broken")));
    QCOMPARE(caption->text(), QStringLiteral("画像:(なし)"));
    QVERIFY(preview.Picture().isNull());
    QVERIFY(!preview.PreviewButton()->isEnabled());
  }

  void fitsThePictureIntoTheArea_data() {
    QTest::addColumn<QSize>("picture");
    QTest::addColumn<QRect>("area");
    QTest::addColumn<QRect>("expected");
    // A small picture is centred, not enlarged: (100 - 20) / 2 = 40 from the left and (100 - 10) /
    // 2 = 45 from the top.
    QTest::newRow("fits: natural size, centred")
        << QSize(20, 10) << QRect(0, 0, 100, 100) << QRect(40, 45, 20, 10);
    QTest::newRow("exactly the area")
        << QSize(100, 50) << QRect(5, 5, 100, 50) << QRect(5, 5, 100, 50);
    // The width decides: 400 to 100 is a quarter, so the height becomes 25. The 75 pixels left
    // over are halved and rounded down to 37.
    QTest::newRow("too wide") << QSize(400, 100) << QRect(0, 0, 100, 100) << QRect(0, 37, 100, 25);
    // The area's own offset is added to the centring: 10 + (100 - 10) / 2 = 55.
    QTest::newRow("too tall") << QSize(30, 300) << QRect(10, 0, 100, 100) << QRect(55, 0, 10, 100);
    // Both sides are too large, and the smaller scale wins: 200 / 1000 = 0.2 against 160 / 500 =
    // 0.32. That gives 200 x 100, with 30 pixels above.
    QTest::newRow("too large both ways")
        << QSize(1000, 500) << QRect(0, 0, 200, 160) << QRect(0, 30, 200, 100);
    // Scaled by 1/100 the height would round to nothing, so it is held at 1 and the line stays
    // visible.
    QTest::newRow("a hair line keeps a pixel")
        << QSize(10000, 1) << QRect(0, 0, 100, 100) << QRect(0, 49, 100, 1);
    QTest::newRow("no picture") << QSize() << QRect(0, 0, 100, 100) << QRect();
  }

  void fitsThePictureIntoTheArea() {
    QFETCH(QSize, picture);
    QFETCH(QRect, area);
    QFETCH(QRect, expected);
    QCOMPARE(vcl::PreviewPane::FitInto(picture, area), expected);
  }

  void drawsAShrunkPictureKeepingItsAspectRatio() {
    vcl::PreviewPane preview;
    preview.resize(240, 300);
    preview.show();
    QVERIFY(QTest::qWaitForWindowExposed(&preview));
    // Left half red, right half blue, four times as wide as high.
    QImage picture(800, 200, QImage::Format_ARGB32);
    picture.fill(kRed);
    for (int y = 0; y < 200; ++y) {
      for (int x = 400; x < 800; ++x) picture.setPixel(x, y, kBlue);
    }
    preview.SetPicture(picture);

    const QRect area = preview.PictureArea()->contentsRect();
    const QRect drawn = preview.PictureRect();
    QVERIFY(area.contains(drawn));
    QCOMPARE(drawn.width(), area.width());
    // The height is a whole number of pixels, and being off by one there counts as four pixels of
    // width.
    QVERIFY(qAbs(drawn.width() - 4 * drawn.height()) <= 4);

    const QImage shown = preview.PictureArea()->grab().toImage();
    const int middle = drawn.center().y();
    // Sampled two pixels in from each end, clear of the border where scaling may blend colours.
    // Red on the left and blue on the right also rules out a mirrored picture.
    QCOMPARE(shown.pixel(drawn.left() + 2, middle), kRed);
    QCOMPARE(shown.pixel(drawn.right() - 2, middle), kBlue);
    // Above and below the picture the area shows no picture.
    QVERIFY(shown.pixel(drawn.center().x(), drawn.top() - 3) != kRed);
    QVERIFY(shown.pixel(drawn.center().x(), drawn.top() - 3) != kBlue);
    QVERIFY(shown.pixel(drawn.center().x(), drawn.bottom() + 3) != kBlue);

    // A small picture is not enlarged.
    preview.SetPicture(Filled(7, 5, kGreen));
    QCOMPARE(preview.PictureRect().size(), QSize(7, 5));
    const QImage small = preview.PictureArea()->grab().toImage();
    QCOMPARE(small.pixel(preview.PictureRect().center()), kGreen);
    QVERIFY(small.pixel(preview.PictureRect().topLeft() - QPoint(1, 1)) != kGreen);
  }

  void theButtonOpensTheLargerPreview() {
    vcl::PreviewPane preview;
    preview.show();
    QVERIFY(QTest::qWaitForWindowExposed(&preview));
    preview.ShowFile(Temp("window.bmp", Bmp24(Colours3x2())));
    QVERIFY(preview.PreviewWindow() == nullptr);

    QTest::mouseClick(preview.PreviewButton(), Qt::LeftButton);
    QDialog* window = preview.PreviewWindow();
    QVERIFY(window != nullptr);
    QVERIFY(window->isVisible());
    QCOMPARE(window->windowTitle(), QStringLiteral("プレビュー"));
    auto* shown = window->findChild<QLabel*>(QStringLiteral("previewPicture"));
    QVERIFY(shown != nullptr);
    // The label's pixmap is compared pixel by pixel, so the larger window has to show a small
    // picture at its natural size.
    QCOMPARE(shown->pixmap().toImage().convertToFormat(QImage::Format_ARGB32), Colours3x2());

    window->close();
    // Closing may leave the window's deletion to the event loop, so the pointer is given time to
    // become null.
    WAIT_VERIFY(preview.PreviewWindow() == nullptr);  // closed windows go away
  }

  // A window manager shortens a title that does not fit beside the title bar's icon and
  // buttons.
  void theLargerPreviewOfATinyPictureHasRoomForItsTitle() {
    vcl::PreviewPane preview;
    preview.show();
    QVERIFY(QTest::qWaitForWindowExposed(&preview));
    preview.SetPicture(Filled(3, 2, kGreen));
    QTest::mouseClick(preview.PreviewButton(), Qt::LeftButton);
    QDialog* window = preview.PreviewWindow();
    QVERIFY(window != nullptr);
    // Bold gives a wide estimate of the title, since the window manager's real font is unknown
    // here.
    QFont bold = QFontDatabase::systemFont(QFontDatabase::TitleFont);
    bold.setBold(true);
    // The title, and the icon and three buttons, each at least as wide as the title bar is
    // high.
    const int needed = QFontMetrics(bold).horizontalAdvance(window->windowTitle()) +
                       4 * window->style()->pixelMetric(QStyle::PM_TitleBarHeight);
    QVERIFY2(window->width() >= needed,
             qPrintable(QStringLiteral("%1 wide, %2 needed").arg(window->width()).arg(needed)));
    QVERIFY(window->width() <= window->screen()->availableSize().width());
    window->close();
  }

  void theLargerPreviewScrollsALargePicture() {
    vcl::PreviewPane preview;
    preview.show();
    QVERIFY(QTest::qWaitForWindowExposed(&preview));
    preview.SetPicture(Filled(6000, 5000, kOrange));
    QTest::mouseClick(preview.PreviewButton(), Qt::LeftButton);
    QDialog* window = preview.PreviewWindow();
    QVERIFY(window != nullptr);
    QVERIFY(QTest::qWaitForWindowExposed(window));
    auto* scroll = window->findChild<QScrollArea*>();
    QVERIFY(scroll != nullptr);
    // The picture keeps its full size inside the scroll area while the window stays smaller. The
    // scroll bars' ranges below follow from that difference.
    QCOMPARE(scroll->widget()->size(), QSize(6000, 5000));
    QVERIFY(window->width() < 6000);
    QVERIFY(scroll->horizontalScrollBar()->maximum() > 0);
    QVERIFY(scroll->verticalScrollBar()->maximum() > 0);
    window->close();
  }

  void theButtonDoesNothingWithoutAPicture() {
    vcl::PreviewPane preview;
    preview.show();
    QVERIFY(QTest::qWaitForWindowExposed(&preview));
    // The click goes to a disabled button, which Qt ignores; the window must still not exist
    // afterwards.
    QTest::mouseClick(preview.PreviewButton(), Qt::LeftButton);
    QVERIFY(preview.PreviewWindow() == nullptr);
  }

  void theDialogPreviewsTheFileUnderTheCursor() {
    const QString bmp = Temp("dialog.bmp", Bmp24(Colours3x2()));
    const QString ico = Temp("dialog.ico", Ico({Filled(4, 4, kGreen)}));
    // An icon header that announces one image and then ends.
    const QString broken = Temp("dialog-broken.ico", std::string("\0\0\1\0\1\0", 6));

    // Filled in while the dialog is open and checked after it has closed. The defaults are those
    // of a failed run, so a callback that never ran or gave up early is noticed.
    struct Seen {
      bool found = false;
      bool rightOfTheList = false;
      int selected = 0;
      QStringList captions;
    } seen;
    WhenDialog([&](QFileDialog* dialog) {
      auto* preview = dialog->findChild<vcl::PreviewPane*>();
      auto* list = dialog->findChild<QSplitter*>(QStringLiteral("splitter"));
      auto* files = dialog->findChild<QListView*>(QStringLiteral("listView"));
      // The dialog must be closed on this path too, or Execute would not return and the test would
      // hang.
      if (preview == nullptr || list == nullptr || files == nullptr) {
        dialog->reject();
        return;
      }
      seen.found = true;
      seen.rightOfTheList =
          preview->isVisible() && preview->mapTo(dialog, QPoint(0, 0)).x() >=
                                      list->mapTo(dialog, QPoint(list->width(), 0)).x();
      seen.captions << preview->Caption();  // nothing chosen yet
      // The two icon files must lie in the same folder as dialog.bmp, because the list is moved
      // there once for the whole loop.
      dialog->setDirectory(QFileInfo(bmp).absolutePath());
      // The broken file comes last, so its caption shows that the picture of the file before it is
      // cleared.
      for (const QString& path : {bmp, ico, broken}) {
        // Click the file in the list, as a user would, once the list has read the folder.
        const QString name = QFileInfo(path).fileName();
        QModelIndex item;
        // The model reads the folder in the background, so the entry is looked up afresh on each
        // try. A file that never appears is skipped, and the count of three below then fails.
        const bool listed = QTest::qWaitFor(
            [&] {
              item = ItemNamed(*files, name);
              return item.isValid();
            },
            5000);
        if (!listed) continue;
        // An entry outside the visible part has no place in the viewport to click, so it is
        // scrolled into view first.
        files->scrollTo(item);
        QTest::mouseClick(files->viewport(), Qt::LeftButton, {}, files->visualRect(item).center());
        // Adds one if the click made the entry current, so the total must reach three.
        seen.selected += files->currentIndex() == item;
        seen.captions << preview->Caption();
      }
      dialog->reject();
    });
    vcl::TOpenPictureDialog dialog(nullptr);
    QVERIFY(!dialog.Execute());
    QVERIFY(seen.found);
    QVERIFY(seen.rightOfTheList);
    QCOMPARE(seen.selected, 3);
    QCOMPARE(seen.captions,
             QStringList({QStringLiteral("画像:(なし)"), QStringLiteral("画像: (3x2)"),
                          QStringLiteral("画像: (4x4)"), QStringLiteral("画像:(なし)")}));
  }

  // The dialog offers small30x20.bmp from the last time; then the list comes to highlight
  // another entry, by a name typed into the name field or by the Up key in the list.
  void theDialogPreviewsTheFileTheListHighlights_data() {
    QTest::addColumn<QString>("typed");  // none: the Up key, from small30x20.bmp
    QTest::addColumn<QString>("highlighted");
    QTest::addColumn<QSize>("picture");  // empty: none
    const QString colour = QStringLiteral("colour60x30.bmp");
    QTest::newRow("a typed name") << colour << colour << QSize(60, 30);
    // The highlight of the file offered must go away, and its picture with it, when the typed name
    // matches no entry.
    QTest::newRow("a typed name of no file")
        << QStringLiteral("colour.bmp") << QString() << QSize(0, 0);
    // A folder can be highlighted like a file but has nothing to preview.
    QTest::newRow("a typed folder name")
        << QStringLiteral("pictures") << QStringLiteral("pictures") << QSize(0, 0);
    QTest::newRow("the Up key") << QString() << colour << QSize(60, 30);
  }

  void theDialogPreviewsTheFileTheListHighlights() {
    QFETCH(QString, typed);
    QFETCH(QString, highlighted);
    QFETCH(QSize, picture);
    // A folder of its own, so that the list holds exactly the two pictures and the subfolder, the
    // three rows waited for below.
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString small = folder.filePath(QStringLiteral("small30x20.bmp"));
    for (const auto& [path, size] :
         {std::pair(small, QSize(30, 20)),
          std::pair(folder.filePath(QStringLiteral("colour60x30.bmp")), QSize(60, 30))}) {
      QFile file(path);
      const std::string bytes = Bmp24(Filled(size.width(), size.height(), kOrange));
      QVERIFY(file.open(QIODevice::WriteOnly));
      QVERIFY(file.write(bytes.data(), static_cast<qint64>(bytes.size())) > 0);
    }
    QVERIFY(QDir(folder.path()).mkdir(QStringLiteral("pictures")));

    vcl::TOpenPictureDialog dialog(nullptr);
    // This first run makes the dialog remember the file, which it then offers when opened again.
    testing_support::ChooseFile(small);
    QVERIFY(dialog.Execute());

    struct Seen {
      bool listed = false;
      bool active = false;
      QString offered;
      QStringList highlighted;
      QString caption;
      QSize picture;
    } seen;
    WhenDialog([&](QFileDialog* shown) {
      auto* preview = shown->findChild<vcl::PreviewPane*>();
      auto* files = shown->findChild<QListView*>(QStringLiteral("listView"));
      auto* name = shown->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
      if (preview == nullptr || files == nullptr || name == nullptr) {
        shown->reject();
        return;
      }
      seen.listed =
          QTest::qWaitFor([&] { return files->model()->rowCount(files->rootIndex()) == 3; }, 5000);
      // Read before any key is sent, so that a later change of caption can be put down to the
      // typing or the Up key.
      seen.offered = preview->Caption();
      // Keys go to the window that has the keyboard.
      shown->activateWindow();
      seen.active = QTest::qWaitForWindowActive(shown);
      if (typed.isEmpty()) {
        files->setFocus();
        // The start is set explicitly, because the Up key moves from the current entry, whichever
        // that is.
        files->setCurrentIndex(ItemNamed(*files, QStringLiteral("small30x20.bmp")));
        QTest::keyClick(files, Qt::Key_Up);
      } else {
        name->setFocus();
        // The field may still hold the offered name; with it selected, typing replaces it instead
        // of adding to it.
        name->selectAll();
        QTest::keyClicks(name, typed);
      }
      seen.highlighted = HighlightedNames(*files);
      seen.caption = preview->Caption();
      seen.picture = preview->Picture().size();
      shown->reject();
    });
    QVERIFY(!dialog.Execute());
    QVERIFY(seen.listed);
    QVERIFY(seen.active);
    QCOMPARE(seen.offered, QStringLiteral("画像: (30x20)"));
    // An empty expected name means nothing highlighted, which is an empty list and not a list with
    // one empty string.
    QCOMPARE(seen.highlighted, highlighted.isEmpty() ? QStringList() : QStringList(highlighted));
    const QString caption =
        picture.isEmpty()
            ? QStringLiteral("画像:(なし)")
            : QStringLiteral("画像: (%1x%2)").arg(picture.width()).arg(picture.height());
    QCOMPARE(seen.caption, caption);
    // Without a picture this compares with (0, 0), the size of a null QImage; a default QSize is
    // (-1, -1) and would not match.
    QCOMPARE(seen.picture, picture);
  }

  void theDialogPreviewsTheFileItOffersAgain() {
    const QString bmp = Temp("again.bmp", Bmp24(Colours3x2()));
    vcl::TOpenPictureDialog dialog(nullptr);
    WhenDialog([bmp](QFileDialog* shown) {
      auto* name = shown->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
      QVERIFY(name != nullptr);
      shown->selectFile(bmp);
      // The full path is put into the field and confirmed with Return, so accepting does not
      // depend on the list having read the folder.
      name->setText(bmp);
      QTest::keyClick(name, Qt::Key_Return);
    });
    QVERIFY(dialog.Execute());
    QCOMPARE(dialog.FileName(), bmp);

    QString caption;
    WhenDialog([&caption](QFileDialog* shown) {
      // Nothing is clicked or typed on this second opening, so the caption can come only from the
      // file the dialog offers by itself.
      if (auto* preview = shown->findChild<vcl::PreviewPane*>()) caption = preview->Caption();
      shown->reject();
    });
    QVERIFY(!dialog.Execute());
    QCOMPARE(caption, QStringLiteral("画像: (3x2)"));
  }
};

QTEST_MAIN(PreviewPaneTest)
#include "PreviewPaneTest.moc"
