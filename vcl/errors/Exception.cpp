/*
 * Builds the exceptions that the rest of the program throws, pairing a kind with a finished
 * message. The factories only return the object, so nothing happens until the caller throws it.
 * Fixed texts are copied from the header's constants, file errors have the path put into a format,
 * and picture errors are joined piece by piece in English.
 */
#include "vcl/errors/Exception.h"

#include <string>

namespace vcl {

// The base class keeps its own copy of the text, so the factories may pass temporaries.
Exception::Exception(Kind kind, const std::string& message)
    : std::runtime_error(message), kind_(kind) {}

// IsSilent() goes by the kind alone, not by the message.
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
  // The format must contain %s, since the result of find() is used unchecked. Only the first one
  // is replaced, and a %s inside the path stays as it is.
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

namespace {

// bytes in mebibytes (below one, in bytes): whole when they are, otherwise to one decimal,
// rounded up for the memory a picture needs and down for the limit, so that the two never
// look equal.
std::string Mebibytes(unsigned long long bytes, bool up) {
  constexpr unsigned long long kMiB = 1ULL << 20;
  if (bytes < kMiB) return std::to_string(bytes) + " bytes";
  if (bytes % kMiB == 0) return std::to_string(bytes / kMiB) + " MiB";
  // Counts tenths of a MiB; adding kMiB - 1 first makes the division round up. For 1572865 bytes,
  // one over 1.5 MiB, that gives 16 ("1.6 MiB") going up and 15 ("1.5 MiB") going down.
  const unsigned long long tenths = (bytes * 10 + (up ? kMiB - 1 : 0)) / kMiB;
  return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10) + " MiB";
}

}  // namespace

Exception Exception::PictureUnreadable(std::string_view fullPath, std::string_view reason) {
  // Appended in steps because a std::string_view has no operator+ with a string before C++26.
  std::string message = "Cannot read the picture ";
  message += fullPath;
  message += ": ";
  message += reason;
  return {Kind::PictureUnreadable, message};
}

Exception Exception::PictureTooLargeToLoad(std::string_view fullPath, long long width,
                                           long long height, unsigned long long needed,
                                           unsigned long long limit) {
  std::string message = "The picture ";
  message += fullPath;
  message += " is " + std::to_string(width) + " × " + std::to_string(height) +
             " pixels and needs " + Mebibytes(needed, true) + " to load; a height map can take " +
             Mebibytes(limit, false);
  return {Kind::PictureTooLargeToLoad, message};
}

Exception Exception::NeitherPictureNorText(std::string_view fullPath, std::string_view why) {
  std::string message(fullPath);
  message += " is neither a picture nor a text: ";
  message += why;
  return {Kind::NeitherPictureNorText, message};
}

}  // namespace vcl
