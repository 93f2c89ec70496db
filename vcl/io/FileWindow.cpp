#include "vcl/io/FileWindow.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <new>

#include "vcl/io/InputFile.h"

namespace vcl {

const std::uint8_t* FileWindow::Pull(std::size_t offset, std::size_t count) {
  if (file_ == nullptr || offset < base_ || count > SIZE_MAX - offset) return nullptr;
  const std::size_t read = base_ + windowSize_;  // how far the file has been read
  const std::size_t kept = offset < read ? read - offset : 0;
  // Find() only pulls when the window ends before offset + count, so count > kept.
  const std::size_t want = readAhead_ ? std::max(count, kWindow) : count;
  if (bufferSize_ < want) {
    std::unique_ptr<std::uint8_t[]> bigger;
    try {
      bigger = std::make_unique_for_overwrite<std::uint8_t[]>(want);
    } catch (const std::bad_alloc&) {
      throw Exception::OutOfResources();
    }
    if (kept != 0) std::memcpy(bigger.get(), window_ + (offset - base_), kept);
    buffer_ = std::move(bigger);
    bufferSize_ = want;
  } else if (kept != 0) {
    std::memmove(buffer_.get(), window_ + (offset - base_), kept);
  }
  if (offset > read) file_->Skip(offset - read);
  window_ = buffer_.get();
  windowSize_ = kept;
  base_ = offset;
  while (windowSize_ < count) {
    const std::size_t got = file_->Read(buffer_.get() + windowSize_, want - windowSize_);
    if (got == 0) return nullptr;
    windowSize_ += got;
  }
  return window_;
}

void FileWindow::NeedRows(std::size_t offset, std::size_t rowBytes,
                          std::span<std::uint8_t* const> rows) {
  const std::size_t total = rows.size() * rowBytes;  // the caller has checked it fits
  if (file_ == nullptr) {
    const std::uint8_t* in = Need(offset, total);
    for (std::uint8_t* row : rows) {
      std::memcpy(row, in, rowBytes);
      in += rowBytes;
    }
    return;
  }
  if (offset < base_) throw Exception::ReadError();
  // The part of the rows the window already holds is copied from it; the file is read
  // from the window's end on.
  const std::size_t read = base_ + windowSize_;
  std::size_t done = 0;
  if (offset < read) {
    done = std::min(total, read - offset);
    const std::uint8_t* in = window_ + (offset - base_);
    for (std::size_t copied = 0; copied < done;) {
      const std::size_t at = copied % rowBytes;
      const std::size_t n = std::min(rowBytes - at, done - copied);
      std::memcpy(rows[copied / rowBytes] + at, in + copied, n);
      copied += n;
    }
  } else if (offset > read) {
    file_->Skip(offset - read);
  }
  if (done < total) {
    places_.clear();
    for (std::size_t at = done; at < total;) {
      const std::size_t skip = at % rowBytes;
      places_.emplace_back(rows[at / rowBytes] + skip, rowBytes - skip);
      at += rowBytes - skip;
    }
    if (file_->Read(places_) != total - done) throw Exception::ReadError();
  }
  // The window keeps what it held past the rows, if anything.
  const std::size_t end = offset + total;
  if (end < read) {
    window_ += end - base_;
    windowSize_ = read - end;
  } else {
    window_ = buffer_.get();
    windowSize_ = 0;
  }
  base_ = end;
}

}  // namespace vcl
