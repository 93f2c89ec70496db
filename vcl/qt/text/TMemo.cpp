#include "vcl/qt/text/TMemo.h"

#include <QContextMenuEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>
#include <exception>
#include <limits>
#include <string_view>
#include <vector>

#include "vcl/qt/accessible/Accessibility.h"
#include "vcl/qt/text/Cp932Codec.h"
#include "vcl/qt/text/Cp932PieceDecoder.h"
#include "vcl/qt/text/DecodedPieceChannel.h"
#include "vcl/qt/text/TMemoGlyphNewcomers.h"
#include "vcl/qt/text/TMemoLineLayout.h"
#include "vcl/text/Cp932.h"

namespace vcl {

namespace {

// Refresh walks back at most this many units of the view from where it last matched the
// bytes to where they changed; a change further back shows the whole text anew.
constexpr int kMaxWalkBack = 4096;

std::vector<TMemo*>& Memos() {
  static std::vector<TMemo*> memos;
  return memos;
}

// The number of lead bytes right before byte `at`.
std::size_t LeadsBefore(std::string_view text, std::size_t at) {
  std::size_t k = 0;
  while (k < at && IsLeadByte(text[at - 1 - k])) ++k;
  return k;
}

// The last position at or before `at` where the view's decoding of text starts a unit
// that does not depend on the bytes from `at` on. Right after a byte that is no lead byte
// a character starts, so a run of lead bytes there pairs up from its start. (A CR that
// starts a character would wait for the next byte too, but in a view's bytes such a CR is
// always followed by its LF, so no change starts between them.)
std::size_t StableStart(std::string_view text, std::size_t at) {
  return LeadsBefore(text, at) % 2 == 1 ? at - 1 : at;
}

// The view's bytes decoded here, on the view's thread; every character of a piece is
// measured.
class DecodedHere {
 public:
  DecodedHere(std::string_view bytes, std::size_t size) : decoder_(bytes, size) {}

  bool Done() const { return decoder_.Done(); }
  // Where the next piece ends is known only once it is decoded.
  static constexpr std::size_t NextBytesEnd() { return 0; }
  const QString& Next(bool lineBreakFirst) {
    last_ = &decoder_.Next(lineBreakFirst);
    return *last_;
  }
  QStringView Newcomers() const { return *last_; }

 private:
  Cp932PieceDecoder decoder_;
  const QString* last_ = nullptr;
};

// The pieces a BackgroundAppend decodes, taken in turn; each stays until the next is asked
// for (Done or Next).
class DecodedThere {
 public:
  explicit DecodedThere(DecodedPieceChannel& channel) : channel_(channel) {}

  // Waits for the next piece, or for the end.
  bool Done() {
    if (ahead_ == nullptr) {
      if (held_) channel_.Release();
      held_ = false;
      ahead_ = channel_.Next();
    }
    return ahead_ == nullptr;
  }
  // Where the next piece ends in the bytes; Done() must be false.
  std::size_t NextBytesEnd() {
    Done();
    return ahead_->bytesEnd;
  }
  const QString& Next(bool lineBreakFirst) {
    Done();
    current_ = ahead_;
    ahead_ = nullptr;
    held_ = true;
    if (!lineBreakFirst) return current_->text;
    withBreak_ = QChar(Cp932Codec::kLineBreak) + current_->text;
    return withBreak_;
  }
  QStringView Newcomers() const { return current_->newcomers; }

 private:
  DecodedPieceChannel& channel_;
  DecodedPieceChannel::Piece* ahead_ = nullptr;
  DecodedPieceChannel::Piece* current_ = nullptr;
  bool held_ = false;
  QString withBreak_;
};

}  // namespace

const QString TMemo::kBytesMimeType = QStringLiteral("text/plain;charset=Shift_JIS");

TMemo::TMemo(QWidget* parent, std::size_t capacity, std::size_t showPiece)
    : QPlainTextEdit(parent), strings_(capacity), showPiece_(std::max<std::size_t>(showPiece, 1)) {
  Cp932Codec::Instance();
  NameScrollBars(*this);
  // The view's own document, laid out in lines that hold every glyph.
  auto* shown = new QTextDocument(this);
  shown->setDefaultFont(font());
  lineLayout_ = new TMemoLineLayout(shown, font());
  shown->setDocumentLayout(lineLayout_);
  setDocument(shown);
  setLineWrapMode(QPlainTextEdit::NoWrap);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  setTabChangesFocus(true);
  Shown();
  connect(document(), &QTextDocument::contentsChange, this, &TMemo::OnContentsChange);
  Memos().push_back(this);
}

TMemo::~TMemo() { std::erase(Memos(), this); }

ByteText& TMemo::Lines() {
  if (dirty_) PullEdits();
  return strings_;
}

void TMemo::RefreshAll() {
  // A copy, so that a view made or destroyed meanwhile does not upset the loop.
  const std::vector<TMemo*> memos = Memos();
  for (TMemo* memo : memos) {
    if (std::find(Memos().begin(), Memos().end(), memo) != Memos().end()) memo->Refresh();
  }
}

void TMemo::OnContentsChange(int /*position*/, int /*removed*/, int /*added*/) {
  // The program's own changes end in Shown(), which clears the mark again.
  dirty_ = true;
}

void TMemo::PullEdits() {
  const Cp932Codec& codec = Cp932Codec::Instance();
  const QString raw = document()->toRawText();
  strings_.SetTextStr(codec.Encode(raw));
  dirty_ = false;
  strings_.MarkShown();
  shownRevision_ = strings_.Revision();
  // Should what follows fail, the next refresh shows the whole text.
  anchorUnits_ = 0;
  anchorBytes_ = 0;
  stale_ = true;
  // The rule of the bytes, or a character without a code page 932 form, can make the bytes
  // show differently from what the user typed; the next refresh shows them from the first
  // difference on.
  const QString shown = codec.Decode(strings_.GetTextStr());
  const auto difference = std::mismatch(raw.begin(), raw.end(), shown.begin(), shown.end());
  anchorUnits_ = static_cast<int>(difference.first - raw.begin());
  stale_ = difference.first != raw.end() || difference.second != shown.end();
  anchorBytes_ =
      stale_ ? codec.Encode(QStringView(shown).first(anchorUnits_)).size() : strings_.Size();
}

void TMemo::Refresh() {
  if (strings_.Revision() == shownRevision_ && (dirty_ || !stale_)) return;
  if (dirty_) {  // the bytes changed under the user's edits: the bytes win
    ShowAll();
    return;
  }
  const std::string_view text = strings_.GetTextStr();
  const std::size_t start = KeptBytes();
  if (text.size() - start > start) {  // more to show than to keep
    ShowAll();
    return;
  }
  const std::optional<int> units = UnitsShowing(start);
  if (!units) {
    ShowAll();
    return;
  }
  ShowTail(*units, start);
}

std::size_t TMemo::KeptBytes() const {
  return StableStart(strings_.GetTextStr(), std::min(strings_.ChangedFrom(), anchorBytes_));
}

std::optional<int> TMemo::UnitsShowing(std::size_t byte) const {
  const Cp932Codec& codec = Cp932Codec::Instance();
  const QTextDocument* doc = document();
  int units = anchorUnits_;
  std::size_t bytes = anchorBytes_;
  for (int steps = 0; bytes > byte; ++steps) {
    if (steps == kMaxWalkBack || units == 0) return std::nullopt;
    const char16_t c = doc->characterAt(units - 1).unicode();
    const std::size_t size = c == Cp932Codec::kLineBreak ? 2
                             : Cp932Codec::IsStandIn(c)  ? 1
                                                         : codec.FormSize(c);
    // The view is not what it was.
    if (size == 0 || size > bytes - byte) return std::nullopt;
    bytes -= size;
    --units;
  }
  return units;
}

void TMemo::AppendInBackground(const BackgroundAppend::Append& append) {
  // The user's edits first, as for any command. What Refresh() would keep of the view after
  // append is known now: appending changes at most a lead byte waiting at the end.
  if (dirty_) PullEdits();
  const std::size_t start = KeptBytes();
  const std::optional<int> units = UnitsShowing(start);
  // Should what follows fail, the next refresh shows the whole text.
  struct ShowAllNext {
    TMemo& memo;
    bool armed = true;
    ~ShowAllNext() {
      if (!armed) return;
      memo.anchorUnits_ = 0;
      memo.anchorBytes_ = 0;
      memo.stale_ = true;
    }
  } showAllNext{*this};
  BackgroundAppend background(strings_, units ? start : 0, showPiece_,
                              TMemoGlyphNewcomers(lineLayout_->Reach()), append);
  DecodedThere pieces(background.Pieces());
  if (pieces.Done()) {  // nothing new to decode
    showAllNext.armed = false;
    Refresh();
  } else {
    const TMemoLineLayout::OwnChanges own(*lineLayout_);
    const std::size_t showAllPast = 2 * start;  // more to show than to keep
    if (!units) {
      ShowAllFrom(pieces, QString());
    } else if (pieces.NextBytesEnd() > showAllPast) {
      ShowAllFrom(pieces, document()->toRawText().first(*units));
    } else {
      ShowTailFrom(*units, pieces, showAllPast);
    }
    showAllNext.armed = false;
    Shown();
  }
  if (const std::exception_ptr error = background.Pieces().Error()) std::rethrow_exception(error);
}

void TMemo::ShowAll() {
  const TMemoLineLayout::OwnChanges own(*lineLayout_);
  DecodedHere pieces(strings_.GetTextStr(), showPiece_);
  ShowAllFrom(pieces, QString());
  Shown();
}

template <class Pieces>
void TMemo::ShowAllFrom(Pieces& pieces, const QString& first) {
  // The first piece as the whole text: the cursor goes to the start, the view to the top,
  // and the undo history is cleared. The rest follows at the end, with nothing to undo.
  if (pieces.Done()) {
    setPlainText(first);
    return;
  }
  const QString& piece = pieces.Next(false);
  lineLayout_->Measure(pieces.Newcomers());
  setPlainText(first.isEmpty() ? piece : first + piece);
  if (pieces.Done()) return;
  QTextDocument* doc = document();
  const bool undo = doc->isUndoRedoEnabled();
  doc->setUndoRedoEnabled(false);
  // The cursor is placed inside the edit block, where placing it lays out no line (moving
  // it would lay out the line it stands in).
  QTextCursor cursor(doc);
  cursor.beginEditBlock();
  cursor.setPosition(ShownUnits());
  while (!pieces.Done()) {
    const QString& next = pieces.Next(false);
    lineLayout_->Measure(pieces.Newcomers());
    cursor.insertText(next);
  }
  cursor.endEditBlock();
  doc->setUndoRedoEnabled(undo);
  doc->setModified(false);  // as setting the whole text at once leaves it
}

void TMemo::ShowTail(int from, std::size_t byteFrom) {
  const TMemoLineLayout::OwnChanges own(*lineLayout_);
  DecodedHere pieces(strings_.GetTextStr().substr(byteFrom), showPiece_);
  ShowTailFrom(from, pieces, std::numeric_limits<std::size_t>::max());
  Shown();
}

template <class Pieces>
void TMemo::ShowTailFrom(int from, Pieces& pieces, std::size_t showAllPast) {
  QTextDocument* doc = document();
  // Text after a line break replaces that break too, put back first: the change then ends
  // in the view's last line, so that the widget repaints only the new line when one was
  // added, instead of the whole view.
  bool fromBreak =
      from > 0 && !pieces.Done() && doc->characterAt(from - 1).unicode() == Cp932Codec::kLineBreak;
  if (fromBreak) --from;
  // Switching undo off clears the history, whose positions no longer fit the text.
  const bool undo = doc->isUndoRedoEnabled();
  doc->setUndoRedoEnabled(false);
  QTextCursor cursor(doc);
  cursor.beginEditBlock();
  cursor.setPosition(from);
  cursor.setPosition(ShownUnits(), QTextCursor::KeepAnchor);
  if (cursor.hasSelection()) cursor.removeSelectedText();
  while (!pieces.Done()) {
    if (pieces.NextBytesEnd() > showAllPast) {
      // More to show than to keep after all: the whole text anew, as it stands so far first.
      cursor.endEditBlock();
      doc->setUndoRedoEnabled(undo);
      QString shown = doc->toRawText();
      if (fromBreak) shown += QChar(Cp932Codec::kLineBreak);
      ShowAllFrom(pieces, shown);
      return;
    }
    const QString& piece = pieces.Next(fromBreak);
    fromBreak = false;
    lineLayout_->Measure(pieces.Newcomers());
    if (!piece.isEmpty()) cursor.insertText(piece);
  }
  cursor.endEditBlock();
  doc->setUndoRedoEnabled(undo);
}

int TMemo::ShownUnits() const { return document()->characterCount() - 1; }

void TMemo::Shown() {
  strings_.MarkShown();
  shownRevision_ = strings_.Revision();
  anchorUnits_ = ShownUnits();
  anchorBytes_ = strings_.Size();
  stale_ = false;
  dirty_ = false;
}

std::string TMemo::SelectedBytes() const {
  return Cp932Codec::Instance().Encode(textCursor().selectedText());
}

QMimeData* TMemo::createMimeDataFromSelection() const {
  auto* mime = new QMimeData;
  const std::string bytes = SelectedBytes();
  mime->setData(kBytesMimeType, QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())));
  mime->setText(Cp932Codec::ToPlainUnicode(textCursor().selectedText()));
  return mime;
}

bool TMemo::canInsertFromMimeData(const QMimeData* source) const {
  return source != nullptr && (source->hasFormat(kBytesMimeType) || source->hasText());
}

void TMemo::insertFromMimeData(const QMimeData* source) {
  // Qt's own insertion (6.4) crashes on a clipboard or selection that holds nothing at all,
  // as after a log-in; the view takes the bytes or the plain text, if any, itself.
  if (source == nullptr || isReadOnly()) return;
  const Cp932Codec& codec = Cp932Codec::Instance();
  if (source->hasFormat(kBytesMimeType)) {
    // Code page 932 text: its bytes as the view holds them, line breaks made CR LF.
    const QByteArray carried = source->data(kBytesMimeType);
    const std::string bytes = ByteText::Normalize(
        std::string_view(carried.constData(), static_cast<std::size_t>(carried.size())));
    if (!bytes.empty()) insertPlainText(codec.Decode(bytes));
    return;
  }
  if (!source->hasText()) return;
  const QString text = source->text();
  if (text.isEmpty()) return;
  insertPlainText(codec.RoundTrip(text));
}

void TMemo::contextMenuEvent(QContextMenuEvent* event) {
  QMenu* menu = createStandardContextMenu(event->pos());
  menu->setAttribute(Qt::WA_DeleteOnClose);
  if (OnContextPopup) {
    menu->addSeparator();
    OnContextPopup(*menu);
  }
  menu->popup(event->globalPos());
}

void TMemo::changeEvent(QEvent* event) {
  QPlainTextEdit::changeEvent(event);
  if (event->type() == QEvent::FontChange && lineLayout_ != nullptr) lineLayout_->SetFont(font());
}

void TMemo::keyPressEvent(QKeyEvent* event) {
  const int key = event->key();
  if (key == Qt::Key_Tab || key == Qt::Key_Backtab) {
    // Only Ctrl+Tab gets here (the widget moves the focus on a plain Tab): it moves the
    // focus too, and never types a tab.
    const bool back = key == Qt::Key_Backtab || (event->modifiers() & Qt::ShiftModifier) != 0;
    focusNextPrevChild(!back);
    event->accept();
    return;
  }
  // A key that types characters types them as the bytes hold them. (Keys whose text is a
  // control character, such as Return or Backspace, are the widget's to handle.)
  const QString text = event->text();
  const bool typesText = !text.isEmpty() && std::none_of(text.begin(), text.end(), [](QChar c) {
    return c.category() == QChar::Other_Control;
  });
  // Alt with a key types nothing: the key is left to the window, as a shortcut. (AltGr is
  // no Alt: it comes as the key's own character. Ctrl+Alt stays the widget's.)
  const Qt::KeyboardModifiers modifiers = event->modifiers();
  if (typesText && (modifiers & Qt::AltModifier) != 0 && (modifiers & Qt::ControlModifier) == 0) {
    event->ignore();
    return;
  }
  if (typesText) {
    const QString held = Cp932Codec::Instance().RoundTrip(text);
    if (held != text) {
      QKeyEvent typed(event->type(), key, event->modifiers(), event->nativeScanCode(),
                      event->nativeVirtualKey(), event->nativeModifiers(), held,
                      event->isAutoRepeat(), static_cast<quint16>(event->count()), event->device());
      QPlainTextEdit::keyPressEvent(&typed);
      event->setAccepted(typed.isAccepted());
      return;
    }
  }
  QPlainTextEdit::keyPressEvent(event);
}

void TMemo::inputMethodEvent(QInputMethodEvent* event) {
  const QString committed = event->commitString();
  const QString held =
      committed.isEmpty() ? committed : Cp932Codec::Instance().RoundTrip(committed);
  if (held == committed) {
    QPlainTextEdit::inputMethodEvent(event);
    return;
  }
  // The same event with the committed text as the bytes hold it; what is being composed
  // stays as it is.
  QInputMethodEvent heldEvent(event->preeditString(), event->attributes());
  heldEvent.setCommitString(held, event->replacementStart(), event->replacementLength());
  QPlainTextEdit::inputMethodEvent(&heldEvent);
  event->setAccepted(heldEvent.isAccepted());
}

}  // namespace vcl
