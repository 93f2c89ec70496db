// Appends many pieces to a text view in a row, each exactly as ByteText::Append
// would, but keeping the end of the text in registers between pieces. The view takes
// the appended text when the appender is destroyed (also when an error ends the run) or
// on Commit(); between two of these, nothing may read the view.
#pragma once

#include <cstddef>
#include <string_view>

#include "vcl/errors/Exception.h"
#include "vcl/text/ByteText.h"
#include "vcl/text/Cp932.h"

namespace vcl {

class ByteTextAppender {
 public:
  explicit ByteTextAppender(ByteText& view);
  ~ByteTextAppender() { Commit(); }
  ByteTextAppender(const ByteTextAppender&) = delete;
  ByteTextAppender& operator=(const ByteTextAppender&) = delete;

  // Throws the memo-capacity error, leaving the text as it was before s, when s does
  // not fit.
  void Append(std::string_view s) {
    // A whole double-byte character after a complete one, the common case, goes as it is.
    if (s.size() == 2 && !lead_ && IsLeadByte(s[0]) && limit_ - out_ >= 2 &&
        static_cast<std::size_t>(out_ + 2 - base_) <= capacity_) {
      out_[0] = s[0];
      out_[1] = s[1];
      out_ += 2;
      return;
    }
    if (static_cast<std::size_t>(limit_ - out_) < 2 * s.size()) Grow(2 * s.size());
    bool lead = lead_;
    char* const end = detail::NormalizeInto(s, out_, lead);
    if (static_cast<std::size_t>(end - base_) > capacity_) throw Exception::MemoTooLarge();
    out_ = end;
    lead_ = lead;
  }

  // Gives the view the text appended so far.
  void Commit() { view_.CommitAppend(static_cast<std::size_t>(out_ - base_), lead_); }

  // Whether the text ends in a lead byte that starts a character, so that the next byte
  // appended is that character's second byte.
  bool EndsInLead() const { return lead_; }

  // Appends `size` bytes that write(out) writes to out, and that the line-break rule leaves
  // exactly as they are: the caller guarantees that the text does not end in a lead byte
  // (EndsInLead() is false) and that the bytes are whole characters, with a CR or LF only
  // as the second byte of a character or in a CR LF pair, so that Append would give the
  // same text. The bytes go straight into the text's buffer, unlooked at. Returns false,
  // calling nothing and appending nothing, when they would not fit the capacity (or no
  // room can be had for them); Append then finds out which part of them still fits.
  template <class WriteFn>
  bool AppendAsIs(std::size_t size, WriteFn&& write) {
    if (static_cast<std::size_t>(out_ - base_) + size > capacity_) return false;
    if (static_cast<std::size_t>(limit_ - out_) < size && !TryGrow(size)) return false;
    if (present_ - out_ < static_cast<std::ptrdiff_t>(size)) MakePresent(size);
    write(out_);
    out_ += size;
    return true;
  }

  // Makes room for about `bytes` more bytes at once (never more than the capacity
  // allows), so that a long run of appends does not move the text again and again. The
  // room's pages are made present a few megabytes ahead of AppendAsIs as it goes, so that
  // the first bytes are written, and can be read, soon after the start.
  void Reserve(std::size_t bytes);

  // How far ahead of the text's end AppendAsIs makes pages present.
  static constexpr std::size_t kPresentAhead = std::size_t{4} << 20;

 private:
  // Makes the pages up to kPresentAhead past the next `size` bytes present.
  void MakePresent(std::size_t size);
  void Grow(std::size_t room);
  // Moves the text into room for `room` more bytes, of which the first `present` are made
  // present at once. Throws the memo-capacity error when there is no room to be had.
  void Move(std::size_t room, std::size_t present);
  // Grow, but false in place of the memo-capacity error.
  bool TryGrow(std::size_t room);

  ByteText& view_;
  const std::size_t capacity_;
  char* base_;
  char* out_;
  char* limit_;
  // Where the pages made present at once end (the rest come as they are written).
  char* present_;
  bool lead_;
};

}  // namespace vcl
