// The kind of a file from outside: by its content, not its name; texts of no known type;
// what is neither a picture nor a text, and why; paths that are no regular file, never
// opened.
#include <sys/stat.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageWriter>
#include <QTemporaryDir>
#include <QtTest>

#include "vcl/qt/files/FileKind.h"

// Checks what kind a file is judged to be by writing real files into a temporary folder and asking
// KindOfFile about each path. A table of rows gives a name, the bytes, the expected kind and a
// word the reason must hold; one test body runs once per row. Names and bytes often disagree on
// purpose, so that a judgement by extension alone would fail. Three rows use their name as a
// signal to make a folder, a pipe or nothing instead of a file.
Q_DECLARE_METATYPE(vcl::FileKind)

namespace {

// A failed write is not reported here: a format Qt cannot write gives an empty array, which the
// test body then rejects before asking for a kind.
QByteArray Encoded(const char* format) {
  QImage picture(6, 4, QImage::Format_RGB32);
  picture.fill(qRgb(200, 100, 50));
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  QImageWriter(&buffer, format).write(picture);
  return bytes;
}

// "こんにちは、世界" and a line break in code page 932, many times over: past the first
// 128 bytes the shared MIME database looks at.
QByteArray ShiftJisText() {
  // Each repeat is 16 bytes of text and 2 of line break, so 40 of them make 720 bytes.
  return QByteArray("\x82\xb1\x82\xf1\x82\xc9\x82\xbf\x82\xcd\x81\x41\x90\xa2\x8a\x45\r\n")
      .repeated(40);
}

}  // namespace

class FileKindTest : public QObject {
  Q_OBJECT

 private slots:
  // Qt Test pairs this with kindOfFile by the _data suffix, so the two must be renamed together.
  void kindOfFile_data();
  void kindOfFile();

 private:
  QTemporaryDir folder_;
};

void FileKindTest::kindOfFile_data() {
  QTest::addColumn<QString>("name");
  QTest::addColumn<QByteArray>("content");
  // A column of this type needs the metatype declaration at the top.
  QTest::addColumn<vcl::FileKind>("kind");
  // For Neither, what the reason names; otherwise there is none.
  QTest::addColumn<QString>("whyNames");

  using vcl::FileKind;
  const QByteArray png = Encoded("png");
  // 38 bytes eight times over is 304, so the row that puts a NUL between two copies has it at
  // offset 304.
  const QByteArray text = QByteArray("A height map and a text\nmake 3D text.\n").repeated(8);
  QTest::newRow("PNG") << "a.png" << png << FileKind::Picture << "";
  QTest::newRow("JPEG") << "a.jpg" << Encoded("jpeg") << FileKind::Picture << "";
  // Written out by hand because Qt reads GIF but does not write it. The length is given because
  // the bytes hold zeros; without it the array would end after 7 bytes.
  QTest::newRow("GIF") << "a.gif"
                       << QByteArray(
                              "GIF89a\x01\x00\x01\x00\x80\x00\x00\xff\xff\xff\x00\x00\x00"
                              "\x2c\x00\x00\x00\x00\x01\x00\x01\x00\x00\x02\x02\x44\x01"
                              "\x00\x3b",
                              35)
                       << FileKind::Picture << "";
  QTest::newRow("ICO") << "a.ico" << Encoded("ico") << FileKind::Picture << "";
  QTest::newRow("BMP") << "a.bmp" << Encoded("bmp") << FileKind::BmpPicture << "";
  QTest::newRow("BMP named .png") << "b.png" << Encoded("bmp") << FileKind::BmpPicture << "";
  QTest::newRow("PNG named .txt") << "a.txt" << png << FileKind::Picture << "";
  QTest::newRow("PNG named .bmp") << "c.bmp" << png << FileKind::Picture << "";
  QTest::newRow("Shift-JIS text") << "a.txt" << ShiftJisText() << FileKind::Text << "";
  QTest::newRow("Shift-JIS text, no name") << "noname" << ShiftJisText() << FileKind::Text << "";
  QTest::newRow("UTF-8 text")
      << "u.txt" << QStringLiteral("高さの地図と文章から立体文字を作る。\n").repeated(9).toUtf8()
      << FileKind::Text << "";
  QTest::newRow("empty file") << "e.png" << QByteArray() << FileKind::Text << "";
  QTest::newRow("text named .png") << "t.png" << text << FileKind::Text << "";
  // A .bmp name does not outweigh content that is plainly text.
  QTest::newRow("text named .bmp") << "t.bmp" << text << FileKind::Text << "";
  QTest::newRow("C header Qt's XBM reader would take")
      << "x.h"
      << QByteArray("#define x_width 8\n#define x_height 1\nstatic char x_bits[] = {0x01};\n")
      << FileKind::Text << "";
  // No reader takes it, but the name says BMP: the BMP reader has its say.
  QTest::newRow("data of no known type named .bmp")
      << "d.bmp" << QByteArray("\x01\x02\x00\x00\x7f\x00\x10", 7) << FileKind::BmpPicture << "";
  QTest::newRow("PDF") << "a.pdf"
                       << QByteArray(
                              "%PDF-1.4\n%\xe2\xe3\xcf\xd3\n1 0 obj\n<< /Type /Catalog >>\n"
                              "endobj\ntrailer\n<< /Root 1 0 R >>\n%%EOF\n")
                       << FileKind::Neither << "application/pdf";
  QTest::newRow("PDF named .txt") << "p.txt" << QByteArray("%PDF-1.4\n%\xe2\xe3\xcf\xd3\n")
                                  << FileKind::Neither << "application/pdf";
  // The final "a" is a literal of its own: joined to the escape before it, it would be read as
  // another hex digit.
  QTest::newRow("zip") << "a.zip"
                       << QByteArray(
                              "PK\x03\x04\x14\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00"
                              "\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x01\x00\x00\x00"
                              "a",
                              31)
                       << FileKind::Neither << "application/zip";
  // The .bmp row of unknown data above holds NULs too, yet there the name decides.
  QTest::newRow("NUL bytes") << "n.txt" << QByteArray("abc\0def\0", 8) << FileKind::Neither
                             << "NUL";
  // The first 128 bytes look like text to the shared MIME database.
  QTest::newRow("text with a NUL byte further on")
      << "m.txt" << text + QByteArray("\0", 1) + text << FileKind::Neither << "NUL";
  // In this row and the next two the empty content is never written.
  QTest::newRow("folder") << "folder.png" << QByteArray() << FileKind::Text << "";
  QTest::newRow("pipe") << "pipe.png" << QByteArray() << FileKind::Text << "";
  QTest::newRow("missing") << "missing.png" << QByteArray() << FileKind::Text << "";
}

void FileKindTest::kindOfFile() {
  QFETCH(QString, name);
  QFETCH(QByteArray, content);
  QFETCH(vcl::FileKind, kind);
  QFETCH(QString, whyNames);

  const QString path = folder_.filePath(name);
  // The folder is shared by all rows and a.txt is used by two of them, so a leftover is cleared
  // first.
  QFile::remove(path);
  if (name == QLatin1String("folder.png")) {
    QVERIFY(QDir().mkpath(path));
  } else if (name == QLatin1String("pipe.png")) {
    // Opening it to look would wait for a writer for good.
    QVERIFY(::mkfifo(QFile::encodeName(path).constData(), 0600) == 0);
  } else if (name != QLatin1String("missing.png")) {
    // Stops a row whose picture could not be encoded from passing as an empty file; only e.png is
    // meant to be empty.
    QVERIFY(!content.isEmpty() || name == QLatin1String("e.png"));
    // Closed at the end of this block, so the bytes are on disk before the path is read.
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly) && file.write(content) == content.size());
  }

  const vcl::FileKindReading reading = vcl::KindOfFile(path);
  QCOMPARE(reading.kind, kind);
  if (whyNames.isEmpty()) {
    // A reason given along with a kind other than Neither is a failure too.
    QCOMPARE(reading.why, QString());
  } else {
    QVERIFY2(reading.why.contains(whyNames), qPrintable(reading.why));
  }
}

QTEST_GUILESS_MAIN(FileKindTest)
#include "FileKindTest.moc"
