// EMF text (UTF-16LE) in code page 932, through iconv.
#pragma once

#include <iconv.h>

#include <cstdint>
#include <span>
#include <string>

namespace vcl::metafile {

// Turns UTF-16LE text into code page 932 bytes: a unit below 0x80 is its own byte, any
// other character (a surrogate pair as one) is converted on its own and becomes "?" when
// code page 932 has no form for it or iconv is missing the conversion. A last odd byte is
// dropped. iconv is opened at the first use.
class Utf16ToCp932 {
 public:
  Utf16ToCp932() = default;
  Utf16ToCp932(const Utf16ToCp932&) = delete;
  Utf16ToCp932& operator=(const Utf16ToCp932&) = delete;
  ~Utf16ToCp932();

  std::string Convert(std::span<const std::uint8_t> utf16);

 private:
  static inline const iconv_t kNone = reinterpret_cast<iconv_t>(-1);

  std::string One(std::span<const std::uint8_t> character);

  iconv_t cd_ = kNone;
  bool tried_ = false;
};

}  // namespace vcl::metafile
