// The text of a text view, as bytes of code page 932 with CR LF line breaks.
//
// Setting the whole text normalises its line breaks: a CR LF pair stays, every other CR
// and every other LF becomes CR LF, and the byte after a lead byte is always that
// character's second byte, never a line break. Setting a text equal to the current one
// does nothing. A text that would not fit the view's capacity is refused with the
// memo-capacity error and the view keeps what it had.
//
// Append(s) leaves exactly the text that SetTextStr(GetTextStr() + s) would, at a cost in
// proportion to s instead of the whole text. The text view's rule only looks one byte
// across the boundary in one case: a text that ends in a lead byte starting a character
// takes the first appended byte as that character's second byte. A CR at the end of s
// has no LF after it yet, so it becomes CR LF at once, as it would in the whole text.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "vcl/errors/Exception.h"
#include "vcl/memory/HugeBytes.h"
#include "vcl/text/Cp932.h"

namespace vcl {

class ByteText {
 public:
  // 256 MiB of text. A view shows its text decoded, at most two bytes of UTF-16 per byte
  // here, plus the widget's own layout data, so this keeps the largest text a view holds
  // to a few hundred MiB of memory on an ordinary desktop, while a 4096 x 4096 height map
  // (about 32 MiB of output) still fits many times over.
  static constexpr std::size_t kDefaultCapacity = std::size_t{256} << 20;
  // LoadFromFile reads a file in pieces of this many bytes.
  static constexpr std::size_t kLoadPiece = std::size_t{256} << 10;

  explicit ByteText(std::size_t capacity = kDefaultCapacity);
  ByteText(const ByteText&) = delete;
  ByteText& operator=(const ByteText&) = delete;

  std::string_view GetTextStr() const { return {data_.get(), size_}; }
  void SetTextStr(std::string_view text);
  // Many appends in a row go faster through a ByteTextAppender.
  void Append(std::string_view s);
  // Sets the whole content of the file at path, byte for byte, as the text. Throws the
  // file-open error (with the full path) when it cannot be opened or is no regular file
  // (see InputFile), and the memo-capacity error, before reading it, when the file is
  // larger than the capacity; on any error the text stays as it was.
  void LoadFromFile(const std::string& path);

  std::size_t Capacity() const { return capacity_; }
  std::size_t Size() const { return size_; }

  // Counts the changes of the text; it stays put when a set or append changed nothing.
  std::uint64_t Revision() const { return revision_; }
  // The first byte offset that changed since the last MarkShown(); Size() when none did.
  std::size_t ChangedFrom() const { return std::min(changedFrom_, size_); }
  void MarkShown() { changedFrom_ = size_; }

  // The text view's rule applied to a whole text.
  static std::string Normalize(std::string_view text);

 private:
  // A ByteTextAppender writes past the end of the text in place and commits it; the text knows
  // nothing of it.
  friend class ByteTextAppender;
  // Makes fresh, of which the first newSize bytes are a normalised text, the text, unless
  // it equals the current one. Throws the memo-capacity error, keeping the text, when
  // newSize is over the capacity.
  void Adopt(HugeBytes fresh, std::size_t newSize, bool danglingLead);
  // Room for needed bytes, of which the first `present` are made present at once (the
  // caller is about to write them).
  void Reserve(std::size_t needed, std::size_t present);
  // Takes the text up to newSize, written past the old end, into the view.
  void CommitAppend(std::size_t newSize, bool danglingLead);

  std::size_t capacity_;
  HugeBytes data_;
  std::size_t size_ = 0;
  // The text ends in a lead byte that starts a character.
  bool danglingLead_ = false;
  std::uint64_t revision_ = 0;
  std::size_t changedFrom_ = 0;
};

namespace detail {

// Texts from this length on go through NormalizeLongInto.
inline constexpr std::size_t kLongText = 32;

// NormalizeInto for longer texts: copies 16 bytes at a time up to the next CR or LF, and
// works out from the bytes right before it whether that is the second byte of a character.
char* NormalizeLongInto(std::string_view text, char* out, bool& lead);

// Writes text through the text view's rule to out, which has room for 2 * text.size()
// bytes, and returns the end written; the room past that end may have been written too.
// lead tells on entry whether the text before ends in a lead byte that starts a character,
// and on return the same of the result.
inline char* NormalizeBytewiseInto(std::string_view text, char* out, bool& lead) {
  const char* in = text.data();
  const char* const end = in + text.size();
  bool inLead = lead;
  while (in != end) {
    const auto b = static_cast<unsigned char>(*in++);
    if (inLead) {
      *out++ = static_cast<char>(b);
      inLead = false;
    } else if (b == kCR || b == kLF) {
      *out++ = static_cast<char>(kCR);
      *out++ = static_cast<char>(kLF);
      if (b == kCR && in != end && static_cast<unsigned char>(*in) == kLF) ++in;
    } else {
      *out++ = static_cast<char>(b);
      inLead = IsLeadByte(b);
    }
  }
  lead = inLead;
  return out;
}

inline char* NormalizeInto(std::string_view text, char* out, bool& lead) {
  if (text.size() >= kLongText) return NormalizeLongInto(text, out, lead);
  return NormalizeBytewiseInto(text, out, lead);
}

}  // namespace detail

}  // namespace vcl
