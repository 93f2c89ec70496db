// Appending on a second thread while the view shows the text as it comes leaves the view
// exactly as appending on the view's thread and then refreshing it does.
#include <QScrollBar>
#include <QTextCursor>
#include <QTextDocument>
#include <QtTest>
#include <algorithm>
#include <atomic>
#include <exception>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "support/Cp932Text.h"
#include "vcl/errors/Exception.h"
#include "vcl/qt/text/BackgroundAppend.h"
#include "vcl/qt/text/TMemo.h"
#include "vcl/qt/text/TMemoGlyphNewcomers.h"
#include "vcl/qt/text/TMemoLineLayout.h"
#include "vcl/text/ByteText.h"

namespace {

using testing_support::Sjis;

// Rows of a height map's output: Japanese, ASCII, stand-ins and line breaks of every kind.
std::vector<std::string> Rows(int count, std::uint32_t seed) {
  static const std::vector<std::string> kGlyphs = {Sjis("い"), Sjis("ろ"), Sjis("漢"), Sjis("　"),
                                                   "ab",       "\x81\x20", "\xFD\xFE", "\xB1\xDF"};
  std::mt19937 random(seed);
  std::vector<std::string> rows;
  for (int i = 0; i < count; ++i) {
    std::string row;
    const int width = 1 + static_cast<int>(random() % 40);
    for (int j = 0; j < width; ++j) row += kGlyphs[random() % kGlyphs.size()];
    row += random() % 5 == 0 ? "\n" : "\r\n";
    rows.push_back(row);
  }
  return rows;
}

std::string Joined(const std::vector<std::string>& rows) {
  std::string text;
  for (const std::string& row : rows) text += row;
  return text;
}

// What a view shows and where the user stands in it.
struct ViewState {
  std::string bytes;
  QString shown;
  int cursor = 0;
  int anchor = 0;
  int scrolled = 0;
  bool undo = false;
  bool modified = false;
  std::optional<vcl::Exception::Kind> error;

  friend bool operator==(const ViewState&, const ViewState&) = default;
};

struct Case {
  std::string initial;
  // Set as the text by the same command right before the rows are appended, if not empty.
  std::string before;
  std::vector<std::string> rows;
  std::size_t showPiece = 64;
  std::size_t capacity = vcl::ByteText::kDefaultCapacity;
  // The user typed at the end of the view (or at its start), and left the cursor and the
  // view elsewhere.
  bool edited = true;
  bool typedAtStart = false;
};

// A view with the initial text, the user's cursor and scroll position in it, and an edit
// to undo; then the command, which appends the rows here and refreshes the view, or appends
// them in the background.
ViewState Run(const Case& c, bool inBackground) {
  vcl::TMemo memo(nullptr, c.capacity, c.showPiece);
  memo.resize(300, 200);
  memo.show();
  memo.Lines().SetTextStr(c.initial);
  memo.Refresh();
  if (c.edited) {
    QTextCursor cursor = memo.textCursor();
    cursor.movePosition(c.typedAtStart ? QTextCursor::Start : QTextCursor::End);
    cursor.insertText(QStringLiteral("x"));
    const int end = memo.document()->characterCount() - 1;
    cursor.setPosition(std::min(3, end));
    cursor.setPosition(std::min(5, end), QTextCursor::KeepAnchor);
    memo.setTextCursor(cursor);
    memo.verticalScrollBar()->setValue(memo.verticalScrollBar()->maximum() / 2);
  }

  ViewState state;
  try {
    if (!c.before.empty()) memo.Lines().SetTextStr(c.before);
    const auto append = [&c](vcl::ByteText& bytes, const std::function<void()>& rowsWritten) {
      for (const std::string& row : c.rows) {
        bytes.Append(row);
        rowsWritten();
      }
    };
    if (inBackground) {
      memo.AppendInBackground(append);
    } else {
      struct Refresh {
        vcl::TMemo& memo;
        ~Refresh() { memo.Refresh(); }
      } refresh{memo};
      append(memo.Lines(), [] {});
    }
  } catch (const vcl::Exception& e) {
    state.error = e.kind();
  }
  memo.Refresh();
  state.bytes = memo.Lines().GetTextStr();
  state.shown = memo.document()->toRawText();
  state.cursor = memo.textCursor().position();
  state.anchor = memo.textCursor().anchor();
  state.scrolled = memo.verticalScrollBar()->value();
  state.undo = memo.document()->isUndoAvailable();
  state.modified = memo.document()->isModified();
  return state;
}

}  // namespace

Q_DECLARE_METATYPE(Case)

class BackgroundAppendTest : public QObject {
  Q_OBJECT

 private slots:
  void showsWhatAppendingHereAndRefreshingShows_data();
  void showsWhatAppendingHereAndRefreshingShows();
  void newcomersMeasureWhatThePiecesWould();
  void destroyingItEndsTheAppendKeepingTheRows();
};

void BackgroundAppendTest::showsWhatAppendingHereAndRefreshingShows_data() {
  QTest::addColumn<Case>("c");
  const std::vector<std::string> rows = Rows(200, 1);
  const std::string longAscii(12000, 'a');
  QTest::newRow("a fresh output view") << Case{"Memo_Output\r\n", "", rows};
  QTest::newRow("a fresh output view, untouched")
      << Case{"Memo_Output\r\n", "", rows, 64, vcl::ByteText::kDefaultCapacity, false};
  QTest::newRow("more kept than added, untouched")
      << Case{Joined(rows), "", Rows(30, 3), 64, vcl::ByteText::kDefaultCapacity, false};
  QTest::newRow("more added than kept, untouched")
      << Case{Joined(Rows(20, 4)), "", rows, 64, vcl::ByteText::kDefaultCapacity, false};
  QTest::newRow("one piece") << Case{"Memo_Output\r\n", "", rows, 1 << 20};
  QTest::newRow("pieces of a byte") << Case{"Memo_Output\r\n", "", Rows(20, 2), 1};
  QTest::newRow("more kept than added") << Case{Joined(rows), "", Rows(30, 3)};
  QTest::newRow("more added than kept, found in the middle") << Case{Joined(Rows(20, 4)), "", rows};
  QTest::newRow("an empty view") << Case{"", "", rows};
  QTest::newRow("a lead byte waiting at the end") << Case{"abc\x82", "", rows};
  QTest::newRow("nothing added") << Case{"abc\r\n", "", {}};
  QTest::newRow("nothing added after a lead byte") << Case{"abc\x82", "", {}};
  QTest::newRow("nothing added after a lead byte, an edit to undo")
      << Case{.initial = "abc\x82", .before = "", .rows = {}, .typedAtStart = true};
  QTest::newRow("the text changed too far back")
      << Case{longAscii, longAscii.substr(0, 100), Rows(10, 5)};
  QTest::newRow("the text changed nearby") << Case{Joined(rows), Joined(rows) + "zz", Rows(5, 6)};
  QTest::newRow("the view full midway")
      << Case{"Memo_Output\r\n", "", rows, 64, 13 + Joined(rows).size() / 2};
  QTest::newRow("the view full at once") << Case{"Memo_Output\r\n", "", rows, 64, 14};
}

void BackgroundAppendTest::showsWhatAppendingHereAndRefreshingShows() {
  QFETCH(Case, c);
  const ViewState here = Run(c, false);
  const ViewState background = Run(c, true);
  QCOMPARE(background.bytes.size(), here.bytes.size());
  QVERIFY(background.bytes == here.bytes);
  QVERIFY(background.shown == here.shown);
  QCOMPARE(background.cursor, here.cursor);
  QCOMPARE(background.anchor, here.anchor);
  QCOMPARE(background.scrolled, here.scrolled);
  QCOMPARE(background.undo, here.undo);
  QCOMPARE(background.modified, here.modified);
  QCOMPARE(background.error.has_value(), here.error.has_value());
  if (here.error) QCOMPARE(*background.error, *here.error);
}

void BackgroundAppendTest::newcomersMeasureWhatThePiecesWould() {
  const QFont font(QStringLiteral("monospace"), 10);
  vcl::TMemoGlyphReach whole(font);
  vcl::TMemoGlyphReach newcomersOnly(font);
  whole.Measure(QStringLiteral("abc"));
  newcomersOnly.Measure(QStringLiteral("abc"));
  vcl::TMemoGlyphNewcomers newcomers(newcomersOnly);
  const QStringList pieces = {QStringLiteral("abcd"), QString::fromUtf16(u"いろはa"),
                              QString::fromUtf16(u"ろ\u0301e\U0001F600"), QStringLiteral("de")};
  QString found;
  for (const QString& piece : pieces) {
    whole.Measure(piece);
    newcomers.Find(piece, found);
    QVERIFY(!found.contains(QChar(u'a')));
    newcomersOnly.Measure(found);
    QVERIFY(newcomersOnly.Geometry() == whole.Geometry());
    QVERIFY(newcomersOnly.MeasuredUnits() == whole.MeasuredUnits());
  }
  newcomers.Find(QStringLiteral("abcde"), found);
  QVERIFY(found.isEmpty());
}

void BackgroundAppendTest::destroyingItEndsTheAppendKeepingTheRows() {
  vcl::ByteText bytes;
  const QFont font(QStringLiteral("monospace"), 10);
  const vcl::TMemoGlyphReach reach(font);
  std::atomic<int> rows = 0;
  {
    vcl::BackgroundAppend background(
        bytes, 0, 4, vcl::TMemoGlyphNewcomers(reach),
        [&rows](vcl::ByteText& text, const std::function<void()>& rowsWritten) {
          for (;;) {  // without end, unless the view stops taking pieces
            text.Append("abcdef\r\n");
            ++rows;
            rowsWritten();
          }
        });
    vcl::DecodedPieceChannel& pieces = background.Pieces();
    for (int k = 0; k < 3; ++k) {
      QVERIFY(pieces.Next() != nullptr);
      pieces.Release();
    }
  }
  // Three pieces of 4 bytes were taken: at least two rows of 8 had been appended, and every
  // row appended stays whole.
  QVERIFY(rows >= 2);
  QCOMPARE(bytes.Size(), static_cast<std::size_t>(rows) * 8);
}

QTEST_MAIN(BackgroundAppendTest)
#include "BackgroundAppendTest.moc"
