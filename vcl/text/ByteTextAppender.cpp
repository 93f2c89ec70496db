#include "vcl/text/ByteTextAppender.h"

#include <algorithm>

#include "vcl/memory/HugePages.h"

namespace vcl {

ByteTextAppender::ByteTextAppender(ByteText& view)
    : view_(view),
      capacity_(view.capacity_),
      base_(view.data_.get()),
      out_(base_ + view.size_),
      limit_(base_ + view.data_.size()),
      present_(limit_),
      lead_(view.danglingLead_) {}

void ByteTextAppender::Reserve(std::size_t bytes) {
  const auto size = static_cast<std::size_t>(out_ - base_);
  bytes = std::min(bytes, capacity_ - size);
  if (static_cast<std::size_t>(limit_ - out_) >= bytes) return;
  // Only a hint: the appends themselves find out whether the text fits. The room's pages
  // come as AppendAsIs goes.
  try {
    Move(bytes, 0);
  } catch (const Exception&) {
  }
}

void ByteTextAppender::MakePresent(std::size_t size) {
  char* const from = std::max(present_, out_);
  char* const to =
      out_ + std::min<std::size_t>(static_cast<std::size_t>(limit_ - out_), size + kPresentAhead);
  if (to <= from) return;
  PopulateBytes(from, static_cast<std::size_t>(to - from));
  present_ = to;
}

bool ByteTextAppender::TryGrow(std::size_t room) {
  try {
    Grow(room);
  } catch (const Exception&) {
    return false;
  }
  return true;
}

void ByteTextAppender::Grow(std::size_t room) {
  const auto size = static_cast<std::size_t>(out_ - base_);
  // Every byte gives at least one byte, so the text would be at least this long.
  if (room / 2 > capacity_ - size) throw Exception::MemoTooLarge();
  Move(room, room);
}

void ByteTextAppender::Move(std::size_t room, std::size_t present) {
  const auto size = static_cast<std::size_t>(out_ - base_);
  view_.CommitAppend(size, lead_);
  view_.Reserve(size + room, size + present);
  base_ = view_.data_.get();
  out_ = base_ + size;
  limit_ = base_ + view_.data_.size();
  present_ = out_ + present;
}

}  // namespace vcl
