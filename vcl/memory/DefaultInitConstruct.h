// The construct() of an allocator whose value-less construction leaves the element unset,
// so that a vector of bytes can be sized without clearing memory that is written right
// after. An allocator takes it by deriving from it.
#pragma once

#include <new>
#include <type_traits>
#include <utility>

namespace vcl {

struct DefaultInitConstruct {
  template <class U>
  void construct(U* p) noexcept(std::is_nothrow_default_constructible_v<U>) {
    ::new (static_cast<void*>(p)) U;
  }
  template <class U, class... Args>
  void construct(U* p, Args&&... args) {
    ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
  }
};

}  // namespace vcl
