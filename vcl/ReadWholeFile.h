// Reads a whole file into memory, as the platform's file streams do for a load.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "vcl/DefaultInitAllocator.h"

namespace vcl {

using FileContent = std::vector<std::uint8_t, DefaultInitAllocator<std::uint8_t>>;

// The full path the platform's messages name a file by.
std::string FullPath(const std::string& path);

// Throws the file-open error with the full path when the file cannot be opened (missing,
// no access, a directory), and the read error when reading it fails.
FileContent ReadWholeFile(const std::string& path);

}  // namespace vcl
