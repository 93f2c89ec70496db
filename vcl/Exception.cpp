/*
 * Builds the platform's errors, each pairing a Kind with its message text. The factories return
 * the exception by value and leave throwing to the caller. Most copy a fixed message; the two file
 * errors put a path into theirs.
 */
#include "vcl/Exception.h"

namespace vcl {

Exception::Exception(Kind kind, const std::string& message)
    : std::runtime_error(message), kind_(kind) {}

// The message is empty, so only the kind tells what happened.
Exception Exception::Abort() { return {Kind::Abort, ""}; }
Exception Exception::RangeError() { return {Kind::RangeError, std::string(kRangeError)}; }
Exception Exception::MemoTooLarge() { return {Kind::MemoTooLarge, std::string(kMemoTooLarge)}; }
Exception Exception::ReadError() { return {Kind::ReadError, std::string(kReadError)}; }
Exception Exception::WriteError() { return {Kind::WriteError, std::string(kWriteError)}; }
Exception Exception::InvalidGraphic() {
  return {Kind::InvalidGraphic, std::string(kInvalidGraphic)};
}
Exception Exception::OutOfResources() {
  return {Kind::OutOfResources, std::string(kOutOfResources)};
}

Exception Exception::FOpenError(std::string_view fullPath) {
  // The format is cut around its "%s", which it must contain, and the path goes in between. The
  // path is never read as a format itself, so a percent sign in a file name stays as it is.
  constexpr std::size_t at = kFOpenErrorFormat.find("%s");
  std::string message(kFOpenErrorFormat.substr(0, at));
  message += fullPath;
  message += kFOpenErrorFormat.substr(at + 2);
  return {Kind::FOpenError, message};
}

Exception Exception::FCreateError(std::string_view fullPath) {
  constexpr std::size_t at = kFCreateErrorFormat.find("%s");
  std::string message(kFCreateErrorFormat.substr(0, at));
  message += fullPath;
  message += kFCreateErrorFormat.substr(at + 2);
  return {Kind::FCreateError, message};
}

}  // namespace vcl
