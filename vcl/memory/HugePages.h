// Large buffers on transparent huge pages: a fresh 2 MiB page costs about what one fresh
// 4 KiB page does, so filling a buffer of many megabytes takes a fraction of the page
// faults. The kernel only gives a huge page for a whole 2 MiB-aligned piece of a mapping,
// so a buffer from malloc (which starts 16 bytes into a mapping of its own) loses up to a
// huge page at each end to small pages; AllocateBytes() gives the buffer a mapping that
// starts on a huge page and ends on one instead.
#pragma once

#include <cstddef>

namespace vcl {

inline constexpr std::size_t kHugePageBytes = std::size_t{2} << 20;

// From this size on AllocateBytes() maps the buffer on its own: half a huge page, where
// one huge page fault already costs less than the small ones it replaces.
inline constexpr std::size_t kOwnMappingBytes = kHugePageBytes / 2;

// Memory for bytes bytes, aligned for any type, its bytes unset; throws std::bad_alloc
// when there is none. From kOwnMappingBytes on it is a mapping of its own, 2 MiB-aligned,
// rounded up to whole huge pages and advised to take them; smaller buffers, and all of them
// in a build with AddressSanitizer (so that it checks every access against the buffer's
// end), come from operator new. Freed by FreeBytes() with the same size, which gives a
// mapping back to the kernel at once: no huge page lingers in the process after a load.
void* AllocateBytes(std::size_t bytes);
void FreeBytes(void* data, std::size_t bytes) noexcept;

// Makes the pages of [data, data + bytes), a buffer from AllocateBytes() about to be
// written whole, present at once. Where huge pages are had it changes little; where they
// are not (switched off, or memory too fragmented), one call costs far less than a page
// fault for every 4 KiB. Only a hint, for a buffer of kOwnMappingBytes or more; without
// it the pages come as they are first written.
void PopulateBytes(void* data, std::size_t bytes);

// Gives the kernel back the pages of a buffer from AllocateBytes() of bytes bytes that lie
// wholly after its first used bytes, which are kept as they are; the buffer stays whole
// for FreeBytes(), the pages given back coming anew (zeroed) if they are written again.
// Does nothing for a buffer from operator new.
void ReleaseBytesAfter(void* data, std::size_t used, std::size_t bytes) noexcept;

}  // namespace vcl
