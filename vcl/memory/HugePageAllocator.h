// An allocator for vectors of bytes that may grow to megabytes: large ones get a mapping
// of their own on huge pages (AllocateBytes), and value-less construction leaves an element
// unset, so that a buffer can be sized without clearing memory that is written right after.
#pragma once

#include <cstddef>
#include <cstdint>
#include <new>
#include <type_traits>

#include "vcl/memory/DefaultInitConstruct.h"
#include "vcl/memory/HugePages.h"

namespace vcl {

template <class T>
class HugePageAllocator : public DefaultInitConstruct {
  static_assert(std::is_trivially_destructible_v<T>, "meant for plain bytes and values");

 public:
  using value_type = T;

  HugePageAllocator() = default;
  template <class U>
  HugePageAllocator(const HugePageAllocator<U>&) noexcept {}  // NOLINT: rebinding

  T* allocate(std::size_t n) {
    if (n > SIZE_MAX / sizeof(T)) throw std::bad_array_new_length();
    return static_cast<T*>(AllocateBytes(n * sizeof(T)));
  }
  void deallocate(T* p, std::size_t n) noexcept { FreeBytes(p, n * sizeof(T)); }

  friend bool operator==(const HugePageAllocator&, const HugePageAllocator&) noexcept {
    return true;
  }
};

}  // namespace vcl
