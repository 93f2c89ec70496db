// Code page 932 bytes as the text views show them, and back.
//
// Decoding reads the bytes as the text view's rule does: a lead byte (0x81-0x9F,
// 0xE0-0xFC) takes the next byte as its second byte, whatever it is, and CR LF is one line
// break. A character (one byte, or a lead byte and its second byte) shows as the Unicode
// character the system's converter gives for it when that is one character whose own
// code page 932 form is exactly those bytes again; CR LF shows as a line break
// (U+2029, the paragraph separator the text document keeps between its lines); TAB
// as a tab. Every other byte (a lead byte without a valid second byte, both bytes of an
// invalid or non-canonical pair, an undefined code, a control byte, CR or LF outside
// CR LF) shows as a stand-in of its own, U+F700 + byte, in the Private Use Area, which
// code page 932 does not use there.
//
// Encoding turns a line break (U+2029, U+2028, LF, CR LF or a lone CR) into CR LF, a
// stand-in into its byte, a character with a code page 932 form into that form (as the
// system's converter gives it, so a few characters such as U+00A5 map onto another's
// bytes) and anything else into "?", one for each character (a surrogate pair is one).
// So Encode(Decode(b)) == b for every byte string b.
//
// The tables come from glibc's iconv "CP932" when the codec is first used; decoding and
// encoding only look them up.
#pragma once

#include <QString>
#include <QStringView>
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

namespace vcl {

class Cp932Codec {
 public:
  // The stand-in of byte b is kStandInBase + b.
  static constexpr char16_t kStandInBase = 0xF700;
  static constexpr char16_t kLineBreak = 0x2029;

  static constexpr bool IsStandIn(char16_t c) {
    return c >= kStandInBase && c <= kStandInBase + 0xFF;
  }
  static constexpr char16_t StandIn(unsigned char b) {
    return static_cast<char16_t>(kStandInBase + b);
  }

  // The codec, built on first use. Throws std::runtime_error when the system has no
  // CP932 converter.
  static const Cp932Codec& Instance();

  QString Decode(std::string_view bytes) const;
  // Decodes to out, which has room for bytes.size() characters, and returns the end.
  char16_t* DecodeInto(std::string_view bytes, char16_t* out) const;

  struct Piece {
    std::size_t bytes;  // how many of the bytes were decoded
    char16_t* end;      // the end of what was written
  };
  // Decodes the characters that start before byte `stop` of bytes to out, which has room
  // for stop + 1 characters: the last of them takes the byte at stop when that is its
  // second byte, or the LF of its CR LF. So decoding a text a piece at a time, each piece
  // from where the last one ended, gives what decoding it whole does.
  Piece DecodePiece(std::string_view bytes, std::size_t stop, char16_t* out) const;
  std::string Encode(QStringView text) const;
  // What text from outside the views (typed, pasted, dropped, committed) becomes in a
  // view's bytes, as the view shows them. A character without a code page 932 form is "?",
  // one that shares another's bytes is that other (U+00A5 is a backslash), every line break
  // is U+2029. A stand-in is a view's own way of showing a byte, never a character of
  // outside text: it is "?" too, so that no outside text can put a raw byte (a lone CR,
  // say) into the bytes.
  QString RoundTrip(QStringView text) const;
  // The number of bytes Encode gives for one character of the view's text that is no
  // line break, stand-in or half of a surrogate pair: 1 or 2, or 0 when the character
  // has no code page 932 form (it becomes "?").
  unsigned FormSize(char16_t c) const;
  // The view's text as plain text for other programs: line breaks as LF and each stand-in
  // as U+FFFD.
  static QString ToPlainUnicode(QStringView text);

  Cp932Codec(const Cp932Codec&) = delete;
  Cp932Codec& operator=(const Cp932Codec&) = delete;

 private:
  Cp932Codec();

  // Encode; with kStandInsAreBytes false a stand-in is a character without a form.
  template <bool kStandInsAreBytes>
  std::string EncodeText(QStringView text) const;

  // Single bytes that show as a character: that character, else 0.
  std::array<char16_t, 256> single_{};
  // Pairs that show as a character, by (lead index) * 256 + second byte: that character,
  // else 0. Lead indices run 0-30 for 0x81-0x9F and 31-59 for 0xE0-0xFC.
  std::unique_ptr<char16_t[]> pair_;
  // Code page 932 form of every UTF-16 unit: 0 for none, 0x100 | b for the single byte b,
  // lead << 8 | second byte for a pair; made when first needed.
  const std::uint16_t* Forms() const;
  mutable std::once_flag formsBuilt_;
  mutable std::unique_ptr<std::uint16_t[]> forms_;
  // Lead byte -> lead index.
  std::array<std::uint8_t, 256> leadIndex_{};
};

}  // namespace vcl
