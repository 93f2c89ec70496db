// An owned buffer of bytes, unset when allocated, that takes huge pages when it is large
// (AllocateBytes): the text of a view, which a load or a run of appends fills at once.
#pragma once

#include <cstddef>
#include <utility>

#include "vcl/memory/HugePages.h"

namespace vcl {

class HugeBytes {
 public:
  HugeBytes() = default;
  // Throws std::bad_alloc when the memory cannot be had.
  explicit HugeBytes(std::size_t bytes)
      : data_(static_cast<char*>(AllocateBytes(bytes))), size_(bytes) {}
  ~HugeBytes() { FreeBytes(data_, size_); }
  HugeBytes(HugeBytes&& other) noexcept
      : data_(std::exchange(other.data_, nullptr)), size_(std::exchange(other.size_, 0)) {}
  HugeBytes& operator=(HugeBytes&& other) noexcept {
    HugeBytes gone(std::move(*this));
    data_ = std::exchange(other.data_, nullptr);
    size_ = std::exchange(other.size_, 0);
    return *this;
  }
  HugeBytes(const HugeBytes&) = delete;
  HugeBytes& operator=(const HugeBytes&) = delete;

  char* get() const { return data_; }
  std::size_t size() const { return size_; }
  char& operator[](std::size_t i) const { return data_[i]; }
  explicit operator bool() const { return data_ != nullptr; }
  void reset() { *this = HugeBytes(); }

 private:
  char* data_ = nullptr;
  std::size_t size_ = 0;
};

}  // namespace vcl
