// The map drawn from words: only the letters' grey and the background's, the letters as
// large as fit inside a margin of a cell and centred, lines stacked and centred under each
// other, no letters for a text without ink, and the size asked for (or the bitmap's error).
#include <QFontDatabase>
#include <QFontInfo>
#include <QRect>
#include <QtTest>
#include <cstdint>
#include <vector>

#include "app/heights/WordsHeightMap.h"
#include "generator/DepthLevel.h"
#include "vcl/errors/Exception.h"

namespace {

using Kind = vcl::Exception::Kind;

// The letters' cells of rows [top, bottom] of a map of two greys, and the cells that are
// neither grey or whose three bytes differ.
struct Ink {
  QRect box;
  int letters = 0;
  int strays = 0;
};

Ink InkOf(const vcl::TBitmap& map, std::uint8_t letter, std::uint8_t background, int top,
          int bottom) {
  Ink ink;
  for (int y = top; y <= bottom; ++y) {
    const std::uint8_t* pixel = map.ScanLine(y);
    for (int x = 0; x < map.Width(); ++x, pixel += 3) {
      if (pixel[0] != pixel[1] || pixel[0] != pixel[2]) {
        ++ink.strays;
      } else if (pixel[0] == letter) {
        ++ink.letters;
        ink.box |= QRect(x, y, 1, 1);
      } else if (pixel[0] != background) {
        ++ink.strays;
      }
    }
  }
  return ink;
}

Ink InkOf(const vcl::TBitmap& map, std::uint8_t letter, std::uint8_t background) {
  return InkOf(map, letter, background, 0, map.Height() - 1);
}

WordsMapSettings SettingsOf(const QString& text, int width, int height) {
  WordsMapSettings settings = DefaultWordsMapSettings();
  settings.text = text;
  settings.width = width;
  settings.height = height;
  return settings;
}

// The runs of rows that hold letters, top to bottom, as [first, last].
std::vector<std::pair<int, int>> InkedRowRuns(const vcl::TBitmap& map, std::uint8_t letter) {
  std::vector<std::pair<int, int>> runs;
  for (int y = 0; y < map.Height(); ++y) {
    bool inked = false;
    for (int x = 0; x < map.Width(); ++x) inked = inked || map.ScanLine(y)[3 * x] == letter;
    if (!inked) continue;
    if (!runs.empty() && runs.back().second == y - 1) {
      runs.back().second = y;
    } else {
      runs.emplace_back(y, y);
    }
  }
  return runs;
}

}  // namespace

class WordsHeightMapTest : public QObject {
  Q_OBJECT

 private slots:
  void lettersFitCentredInTwoGreys_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("letterLevel");
    QTest::addColumn<int>("backgroundLevel");
    QTest::addColumn<int>("letterGrey");
    QTest::addColumn<int>("backgroundGrey");
    QTest::newRow("one word") << "3D" << 120 << 40 << 8 << 0 << 255 << 0;
    QTest::newRow("long word, flat map") << "Veldrin" << 200 << 20 << 5 << 2 << 159 << 63;
    QTest::newRow("Japanese, far letters") << "日本" << 50 << 50 << 0 << 8 << 0 << 255;
    QTest::newRow("tall narrow map") << "A" << 10 << 60 << 3 << 6 << 95 << 191;
    QTest::newRow("levels beyond 0..8") << "Ab" << 40 << 20 << 12 << -3 << 255 << 0;
  }
  void lettersFitCentredInTwoGreys() {
    QFETCH(QString, text);
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(int, letterLevel);
    QFETCH(int, backgroundLevel);
    QFETCH(int, letterGrey);
    QFETCH(int, backgroundGrey);
    WordsMapSettings settings = SettingsOf(text, width, height);
    settings.letterLevel = letterLevel;
    settings.backgroundLevel = backgroundLevel;
    const vcl::TBitmap map = DrawWordsHeightMap(settings);
    QCOMPARE(map.Width(), width);
    QCOMPARE(map.Height(), height);
    const Ink ink = InkOf(map, static_cast<std::uint8_t>(letterGrey),
                          static_cast<std::uint8_t>(backgroundGrey));
    QCOMPARE(ink.strays, 0);
    QVERIFY(ink.letters > 0);
    // A cell of margin on every side, and as large as fits: on one axis the letters reach
    // the margin at both ends (within a cell, where a curve's extreme misses a cell's centre).
    const QRect& box = ink.box;
    QVERIFY2(
        box.left() >= 1 && box.top() >= 1 && box.right() <= width - 2 && box.bottom() <= height - 2,
        qPrintable(QStringLiteral("letters at %1,%2 to %3,%4")
                       .arg(box.left())
                       .arg(box.top())
                       .arg(box.right())
                       .arg(box.bottom())));
    QVERIFY((box.left() <= 2 && box.right() >= width - 3) ||
            (box.top() <= 2 && box.bottom() >= height - 3));
    QVERIFY(qAbs(box.left() - (width - 1 - box.right())) <= 1);
    QVERIFY(qAbs(box.top() - (height - 1 - box.bottom())) <= 1);
    QCOMPARE(DrawWordsHeightMap(settings), map);
  }

  // Each line is a band of rows of its own, the bands in the order of the lines, each
  // centred across the map.
  void linesStackCentred_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("lines");
    QTest::newRow("narrow over wide") << "l\nWWW" << 2;
    QTest::newRow("three lines") << "H\nHHH\nH" << 3;
    QTest::newRow("CR LF") << "H\r\nHHH" << 2;
    QTest::newRow("CR") << "HHH\rH" << 2;
    QTest::newRow("paragraph separator") << QStringLiteral("H\u2029HHH") << 2;
    QTest::newRow("blank line between") << "H\n\nH" << 2;
  }
  void linesStackCentred() {
    QFETCH(QString, text);
    QFETCH(int, lines);
    const int side = 90;
    const vcl::TBitmap map = DrawWordsHeightMap(SettingsOf(text, side, side));
    const std::uint8_t letter = generator::GreyOfLevel(8);
    const auto runs = InkedRowRuns(map, letter);
    QCOMPARE(static_cast<int>(runs.size()), lines);
    for (const auto& [top, bottom] : runs) {
      const QRect box = InkOf(map, letter, 0, top, bottom).box;
      QVERIFY(qAbs(box.left() - (side - 1 - box.right())) <= 1);
    }
  }

  // A blank line keeps its place: the gap it leaves is wider than between adjacent lines.
  void blankLineKeepsItsPlace() {
    const std::uint8_t letter = generator::GreyOfLevel(8);
    const auto adjacent = InkedRowRuns(DrawWordsHeightMap(SettingsOf("H\nH\nH", 90, 90)), letter);
    const auto apart = InkedRowRuns(DrawWordsHeightMap(SettingsOf("H\n\nH\nH", 90, 90)), letter);
    QCOMPARE(adjacent.size(), std::size_t{3});
    QCOMPARE(apart.size(), std::size_t{3});
    QVERIFY(apart[1].first - apart[0].second > 2 * (apart[2].first - apart[1].second));
    QVERIFY(qAbs((adjacent[1].first - adjacent[0].second) -
                 (adjacent[2].first - adjacent[1].second)) <= 1);
  }

  void textWithoutInkIsAllBackground_data() {
    QTest::addColumn<QString>("text");
    QTest::newRow("empty") << "";
    QTest::newRow("spaces") << "   ";
    QTest::newRow("line breaks") << "\n\n";
    QTest::newRow("ideographic space and tab") << QStringLiteral("\u3000\t");
  }
  void textWithoutInkIsAllBackground() {
    QFETCH(QString, text);
    WordsMapSettings settings = SettingsOf(text, 30, 20);
    settings.letterLevel = 7;
    settings.backgroundLevel = 3;
    const Ink ink =
        InkOf(DrawWordsHeightMap(settings), generator::GreyOfLevel(7), generator::GreyOfLevel(3));
    QCOMPARE(ink.letters, 0);
    QCOMPARE(ink.strays, 0);
  }

  // The size asked for is the size made, down to a single cell, where there is no room for a
  // margin but a square block still covers the cells.
  void sizeAskedIsSizeMade_data() {
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<bool>("letters");
    QTest::newRow("one cell") << 1 << 1 << true;
    QTest::newRow("one column") << 1 << 30 << true;
    QTest::newRow("widest row") << 4096 << 1 << true;
    QTest::newRow("odd sides") << 301 << 7 << true;
    QTest::newRow("no columns") << 0 << 5 << false;
  }
  void sizeAskedIsSizeMade() {
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(bool, letters);
    const vcl::TBitmap map = DrawWordsHeightMap(SettingsOf(QStringLiteral("■"), width, height));
    QCOMPARE(map.Width(), width);
    QCOMPARE(map.Height(), height);
    if (map.Empty()) return;
    const Ink ink = InkOf(map, generator::GreyOfLevel(8), 0);
    QCOMPARE(ink.strays, 0);
    QCOMPARE(ink.letters > 0, letters);
  }

  void sizeBeyondTheBitmapFails_data() {
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<Kind>("kind");
    QTest::newRow("negative") << -1 << 10 << Kind::InvalidGraphic;
    QTest::newRow("over 1 GiB") << 20000 << 20000 << Kind::OutOfResources;
  }
  void sizeBeyondTheBitmapFails() {
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(Kind, kind);
    try {
      static_cast<void>(DrawWordsHeightMap(SettingsOf("3D", width, height)));
      QFAIL("no error");
    } catch (const vcl::Exception& error) {
      QCOMPARE(error.kind(), kind);
    }
  }

  // The font gives the family and the weight; its size plays no part.
  void fontSizeIgnoredWeightUsed() {
    WordsMapSettings small = SettingsOf("3D", 120, 40);
    small.font.setPixelSize(9);
    WordsMapSettings large = small;
    large.font.setPixelSize(90);
    QCOMPARE(DrawWordsHeightMap(small), DrawWordsHeightMap(large));
    WordsMapSettings regular = small;
    regular.font.setBold(false);
    const std::uint8_t letter = generator::GreyOfLevel(8);
    QVERIFY(InkOf(DrawWordsHeightMap(small), letter, 0).letters >
            InkOf(DrawWordsHeightMap(regular), letter, 0).letters * 5 / 4);
  }

  // The default font is bold and draws Japanese, and the default map shows its word.
  void defaultsDrawJapaneseBold() {
    const WordsMapSettings settings = DefaultWordsMapSettings();
    QVERIFY(settings.font.bold());
    QVERIFY(QFontDatabase::writingSystems(QFontInfo(settings.font).family())
                .contains(QFontDatabase::Japanese));
    const vcl::TBitmap map = DrawWordsHeightMap(settings);
    QVERIFY(InkOf(map, generator::GreyOfLevel(settings.letterLevel),
                  generator::GreyOfLevel(settings.backgroundLevel))
                .letters > map.Width() * map.Height() / 10);
  }
};

QTEST_MAIN(WordsHeightMapTest)
#include "WordsHeightMapTest.moc"
