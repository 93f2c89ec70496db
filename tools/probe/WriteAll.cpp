/*
 * Loops over write until the descriptor has taken every byte. The loop reports failure as an errno
 * value instead of throwing, so one caller can turn it into an exception and the other can drop
 * it.
 */
#include "probe/WriteAll.h"

#include <unistd.h>

#include <cerrno>
#include <system_error>

namespace probe {

namespace {

// Returns 0, or the errno of the write that failed.
int TryWriteAll(int fd, std::string_view bytes) noexcept {
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0) {
      // A signal came before any byte was written, so the same bytes are tried again.
      if (errno == EINTR) continue;
      return errno;
    }
    // A write may take only part: after 4096 of 10000 bytes the next pass offers the remaining
    // 5904.
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return 0;
}

}  // namespace

void WriteAll(int fd, std::string_view bytes) {
  if (const int error = TryWriteAll(fd, bytes); error != 0) {
    throw std::system_error(error, std::generic_category(),
                            fd == STDOUT_FILENO ? "cannot write standard output" : "cannot write");
  }
}

void WriteToStderr(std::string_view message) noexcept { TryWriteAll(STDERR_FILENO, message); }

}  // namespace probe
