// Character boundaries of code page 932 (Shift-JIS), the code page every text of the
// program is in. A character is one byte, or two bytes whose first byte is a lead byte.
#pragma once

#include <array>
#include <cstdint>

namespace vcl {

inline constexpr unsigned char kCR = 0x0D;
inline constexpr unsigned char kLF = 0x0A;

namespace detail {
constexpr std::array<bool, 256> MakeLeadByteTable() {
  std::array<bool, 256> table{};
  for (int b = 0x81; b <= 0x9F; ++b) table[static_cast<std::size_t>(b)] = true;
  for (int b = 0xE0; b <= 0xFC; ++b) table[static_cast<std::size_t>(b)] = true;
  return table;
}
inline constexpr std::array<bool, 256> kLeadByteTable = MakeLeadByteTable();
}  // namespace detail

// True when b starts a two-byte character: 0x81 to 0x9F and 0xE0 to 0xFC.
constexpr bool IsLeadByte(unsigned char b) { return detail::kLeadByteTable[b]; }
constexpr bool IsLeadByte(char b) { return IsLeadByte(static_cast<unsigned char>(b)); }

}  // namespace vcl
