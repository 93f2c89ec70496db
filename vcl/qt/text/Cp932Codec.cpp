#include "vcl/qt/text/Cp932Codec.h"

#include <iconv.h>

#include <algorithm>
#include <stdexcept>

#include "vcl/text/Cp932.h"

namespace vcl {

namespace {

constexpr std::size_t kFailed = static_cast<std::size_t>(-1);
constexpr char16_t kReplacement = 0xFFFD;

// One direction of the system's converter.
class Converter {
 public:
  Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {
    if (cd_ == reinterpret_cast<iconv_t>(-1)) {
      throw std::runtime_error(std::string("no converter from ") + from + " to " + to);
    }
  }
  ~Converter() { iconv_close(cd_); }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;

  // Converts all of in, from a fresh state, into out; returns the number of bytes written,
  // or kFailed when the converter refuses the input or leaves part of it.
  std::size_t Convert(const unsigned char* in, std::size_t inSize, unsigned char* out,
                      std::size_t outSize) {
    iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    // iconv takes a char** for its input but does not write through it.
    char* inPtr = const_cast<char*>(reinterpret_cast<const char*>(in));
    std::size_t inLeft = inSize;
    char* outPtr = reinterpret_cast<char*>(out);
    std::size_t outLeft = outSize;
    if (iconv(cd_, &inPtr, &inLeft, &outPtr, &outLeft) == kFailed || inLeft != 0) return kFailed;
    if (iconv(cd_, nullptr, nullptr, &outPtr, &outLeft) == kFailed) return kFailed;
    return outSize - outLeft;
  }

 private:
  iconv_t cd_;
};

// The one code point the bytes decode to, or kFailed when they do not decode to exactly
// one.
std::size_t DecodeOne(Converter& toUnicode, const unsigned char* bytes, std::size_t size) {
  unsigned char out[16];
  if (toUnicode.Convert(bytes, size, out, sizeof out) != 4) return kFailed;
  return std::size_t{out[0]} | std::size_t{out[1]} << 8 | std::size_t{out[2]} << 16 |
         std::size_t{out[3]} << 24;
}

// The code page 932 form of UTF-16 unit c (see Cp932Codec::forms_): 0 for none.
std::uint16_t FormOf(Converter& fromUnicode, char16_t c) {
  const unsigned char in[4] = {static_cast<unsigned char>(c), static_cast<unsigned char>(c >> 8), 0,
                               0};
  unsigned char out[8];
  const std::size_t size = fromUnicode.Convert(in, sizeof in, out, sizeof out);
  if (size == 1 && !IsLeadByte(out[0])) return static_cast<std::uint16_t>(0x100 | out[0]);
  if (size == 2 && IsLeadByte(out[0])) return static_cast<std::uint16_t>(out[0] << 8 | out[1]);
  return 0;
}

// Whether the text view can hold code point c as it is: one UTF-16 unit, no control
// character other than TAB, nothing the text document takes for a line or frame break
// or an object, no stand-in.
bool ViewHolds(std::size_t c) {
  if (c > 0xFFFF) return false;
  if (c >= 0xD800 && c <= 0xDFFF) return false;
  if (c == 0x09) return true;
  if (c < 0x20 || (c >= 0x7F && c <= 0x9F)) return false;
  if (c == 0x2028 || c == 0x2029 || c == 0xFDD0 || c == 0xFDD1 || c == 0xFFFC) return false;
  if (c == 0xFFFE || c == 0xFFFF) return false;
  return !Cp932Codec::IsStandIn(static_cast<char16_t>(c));
}

}  // namespace

const Cp932Codec& Cp932Codec::Instance() {
  static const Cp932Codec codec;
  return codec;
}

Cp932Codec::Cp932Codec() : pair_(std::make_unique<char16_t[]>(60 * 256)) {
  Converter toUnicode("UTF-32LE", "CP932");
  Converter fromUnicode("CP932", "UTF-32LE");

  // What each single byte and each pair shows as: the character they decode to when its
  // form is the same bytes.
  const auto shows = [&fromUnicode](std::size_t c, std::uint16_t form) {
    return c != kFailed && ViewHolds(c) && FormOf(fromUnicode, static_cast<char16_t>(c)) == form;
  };
  for (unsigned b = 0; b < 256; ++b) {
    if (IsLeadByte(static_cast<unsigned char>(b)) || b == kCR || b == kLF) continue;
    const unsigned char in[1] = {static_cast<unsigned char>(b)};
    const std::size_t c = DecodeOne(toUnicode, in, 1);
    if (shows(c, static_cast<std::uint16_t>(0x100 | b))) single_[b] = static_cast<char16_t>(c);
  }
  std::uint8_t index = 0;
  for (unsigned lead = 0; lead < 256; ++lead) {
    if (!IsLeadByte(static_cast<unsigned char>(lead))) continue;
    leadIndex_[lead] = index;
    for (unsigned second = 0; second < 256; ++second) {
      const unsigned char in[2] = {static_cast<unsigned char>(lead),
                                   static_cast<unsigned char>(second)};
      const std::size_t c = DecodeOne(toUnicode, in, 2);
      if (shows(c, static_cast<std::uint16_t>(lead << 8 | second))) {
        pair_[std::size_t{index} * 256 + second] = static_cast<char16_t>(c);
      }
    }
    ++index;
  }
}

const std::uint16_t* Cp932Codec::Forms() const {
  // Asking the converter for every UTF-16 unit takes a while, and only text the user
  // types, pastes or drops needs it: it is done then, once.
  std::call_once(formsBuilt_, [this] {
    Converter fromUnicode("CP932", "UTF-32LE");
    forms_ = std::make_unique<std::uint16_t[]>(0x10000);
    for (std::uint32_t c = 0; c <= 0xFFFF; ++c) {
      if (c < 0xD800 || c > 0xDFFF) forms_[c] = FormOf(fromUnicode, static_cast<char16_t>(c));
    }
  });
  return forms_.get();
}

char16_t* Cp932Codec::DecodeInto(std::string_view bytes, char16_t* out) const {
  return DecodePiece(bytes, bytes.size(), out).end;
}

Cp932Codec::Piece Cp932Codec::DecodePiece(std::string_view bytes, std::size_t stop,
                                          char16_t* out) const {
  const auto* const begin = reinterpret_cast<const unsigned char*>(bytes.data());
  const auto* in = begin;
  const auto* const end = begin + bytes.size();
  // A character that starts before here is decoded whole, even when it reaches past it.
  const auto* const last = begin + std::min(stop, bytes.size());
  while (in < last) {
    const unsigned char b = *in;
    if (const char16_t c = single_[b]; c != 0) {
      *out++ = c;
      ++in;
    } else if (IsLeadByte(b)) {
      if (end - in < 2) {
        *out++ = StandIn(b);
        ++in;
      } else if (const char16_t p = pair_[std::size_t{leadIndex_[b]} * 256 + in[1]]; p != 0) {
        *out++ = p;
        in += 2;
      } else {
        *out++ = StandIn(b);
        *out++ = StandIn(in[1]);
        in += 2;
      }
    } else if (b == kCR && end - in >= 2 && in[1] == kLF) {
      *out++ = kLineBreak;
      in += 2;
    } else {
      *out++ = StandIn(b);
      ++in;
    }
  }
  return {static_cast<std::size_t>(in - begin), out};
}

QString Cp932Codec::Decode(std::string_view bytes) const {
  QString text(static_cast<qsizetype>(bytes.size()), Qt::Uninitialized);
  auto* const begin = reinterpret_cast<char16_t*>(text.data());
  text.truncate(DecodeInto(bytes, begin) - begin);
  return text;
}

std::string Cp932Codec::Encode(QStringView text) const { return EncodeText<true>(text); }

QString Cp932Codec::RoundTrip(QStringView text) const { return Decode(EncodeText<false>(text)); }

template <bool kStandInsAreBytes>
std::string Cp932Codec::EncodeText(QStringView text) const {
  // No unit gives more than two bytes.
  std::string bytes(2 * static_cast<std::size_t>(text.size()), '\0');
  char* out = bytes.data();
  const char16_t* in = text.utf16();
  const char16_t* const end = in + text.size();
  const std::uint16_t* const forms = Forms();
  while (in != end) {
    const char16_t c = *in++;
    if (c == kLineBreak || c == 0x2028 || c == u'\n' || c == u'\r') {
      *out++ = static_cast<char>(kCR);
      *out++ = static_cast<char>(kLF);
      if (c == u'\r' && in != end && *in == u'\n') ++in;
    } else if (IsStandIn(c)) {
      *out++ = kStandInsAreBytes ? static_cast<char>(c - kStandInBase) : '?';
    } else if (const std::uint16_t form = forms[c]; form > 0x1FF) {
      *out++ = static_cast<char>(form >> 8);
      *out++ = static_cast<char>(form & 0xFF);
    } else if (form != 0) {
      *out++ = static_cast<char>(form & 0xFF);
    } else {
      *out++ = '?';
      if (QChar::isHighSurrogate(c) && in != end && QChar::isLowSurrogate(*in)) ++in;
    }
  }
  bytes.resize(static_cast<std::size_t>(out - bytes.data()));
  return bytes;
}

unsigned Cp932Codec::FormSize(char16_t c) const {
  const std::uint16_t form = Forms()[c];
  return form > 0x1FF ? 2 : form != 0 ? 1 : 0;
}

QString Cp932Codec::ToPlainUnicode(QStringView text) {
  QString plain = text.toString();
  for (QChar& c : plain) {
    if (c.unicode() == kLineBreak || c.unicode() == 0x2028) {
      c = QChar(u'\n');
    } else if (IsStandIn(c.unicode())) {
      c = QChar(kReplacement);
    }
  }
  return plain;
}

}  // namespace vcl
