// A text view: an editable plain text widget showing the bytes of a ByteText,
// decoded by Cp932Codec, without soft wrap and with both scroll bars.
//
// The bytes are the truth. Commands read and change them through Lines(), which first
// takes in whatever the user typed since (encoded by Cp932Codec); Refresh() then shows
// what the commands changed, inserting only the new end of the text when nothing before
// it changed, decoded a piece at a time. Showing never marks the view as edited and leaves
// nothing to undo.
//
// What the user types, pastes, drops or commits through an input method enters the view as
// the bytes will hold it (Cp932Codec::RoundTrip): a character code page 932 has no form for is a
// "?" at once, so the view always shows what a command will read. Text an input method is
// still composing shows as it is until it is committed.
//
// A copy or a drag of the view's selection carries its bytes as code page 932 text
// (kBytesMimeType) beside the plain Unicode text other programs read; a paste or a drop
// takes those bytes first, so text moved between the views, or between two of the
// program's windows, keeps every byte, even the ones no character shows.
//
// The view does not take Tab: Tab and Shift+Tab (with Ctrl too) move the focus on, and no
// tab byte is ever typed. Nor does it type the character of a key pressed with Alt (a user
// looking for a command's shortcut); characters typed with AltGr type as ever. A paste or a
// drop inserts the plain text it carries, or nothing.
//
// The context menu is the widget's standard one; OnContextPopup may add items below it.
#pragma once

#include <QPlainTextEdit>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>

#include "vcl/qt/text/BackgroundAppend.h"
#include "vcl/text/ByteText.h"

class QMenu;
class QMimeData;

namespace vcl {
class TMemoLineLayout;
}

namespace vcl {

class TMemo : public QPlainTextEdit {
  Q_OBJECT

 public:
  // The view decodes the bytes this many at a time as it shows them (unless it is made with
  // another number), so that a long text never stands decoded whole beside the document's
  // own copy of it. A piece's 128 KiB of UTF-16 stays in the processor's cache while the
  // document copies it in, which makes a long text show faster than it would if it were
  // decoded whole and set at once; much smaller pieces cost more calls than they save.
  static constexpr std::size_t kShowPiece = std::size_t{64} << 10;
  // The selection's bytes on the clipboard and in a drag.
  static const QString kBytesMimeType;

  explicit TMemo(QWidget* parent = nullptr, std::size_t capacity = ByteText::kDefaultCapacity,
                 std::size_t showPiece = kShowPiece);
  ~TMemo() override;

  // The bytes. Pulls pending user edits into them first, so a command always reads what
  // the user sees. Throws the memo-capacity error when the edited text does not fit; the
  // edits stay in the view then.
  ByteText& Lines();
  // Shows what commands changed in Lines() since the last refresh.
  virtual void Refresh();
  // Runs append on Lines() on a second thread, and shows the text as it comes, decoded
  // there too, while the view's thread waits: when it returns the view shows the bytes
  // exactly as Refresh() would have after append ran here, and rethrows what append threw
  // (the rows appended before stay, and are shown). Nothing else may touch Lines()
  // meanwhile, which holds as long as the view's thread runs no events until it returns.
  void AppendInBackground(const BackgroundAppend::Append& append);
  // Refresh() of every TMemo that exists (the application calls it after each command).
  static void RefreshAll();

  // The selection's bytes, as a copy carries them; none when nothing is selected.
  std::string SelectedBytes() const;

  // Adds the program's own items to the context menu, below the standard ones.
  std::function<void(QMenu& menu)> OnContextPopup;

 protected:
  // The selection's bytes, and plain Unicode text with each stand-in as U+FFFD.
  QMimeData* createMimeDataFromSelection() const override;
  // Pastes and drops take the bytes, or else plain text.
  bool canInsertFromMimeData(const QMimeData* source) const override;
  void insertFromMimeData(const QMimeData* source) override;
  void keyPressEvent(QKeyEvent* event) override;
  void inputMethodEvent(QInputMethodEvent* event) override;
  void changeEvent(QEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;

 private:
  void OnContentsChange(int position, int removed, int added);
  // Takes the user's edits into the bytes.
  void PullEdits();
  // Shows the whole text anew.
  void ShowAll();
  // Shows first, then the rest of pieces (see TMemo.cpp), as the whole text.
  template <class Pieces>
  void ShowAllFrom(Pieces& pieces, const QString& first);
  // Replaces the view's text from unit `from` on with the decoded bytes from `byteFrom`.
  void ShowTail(int from, std::size_t byteFrom);
  // The same with pieces; once a piece would end past byte showAllPast, shows the whole
  // text anew instead.
  template <class Pieces>
  void ShowTailFrom(int from, Pieces& pieces, std::size_t showAllPast);
  // How many bytes at the start of the text the view shows as it did: up to the first
  // change since it last matched them, back to where a character starts.
  std::size_t KeptBytes() const;
  // The number of the view's first units that show exactly the first `byte` bytes, found
  // by walking back from where the view last matched them; none when that is too far or
  // the view no longer shows what it did.
  std::optional<int> UnitsShowing(std::size_t byte) const;
  // The number of units the view's text has.
  int ShownUnits() const;
  // Marks the view as showing the bytes as they are now.
  void Shown();

  TMemoLineLayout* lineLayout_ = nullptr;
  ByteText strings_;
  std::size_t showPiece_;
  // The view's text changed since it last matched the bytes: the user edited it.
  bool dirty_ = false;
  // The bytes' revision the view last matched.
  std::uint64_t shownRevision_ = 0;
  // The view's first anchorUnits_ units show exactly the first anchorBytes_ bytes; when
  // stale_ is false, they are the whole view and the whole text as of shownRevision_.
  int anchorUnits_ = 0;
  std::size_t anchorBytes_ = 0;
  bool stale_ = false;
};

}  // namespace vcl
