/*
 * Passes pieces through a ring of slots, where put_ minus released_ is the number of full ones.
 * The mutex guards the counts and flags, not the pieces. A slot is filled between Free() and Put()
 * and read between Next() and Release(), while the other side cannot reach it.
 */
#include "vcl/qt/text/DecodedPieceChannel.h"

#include <algorithm>

namespace vcl {

DecodedPieceChannel::DecodedPieceChannel(std::size_t count)
    : slots_(std::max<std::size_t>(count, 1)) {}

DecodedPieceChannel::Piece* DecodedPieceChannel::Free() {
  std::unique_lock lock(mutex_);
  if (put_ - released_ == slots_.size()) {
    // Full: the putting side waits until half the slots are free again, rather than for
    // each slot in turn, so that the two sides wake each other seldom.
    waitingForRoom_ = true;
    // With 16 slots the wait ends at 8 full; with one slot, at 0.
    changed_.wait(lock, [this] { return cancelled_ || put_ - released_ <= LowWater(); });
    waitingForRoom_ = false;
  }
  if (cancelled_) return nullptr;
  return &slots_[put_ % slots_.size()];
}

void DecodedPieceChannel::Put() {
  {
    const std::lock_guard lock(mutex_);
    ++put_;
  }
  changed_.notify_all();
}

void DecodedPieceChannel::Close(std::exception_ptr error) {
  {
    const std::lock_guard lock(mutex_);
    closed_ = true;
    error_ = std::move(error);
  }
  changed_.notify_all();
}

DecodedPieceChannel::Piece* DecodedPieceChannel::Next() {
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [this] { return closed_ || put_ != released_; });
  // Closing drops nothing: pieces already put are handed out before nullptr.
  if (put_ == released_) return nullptr;
  taken_ = true;
  return &slots_[released_ % slots_.size()];
}

void DecodedPieceChannel::Release() {
  bool wake = false;
  {
    const std::lock_guard lock(mutex_);
    // A release without a taken piece could push released_ past put_, and the unsigned difference
    // would wrap.
    if (!taken_) return;
    taken_ = false;
    ++released_;
    wake = waitingForRoom_ && put_ - released_ <= LowWater();
  }
  if (wake) changed_.notify_all();
}

std::exception_ptr DecodedPieceChannel::Error() const {
  const std::lock_guard lock(mutex_);
  return error_;
}

void DecodedPieceChannel::Cancel() {
  {
    const std::lock_guard lock(mutex_);
    cancelled_ = true;
  }
  changed_.notify_all();
}

}  // namespace vcl
