// An allocator whose value-less construction leaves the element uninitialised (see
// DefaultInitConstruct).
#pragma once

#include <memory>

#include "vcl/memory/DefaultInitConstruct.h"

namespace vcl {

template <class T>
class DefaultInitAllocator : public std::allocator<T>, public DefaultInitConstruct {
 public:
  template <class U>
  struct rebind {
    using other = DefaultInitAllocator<U>;
  };

  using std::allocator<T>::allocator;
};

}  // namespace vcl
