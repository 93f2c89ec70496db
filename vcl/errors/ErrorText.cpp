#include "vcl/errors/ErrorText.h"

namespace vcl {

std::string ErrorDisplayText(std::string_view message) {
  std::string text(message);
  if (message.empty()) return text;
  // The last byte of UTF-8 text is ASCII exactly when the last character is ASCII. Any
  // other last byte is 0x80 or above, and so is the code page 932 byte it stands for.
  if (static_cast<unsigned char>(message.back()) > 0x2E) text += '.';
  return text;
}

}  // namespace vcl
