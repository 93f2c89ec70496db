#include "vcl/errors/Exception.h"

namespace vcl {

Exception::Exception(Kind kind, const std::string& message)
    : std::runtime_error(message), kind_(kind) {}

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

namespace {

// format with its %s replaced by path.
std::string WithPath(std::string_view format, std::string_view path) {
  const std::size_t at = format.find("%s");
  std::string message(format.substr(0, at));
  message += path;
  message += format.substr(at + 2);
  return message;
}

}  // namespace

Exception Exception::FOpenError(std::string_view fullPath) {
  return {Kind::FOpenError, WithPath(kFOpenErrorFormat, fullPath)};
}

Exception Exception::FCreateError(std::string_view fullPath) {
  return {Kind::FCreateError, WithPath(kFCreateErrorFormat, fullPath)};
}

}  // namespace vcl
