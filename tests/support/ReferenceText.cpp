/*
 * Turns line breaks into CR LF in one left-to-right scan that steps over double-byte characters
 * whole; appending reruns it over the joined text.
 */
#include "support/ReferenceText.h"

namespace testing_support {

namespace {
bool Lead(unsigned char b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }
}  // namespace

std::string ReferenceNormalize(std::string_view text) {
  std::string out;
  std::size_t i = 0;
  while (i < text.size()) {
    const auto b = static_cast<unsigned char>(text[i]);
    if (Lead(b)) {
      // At the end of the text substr yields just the lone lead byte, and i passes the size,
      // ending the loop.
      out += text.substr(i, 2);
      i += 2;
    } else if (b == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
      out += "\r\n";
      i += 2;
    } else if (b == '\r' || b == '\n') {
      out += "\r\n";
      i += 1;
    } else {
      out += text[i];
      i += 1;
    }
  }
  return out;
}

std::string ReferenceAppend(const std::string& view, std::string_view s) {
  // Joined first, so a view ending in a lone 0x81 takes an LF opening s as its second byte, not as
  // a break.
  return ReferenceNormalize(view + std::string(s));
}

}  // namespace testing_support
