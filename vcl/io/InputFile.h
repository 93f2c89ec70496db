// Opens files for a load and reads them, as the platform's file streams do.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "vcl/memory/DefaultInitAllocator.h"

namespace vcl {

using FileContent = std::vector<std::uint8_t, DefaultInitAllocator<std::uint8_t>>;

// The full path the platform's messages name a file by.
std::string FullPath(const std::string& path);

// A regular file opened for reading from start to end, piece by piece. Every load of the
// program opens its file here: the text, the height map and the picture dialog's preview.
class InputFile {
 public:
  // Throws the file-open error with the full path when the file cannot be opened (missing,
  // no access) or is no regular file (a folder, a pipe, a device, a socket); a symbolic
  // link counts as the file it leads to. Opening never waits: a pipe without a writer is
  // refused at once.
  explicit InputFile(const std::string& path);
  ~InputFile();
  InputFile(const InputFile&) = delete;
  InputFile& operator=(const InputFile&) = delete;

  // The size the file had when it was opened. It may still change while it is read: only
  // Read() finds its end.
  std::size_t SizeHint() const { return sizeHint_; }
  // Reads up to count bytes into `into` and returns how many; 0 only at the end of the
  // file. Throws the read error when reading fails.
  std::size_t Read(std::uint8_t* into, std::size_t count);
  // The same into several places in turn, the file's bytes going straight to each (no copy
  // on the way): fills pieces[0] up to its size, then pieces[1], and so on, and returns how
  // many bytes in all, which is less than they hold only at the end of the file.
  std::size_t Read(std::span<const std::span<std::uint8_t>> pieces);
  // Moves count bytes on without reading them; past the end of the file, the next Read()
  // finds the end. Throws the read error when the file cannot be moved in.
  void Skip(std::size_t count);
  // Reads all that is left. Throws the read error, and the out-of-resources error when the
  // content does not fit in memory.
  FileContent ReadToEnd();

 private:
  int fd_;
  std::size_t sizeHint_ = 0;
};

}  // namespace vcl
