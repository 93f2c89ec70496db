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

namespace {

// Closes a descriptor when it goes out of scope.
class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  ~FileDescriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

// Reads up to count bytes, again after an interruption; 0 at the end of the file. Throws
// the read error when reading fails.
ssize_t ReadSome(int fd, std::uint8_t* into, std::size_t count) {
  for (;;) {
    const ssize_t got = ::read(fd, into, count);
    if (got >= 0) return got;
    if (errno != EINTR) throw Exception::ReadError();
  }
}

}  // namespace

std::string FullPath(const std::string& path) {
  std::error_code error;
  const std::filesystem::path full = std::filesystem::absolute(path, error);
  if (error) return path;
  std::string normal = full.lexically_normal().string();
  // "/tmp/x/." normalises to "/tmp/x/"; the folder's name is "/tmp/x".
  if (normal.size() > 1 && normal.back() == '/') normal.pop_back();
  return normal;
}

FileContent ReadWholeFile(const std::string& path) {
  const FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  struct stat info {};
  if (file.get() < 0 || ::fstat(file.get(), &info) != 0 || S_ISDIR(info.st_mode)) {
    throw Exception::FOpenError(FullPath(path));
  }

  FileContent content;
  try {
    // Regular files say their size; anything else grows as it is read.
    content.resize(S_ISREG(info.st_mode) ? static_cast<std::size_t>(info.st_size) : 0);
    std::size_t filled = 0;
    for (;;) {
      if (filled == content.size()) {
        // Full: a small read finds out whether there is more before the content is
        // grown, which would move the whole of it.
        std::uint8_t probe[4096];
        const ssize_t got = ReadSome(file.get(), probe, sizeof probe);
        if (got == 0) break;
        content.resize(filled + std::max<std::size_t>(filled / 2, 65536));
        std::memcpy(content.data() + filled, probe, static_cast<std::size_t>(got));
        filled += static_cast<std::size_t>(got);
        continue;
      }
      const ssize_t got = ReadSome(file.get(), content.data() + filled, content.size() - filled);
      if (got == 0) break;
      filled += static_cast<std::size_t>(got);
    }
    content.resize(filled);
  } catch (const std::bad_alloc&) {
    throw Exception::OutOfResources();
  }
  return content;
}

}  // namespace vcl
