/*
 * Converts text one character at a time, so that a character iconv refuses costs one "?" and not
 * the rest of the string. Convert splits the input and copies ASCII itself, and One hands the
 * others to iconv through a descriptor kept until the destructor.
 */
#include "vcl/metafile/Utf16ToCp932.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace vcl::metafile {

Utf16ToCp932::~Utf16ToCp932() {
  if (cd_ != kNone) iconv_close(cd_);
}

std::string Utf16ToCp932::Convert(std::span<const std::uint8_t> utf16) {
  std::string out;
  // kNone stands for both not opened and failed to open; tried_ keeps a failed open from being
  // repeated.
  if (cd_ == kNone && !tried_) {
    tried_ = true;
    cd_ = iconv_open("CP932", "UTF-16LE");
  }
  std::size_t i = 0;
  while (i + 1 < utf16.size()) {
    const unsigned unit = utf16[i] | static_cast<unsigned>(utf16[i + 1]) << 8;
    std::size_t unitBytes = 2;
    // D83D followed by DE00 is taken as four bytes; a high surrogate without its low half goes on
    // alone as two.
    if (unit >= 0xD800 && unit <= 0xDBFF && i + 3 < utf16.size()) {
      const unsigned low = utf16[i + 2] | static_cast<unsigned>(utf16[i + 3]) << 8;
      if (low >= 0xDC00 && low <= 0xDFFF) unitBytes = 4;
    }
    if (unit < 0x80) {
      out.push_back(static_cast<char>(unit));
    } else {
      out += One(utf16.subspan(i, unitBytes));
    }
    i += unitBytes;
  }
  return out;
}

std::string Utf16ToCp932::One(std::span<const std::uint8_t> character) {
  if (cd_ == kNone) return "?";
  // One character is two bytes, or four for a surrogate pair; the bound is kept here too,
  // where the compiler can see it.
  char in[4] = {};
  const std::size_t inBytes = std::min(character.size(), sizeof in);
  std::memcpy(in, character.data(), inBytes);
  char outBuf[16];
  char* inPtr = in;
  std::size_t inLeft = inBytes;
  char* outPtr = outBuf;
  std::size_t outLeft = sizeof outBuf;
  // Back to the initial state, so that a character refused before cannot affect this one.
  iconv(cd_, nullptr, nullptr, nullptr, nullptr);
  if (iconv(cd_, &inPtr, &inLeft, &outPtr, &outLeft) == static_cast<std::size_t>(-1) ||
      inLeft != 0) {
    return "?";
  }
  return std::string(outBuf, static_cast<std::size_t>(outPtr - outBuf));
}

}  // namespace vcl::metafile
