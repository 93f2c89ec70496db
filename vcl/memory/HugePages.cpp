#include "vcl/memory/HugePages.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <new>

namespace vcl {

namespace {

// Under AddressSanitizer every buffer comes from operator new, where it checks each access
// against the buffer's own end; in a mapping of its own it would see nothing.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kCheckedAccess = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kCheckedAccess = true;
#else
constexpr bool kCheckedAccess = false;
#endif
#else
constexpr bool kCheckedAccess = false;
#endif

bool OwnMapping(std::size_t bytes) { return !kCheckedAccess && bytes >= kOwnMappingBytes; }

std::size_t RoundUpToHugePages(std::size_t bytes) {
  return (bytes + kHugePageBytes - 1) / kHugePageBytes * kHugePageBytes;
}

}  // namespace

void* AllocateBytes(std::size_t bytes) {
  if (!OwnMapping(bytes)) return ::operator new(bytes);
  if (bytes > SIZE_MAX - 2 * kHugePageBytes) throw std::bad_alloc();
  const std::size_t size = RoundUpToHugePages(bytes);
  // The kernel places a mapping on a small page; one huge page longer holds an aligned
  // stretch of size bytes, and what lies before and after it is given back right away.
  const std::size_t mapped = size + kHugePageBytes;
  void* const map =
      ::mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (map == MAP_FAILED) throw std::bad_alloc();
  const auto start = reinterpret_cast<std::uintptr_t>(map);
  const std::uintptr_t aligned = (start + kHugePageBytes - 1) / kHugePageBytes * kHugePageBytes;
  const std::size_t before = aligned - start;
  const std::size_t after = mapped - before - size;
  if (before != 0) ::munmap(map, before);
  if (after != 0) ::munmap(reinterpret_cast<void*>(aligned + size), after);
  // Refused where the kernel has no huge pages; the buffer works the same either way.
  (void)madvise(reinterpret_cast<void*>(aligned), size, MADV_HUGEPAGE);
  return reinterpret_cast<void*>(aligned);
}

void PopulateBytes(void* data, std::size_t bytes) {
  if (!OwnMapping(bytes)) return;
#if defined(MADV_POPULATE_WRITE)
  // Refused by kernels before 5.14; the pages then come as they are written.
  (void)madvise(data, bytes, MADV_POPULATE_WRITE);
#else
  (void)data;
#endif
}

void ReleaseBytesAfter(void* data, std::size_t used, std::size_t bytes) noexcept {
  if (data == nullptr || !OwnMapping(bytes)) return;
  const auto page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
  const std::size_t kept = (used + page - 1) / page * page;
  const std::size_t end = RoundUpToHugePages(bytes);
  if (kept >= end) return;
  (void)madvise(static_cast<std::uint8_t*>(data) + kept, end - kept, MADV_DONTNEED);
}

void FreeBytes(void* data, std::size_t bytes) noexcept {
  if (data == nullptr) return;
  if (!OwnMapping(bytes)) {
    ::operator delete(data);
    return;
  }
  ::munmap(data, RoundUpToHugePages(bytes));
}

}  // namespace vcl
