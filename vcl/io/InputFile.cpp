#include "vcl/io/InputFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <climits>
#include <cstring>
#include <filesystem>
#include <limits>
#include <new>

#include "vcl/errors/Exception.h"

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

// O_NONBLOCK so that opening a pipe or a device never waits (a pipe without a writer would
// wait for one). A regular file reads as ever with it, and anything else is refused before
// it is read. It stays set: a kernel file that calls itself regular but has nothing to give
// yet then fails to read instead of waiting.
InputFile::InputFile(const std::string& path)
    : fd_(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)) {
  struct stat info = {};
  if (fd_ < 0 || ::fstat(fd_, &info) != 0 || !S_ISREG(info.st_mode)) {
    if (fd_ >= 0) ::close(fd_);
    throw Exception::FOpenError(FullPath(path));
  }
  sizeHint_ = static_cast<std::size_t>(info.st_size);
}

InputFile::~InputFile() { ::close(fd_); }

std::size_t InputFile::Read(std::uint8_t* into, std::size_t count) {
  for (;;) {
    const ssize_t got = ::read(fd_, into, count);
    if (got >= 0) return static_cast<std::size_t>(got);
    if (errno != EINTR) throw Exception::ReadError();
  }
}

std::size_t InputFile::Read(std::span<const std::span<std::uint8_t>> pieces) {
  // A call takes up to IOV_MAX places and may stop short of filling them.
  std::array<iovec, IOV_MAX> places;
  std::size_t total = 0;
  std::size_t next = 0;    // the first piece not yet filled
  std::size_t partly = 0;  // bytes of it already filled
  while (next < pieces.size()) {
    std::size_t count = 0;
    for (std::size_t k = next; k < pieces.size() && count < places.size(); ++k) {
      const std::size_t skip = k == next ? partly : 0;
      places[count++] = {pieces[k].data() + skip, pieces[k].size() - skip};
    }
    const ssize_t got = ::readv(fd_, places.data(), static_cast<int>(count));
    if (got < 0) {
      if (errno == EINTR) continue;
      throw Exception::ReadError();
    }
    if (got == 0) break;
    auto left = static_cast<std::size_t>(got);
    total += left;
    left += partly;
    while (next < pieces.size() && left >= pieces[next].size()) left -= pieces[next++].size();
    partly = left;
  }
  return total;
}

void InputFile::Skip(std::size_t count) {
  if (count > static_cast<std::size_t>(std::numeric_limits<off_t>::max()) ||
      ::lseek(fd_, static_cast<off_t>(count), SEEK_CUR) < 0) {
    throw Exception::ReadError();
  }
}

FileContent InputFile::ReadToEnd() {
  FileContent content;
  try {
    // Sized as the file says; a file that grows while it is read grows the content.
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

}  // namespace vcl
