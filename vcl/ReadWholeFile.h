// Reads a whole file into memory, as the platform's file streams do for a load.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "vcl/DefaultInitAllocator.h"

namespace vcl {

using FileContent = std::vector<std::uint8_t, DefaultInitAllocator<std::uint8_t>>;

// The full path the platform's messages name a file by.
std::string FullPath(const std::string& path);

// A file opened for reading from start to end, piece by piece.
class InputFile {
 public:
  // Throws the file-open error with the full path when the file cannot be opened (missing,
  // no access, a directory).
  explicit InputFile(const std::string& path);
  ~InputFile();
  InputFile(const InputFile&) = delete;
  InputFile& operator=(const InputFile&) = delete;

  // The size a regular file says it has when opened; 0 for anything else. The file may
  // still change while it is read: only Read() finds its end.
  std::size_t SizeHint() const { return sizeHint_; }
  // Reads up to count bytes into `into` and returns how many; 0 only at the end of the
  // file. Throws the read error when reading fails.
  std::size_t Read(std::uint8_t* into, std::size_t count);
  // Reads all that is left. Throws the read error, and the out-of-resources error when the
  // content does not fit in memory.
  FileContent ReadToEnd();

 private:
  int fd_;
  std::size_t sizeHint_ = 0;
};

// InputFile(path).ReadToEnd(): throws the file-open error with the full path when the file
// cannot be opened (missing, no access, a directory), and the read error when reading it
// fails.
FileContent ReadWholeFile(const std::string& path);

}  // namespace vcl
