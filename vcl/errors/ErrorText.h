// The text the error display shows for a message.
#pragma once

#include <string>
#include <string_view>

namespace vcl {

// Returns the message with a full stop appended when the first byte, in code page 932,
// of its last character is greater than 0x2E. The message is UTF-8; every character
// outside ASCII has a first code page 932 byte above 0x2E (a lead byte, a half-width
// katakana byte, or the "?" that stands for a character the code page lacks), so only an
// ASCII ending is compared byte-wise. An empty message stays empty.
std::string ErrorDisplayText(std::string_view message);

}  // namespace vcl
