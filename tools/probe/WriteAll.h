// Writing bytes to a file descriptor exactly as they are.
#pragma once

#include <string_view>

namespace probe {

// Writes all of bytes to fd, going on after interrupted or partial writes. Throws
// std::system_error when the descriptor takes no more (a closed pipe, a full disk).
void WriteAll(int fd, std::string_view bytes);

// Writes a message to standard error. A failure there has nowhere to be told, so it is
// ignored.
void WriteToStderr(std::string_view message) noexcept;

}  // namespace probe
