/*
 * Converts UTF-8 test literals to code page 932 through iconv, throwing when the converter is
 * missing or the text can't be converted.
 */
#include "support/Cp932Text.h"

#include <iconv.h>

#include <stdexcept>

namespace testing_support {

std::string Sjis(std::string_view utf8) {
  iconv_t cd = iconv_open("CP932", "UTF-8");
  if (cd == reinterpret_cast<iconv_t>(-1)) throw std::runtime_error("no CP932 converter");
  std::string in(utf8);
  std::string out(in.size() * 2 + 4, '\0');
  char* inPtr = in.data();
  std::size_t inLeft = in.size();
  char* outPtr = out.data();
  std::size_t outLeft = out.size();
  const std::size_t result = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
  // Closed before the result is checked, so the throw below doesn't leak the descriptor.
  iconv_close(cd);
  if (result == static_cast<std::size_t>(-1)) throw std::runtime_error("not in CP932: " + in);
  out.resize(out.size() - outLeft);
  return out;
}

}  // namespace testing_support
