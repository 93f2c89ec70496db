#include "vcl/HugePages.h"

#include <sys/mman.h>

#include <cstdint>

namespace vcl {

void AdviseHugePages(void* data, std::size_t bytes) {
  if (bytes < kHugePageBytes) return;
  const auto start = reinterpret_cast<std::uintptr_t>(data);
  const std::uintptr_t first = (start + kHugePageBytes - 1) / kHugePageBytes * kHugePageBytes;
  const std::uintptr_t end = (start + bytes) / kHugePageBytes * kHugePageBytes;
  if (end <= first) return;
  // Refused where the kernel has no huge pages; the buffer works the same either way.
  (void)madvise(reinterpret_cast<void*>(first), end - first, MADV_HUGEPAGE);
}

}  // namespace vcl
