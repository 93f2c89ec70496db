#include "vcl/ReadWholeFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <new>

#include "vcl/Exception.h"

namespace vcl {

std::string FullPath(const std::string& path) {
  std::error_code error;
  const std::filesystem::path full = std::filesystem::absolute(path, error);
  if (error) return path;
  std::string normal = full.lexically_normal().string();
  // "/tmp/x/." normalises to "/tmp/x/"; the folder's name is "/tmp/x".
  if (normal.size() > 1 && normal.back() == '/') normal.pop_back();
  return normal;
}

InputFile::InputFile(const std::string& path) : fd_(::open(path.c_str(), O_RDONLY | O_CLOEXEC)) {
  struct stat info {};
  if (fd_ < 0 || ::fstat(fd_, &info) != 0 || S_ISDIR(info.st_mode)) {
    if (fd_ >= 0) ::close(fd_);
    throw Exception::FOpenError(FullPath(path));
  }
  if (S_ISREG(info.st_mode)) sizeHint_ = static_cast<std::size_t>(info.st_size);
}

InputFile::~InputFile() { ::close(fd_); }

std::size_t InputFile::Read(std::uint8_t* into, std::size_t count) {
  for (;;) {
    const ssize_t got = ::read(fd_, into, count);
    if (got >= 0) return static_cast<std::size_t>(got);
    if (errno != EINTR) throw Exception::ReadError();
  }
}

FileContent InputFile::ReadToEnd() {
  FileContent content;
  try {
    // Regular files say their size; anything else grows as it is read.
    content.resize(sizeHint_);
    std::size_t filled = 0;
    for (;;) {
      if (filled == content.size()) {
        // Full: a small read finds out whether there is more before the content is
        // grown, which would move the whole of it.
        std::uint8_t probe[4096];
        const std::size_t got = Read(probe, sizeof probe);
        if (got == 0) break;
        content.resize(filled + std::max<std::size_t>(filled / 2, 65536));
        std::memcpy(content.data() + filled, probe, got);
        filled += got;
        continue;
      }
      const std::size_t got = Read(content.data() + filled, content.size() - filled);
      if (got == 0) break;
      filled += got;
    }
    content.resize(filled);
  } catch (const std::bad_alloc&) {
    throw Exception::OutOfResources();
  }
  return content;
}

FileContent ReadWholeFile(const std::string& path) { return InputFile(path).ReadToEnd(); }

}  // namespace vcl
