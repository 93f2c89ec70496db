/*
 * Keeps a text in normalised form in one buffer whose allocation can be larger than the text.
 * Replacing the text builds a new buffer and swaps it in, while appending goes through
 * TMemoAppender. Both paths lower changedFrom_ to the earliest changed byte and raise revision_
 * when the text changes.
 */
#include "vcl/TMemoStrings.h"

#include <cstring>
#include <new>

#include "vcl/ReadWholeFile.h"
#include "vcl/TMemoAppender.h"

namespace vcl {

TMemoStrings::TMemoStrings(std::size_t capacity) : capacity_(capacity) {}

std::string TMemoStrings::Normalize(std::string_view text) {
  // Leaves room for two output bytes per input byte; the unused rest is cut off below.
  std::string out(2 * text.size(), '\0');
  bool lead = false;
  const char* end = detail::NormalizeInto(text, out.data(), lead);
  out.resize(static_cast<std::size_t>(end - out.data()));
  return out;
}

void TMemoStrings::SetTextStr(std::string_view text) {
  if (text.size() > capacity_) throw Exception::MemoTooLarge();
  std::unique_ptr<char[]> fresh;
  try {
    fresh = std::make_unique_for_overwrite<char[]>(std::max<std::size_t>(2 * text.size(), 1));
  } catch (const std::bad_alloc&) {
    throw Exception::MemoTooLarge();
  }
  bool lead = false;
  const auto newSize =
      static_cast<std::size_t>(detail::NormalizeInto(text, fresh.get(), lead) - fresh.get());
  // Checked again because normalising can lengthen the text: 10 bytes that become 12 pass the
  // first check with a capacity of 10, but not this one.
  if (newSize > capacity_) throw Exception::MemoTooLarge();

  const std::string_view current = GetTextStr();
  const std::string_view next(fresh.get(), newSize);
  // An equal text keeps the old buffer and revision.
  if (next == current) return;

  const auto firstDifference =
      std::mismatch(current.begin(), current.end(), next.begin(), next.end()).first;
  // The minimum keeps an earlier change that is still recorded: after one at byte 3, a change at
  // byte 8 leaves 3.
  changedFrom_ =
      std::min(changedFrom_, static_cast<std::size_t>(firstDifference - current.begin()));
  // Nothing from here on throws, so a failed call leaves the old text whole.
  data_ = std::move(fresh);
  size_ = newSize;
  allocated_ = std::max<std::size_t>(2 * text.size(), 1);
  danglingLead_ = lead;
  ++revision_;
}

void TMemoStrings::LoadFromFile(const std::string& path) {
  const FileContent file = ReadWholeFile(path);
  SetTextStr(std::string_view(reinterpret_cast<const char*>(file.data()), file.size()));
}

void TMemoStrings::Append(std::string_view s) {
  TMemoAppender appender(*this);
  appender.Append(s);
}

void TMemoStrings::CommitAppend(std::size_t newSize, bool danglingLead) {
  if (newSize == size_) return;
  // A lead byte left at the end may pair with the first appended byte, so the change then starts
  // one byte earlier, at that lead byte.
  changedFrom_ = std::min(changedFrom_, danglingLead_ ? size_ - 1 : size_);
  size_ = newSize;
  danglingLead_ = danglingLead;
  ++revision_;
}

void TMemoStrings::Reserve(std::size_t needed) {
  // Grow geometrically, so that appending costs amortised constant time a byte.
  std::size_t target = std::max(needed, allocated_ + allocated_ / 2 + 64);
  std::unique_ptr<char[]> grown;
  try {
    grown = std::make_unique_for_overwrite<char[]>(target);
  } catch (const std::bad_alloc&) {
    // The spare room can be done without: with 100 bytes allocated and 110 needed, 214 are tried
    // first, then just 110.
    target = needed;
    try {
      grown = std::make_unique_for_overwrite<char[]>(target);
    } catch (const std::bad_alloc&) {
      throw Exception::MemoTooLarge();
    }
  }
  if (size_ != 0) std::memcpy(grown.get(), data_.get(), size_);
  data_ = std::move(grown);
  allocated_ = target;
}

}  // namespace vcl
