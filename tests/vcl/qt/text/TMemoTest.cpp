// The text view: its code page 932 codec, and the widget keeping its bytes through user
// edits and showing what commands change.
#include <iconv.h>

#include <QApplication>
#include <QClipboard>
#include <QDropEvent>
#include <QGlyphRun>
#include <QImage>
#include <QInputMethodEvent>
#include <QMimeData>
#include <QPainter>
#include <QPlainTextDocumentLayout>
#include <QRawFont>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <QtTest>
#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <random>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "support/Cp932Text.h"
#include "vcl/errors/Exception.h"
#include "vcl/qt/text/Cp932Codec.h"
#include "vcl/qt/text/TMemo.h"
#include "vcl/qt/text/TMemoLineLayout.h"
#include "vcl/text/ByteText.h"
#include "vcl/text/Cp932.h"

namespace {

using namespace std::string_view_literals;
using vcl::Cp932Codec;

const Cp932Codec& Codec() { return Cp932Codec::Instance(); }

QByteArray Bytes(std::string_view s) {
  return QByteArray(s.data(), static_cast<qsizetype>(s.size()));
}
std::string_view View(const QByteArray& b) {
  return {b.constData(), static_cast<std::size_t>(b.size())};
}
QByteArray Sjis(const char* utf8) { return Bytes(testing_support::Sjis(utf8)); }

QString SI(unsigned char b) { return QString(QChar(Cp932Codec::StandIn(b))); }
QString Text(const char16_t* s) { return QString::fromUtf16(s); }
const QString kBreak = QString(QChar(Cp932Codec::kLineBreak));

// What the system's converter makes of a code page 932 character, when it makes one
// UTF-16 unit of it.
std::optional<char16_t> SystemDecode(std::string_view bytes) {
  iconv_t cd = iconv_open("UTF-8", "CP932");
  if (cd == reinterpret_cast<iconv_t>(-1)) throw std::runtime_error("no CP932 converter");
  std::string in(bytes);
  char out[16];
  char* inPtr = in.data();
  std::size_t inLeft = in.size();
  char* outPtr = out;
  std::size_t outLeft = sizeof out;
  const std::size_t result = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
  iconv_close(cd);
  if (result == static_cast<std::size_t>(-1) || inLeft != 0) return std::nullopt;
  const QString text = QString::fromUtf8(out, static_cast<qsizetype>(sizeof out - outLeft));
  if (text.size() != 1) return std::nullopt;
  return text[0].unicode();
}

// The code page 932 form the system's converter gives a character, if any.
std::optional<std::string> SystemEncode(char16_t c) {
  try {
    return testing_support::Sjis(QString(QChar(c)).toStdString());
  } catch (const std::runtime_error&) {
    return std::nullopt;
  }
}

// Bytes dense in what is awkward to show: line breaks, lead bytes, undefined and control
// bytes, second bytes of every kind.
const std::string_view kAwkward =
    "\r\n\r\n\x81\x82\x87\x9F\xE0\xED\xFA\xFC\x80\xA0\xFD\xFE\xFF\t\x01\x1B\x7F\x40\x5C\x7E"
    "a \xB1\xDF\x90\xA2"
    "\0\0"sv;

std::string RandomBytes(std::mt19937& random, std::size_t maxLength) {
  std::string s(random() % (maxLength + 1), '\0');
  for (char& c : s) {
    c = random() % 8 == 0 ? static_cast<char>(random()) : kAwkward[random() % kAwkward.size()];
  }
  return s;
}

// Types text as a keyboard does that gives characters outside Latin-1: a key press with
// the text, then its release.
void Type(QWidget* widget, const QString& text) {
  QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, text);
  QApplication::sendEvent(widget, &press);
  QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, text);
  QApplication::sendEvent(widget, &release);
}

// A view shown on the screen, with the keyboard focus.
struct ShownMemo {
  explicit ShownMemo(std::size_t capacity = vcl::ByteText::kDefaultCapacity,
                     std::size_t showPiece = vcl::TMemo::kShowPiece)
      : memo(nullptr, capacity, showPiece) {
    memo.resize(400, 300);
    memo.show();
    memo.activateWindow();
    memo.setFocus();
  }
  // Sets the bytes as a command does and shows them.
  void Set(std::string_view bytes) {
    memo.Lines().SetTextStr(bytes);
    memo.Refresh();
  }
  std::string Bytes() { return std::string(memo.Lines().GetTextStr()); }
  QString Shown() const { return memo.document()->toRawText(); }
  vcl::TMemo memo;
};

}  // namespace

class TMemoTest : public QObject {
  Q_OBJECT

 private slots:
  void decodes_data();
  void decodes();
  void encodes_data();
  void encodes();
  void everyPairShowsAsTheSystemConverterSays();
  void decodedBytesEncodeBackAndShowVisibly();
  void decodingInPiecesGivesTheWholeDecoding();

  void keepsBytesAroundUserEdits_data();
  void keepsBytesAroundUserEdits();
  void keysGiveBytes_data();
  void keysGiveBytes();
  void inputMethodCommitReachesBytes();
  void pasteReachesBytes();
  void pasteAndDropTakeWhatTheyCarry_data();
  void pasteAndDropTakeWhatTheyCarry();
  void undoReachesBytes();
  void charactersWithoutFormBecomeQuestionMarks();
  void textEntersAsTheBytesHoldIt_data();
  void textEntersAsTheBytesHoldIt();
  void bytesJoinedByTypingShowAsTheyRead_data();
  void bytesJoinedByTypingShowAsTheyRead();
  void editsOverCapacityAreRefusedAndStay();
  void copyGivesUnicodeWithReplacementCharacters();
  void movedTextKeepsEveryByte_data();
  void movedTextKeepsEveryByte();
  void altWithAKeyTypesNothing_data();
  void altWithAKeyTypesNothing();

  void refreshShowsAppendsAtTheEnd_data();
  void refreshShowsAppendsAtTheEnd();
  void refreshShowsRandomChanges();
  void refreshShowsRandomChangesInPieces();
  void textsShowWholeAcrossPieces_data();
  void textsShowWholeAcrossPieces();
  void aTextInPiecesShowsFromTheStartWithNothingToUndo();
  void programmaticChangesAreNoEdits_data();
  void programmaticChangesAreNoEdits();
  void bytesChangedUnderUserEditsWin();
  void refreshAllRefreshesEveryView();
  void noSoftWrapAndBothScrollBars();
  void linesHoldTheirGlyphs_data();
  void linesHoldTheirGlyphs();
  void linesGrowToHoldWhatTheViewShows_data();
  void linesGrowToHoldWhatTheViewShows();

 private:
  // Random commands between refreshes, with the view showing its bytes in pieces of
  // showPiece bytes.
  void ShowsRandomChanges(std::size_t showPiece);
};

void TMemoTest::decodes_data() {
  QTest::addColumn<QByteArray>("bytes");
  QTest::addColumn<QString>("shown");
  QTest::newRow("ASCII, tab, CR LF") << Bytes("a\tb\r\nc") << "a\tb" + kBreak + "c";
  QTest::newRow("backslash and tilde") << Bytes("\\~") << QString("\\~");
  QTest::newRow("kana and kanji") << Sjis("あア漢　") << Text(u"あア漢　");
  QTest::newRow("half-width katakana") << Bytes("\xB1\xDF") << Text(u"ｱﾟ");
  QTest::newRow("IBM extension") << Bytes("\xFA\x5C") << Text(u"纊");
  QTest::newRow("NEC-selected IBM duplicate") << Bytes("\xED\x40") << SI(0xED) + SI(0x40);
  QTest::newRow("NEC duplicate of a JIS character") << Bytes("\x87\x90") << SI(0x87) + SI(0x90);
  QTest::newRow("its JIS form") << Bytes("\x81\xE0") << Text(u"≒");
  QTest::newRow("user-defined area") << Bytes("\xF0\x40") << Text(u"\uE000");
  QTest::newRow("lone lead byte at the end") << Bytes("a\x82") << "a" + SI(0x82);
  QTest::newRow("invalid second byte") << Bytes("\x81\x20z") << SI(0x81) + SI(0x20) + "z";
  QTest::newRow("valid single byte in an undefined pair")
      << Bytes("\x85\x41") << SI(0x85) + SI(0x41);
  QTest::newRow("lead byte before CR") << Bytes("\x81\r\r\n") << SI(0x81) + SI(0x0D) + kBreak;
  QTest::newRow("lead byte before LF") << Bytes("\x9F\n") << SI(0x9F) + SI(0x0A);
  QTest::newRow("lead byte as second byte") << Bytes("\x81\x81\x81") << Text(u"＝") + SI(0x81);
  QTest::newRow("undefined single bytes")
      << Bytes("\x80\xA0\xFD\xFE\xFF") << SI(0x80) + SI(0xA0) + SI(0xFD) + SI(0xFE) + SI(0xFF);
  QTest::newRow("control bytes") << Bytes("\0\x01\x1B\x7F"sv)
                                 << SI(0x00) + SI(0x01) + SI(0x1B) + SI(0x7F);
  QTest::newRow("CR and LF alone") << Bytes("\r\n\n\r") << kBreak + SI(0x0A) + SI(0x0D);
  QTest::newRow("empty") << QByteArray() << QString();
}

void TMemoTest::decodes() {
  QFETCH(QByteArray, bytes);
  QFETCH(QString, shown);
  QCOMPARE(Codec().Decode(View(bytes)), shown);
  QCOMPARE(Bytes(Codec().Encode(shown)), bytes);
}

void TMemoTest::encodes_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<QByteArray>("bytes");
  QTest::newRow("line breaks") << Text(u"a\u2029b\u2028c\nd\r\ne\rf")
                               << Bytes("a\r\nb\r\nc\r\nd\r\ne\r\nf");
  QTest::newRow("stand-ins") << SI(0x82) + SI(0x00) + SI(0x41) << Bytes("\x82\0A"sv);
  QTest::newRow("Japanese") << Text(u"日本語ｶﾅ") << Sjis("日本語ｶﾅ");
  QTest::newRow("no form") << Text(u"€x\u00A0y") << Bytes("?x?y");
  QTest::newRow("surrogate pair is one character") << Text(u"a😀b") << Bytes("a?b");
  QTest::newRow("lone surrogates") << Text(u"a") + QChar(0xDC00) + QChar(0xD800) << Bytes("a??");
  QTest::newRow("form of another character") << Text(u"\u00A5") << Bytes("\\");
}

void TMemoTest::encodes() {
  QFETCH(QString, text);
  QFETCH(QByteArray, bytes);
  QCOMPARE(Bytes(Codec().Encode(text)), bytes);
}

void TMemoTest::everyPairShowsAsTheSystemConverterSays() {
  for (unsigned first = 0; first < 256; ++first) {
    for (unsigned second = 0; second < 256; ++second) {
      const std::string pair{static_cast<char>(first), static_cast<char>(second)};
      for (const std::string& bytes : {vcl::ByteText::Normalize(pair), pair}) {
        QCOMPARE(Bytes(Codec().Encode(Codec().Decode(bytes))), Bytes(bytes));
      }
      const QString shown = Codec().Decode(pair);
      if (!vcl::IsLeadByte(static_cast<unsigned char>(first))) continue;
      const std::optional<char16_t> c = SystemDecode(pair);
      const bool canonical = c && SystemEncode(*c) == pair;
      const QString expected = canonical ? QString(QChar(*c))
                                         : SI(static_cast<unsigned char>(first)) +
                                               SI(static_cast<unsigned char>(second));
      if (shown != expected) {
        QFAIL(qPrintable(QString::asprintf("pair %02X %02X", first, second)));
      }
    }
  }
}

void TMemoTest::decodedBytesEncodeBackAndShowVisibly() {
  std::mt19937 random(932);
  for (int round = 0; round < 50000; ++round) {
    // A view's bytes, and (which it never holds) bytes with lone CRs and LFs.
    const std::string raw = RandomBytes(random, 24);
    for (const std::string& bytes : {vcl::ByteText::Normalize(raw), raw}) {
      const QString shown = Codec().Decode(bytes);
      QCOMPARE(Bytes(Codec().Encode(shown)), Bytes(bytes));
      for (const QChar c : shown) {
        const char16_t u = c.unicode();
        const bool visible = u == Cp932Codec::kLineBreak || u == u'\t' ||
                             Cp932Codec::IsStandIn(u) ||
                             (c.category() != QChar::Other_Control && Codec().FormSize(u) != 0);
        if (!visible) QFAIL(qPrintable(QString::asprintf("U+%04X shown", unsigned{u})));
      }
    }
  }
}

void TMemoTest::decodingInPiecesGivesTheWholeDecoding() {
  std::mt19937 random(932);
  for (int text = 0; text < 300; ++text) {
    const std::string bytes = RandomBytes(random, 40);
    const QString whole = Codec().Decode(bytes);
    for (std::size_t stop = 1; stop <= 4; ++stop) {
      QString pieces;
      std::string_view rest = bytes;
      while (!rest.empty()) {
        const std::size_t room = std::min(rest.size(), stop) + 1;
        std::u16string piece(room, u'\0');
        const Cp932Codec::Piece decoded = Codec().DecodePiece(rest, stop, piece.data());
        QVERIFY(decoded.bytes > 0 && decoded.bytes <= room);
        QVERIFY(decoded.end - piece.data() <= static_cast<std::ptrdiff_t>(room));
        pieces += QStringView(piece.data(), decoded.end - piece.data());
        rest.remove_prefix(decoded.bytes);
      }
      if (pieces != whole) {
        QFAIL(qPrintable(QString::asprintf("text %d in pieces of %zu", text, stop)));
      }
    }
  }
}

void TMemoTest::keepsBytesAroundUserEdits_data() {
  QTest::addColumn<QByteArray>("bytes");
  QTest::newRow("lone lead byte at the end") << Bytes("\x82\xA0\x82");
  QTest::newRow("lead bytes before CR and LF") << Bytes("\x81\r\r\n\x9F\n\r\n");
  QTest::newRow("invalid and duplicate pairs") << Bytes("\x81\x20\xED\x40\x87\x90\xFC\xFC");
  QTest::newRow("undefined bytes") << Bytes("\x80\xA0\xFD\xFE\xFF");
  QTest::newRow("control bytes") << Bytes("\0\x01\t\x1B\x7F\r\n\0"sv);
  std::mt19937 random(1);
  for (int k = 0; k < 8; ++k) {
    QTest::addRow("random %d", k) << Bytes(vcl::ByteText::Normalize(RandomBytes(random, 200)));
  }
}

void TMemoTest::keepsBytesAroundUserEdits() {
  QFETCH(QByteArray, bytes);
  ShownMemo view;
  view.Set(View(bytes));
  QCOMPARE(view.Shown(), Codec().Decode(View(bytes)));

  QTest::keyClick(&view.memo, Qt::Key_Home, Qt::ControlModifier);
  QTest::keyClicks(&view.memo, "ab");
  QTextCursor cursor = view.memo.textCursor();
  cursor.movePosition(QTextCursor::Start);
  cursor.insertText("x");
  QCOMPARE(Bytes(view.Bytes()), "xab" + bytes);
}

void TMemoTest::keysGiveBytes_data() {
  QTest::addColumn<int>("key");
  QTest::addColumn<int>("modifiers");
  QTest::addColumn<QByteArray>("bytes");
  QTest::newRow("Return") << int{Qt::Key_Return} << int{Qt::NoModifier} << Bytes("a\r\nb");
  QTest::newRow("Enter") << int{Qt::Key_Enter} << int{Qt::KeypadModifier} << Bytes("a\r\nb");
  QTest::newRow("Shift+Return") << int{Qt::Key_Return} << int{Qt::ShiftModifier} << Bytes("a\r\nb");
  // The view does not take Tab: no tab byte, whatever the modifiers.
  QTest::newRow("Tab") << int{Qt::Key_Tab} << int{Qt::NoModifier} << Bytes("ab");
  QTest::newRow("Shift+Tab") << int{Qt::Key_Backtab} << int{Qt::ShiftModifier} << Bytes("ab");
  QTest::newRow("Ctrl+Tab") << int{Qt::Key_Tab} << int{Qt::ControlModifier} << Bytes("ab");
  QTest::newRow("Ctrl+Shift+Tab") << int{Qt::Key_Backtab}
                                  << int{Qt::ControlModifier | Qt::ShiftModifier} << Bytes("ab");
}

void TMemoTest::keysGiveBytes() {
  QFETCH(int, key);
  QFETCH(int, modifiers);
  QFETCH(QByteArray, bytes);
  ShownMemo view;
  QTest::keyClicks(&view.memo, "a");
  QTest::keyClick(&view.memo, static_cast<Qt::Key>(key),
                  static_cast<Qt::KeyboardModifiers>(modifiers));
  QTest::keyClicks(&view.memo, "b");
  QCOMPARE(Bytes(view.Bytes()), bytes);
}

void TMemoTest::inputMethodCommitReachesBytes() {
  ShownMemo view;
  view.Set("x");
  QTest::keyClick(&view.memo, Qt::Key_End, Qt::ControlModifier);
  QInputMethodEvent preedit(Text(u"にほんご"), {});
  QApplication::sendEvent(&view.memo, &preedit);
  QCOMPARE(Bytes(view.Bytes()), QByteArray("x"));  // composing is no text yet
  QInputMethodEvent commit;
  commit.setCommitString(Text(u"日本語"));
  QApplication::sendEvent(&view.memo, &commit);
  QCOMPARE(Bytes(view.Bytes()), "x" + Sjis("日本語"));
}

void TMemoTest::pasteReachesBytes() {
  ShownMemo view;
  view.Set("\x82");
  QApplication::clipboard()->setText(Text(u"貼り付け\nline\t2"));
  QTest::keyClick(&view.memo, Qt::Key_Home, Qt::ControlModifier);
  view.memo.paste();
  QCOMPARE(Bytes(view.Bytes()), Sjis("貼り付け\r\nline\t2") + "\x82");
}

// What a paste or a drop may carry: nothing at all (an empty clipboard, as after a log-in),
// no text, an empty text, line breaks only, text.
void TMemoTest::pasteAndDropTakeWhatTheyCarry_data() {
  QTest::addColumn<QString>("kind");
  QTest::addColumn<QByteArray>("bytes");
  QTest::newRow("nothing") << "nothing" << Bytes("[]");
  QTest::newRow("an image") << "image" << Bytes("[]");
  QTest::newRow("an empty text") << "empty" << Bytes("[]");
  QTest::newRow("line breaks only") << "breaks" << Bytes("[\r\n\r\n]");
  QTest::newRow("CR LF text") << "text"
                              << "[" + Sjis("あ\r\nb") + "]";
}

void TMemoTest::pasteAndDropTakeWhatTheyCarry() {
  QFETCH(QString, kind);
  QFETCH(QByteArray, bytes);
  const auto makeData = [&kind] {
    auto* data = new QMimeData;
    if (kind == "image") {
      QImage image(2, 2, QImage::Format_RGB32);
      image.fill(Qt::red);
      data->setImageData(image);
    } else if (kind == "empty") {
      data->setText(QString());
    } else if (kind == "breaks") {
      data->setText(QStringLiteral("\n\n"));
    } else if (kind == "text") {
      data->setText(Text(u"あ\r\nb"));
    }
    return data;
  };
  std::vector<std::string_view> ways{"Ctrl+V", "paste()", "drop"};
  // X11 has a selection too, pasted by the middle button.
  if (QApplication::clipboard()->supportsSelection()) ways.push_back("middle click");
  for (const std::string_view way : ways) {
    ShownMemo view;
    view.Set("[]");
    view.memo.moveCursor(QTextCursor::Start);
    view.memo.moveCursor(QTextCursor::NextCharacter);
    const QPoint at = view.memo.cursorRect().center();
    if (way == "drop") {
      std::unique_ptr<QMimeData> data(makeData());
      QDragEnterEvent enter(at, Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
      QApplication::sendEvent(view.memo.viewport(), &enter);
      QDropEvent drop(at, Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
      QApplication::sendEvent(view.memo.viewport(), &drop);
    } else {
      const auto mode = way == "middle click" ? QClipboard::Selection : QClipboard::Clipboard;
      if (kind == "nothing") {
        QApplication::clipboard()->clear(mode);
      } else {
        QApplication::clipboard()->setMimeData(makeData(), mode);
      }
      if (way == "Ctrl+V") {
        QTest::keyClick(&view.memo, Qt::Key_V, Qt::ControlModifier);
      } else if (way == "paste()") {
        view.memo.paste();
      } else {
        QTest::mouseClick(view.memo.viewport(), Qt::MiddleButton, Qt::NoModifier, at);
      }
    }
    QVERIFY2(Bytes(view.Bytes()) == bytes, std::string(way).c_str());
  }
}

void TMemoTest::undoReachesBytes() {
  ShownMemo view;
  view.Set("abc");
  QVERIFY(!view.memo.document()->isUndoAvailable());  // showing is nothing to undo
  QTest::keyClick(&view.memo, Qt::Key_End, Qt::ControlModifier);
  QTest::keyClicks(&view.memo, "xyz");
  QCOMPARE(Bytes(view.Bytes()), QByteArray("abcxyz"));
  view.memo.undo();
  QCOMPARE(Bytes(view.Bytes()), QByteArray("abc"));
  view.memo.redo();
  QCOMPARE(Bytes(view.Bytes()), QByteArray("abcxyz"));

  // A command's change is not undone, nor is what came before it, whose places it may have
  // moved: neither a new end nor a whole new text.
  for (const QByteArray& bytes : {QByteArray("abcxyz!"), QByteArray("0abcxyz!")}) {
    view.memo.Lines().SetTextStr(View(bytes));
    view.memo.Refresh();
    view.memo.undo();
    QCOMPARE(Bytes(view.Bytes()), bytes);
    QCOMPARE(view.Shown(), QString(bytes));
  }
}

void TMemoTest::charactersWithoutFormBecomeQuestionMarks() {
  ShownMemo view;
  QTest::keyClicks(&view.memo, "a");
  Type(&view.memo, Text(u"€"));
  view.memo.textCursor().insertText(Text(u"😀b"));
  QCOMPARE(Bytes(view.Bytes()), QByteArray("a??b"));
  // What the bytes now hold is what the view shows.
  view.memo.Refresh();
  QCOMPARE(view.Shown(), QString("a??b"));
}

// Whichever way text comes in, it enters the view as the bytes hold it: a character code
// page 932 has no form for is a "?" at once, before anything reads the bytes, and one that
// shares another's bytes (U+00A5 those of the backslash) is that other. Undo takes the
// entry back whole.
void TMemoTest::textEntersAsTheBytesHoldIt_data() {
  QTest::addColumn<QString>("way");
  for (const char* way : {"key", "input method", "paste", "drop"}) QTest::newRow(way) << way;
}

void TMemoTest::textEntersAsTheBytesHoldIt() {
  QFETCH(QString, way);
  // The last two are the view's own stand-ins for the bytes 0x41 and CR: from outside they
  // are characters without a form, never bytes.
  const QString entered = Text(u"気温は30℃😀です€¥\uF741\uF70D");
  const QString held = Text(u"気温は30℃?です?\\??");
  ShownMemo view;
  view.Set("[]");
  view.memo.moveCursor(QTextCursor::Start);
  view.memo.moveCursor(QTextCursor::NextCharacter);
  if (way == "key") {
    Type(&view.memo, entered);
  } else if (way == "input method") {
    // What is being composed is left as it is.
    QInputMethodEvent composing(entered, {});
    QApplication::sendEvent(&view.memo, &composing);
    QCOMPARE(view.memo.textCursor().block().layout()->preeditAreaText(), entered);
    QCOMPARE(view.Shown(), QString("[]"));
    QInputMethodEvent commit;
    commit.setCommitString(entered);
    QApplication::sendEvent(&view.memo, &commit);
  } else if (way == "paste") {
    QApplication::clipboard()->setText(entered);
    QTest::keyClick(&view.memo, Qt::Key_V, Qt::ControlModifier);
  } else {
    QMimeData data;
    data.setText(entered);
    const QPoint at = view.memo.cursorRect().center();
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view.memo.viewport(), &enter);
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view.memo.viewport(), &drop);
  }
  QCOMPARE(view.Shown(), "[" + held + "]");
  QCOMPARE(Bytes(view.Bytes()), Sjis("[気温は30℃?です?\\??]"));
  view.memo.Refresh();
  QCOMPARE(view.Shown(), "[" + held + "]");
  view.memo.undo();
  QCOMPARE(view.Shown(), QString("[]"));
  QCOMPARE(Bytes(view.Bytes()), QByteArray("[]"));
}

void TMemoTest::bytesJoinedByTypingShowAsTheyRead_data() {
  QTest::addColumn<QByteArray>("before");
  QTest::addColumn<QString>("typed");
  QTest::addColumn<QString>("shown");
  // 0x82 0x62 is a full-width C.
  QTest::newRow("lone lead byte and a letter") << Bytes("a\x82") << QString("b") << Text(u"aＣ");
  QTest::newRow("lone lead byte and an invalid byte")
      << Bytes("a\x82") << QString(" ") << "a" + SI(0x82) + SI(0x20);
  QTest::newRow("lone lead byte and a line break")
      << Bytes("a\x82") << QString("\n") << "a" + SI(0x82) + SI(0x0D) + kBreak;
  QTest::newRow("stand-in typed before a letter") << Bytes("") << SI(0x82) + "b" << Text(u"Ｃ");
}

void TMemoTest::bytesJoinedByTypingShowAsTheyRead() {
  QFETCH(QByteArray, before);
  QFETCH(QString, typed);
  QFETCH(QString, shown);
  ShownMemo view;
  view.Set(View(before));
  QTest::keyClick(&view.memo, Qt::Key_End, Qt::ControlModifier);
  view.memo.textCursor().insertText(typed);
  const std::string bytes = view.Bytes();
  QCOMPARE(Bytes(bytes),
           Bytes(vcl::ByteText::Normalize(std::string(View(before)) + Codec().Encode(typed))));
  view.memo.Refresh();
  QCOMPARE(view.Shown(), shown);
  QCOMPARE(Bytes(view.Bytes()), Bytes(bytes));
}

void TMemoTest::editsOverCapacityAreRefusedAndStay() {
  ShownMemo view(4);
  QTest::keyClicks(&view.memo, "abcde");
  try {
    view.memo.Lines();
    QFAIL("the text over the capacity was taken");
  } catch (const vcl::Exception& error) {
    QCOMPARE(error.kind(), vcl::Exception::Kind::MemoTooLarge);
  }
  QCOMPARE(view.Shown(), QString("abcde"));
  QTest::keyClick(&view.memo, Qt::Key_Backspace);
  QCOMPARE(Bytes(view.Bytes()), QByteArray("abcd"));
}

void TMemoTest::copyGivesUnicodeWithReplacementCharacters() {
  ShownMemo view;
  view.Set("A\x80\x82\xA0\r\n\x81\x20\t\x82");
  view.memo.selectAll();
  view.memo.copy();
  const QMimeData* copied = QApplication::clipboard()->mimeData();
  QVERIFY(copied != nullptr);
  QStringList formats = copied->formats();
  formats.sort();
  QCOMPARE(formats, (QStringList{"text/plain", "text/plain;charset=Shift_JIS"}));
  QCOMPARE(copied->text(), Text(u"A\uFFFDあ\n\uFFFD\uFFFD\t\uFFFD"));
  QCOMPARE(copied->data(vcl::TMemo::kBytesMimeType), QByteArray("A\x80\x82\xA0\r\n\x81\x20\t\x82"));
}

// Text cut or copied in a view and pasted or dropped into a view keeps its bytes, also the
// ones no character shows.
void TMemoTest::movedTextKeepsEveryByte_data() {
  QTest::addColumn<QByteArray>("bytes");
  QTest::newRow("bytes without a character") << QByteArray("A\x80\x42\x82");
  QTest::newRow("invalid pair, lone lead byte at the end") << QByteArray("\x81\x20x\x81");
  QTest::newRow("control bytes and line breaks") << QByteArray("\x01\r\n\x7F\xFF\r\n");
  QTest::newRow("characters") << Sjis("あ\r\n漢字 abc");
}

void TMemoTest::movedTextKeepsEveryByte() {
  QFETCH(QByteArray, bytes);
  {  // Ctrl+A, Ctrl+X, Ctrl+V
    ShownMemo view;
    view.Set(View(bytes));
    QTest::keyClick(&view.memo, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(&view.memo, Qt::Key_X, Qt::ControlModifier);
    QCOMPARE(Bytes(view.Bytes()), QByteArray());
    QTest::keyClick(&view.memo, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(Bytes(view.Bytes()), bytes);
  }
  {  // copied from one view, pasted into another and dropped into a third
    ShownMemo from;
    from.Set(View(bytes));
    from.memo.selectAll();
    from.memo.copy();
    ShownMemo pasted;
    pasted.Set("[]");
    pasted.memo.moveCursor(QTextCursor::Start);
    pasted.memo.moveCursor(QTextCursor::NextCharacter);
    pasted.memo.paste();
    QCOMPARE(Bytes(pasted.Bytes()), "[" + bytes + "]");
    ShownMemo dropped;
    const QMimeData* data = QApplication::clipboard()->mimeData();
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(dropped.memo.viewport(), &enter);
    QDropEvent drop(QPoint(5, 5), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(dropped.memo.viewport(), &drop);
    QCOMPARE(Bytes(dropped.Bytes()), bytes);
  }
}

// Alt with a key is a shortcut the window may have, never a character; AltGr gives the
// key's own character, without Alt.
void TMemoTest::altWithAKeyTypesNothing_data() {
  QTest::addColumn<int>("key");
  QTest::addColumn<int>("modifiers");
  QTest::addColumn<QString>("text");
  QTest::addColumn<QByteArray>("bytes");
  QTest::newRow("Alt+L") << int{Qt::Key_L} << int{Qt::AltModifier} << "l" << QByteArray("ab");
  QTest::newRow("Alt+T") << int{Qt::Key_T} << int{Qt::AltModifier} << "t" << QByteArray("ab");
  QTest::newRow("Alt+Shift+A") << int{Qt::Key_A} << int{Qt::AltModifier | Qt::ShiftModifier} << "A"
                               << QByteArray("ab");
  QTest::newRow("Alt+1") << int{Qt::Key_1} << int{Qt::AltModifier} << "1" << QByteArray("ab");
  QTest::newRow("AltGr+Q (@)") << int{Qt::Key_At} << int{Qt::GroupSwitchModifier} << "@"
                               << QByteArray("a@b");
  QTest::newRow("Shift+L") << int{Qt::Key_L} << int{Qt::ShiftModifier} << "L" << QByteArray("aLb");
}

void TMemoTest::altWithAKeyTypesNothing() {
  QFETCH(int, key);
  QFETCH(int, modifiers);
  QFETCH(QString, text);
  QFETCH(QByteArray, bytes);
  ShownMemo view;
  QTest::keyClicks(&view.memo, "a");
  const auto mods = static_cast<Qt::KeyboardModifiers>(modifiers);
  QKeyEvent press(QEvent::KeyPress, key, mods, text);
  QApplication::sendEvent(&view.memo, &press);
  QKeyEvent release(QEvent::KeyRelease, key, mods, text);
  QApplication::sendEvent(&view.memo, &release);
  QTest::keyClicks(&view.memo, "b");
  QCOMPARE(Bytes(view.Bytes()), bytes);
}

void TMemoTest::refreshShowsAppendsAtTheEnd_data() {
  QTest::addColumn<QByteArray>("initial");
  QTest::addColumn<QByteArrayList>("appends");
  QTest::newRow("lone lead byte completed") << Bytes("abcdef") << QByteArrayList{"\x82", "\xA0"};
  QTest::newRow("lone lead byte, invalid second byte")
      << Bytes("abcdef") << QByteArrayList{"\x81", " x"};
  QTest::newRow("lone lead byte, CR, LF")
      << Bytes("abcdef") << QByteArrayList{"\x81", "\r", "\n", "\x82"};
  QTest::newRow("line breaks in pieces")
      << Bytes("abc\r\n") << QByteArrayList{"\r", "\n", "x\ry\n", "\x82\xA0\r"};
  QTest::newRow("after invalid pair and stand-ins")
      << Bytes("ab\x81\x20\x80") << QByteArrayList{"\xFF", "\x82", "\x82", "\xA0", ""};
  QTest::newRow("rows of a block")
      << Sjis("Memo_Output\r\nいろはにほへと\r\n")
      << QByteArrayList{Sjis("ちりぬるを\n"), Sjis("わかよ"), Sjis("たれそ\n")};
}

void TMemoTest::refreshShowsAppendsAtTheEnd() {
  QFETCH(QByteArray, initial);
  QFETCH(QByteArrayList, appends);
  ShownMemo view;
  view.Set(View(initial));
  // Appending leaves the user's place in the text alone.
  QTextCursor cursor = view.memo.textCursor();
  cursor.setPosition(2);
  view.memo.setTextCursor(cursor);
  for (const QByteArray& piece : appends) {
    view.memo.Lines().Append(View(piece));
    view.memo.Refresh();
    QCOMPARE(view.Shown(), Codec().Decode(view.memo.Lines().GetTextStr()));
    QCOMPARE(view.memo.textCursor().position(), 2);
  }
}

void TMemoTest::refreshShowsRandomChanges() { ShowsRandomChanges(vcl::TMemo::kShowPiece); }

void TMemoTest::refreshShowsRandomChangesInPieces() { ShowsRandomChanges(5); }

void TMemoTest::ShowsRandomChanges(std::size_t showPiece) {
  std::mt19937 random(2024);
  ShownMemo view(vcl::ByteText::kDefaultCapacity, showPiece);
  vcl::ByteText& lines = view.memo.Lines();
  lines.SetTextStr(RandomBytes(random, 3000));
  for (int step = 0; step < 600; ++step) {
    const std::string text(lines.GetTextStr());
    switch (random() % 6) {
      case 0:
      case 1:
        lines.Append(RandomBytes(random, 6));
        break;
      case 2: {  // a change near the end
        const std::size_t keep = text.size() - std::min<std::size_t>(text.size(), random() % 8);
        lines.SetTextStr(text.substr(0, keep) + RandomBytes(random, 6));
        break;
      }
      case 3: {  // a change anywhere
        const std::size_t at = text.empty() ? 0 : random() % text.size();
        lines.SetTextStr(text.substr(0, at) + RandomBytes(random, 4) + text.substr(at));
        break;
      }
      case 4:  // several commands between two refreshes
        lines.Append(RandomBytes(random, 3));
        view.memo.Refresh();
        lines.SetTextStr(text.substr(0, text.size() / 2));
        lines.Append(RandomBytes(random, 3));
        break;
      default:
        if (random() % 20 == 0) lines.SetTextStr(RandomBytes(random, 3000));
        break;
    }
    view.memo.Refresh();
    if (view.Shown() != Codec().Decode(lines.GetTextStr())) {
      QFAIL(qPrintable(QString::asprintf("step %d", step)));
    }
  }
}

void TMemoTest::textsShowWholeAcrossPieces_data() {
  QTest::addColumn<QByteArray>("join");
  QTest::addColumn<bool>("appended");
  const struct {
    const char* name;
    std::string_view join;
  } joins[] = {
      {"double-byte character", "\x82\xA0"},
      {"CR LF", "\r\n"},
      {"invalid pair", "\x81\x20"},
      {"lead byte before CR", "\x81\r\r\n"},
      {"lead bytes paired", "\x81\x81\x81\x81\x82\xA0"},
  };
  for (const auto& join : joins) {
    for (const bool appended : {false, true}) {
      QTest::addRow("%s, %s", join.name, appended ? "appended" : "whole")
          << Bytes(join.join) << appended;
    }
  }
}

void TMemoTest::textsShowWholeAcrossPieces() {
  QFETCH(QByteArray, join);
  QFETCH(bool, appended);
  // Pieces of 8 bytes: single bytes before the join, so that the third piece starts at
  // byte 16 of what is shown.
  constexpr std::size_t kPiece = 8;
  for (int offset = -3; offset <= 0; ++offset) {
    const std::string text = std::string(static_cast<std::size_t>(16 + offset), 'a') +
                             std::string(View(join)) + testing_support::Sjis("にほへと\r\n");
    ShownMemo view(vcl::ByteText::kDefaultCapacity, kPiece);
    if (appended) {
      // A new end after more than it adds, which the view keeps; it is shown from the
      // line break before it on, which counts as one byte of the first piece.
      view.Set("a kept line of text\r\n");
      view.memo.Lines().Append(text.substr(1));
    } else {
      view.memo.Lines().SetTextStr(text);
    }
    view.memo.Refresh();
    if (view.Shown() != Codec().Decode(view.memo.Lines().GetTextStr())) {
      QFAIL(qPrintable(QString::asprintf("offset %d", offset)));
    }
  }
}

void TMemoTest::aTextInPiecesShowsFromTheStartWithNothingToUndo() {
  // As a text shown at once does: the cursor at the start, the view at the top and the
  // left, nothing to undo and nothing edited.
  std::string text;
  for (int line = 0; line < 60; ++line) {
    text += testing_support::Sjis("いろはにほへとちりぬるを") + std::string(200, 'w') + "\r\n";
  }
  for (const std::size_t piece : {vcl::TMemo::kShowPiece, std::size_t{16}}) {
    ShownMemo view(vcl::ByteText::kDefaultCapacity, piece);
    QVERIFY(QTest::qWaitForWindowExposed(&view.memo));
    view.Set(text);
    // Typing at the end of the last line, far down and to the right.
    QTest::keyClick(&view.memo, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClick(&view.memo, Qt::Key_Up);
    QTest::keyClick(&view.memo, Qt::Key_End);
    QTest::keyClicks(&view.memo, "typed");
    QApplication::processEvents();
    QVERIFY(view.memo.verticalScrollBar()->value() > 0);
    QVERIFY(view.memo.horizontalScrollBar()->value() > 0);
    // A text that differs from the first byte on shows whole anew.
    const std::string changed = "X" + text;
    view.memo.Lines().SetTextStr(changed);
    view.memo.Refresh();
    QApplication::processEvents();
    QCOMPARE(view.Shown(), Codec().Decode(changed));
    QCOMPARE(view.memo.textCursor().position(), 0);
    QCOMPARE(view.memo.verticalScrollBar()->value(), 0);
    QCOMPARE(view.memo.horizontalScrollBar()->value(), 0);
    QVERIFY(!view.memo.document()->isUndoAvailable());
    QVERIFY(!view.memo.document()->isModified());
  }
}

void TMemoTest::programmaticChangesAreNoEdits_data() {
  QTest::addColumn<QByteArray>("change");
  QTest::newRow("new end") << Bytes("base text\r\n\x82");
  QTest::newRow("whole text") << Bytes("other");
}

void TMemoTest::programmaticChangesAreNoEdits() {
  QFETCH(QByteArray, change);
  ShownMemo view;
  view.Set("base text\r\n");
  // A command that keeps the bytes between refreshes: had showing them counted as an edit,
  // Lines() would take the view's text back over them.
  vcl::ByteText& lines = view.memo.Lines();
  lines.SetTextStr(View(change));
  view.memo.Refresh();
  lines.Append("\xA0Z");
  QCOMPARE(Bytes(view.Bytes()), change + "\xA0Z");
  view.memo.Refresh();
  QCOMPARE(view.Shown(), Codec().Decode(View(change + "\xA0Z")));
}

void TMemoTest::bytesChangedUnderUserEditsWin() {
  ShownMemo view;
  view.Set("abcdef");
  vcl::ByteText& lines = view.memo.Lines();
  QTest::keyClick(&view.memo, Qt::Key_Home, Qt::ControlModifier);
  QTest::keyClicks(&view.memo, "X");
  lines.Append("g");  // bypassing Lines(), so the edit is not in the bytes
  view.memo.Refresh();
  QCOMPARE(view.Shown(), QString("abcdefg"));
  QCOMPARE(Bytes(view.Bytes()), QByteArray("abcdefg"));
}

void TMemoTest::refreshAllRefreshesEveryView() {
  ShownMemo first;
  ShownMemo second;
  {
    vcl::TMemo gone;  // a view that has come and gone
  }
  first.memo.Lines().SetTextStr("one");
  second.memo.Lines().Append(Sjis("二").constData());
  vcl::TMemo::RefreshAll();
  QCOMPARE(first.Shown(), QString("one"));
  QCOMPARE(second.Shown(), Text(u"二"));
}

void TMemoTest::noSoftWrapAndBothScrollBars() {
  ShownMemo view;
  QCOMPARE(view.memo.lineWrapMode(), QPlainTextEdit::NoWrap);
  QCOMPARE(view.memo.horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
  QCOMPARE(view.memo.verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
  QVERIFY(!view.memo.isReadOnly());
  view.Set(std::string(2000, 'w') + "\r\n" + std::string(4000, '\x82'));
  QVERIFY(QTest::qWaitForWindowExposed(&view.memo));
  QApplication::processEvents();
  QCOMPARE(view.memo.document()->blockCount(), 2);
  for (QTextBlock block = view.memo.document()->firstBlock(); block.isValid();
       block = block.next()) {
    QCOMPARE(block.layout()->lineCount(), 1);
  }
  QVERIFY(view.memo.horizontalScrollBar()->maximum() > 0);
}

// The views' fonts: the output view's small one, the input view's large one.
void TMemoTest::linesHoldTheirGlyphs_data() {
  QTest::addColumn<QStringList>("families");
  QTest::addColumn<int>("pixels");
  QTest::newRow("output view") << QStringList{"ＭＳ ゴシック", "IPAGothic"} << 11;
  QTest::newRow("input view") << QStringList{"FixedSys", "IPAGothic"} << 19;
  // A size at which a few glyphs (￣, Ё, ‰) reach above the Japanese font's ascent.
  QTest::newRow("12 pixels") << QStringList{"ＭＳ ゴシック", "IPAGothic"} << 12;
}

void TMemoTest::linesHoldTheirGlyphs() {
  QFETCH(QStringList, families);
  QFETCH(int, pixels);
  QFont font;
  font.setFamilies(families);
  font.setPixelSize(pixels);
  // The underscore and descenders, tall symbols, box-drawing lines, a character of a
  // fallback font (the Japanese font has no U+2211), a stand-in.
  const std::string lines[] = {"Memo_Output gjy", "\x81\x50\x84\x46\x81\xF1", "\x84\xA0\x84\xAB",
                               "\x87\x94\x81\x51", "\x85\x40"};
  ShownMemo view;
  view.memo.setFont(font);
  view.Set("");
  QVERIFY(QTest::qWaitForWindowExposed(&view.memo));
  std::string text;
  for (const std::string& line : lines) {
    // Each line added as the generator adds output: only the new end is shown anew.
    text += line + "\r\n";
    view.memo.Lines().SetTextStr(text);
    view.memo.Refresh();
    QApplication::processEvents();
  }
  // A line repainted alone, as when the line after it is added, looks as it does when the
  // whole view is painted: no glyph of another line reaches into it.
  const QImage whole = view.memo.viewport()->grab().toImage();
  const QTextDocument* doc = view.memo.document();
  for (QTextBlock block = doc->firstBlock(); block.isValid(); block = block.next()) {
    const QRect line = view.memo.cursorRect(QTextCursor(block));
    const QRect rows(0, line.top(), view.memo.viewport()->width(), line.height());
    QImage repainted = whole;
    view.memo.viewport()->render(&repainted, rows.topLeft(), QRegion(rows));
    QVERIFY2(repainted == whole, qPrintable(QStringLiteral("line %1").arg(block.blockNumber())));
  }

  // No glyph reaches past its line: painted alone, each line stays within its own rows.
  for (QTextBlock block = doc->firstBlock(); block.next().isValid(); block = block.next()) {
    const QRectF rect = doc->documentLayout()->blockBoundingRect(block);
    QTextLayout* layout = block.layout();
    QImage alone(static_cast<int>(rect.width()) + 1, static_cast<int>(rect.height()) + 40,
                 QImage::Format_ARGB32);
    alone.fill(Qt::white);
    {
      QPainter painter(&alone);
      painter.setFont(font);
      layout->draw(&painter, QPointF(0, 20));
    }
    for (int y = 0; y < alone.height(); ++y) {
      if (y >= 20 && y < 20 + static_cast<int>(rect.height())) continue;
      for (int x = 0; x < alone.width(); ++x) {
        QVERIFY2(
            alone.pixel(x, y) == qRgb(255, 255, 255),
            qPrintable(
                QStringLiteral("line %1 reaches row %2").arg(block.blockNumber()).arg(y - 20)));
      }
    }
  }
}

// The line geometry the plain way: Qt's layout of text in one line, its ascent and
// descent and every glyph's box, in whole pixels.
vcl::TMemoLineLayout::LineGeometry LaidOutGeometry(const QFont& font, const QString& text) {
  QTextLayout layout(text, font);
  layout.beginLayout();
  const QTextLine line = layout.createLine();
  layout.endLayout();
  qreal up = line.ascent();
  qreal down = line.descent();
  for (const QGlyphRun& run : layout.glyphRuns()) {
    for (const quint32 glyph : run.glyphIndexes()) {
      const QRectF box = run.rawFont().boundingRect(glyph);
      up = std::max(up, -box.top());
      down = std::max(down, box.bottom());
    }
  }
  const int baseline = static_cast<int>(std::ceil(up));
  return {baseline, baseline + static_cast<int>(std::ceil(down))};
}

// However text comes into the view, its lines hold its glyphs from then on: as high as
// laying out everything it has shown makes a line, and no lower when the text goes again.
void TMemoTest::linesGrowToHoldWhatTheViewShows_data() {
  QTest::addColumn<QString>("way");
  for (const char* way : {"command", "typed", "pasted"}) QTest::newRow(way) << way;
}

void TMemoTest::linesGrowToHoldWhatTheViewShows() {
  QFETCH(QString, way);
  QFont font;
  font.setFamilies({"FixedSys", "IPAGothic"});
  font.setPixelSize(19);
  ShownMemo view;
  view.memo.setFont(font);
  const auto geometry = [&view] {
    return qobject_cast<vcl::TMemoLineLayout*>(view.memo.document()->documentLayout())->Geometry();
  };
  QCOMPARE(geometry(), LaidOutGeometry(font, ""));

  // Latin letters with descenders, kana and kanji, then a character of a fallback font
  // whose ascent and descent are larger (the Japanese font has no U+2211).
  const QString pieces[] = {"Memo_Output gjy", Text(u"かな漢字＿"), Text(u"\u2211")};
  QString shown;
  for (const QString& piece : pieces) {
    shown += piece;
    if (way == "command") {
      view.Set(view.Bytes() + Sjis(piece.toUtf8().constData()).toStdString());
    } else if (way == "typed") {  // committed by an input method
      QInputMethodEvent typed;
      typed.setCommitString(piece);
      QApplication::sendEvent(&view.memo, &typed);
    } else {
      QApplication::clipboard()->setText(piece);
      view.memo.paste();
    }
    QCOMPARE(geometry(), LaidOutGeometry(font, shown));
  }
  QVERIFY2(geometry().pitch > LaidOutGeometry(font, shown.chopped(1)).pitch,
           "the fallback font's character made the lines higher");
  view.memo.selectAll();
  view.memo.textCursor().removeSelectedText();
  QCOMPARE(geometry(), LaidOutGeometry(font, shown));
}

QTEST_MAIN(TMemoTest)
#include "TMemoTest.moc"
