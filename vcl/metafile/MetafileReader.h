// The one way the metafile records are read: little-endian values from a span, each read
// checked against the bytes left.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace vcl::metafile {

// A bounded reader over one span: a read past the end yields 0 and marks the reader bad.
class Reader {
 public:
  explicit Reader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

  std::size_t Left() const { return bytes_.size() - pos_; }
  std::size_t Pos() const { return pos_; }
  bool Good() const { return good_; }

  bool Skip(std::size_t n) {
    if (n > Left()) return Fail();
    pos_ += n;
    return true;
  }
  std::uint8_t U8() {
    if (Left() < 1) return FailZero<std::uint8_t>();
    return bytes_[pos_++];
  }
  std::uint16_t U16() {
    if (Left() < 2) return FailZero<std::uint16_t>();
    const auto v = static_cast<std::uint16_t>(bytes_[pos_] | (bytes_[pos_ + 1] << 8));
    pos_ += 2;
    return v;
  }
  std::uint32_t U32() {
    if (Left() < 4) return FailZero<std::uint32_t>();
    const std::uint32_t v = static_cast<std::uint32_t>(bytes_[pos_]) |
                            static_cast<std::uint32_t>(bytes_[pos_ + 1]) << 8 |
                            static_cast<std::uint32_t>(bytes_[pos_ + 2]) << 16 |
                            static_cast<std::uint32_t>(bytes_[pos_ + 3]) << 24;
    pos_ += 4;
    return v;
  }
  std::int16_t I16() { return static_cast<std::int16_t>(U16()); }
  std::int32_t I32() { return static_cast<std::int32_t>(U32()); }
  // The next n bytes, or an empty span (and a bad reader) when fewer are left.
  std::span<const std::uint8_t> Bytes(std::size_t n) {
    if (n > Left()) {
      Fail();
      return {};
    }
    auto part = bytes_.subspan(pos_, n);
    pos_ += n;
    return part;
  }

 private:
  bool Fail() {
    good_ = false;
    pos_ = bytes_.size();
    return false;
  }
  template <typename T>
  T FailZero() {
    Fail();
    return 0;
  }

  std::span<const std::uint8_t> bytes_;
  std::size_t pos_ = 0;
  bool good_ = true;
};

}  // namespace vcl::metafile
