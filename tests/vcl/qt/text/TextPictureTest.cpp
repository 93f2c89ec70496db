// The text as a picture: its cells and lines as the output view lays them out, the PNG file
// it writes, the pictures it refuses, and a file that appears whole or not at all.
#include <signal.h>
#include <sys/resource.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QTextLayout>
#include <QtTest>
#include <algorithm>
#include <climits>
#include <cmath>
#include <optional>
#include <string>

#include "app/Fonts.h"
#include "vcl/errors/Exception.h"
#include "vcl/qt/text/Cp932Codec.h"
#include "vcl/qt/text/TMemo.h"
#include "vcl/qt/text/TMemoLineLayout.h"
#include "vcl/qt/text/TextPicture.h"

namespace {

using vcl::Cp932Codec;
using vcl::TextPicture;

const QString kBreak = QString(QChar(Cp932Codec::kLineBreak));
QString Text(const char16_t* s) { return QString::fromUtf16(s); }
QString SI(unsigned char b) { return QString(QChar(Cp932Codec::StandIn(b))); }

QFont ViewFont() { return fonts::Output(); }

// How far the view's layout puts one half-width character from the next.
qreal ViewCellWidth() {
  QTextLayout layout(QStringLiteral("0000000000"), ViewFont());
  layout.beginLayout();
  const QTextLine line = layout.createLine();
  layout.endLayout();
  return line.naturalTextWidth() / 10;
}

// The line geometry of the output view after it has shown text.
vcl::TMemoLineLayout::LineGeometry ViewGeometry(const QString& text) {
  vcl::TMemo memo;
  memo.setFont(ViewFont());
  memo.Lines().SetTextStr(Cp932Codec::Instance().Encode(text));
  memo.Refresh();
  return dynamic_cast<const vcl::TMemoLineLayout&>(*memo.document()->documentLayout()).Geometry();
}

QByteArray Contents(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return "(unreadable)";
  return file.readAll();
}

void Put(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  QVERIFY(file.open(QIODevice::WriteOnly));
  QCOMPARE(file.write(bytes), bytes.size());
}

QStringList Entries(const QString& folder) {
  return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
}

// The picture of text written to a file in folder and read back; a null image when it
// could not be.
QImage Written(const QTemporaryDir& folder, const QString& text, int firstColumn = 0) {
  const QString path = folder.filePath(QStringLiteral("picture.png"));
  QFile::remove(path);
  if (!TextPicture(text, firstColumn, ViewFont()).Write(path)) return {};
  return QImage(path, "PNG");
}

// The smallest rectangle that holds every pixel of area darker than white.
QRect InkIn(const QImage& image, const QRect& area) {
  int left = INT_MAX, right = -1, top = INT_MAX, bottom = -1;
  for (int y = area.top(); y <= area.bottom(); ++y) {
    const uchar* row = image.constScanLine(y);
    for (int x = area.left(); x <= area.right(); ++x) {
      if (row[x] == 0xFF) continue;
      left = std::min(left, x);
      right = std::max(right, x);
      top = std::min(top, y);
      bottom = std::max(bottom, y);
    }
  }
  return right < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
}

// The rows of line i.
QRect LineRows(const QImage& image, int i, int pitch) {
  return QRect(0, TextPicture::kMargin + i * pitch, image.width(), pitch);
}

// The margin all round, white in every picture.
bool MarginIsWhite(const QImage& image) {
  const QRect inside = image.rect().adjusted(TextPicture::kMargin, TextPicture::kMargin,
                                             -TextPicture::kMargin, -TextPicture::kMargin);
  for (int y = 0; y < image.height(); ++y) {
    const uchar* row = image.constScanLine(y);
    for (int x = 0; x < image.width(); ++x) {
      if (!inside.contains(x, y) && row[x] != 0xFF) return false;
    }
  }
  return true;
}

// What Write threw, or nothing.
std::optional<vcl::Exception> WriteError(const TextPicture& picture, const QString& path,
                                         const TextPicture::Progress& progress = {}) {
  try {
    picture.Write(path, progress);
  } catch (const vcl::Exception& e) {
    return e;
  }
  return std::nullopt;
}

// Lowers the largest file this process may write, as a full disk would stop it, while it
// lives; a write past it fails instead of ending the process.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &was_);
    signal_ = signal(SIGXFSZ, SIG_IGN);
    rlimit lowered = was_;
    lowered.rlim_cur = std::min(bytes, was_.rlim_max);
    setrlimit(RLIMIT_FSIZE, &lowered);
  }
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &was_);
    signal(SIGXFSZ, signal_);
  }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
  rlimit was_{};
  sighandler_t signal_;
};

}  // namespace

class TextPictureTest : public QObject {
  Q_OBJECT

 private slots:
  void sizeIsMarginsCellsAndLines_data();
  void sizeIsMarginsCellsAndLines();
  void charactersTakeTheCellsOfTheirBytes_data();
  void charactersTakeTheCellsOfTheirBytes();
  void glyphsStandAtTheirCellsOnTheBaseline_data();
  void glyphsStandAtTheirCellsOnTheBaseline();
  void firstLineStartsAtItsColumn_data();
  void firstLineStartsAtItsColumn();
  void writesBlackOnWhiteGreyPng();
  void inkKeepsTheMargin_data();
  void inkKeepsTheMargin();
  void everyLineLooksTheSameAcrossStrips();
  void refusesPicturesTooLarge_data();
  void refusesPicturesTooLarge();
  void picturesJustUnderTheLimitsPass_data();
  void picturesJustUnderTheLimitsPass();
  void stoppingLeavesNothing_data();
  void stoppingLeavesNothing();
  void aFileThatCannotBeMadeThrowsAndLeavesNothing_data();
  void aFileThatCannotBeMadeThrowsAndLeavesNothing();
  void aFullDiskThrowsTheWriteErrorAndKeepsTheOldFile();
};

void TextPictureTest::sizeIsMarginsCellsAndLines_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<int>("firstColumn");
  QTest::addColumn<int>("cells");
  QTest::addColumn<int>("lines");
  QTest::newRow("one character") << QStringLiteral("A") << 0 << 1 << 1;
  QTest::newRow("full-width characters") << Text(u"ああ") << 0 << 4 << 1;
  QTest::newRow("the widest line") << Text(u"A\u2029漢字かな\u2029ｱｲ") << 0 << 8 << 3;
  QTest::newRow("stand-in and tab inside a line") << SI(0x80) + Text(u"\tAB") << 0 << 4 << 1;
  QTest::newRow("first line from its column") << Text(u"AB\u2029ABC") << 5 << 7 << 2;
  QTest::newRow("a column short of a longer line") << Text(u"A\u2029ABCD") << 1 << 4 << 2;
  QTest::newRow("glyphs that make lines higher")
      << Text(u"_gjyAAあ\u2029\u2211\u212B") << 0 << 8 << 2;
  QTest::newRow("empty") << QString() << 0 << 0 << 1;
  QTest::newRow("a break at the end starts a line") << Text(u"AB\u2029") << 0 << 2 << 2;
}

void TextPictureTest::sizeIsMarginsCellsAndLines() {
  QFETCH(QString, text);
  QFETCH(int, firstColumn);
  QFETCH(int, cells);
  QFETCH(int, lines);
  const TextPicture picture(text, firstColumn, ViewFont());
  const int pitch = ViewGeometry(text).pitch;
  const auto width =
      static_cast<std::int64_t>(2 * TextPicture::kMargin + std::ceil(cells * ViewCellWidth()));
  QCOMPARE(picture.Width(), width);
  QCOMPARE(picture.Height(), 2 * TextPicture::kMargin + lines * pitch);
  QCOMPARE(picture.LineGeometry(), ViewGeometry(text));

  QTemporaryDir folder;
  const QImage image = Written(folder, text, firstColumn);
  QCOMPARE(image.size(),
           QSize(static_cast<int>(picture.Width()), static_cast<int>(picture.Height())));
}

// Each line ends in a character at the same cell as the reference line's last: their ink
// ends at the same pixel.
void TextPictureTest::charactersTakeTheCellsOfTheirBytes_data() {
  QTest::addColumn<QString>("line");
  QTest::addColumn<QString>("reference");
  QTest::newRow("kana") << Text(u"ああA") << QStringLiteral("AAAAA");
  QTest::newRow("kanji") << Text(u"漢字A") << QStringLiteral("AAAAA");
  QTest::newRow("ideographic space") << Text(u"\u3000A") << QStringLiteral("AAA");
  QTest::newRow("half-width katakana") << Text(u"ｱｲA") << QStringLiteral("AAA");
  QTest::newRow("stand-ins") << SI(0x81) + SI(0x20) + Text(u"あ") << Text(u"AAあ");
  QTest::newRow("tab") << Text(u"\tA") << QStringLiteral("AA");
  QTest::newRow("full-width after an odd column") << Text(u"ｱあA") << QStringLiteral("AAAA");
}

void TextPictureTest::charactersTakeTheCellsOfTheirBytes() {
  QFETCH(QString, line);
  QFETCH(QString, reference);
  const QString text = line + kBreak + reference;
  const int pitch = TextPicture(text, 0, ViewFont()).LineGeometry().pitch;
  QTemporaryDir folder;
  const QImage image = Written(folder, text);
  QVERIFY(!image.isNull());
  const QRect ink = InkIn(image, LineRows(image, 0, pitch));
  const QRect referenceInk = InkIn(image, LineRows(image, 1, pitch));
  QVERIFY(!ink.isNull());
  QCOMPARE(ink.right(), referenceInk.right());
}

void TextPictureTest::glyphsStandAtTheirCellsOnTheBaseline_data() {
  QTest::addColumn<QString>("line");
  // The cell each character starts at; -1 for one that shows nothing.
  QTest::addColumn<QList<int>>("columns");
  QTest::newRow("kana and kanji") << Text(u"あ漢A") << QList<int>{0, 2, 4};
  QTest::newRow("half-width between full-width") << Text(u"ｱ漢ｲかA") << QList<int>{0, 1, 3, 4, 6};
  QTest::newRow("a fallback font's glyph") << Text(u"A\u2211B") << QList<int>{0, 1, 3};
  QTest::newRow("stand-ins, their boxes overlapping")
      << SI(0x81) + SI(0x00) + Text(u"A") << QList<int>{0, 1, 2};
  QTest::newRow("tab") << Text(u"\tA\tB") << QList<int>{-1, 1, -1, 3};
}

// The picture is each glyph drawn alone at the left of its cell, on the line's baseline.
void TextPictureTest::glyphsStandAtTheirCellsOnTheBaseline() {
  QFETCH(QString, line);
  QFETCH(QList<int>, columns);
  QCOMPARE(columns.size(), line.size());
  const TextPicture picture(line, 0, ViewFont());
  QTemporaryDir folder;
  const QImage image = Written(folder, line);
  QVERIFY(!image.isNull());

  QImage expected(image.size(), QImage::Format_RGB32);
  expected.fill(Qt::white);
  {
    QFont font = ViewFont();
    font.setStyleStrategy(QFont::NoSubpixelAntialias);
    QPainter painter(&expected);
    painter.setFont(font);
    painter.setPen(Qt::black);
    const qreal baseline = TextPicture::kMargin + ViewGeometry(line).baseline;
    for (qsizetype i = 0; i < line.size(); ++i) {
      if (columns[i] < 0) continue;
      painter.drawText(QPointF(TextPicture::kMargin + columns[i] * ViewCellWidth(), baseline),
                       line.mid(i, 1));
    }
  }
  QVERIFY(image == expected.convertToFormat(QImage::Format_Grayscale8));
}

void TextPictureTest::firstLineStartsAtItsColumn_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<int>("firstColumn");
  QTest::addColumn<int>("spaces");
  QTest::newRow("half-width") << Text(u"AB\u2029ABCDEF") << 3 << 3;
  QTest::newRow("full-width from an odd column") << Text(u"漢字\u2029かなカナ") << 1 << 1;
  QTest::newRow("past the other lines") << Text(u"A\u2029AB") << 9 << 9;
  QTest::newRow("a negative column is the first") << Text(u"A\u2029AB") << -3 << 0;
}

// The picture from a column is the picture of the line with that many spaces before it.
void TextPictureTest::firstLineStartsAtItsColumn() {
  QFETCH(QString, text);
  QFETCH(int, firstColumn);
  QFETCH(int, spaces);
  QTemporaryDir folder;
  const QImage fromColumn = Written(folder, text, firstColumn);
  const QImage withSpaces = Written(folder, QString(spaces, u' ') + text);
  QVERIFY(!fromColumn.isNull());
  QCOMPARE(fromColumn.size(), withSpaces.size());
  QVERIFY(fromColumn == withSpaces);
}

void TextPictureTest::writesBlackOnWhiteGreyPng() {
  const QString text = Text(u"漢字かなカナ ABC_gjy\u2029ｱｲｳ 123\u2029\u2029最後の行");
  const TextPicture picture(text, 0, ViewFont());
  QTemporaryDir folder;
  const QString path = folder.filePath(QStringLiteral("text.png"));
  QVERIFY(picture.Write(path));
  QCOMPARE(Entries(folder.path()), QStringList{QStringLiteral("text.png")});

  // An 8-bit grey PNG: the signature, then the header chunk.
  const QByteArray bytes = Contents(path);
  QVERIFY(bytes.startsWith("\x89PNG\r\n\x1A\n"));
  QCOMPARE(bytes.mid(12, 4), QByteArray("IHDR"));
  QCOMPARE(int{static_cast<uchar>(bytes[24])}, 8);  // bits a sample
  QCOMPARE(int{static_cast<uchar>(bytes[25])}, 0);  // grey

  const QImage image(path, "PNG");
  QCOMPARE(image.format(), QImage::Format_Grayscale8);
  QCOMPARE(image.size(),
           QSize(static_cast<int>(picture.Width()), static_cast<int>(picture.Height())));
  // Black ink, antialiased, on white; the empty line has none.
  const int pitch = picture.LineGeometry().pitch;
  QVERIFY(MarginIsWhite(image));
  for (int i : {0, 1, 3}) {
    const QRect rows = LineRows(image, i, pitch);
    QVERIFY2(!InkIn(image, rows).isNull(), qPrintable(QStringLiteral("line %1").arg(i)));
  }
  QVERIFY(InkIn(image, LineRows(image, 2, pitch)).isNull());
  int darkest = 0xFF;
  bool partial = false;
  for (int y = 0; y < image.height(); ++y) {
    const uchar* row = image.constScanLine(y);
    for (int x = 0; x < image.width(); ++x) {
      darkest = std::min(darkest, int{row[x]});
      partial = partial || (row[x] > 0x40 && row[x] < 0xC0);
    }
  }
  QVERIFY2(darkest < 0x20, qPrintable(QString::number(darkest)));
  QVERIFY(partial);
}

void TextPictureTest::inkKeepsTheMargin_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<int>("cells");
  // A stand-in shows as a box as wide as a full-width character, in one cell; the cells of
  // the widest line, when the ink reaches past them.
  QTest::newRow("stand-in at a line's end") << Text(u"A") + SI(0x80) + Text(u"\u2029AB") << 2;
  QTest::newRow("stand-ins ending every line") << SI(0xFD) + kBreak + SI(0xFE) << 1;
  // The underscore and descenders, tall symbols, box-drawing lines, a character of a
  // fallback font (the view's font has no U+2211).
  QTest::newRow("glyphs that reach high and low")
      << Text(u"_gjy\u2029\u2015\u2500\u2502\u2029\u2211\u212B\u2029\u250C\u2510") << 0;
}

// No glyph is cut at the picture's edge, nor reaches into the margin; where the ink reaches
// past the cells (given), the picture is wider.
void TextPictureTest::inkKeepsTheMargin() {
  QFETCH(QString, text);
  QFETCH(int, cells);
  const TextPicture picture(text, 0, ViewFont());
  QTemporaryDir folder;
  const QImage image = Written(folder, text);
  QVERIFY(!image.isNull());
  QVERIFY(MarginIsWhite(image));
  if (cells == 0) return;
  // Wider than the cells, and no wider than the ink needs: it comes up to the margin.
  const auto cellsWide = static_cast<std::int64_t>(std::ceil(cells * ViewCellWidth()));
  QVERIFY(picture.Width() > 2 * TextPicture::kMargin + cellsWide);
  QVERIFY(InkIn(image, image.rect()).right() >= image.width() - TextPicture::kMargin - 2);
}

// A picture of many lines is drawn a strip at a time: every line of it looks as the line
// does alone, whichever strip it falls in.
void TextPictureTest::everyLineLooksTheSameAcrossStrips() {
  QString line;
  while (line.size() < 840) line += Text(u"_gjyあ漢\u2500") + SI(0x80) + Text(u"ｱ\t");
  constexpr int kLines = 64;
  QString text = line;
  for (int i = 1; i < kLines; ++i) text += kBreak + line;
  const TextPicture picture(text, 0, ViewFont());
  const TextPicture alone(line, 0, ViewFont());
  const int pitch = picture.LineGeometry().pitch;
  QCOMPARE(alone.LineGeometry(), picture.LineGeometry());

  QTemporaryDir folder;
  const QString path = folder.filePath(QStringLiteral("lines.png"));
  QList<QPair<int, int>> told;
  QVERIFY(picture.Write(path, [&told](int done, int total) {
    told.append({done, total});
    return true;
  }));
  // Told after each strip, up to every line; strips of a few lines.
  QVERIFY2(told.size() >= 3 && told.size() <= kLines / 2, qPrintable(QString::number(told.size())));
  for (int i = 0; i < told.size(); ++i) {
    QCOMPARE(told[i].second, kLines);
    QVERIFY(told[i].first > (i == 0 ? 0 : told[i - 1].first));
  }
  QCOMPARE(told.back().first, kLines);

  const QImage image(path, "PNG");
  const QImage lineAlone = Written(folder, line);
  QCOMPARE(image.width(), lineAlone.width());
  QCOMPARE(image.height(), 2 * TextPicture::kMargin + kLines * pitch);
  const QImage expected = lineAlone.copy(LineRows(lineAlone, 0, pitch));
  for (int i = 0; i < kLines; ++i) {
    QVERIFY2(image.copy(LineRows(image, i, pitch)) == expected,
             qPrintable(QStringLiteral("line %1").arg(i)));
  }
  QVERIFY(MarginIsWhite(image));
}

void TextPictureTest::refusesPicturesTooLarge_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<int>("firstColumn");
  QTest::addColumn<QString>("limit");
  const QString side = QStringLiteral("a picture can be at most 32767 pixels a side");
  QTest::newRow("too wide") << QString(3000, u'あ') << 0 << side;
  QTest::newRow("too wide from its first column") << QStringLiteral("A") << 6000 << side;
  QTest::newRow("too tall") << QString(3000, Cp932Codec::kLineBreak) << 0 << side;
  QTest::newRow("too many pixels")
      << QString(1900, u'あ') + QString(1600, Cp932Codec::kLineBreak) << 0
      << QStringLiteral("a picture can have at most 268435456 pixels");
}

// Refused before anything is written: no file is made, nor an old one touched.
void TextPictureTest::refusesPicturesTooLarge() {
  QFETCH(QString, text);
  QFETCH(int, firstColumn);
  QFETCH(QString, limit);
  const TextPicture picture(text, firstColumn, ViewFont());
  const bool bySide = limit.contains(QStringLiteral("a side"));
  QCOMPARE(picture.Width() > TextPicture::kMaxSide || picture.Height() > TextPicture::kMaxSide,
           bySide);

  const QString size = QStringLiteral("The picture would be %1 × %2 pixels")
                           .arg(picture.Width())
                           .arg(picture.Height());
  try {
    picture.CheckSize();
    QFAIL("not refused");
  } catch (const vcl::Exception& e) {
    QCOMPARE(e.kind(), vcl::Exception::Kind::PictureTooLarge);
    const QString message = QString::fromUtf8(e.what());
    QVERIFY2(message.startsWith(size), qPrintable(message));
    QVERIFY2(message.contains(limit), qPrintable(message));
    QVERIFY2(message.endsWith(QStringLiteral(". Select a smaller part of the block")),
             qPrintable(message));
  }

  QTemporaryDir folder;
  const QString path = folder.filePath(QStringLiteral("old.png"));
  const QString fresh = folder.filePath(QStringLiteral("new.png"));
  Put(path, "old");
  int told = 0;
  const auto progress = [&told](int, int) { return ++told, true; };
  for (const QString& target : {path, fresh}) {
    const std::optional<vcl::Exception> error = WriteError(picture, target, progress);
    QVERIFY(error.has_value());
    QCOMPARE(error->kind(), vcl::Exception::Kind::PictureTooLarge);
  }
  QCOMPARE(told, 0);
  QCOMPARE(Entries(folder.path()), QStringList{QStringLiteral("old.png")});
  QCOMPARE(Contents(path), QByteArray("old"));
}

void TextPictureTest::picturesJustUnderTheLimitsPass_data() {
  QTest::addColumn<QString>("text");
  // How near each limit the picture is, in per cent of it.
  QTest::addColumn<int>("sidePercent");
  QTest::addColumn<int>("pixelsPercent");
  QTest::newRow("wide") << QString(2970, u'あ') << 99 << 0;
  QTest::newRow("tall") << QString(2500, Cp932Codec::kLineBreak) << 99 << 0;
  QTest::newRow("many pixels") << QString(1400, u'あ') + QString(1300, Cp932Codec::kLineBreak) << 0
                               << 95;
}

// Near each limit but within it: the limits are where they are said to be.
void TextPictureTest::picturesJustUnderTheLimitsPass() {
  QFETCH(QString, text);
  QFETCH(int, sidePercent);
  QFETCH(int, pixelsPercent);
  const TextPicture picture(text, 0, ViewFont());
  const std::int64_t side = std::max(picture.Width(), picture.Height());
  QVERIFY2(side * 100 >= sidePercent * TextPicture::kMaxSide, qPrintable(QString::number(side)));
  const std::int64_t pixels = picture.Width() * picture.Height();
  QVERIFY2(pixels * 100 >= pixelsPercent * TextPicture::kMaxPixels,
           qPrintable(QString::number(pixels)));
  picture.CheckSize();
}

void TextPictureTest::stoppingLeavesNothing_data() {
  QTest::addColumn<bool>("oldFile");
  QTest::addColumn<bool>("atTheFirst");
  QTest::newRow("no file, stopped at the first strip") << false << true;
  QTest::newRow("no file, stopped at the last strip") << false << false;
  QTest::newRow("old file, stopped at the first strip") << true << true;
  QTest::newRow("old file, stopped at the last strip") << true << false;
}

void TextPictureTest::stoppingLeavesNothing() {
  QFETCH(bool, oldFile);
  QFETCH(bool, atTheFirst);
  QString text;
  for (int i = 0; i < 60; ++i) text += QString(300, u'漢') + kBreak;
  const TextPicture picture(text, 0, ViewFont());
  QTemporaryDir folder;
  const QString path = folder.filePath(QStringLiteral("picture.png"));
  if (oldFile) Put(path, "old");
  int told = 0;
  const bool written = picture.Write(path, [&](int done, int total) {
    ++told;
    return atTheFirst ? false : done < total;
  });
  QVERIFY(!written);
  QVERIFY(atTheFirst ? told == 1 : told > 1);
  if (oldFile) {
    QCOMPARE(Entries(folder.path()), QStringList{QStringLiteral("picture.png")});
    QCOMPARE(Contents(path), QByteArray("old"));
  } else {
    QCOMPARE(Entries(folder.path()), QStringList());
  }
}

void TextPictureTest::aFileThatCannotBeMadeThrowsAndLeavesNothing_data() {
  QTest::addColumn<QString>("name");
  QTest::newRow("in a folder that is a file") << QStringLiteral("file.txt/picture.png");
  QTest::newRow("in no folder") << QStringLiteral("missing/picture.png");
  QTest::newRow("a folder") << QStringLiteral("folder");
}

// Said with the full path; the file that stands in the way stays as it was.
void TextPictureTest::aFileThatCannotBeMadeThrowsAndLeavesNothing() {
  QFETCH(QString, name);
  QTemporaryDir folder;
  Put(folder.filePath(QStringLiteral("file.txt")), "text");
  QVERIFY(QDir(folder.path()).mkdir(QStringLiteral("folder")));
  const QStringList before = Entries(folder.path());
  // Relative to the current folder, as the full path shows.
  const QString current = QDir::currentPath();
  QVERIFY(QDir::setCurrent(folder.path()));
  const std::optional<vcl::Exception> error =
      WriteError(TextPicture(QStringLiteral("ABC"), 0, ViewFont()), name);
  QVERIFY(QDir::setCurrent(current));

  QVERIFY(error.has_value());
  QCOMPARE(error->kind(), vcl::Exception::Kind::FCreateError);
  const QString full = QFileInfo(folder.filePath(name)).absoluteFilePath();
  QCOMPARE(QString::fromUtf8(error->what()),
           QStringLiteral("ファイル %1 を作成できません").arg(full));
  QCOMPARE(Entries(folder.path()), before);
  QCOMPARE(Contents(folder.filePath(QStringLiteral("file.txt"))), QByteArray("text"));
  QCOMPARE(Entries(folder.filePath(QStringLiteral("folder"))), QStringList());
}

// A write that fails partway (here through the largest file the process may write, as a
// full disk fails it) throws; the old file stays and no temporary file is left.
void TextPictureTest::aFullDiskThrowsTheWriteErrorAndKeepsTheOldFile() {
  // Kanji that seldom repeat, so that the file is large.
  std::string bytes;
  int characters = 0;
  for (int lead = 0x89; lead <= 0x97; ++lead) {
    for (int second = 0x40; second <= 0x7E; ++second) {
      bytes += {static_cast<char>(lead), static_cast<char>(second)};
      if (++characters % 60 == 0) bytes += "\r\n";
    }
  }
  const QString text = Cp932Codec::Instance().Decode(bytes);
  const TextPicture picture(text, 0, ViewFont());
  QTemporaryDir folder;
  const QString path = folder.filePath(QStringLiteral("picture.png"));
  QVERIFY(picture.Write(path));
  const qint64 whole = QFileInfo(path).size();
  constexpr qint64 kRoom = 4096;
  QVERIFY2(whole > 4 * kRoom, qPrintable(QString::number(whole)));
  Put(path, "old");

  std::optional<vcl::Exception> error;
  {
    const FileSizeLimit limit(rlim_t{kRoom});
    error = WriteError(picture, path);
  }
  QVERIFY(error.has_value());
  QCOMPARE(error->kind(), vcl::Exception::Kind::WriteError);
  QCOMPARE(QString::fromUtf8(error->what()), QStringLiteral("ストリームへの書き込みエラー"));
  QCOMPARE(Entries(folder.path()), QStringList{QStringLiteral("picture.png")});
  QCOMPARE(Contents(path), QByteArray("old"));
}

QTEST_MAIN(TextPictureTest)
#include "TextPictureTest.moc"
