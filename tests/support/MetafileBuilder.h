// Test helper: builds WMF and EMF files record by record, so that tests can make exactly
// the drawing, and exactly the fault, they need.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "support/BmpBuilder.h"

namespace testing_support {

using MetafileBytes = std::vector<std::uint8_t>;

// Little-endian values appended to a byte vector.
class LeBytes {
 public:
  LeBytes& U8(std::uint32_t v) {
    bytes_.push_back(static_cast<std::uint8_t>(v & 0xFF));
    return *this;
  }
  LeBytes& U16(std::uint32_t v) { return U8(v).U8(v >> 8); }
  LeBytes& U32(std::uint32_t v) { return U16(v & 0xFFFF).U16(v >> 16); }
  LeBytes& I16(std::int32_t v) { return U16(static_cast<std::uint32_t>(v)); }
  LeBytes& I32(std::int32_t v) { return U32(static_cast<std::uint32_t>(v)); }
  // Byte by byte: GCC 14 at -O3 takes a push_back right after a range insert for a write
  // past the end (-Wstringop-overflow), wrongly.
  LeBytes& Raw(const std::string& s) {
    for (const char c : s) U8(static_cast<unsigned char>(c));
    return *this;
  }
  LeBytes& Raw(const MetafileBytes& b) {
    for (const std::uint8_t byte : b) U8(byte);
    return *this;
  }
  LeBytes& PadTo(std::size_t multiple) {
    while (bytes_.size() % multiple != 0) bytes_.push_back(0);
    return *this;
  }
  const MetafileBytes& Bytes() const { return bytes_; }
  std::size_t Size() const { return bytes_.size(); }

 private:
  MetafileBytes bytes_;
};

// A WMF: the 18-byte header, the records, and META_EOF unless told otherwise.
class WmfBuilder {
 public:
  // A record whose parameters are 16-bit words, in the order the file holds them.
  WmfBuilder& Words(std::uint16_t function, std::initializer_list<std::int32_t> words) {
    LeBytes params;
    for (const std::int32_t w : words) params.I16(w);
    return Record(function, params.Bytes());
  }
  // A record with these parameter bytes, padded to a whole word.
  WmfBuilder& Record(std::uint16_t function, const MetafileBytes& params) {
    LeBytes p;
    p.Raw(params).PadTo(2);
    return RawRecord(static_cast<std::uint32_t>(3 + p.Size() / 2), function, p.Bytes());
  }
  // A record whose size field (in words) is given as it is.
  WmfBuilder& RawRecord(std::uint32_t sizeWords, std::uint16_t function,
                        const MetafileBytes& params) {
    records_.U32(sizeWords).U16(function).Raw(params);
    return *this;
  }

  MetafileBytes Build(std::uint16_t objects = 8, bool eof = true) const {
    LeBytes out;
    LeBytes records;
    records.Raw(records_.Bytes());
    if (eof) records.U32(3).U16(0);
    out.U16(1).U16(9).U16(0x0300);
    out.U32(static_cast<std::uint32_t>(9 + records.Size() / 2));
    out.U16(objects).U32(3).U16(0);
    out.Raw(records.Bytes());
    return out.Bytes();
  }

  // With the placeable header in front: the bounding box and its units per inch.
  MetafileBytes BuildPlaceable(std::int32_t left, std::int32_t top, std::int32_t right,
                               std::int32_t bottom, std::uint16_t inch,
                               std::uint16_t objects = 8) const {
    LeBytes head;
    head.U32(0x9AC6CDD7u).U16(0).I16(left).I16(top).I16(right).I16(bottom).U16(inch).U32(0);
    std::uint32_t checksum = 0;
    for (std::size_t i = 0; i < head.Size(); i += 2) {
      checksum ^= head.Bytes()[i] | std::uint32_t{head.Bytes()[i + 1]} << 8;
    }
    head.U16(checksum);
    head.Raw(Build(objects));
    return head.Bytes();
  }

 private:
  LeBytes records_;
};

// What an EMF's header says.
struct EmfHeader {
  std::int32_t bounds[4] = {0, 0, 95, 95};
  std::int32_t frame[4] = {0, 0, 2540, 2540};  // 0.01 mm
  std::uint16_t handles = 8;
  std::int32_t device[2] = {960, 960};       // pixels
  std::int32_t millimeters[2] = {254, 254};  // 96 pixels an inch
  std::uint32_t signature = 0x464D4520u;
};

// An EMF: EMR_HEADER (88 bytes), the records, and EMR_EOF unless told otherwise.
class EmfBuilder {
 public:
  EmfBuilder() = default;
  explicit EmfBuilder(const EmfHeader& header) : header_(header) {}

  // A record of 32-bit values.
  EmfBuilder& Dwords(std::uint32_t type, std::initializer_list<std::int32_t> values) {
    LeBytes params;
    for (const std::int32_t v : values) params.I32(v);
    return Record(type, params.Bytes());
  }
  // A record with these parameter bytes, padded to four bytes.
  EmfBuilder& Record(std::uint32_t type, const MetafileBytes& params) {
    LeBytes p;
    p.Raw(params).PadTo(4);
    return RawRecord(type, static_cast<std::uint32_t>(8 + p.Size()), p.Bytes());
  }
  // A record whose size field is given as it is.
  EmfBuilder& RawRecord(std::uint32_t type, std::uint32_t size, const MetafileBytes& params) {
    records_.U32(type).U32(size).Raw(params);
    return *this;
  }

  MetafileBytes Build(bool eof = true) const {
    LeBytes records;
    records.Raw(records_.Bytes());
    if (eof) records.U32(14).U32(20).U32(0).U32(16).U32(20);
    LeBytes out;
    out.U32(1).U32(88);
    for (const std::int32_t v : header_.bounds) out.I32(v);
    for (const std::int32_t v : header_.frame) out.I32(v);
    out.U32(header_.signature).U32(0x10000);
    out.U32(static_cast<std::uint32_t>(88 + records.Size())).U32(0);
    out.U16(header_.handles).U16(0).U32(0).U32(0).U32(0);
    out.I32(header_.device[0]).I32(header_.device[1]);
    out.I32(header_.millimeters[0]).I32(header_.millimeters[1]);
    out.Raw(records.Bytes());
    return out.Bytes();
  }

 private:
  EmfHeader header_;
  LeBytes records_;
};

// A 2 x 2 24-bit DIB (a BMP file without its 14-byte file header), bottom-up: top row
// red, white; bottom row blue, green.
inline MetafileBytes Dib2x2() {
  BmpParts parts;
  parts.width = 2;
  parts.height = 2;
  parts.pixels = std::string("\xFF\x00\x00\x00\xFF\x00\0\0\x00\x00\xFF\xFF\xFF\xFF\0\0", 16);
  const std::string file = MakeBmp(parts);
  return MetafileBytes(file.begin() + 14, file.end());
}

}  // namespace testing_support
