// Asking the kernel for transparent huge pages for a large buffer before it is first
// written: a fresh 2 MiB page costs about what one fresh 4 KiB page does, so filling a
// buffer of many megabytes takes a fraction of the page faults.
#pragma once

#include <cstddef>

namespace vcl {

// Buffers smaller than this gain nothing: no whole huge page fits in them.
inline constexpr std::size_t kHugePageBytes = std::size_t{2} << 20;

// Advises huge pages for the whole 2 MiB-aligned pieces of [data, data + bytes). Only a
// hint: nothing happens where the kernel does not offer them, and the buffer's content
// and size are never changed. Call it before the buffer's pages are first touched.
void AdviseHugePages(void* data, std::size_t bytes);

}  // namespace vcl
