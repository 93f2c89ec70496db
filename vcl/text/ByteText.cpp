#include "vcl/text/ByteText.h"

#include <bit>
#include <cstring>
#include <new>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "vcl/io/InputFile.h"
#include "vcl/memory/HugePages.h"

namespace vcl {

namespace detail {

namespace {

// Whether the byte at p is the second byte of a character, given that the byte at known
// (known <= p) is one exactly when knownSecond. Right after a byte that is no lead byte
// a character starts, whatever that byte was; so a run of k lead bytes right before p
// that follows such a byte ends in the first byte of a character exactly when k is odd.
// A run reaching back to known counts the byte before known as a lead byte when known is
// a second byte.
bool IsSecondByte(const char* known, bool knownSecond, const char* p) {
  const char* run = p;
  while (run != known && IsLeadByte(run[-1])) --run;
  const auto k = static_cast<std::size_t>(p - run) + (run == known && knownSecond ? 1 : 0);
  return k % 2 == 1;
}

}  // namespace

char* NormalizeLongInto(std::string_view text, char* out, bool& lead) {
  const char* in = text.data();
  const char* const end = in + text.size();
  // The byte at known is a second byte exactly when knownSecond.
  const char* known = in;
  bool knownSecond = lead;
#if defined(__SSE2__)
  // Every byte in, at least one byte out: while 16 bytes are left to read, 16 bytes can be
  // written.
  const __m128i cr = _mm_set1_epi8(static_cast<char>(kCR));
  const __m128i lf = _mm_set1_epi8(static_cast<char>(kLF));
  while (end - in >= 16) {
    const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), block);
    const auto breaks = static_cast<unsigned>(
        _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(block, cr), _mm_cmpeq_epi8(block, lf))));
    if (breaks == 0) {
      in += 16;
      out += 16;
      continue;
    }
    const int before = std::countr_zero(breaks);
    in += before;
    out += before;
    if (IsSecondByte(known, knownSecond, in)) {
      ++in;  // already copied
      ++out;
    } else {
      const bool pair =
          *in == static_cast<char>(kCR) && in + 1 != end && in[1] == static_cast<char>(kLF);
      in += pair ? 2 : 1;
      *out++ = static_cast<char>(kCR);
      *out++ = static_cast<char>(kLF);
    }
    known = in;
    knownSecond = false;
  }
#endif
  // What is left, a byte at a time.
  lead = IsSecondByte(known, knownSecond, in);
  return NormalizeBytewiseInto(std::string_view(in, static_cast<std::size_t>(end - in)), out, lead);
}

}  // namespace detail

ByteText::ByteText(std::size_t capacity) : capacity_(capacity) {}

std::string ByteText::Normalize(std::string_view text) {
  std::string out(2 * text.size(), '\0');
  bool lead = false;
  const char* end = detail::NormalizeInto(text, out.data(), lead);
  out.resize(static_cast<std::size_t>(end - out.data()));
  return out;
}

void ByteText::SetTextStr(std::string_view text) {
  if (text.size() > capacity_) throw Exception::MemoTooLarge();
  HugeBytes fresh;
  try {
    fresh = HugeBytes(std::max<std::size_t>(2 * text.size(), 1));
  } catch (const std::bad_alloc&) {
    throw Exception::MemoTooLarge();
  }
  bool lead = false;
  const auto newSize =
      static_cast<std::size_t>(detail::NormalizeInto(text, fresh.get(), lead) - fresh.get());
  Adopt(std::move(fresh), newSize, lead);
}

void ByteText::Adopt(HugeBytes fresh, std::size_t newSize, bool danglingLead) {
  if (newSize > capacity_) throw Exception::MemoTooLarge();

  const std::string_view current = GetTextStr();
  const std::string_view next(fresh.get(), newSize);
  if (next == current) return;

  const auto firstDifference =
      std::mismatch(current.begin(), current.end(), next.begin(), next.end()).first;
  changedFrom_ =
      std::min(changedFrom_, static_cast<std::size_t>(firstDifference - current.begin()));
  data_ = std::move(fresh);
  size_ = newSize;
  danglingLead_ = danglingLead;
  ++revision_;
}

void ByteText::LoadFromFile(const std::string& path) {
  InputFile file(path);
  // The rule never shortens a text, so a file larger than the capacity cannot fit: it is
  // refused before anything of it is read.
  const std::size_t hint = file.SizeHint();
  if (hint > capacity_) throw Exception::MemoTooLarge();
  // A file that says it has bytes is read a piece at a time straight through the rule into
  // the new text, so its bytes are never all in memory twice. One that says it has none
  // (an empty file, or a kernel file that only knows its size when read), and one whose
  // room cannot be had, is read whole first and set, as SetTextStr does: that gives the
  // same errors in the same order.
  HugeBytes text;
  std::unique_ptr<std::uint8_t[]> piece;
  if (hint != 0) {
    try {
      text = HugeBytes(2 * hint);
      piece = std::make_unique_for_overwrite<std::uint8_t[]>(kLoadPiece);
    } catch (const std::bad_alloc&) {
      text.reset();
    }
  }
  if (!text) {
    const FileContent content = file.ReadToEnd();
    SetTextStr(std::string_view(reinterpret_cast<const char*>(content.data()), content.size()));
    return;
  }

  std::size_t size = 0;
  std::size_t read = 0;
  bool lead = false;
  // A CR that ends a piece waits for the next one: an LF there belongs to it.
  bool pendingCr = false;
  for (;;) {
    std::size_t got = file.Read(piece.get(), kLoadPiece);
    if (got == 0) break;
    read += got;
    if (read > capacity_) {  // the file has grown since it was opened
      while (file.Read(piece.get(), kLoadPiece) != 0) {
      }
      throw Exception::MemoTooLarge();
    }
    // Room for the waiting CR and the piece, each byte of them giving at most two. While
    // no more than the file's size has been read, the room taken at first is enough.
    const std::size_t room = 2 * (got + (pendingCr ? 1 : 0));
    if (text.size() - size < room) {
      HugeBytes bigger;
      try {
        bigger = HugeBytes(std::max(size + room, text.size() + text.size() / 2));
      } catch (const std::bad_alloc&) {
        throw Exception::MemoTooLarge();
      }
      std::memcpy(bigger.get(), text.get(), size);
      text = std::move(bigger);
    }

    const char* in = reinterpret_cast<const char*>(piece.get());
    char* out = text.get() + size;
    if (pendingCr) {
      *out++ = static_cast<char>(kCR);
      if (lead) {  // the second byte of a character
        lead = false;
      } else {
        *out++ = static_cast<char>(kLF);
        if (static_cast<unsigned char>(*in) == kLF) {
          ++in;
          --got;
        }
      }
      pendingCr = false;
    }
    if (got != 0 && static_cast<unsigned char>(in[got - 1]) == kCR) {
      pendingCr = true;
      --got;
    }
    out = detail::NormalizeInto(std::string_view(in, got), out, lead);
    size = static_cast<std::size_t>(out - text.get());
  }
  if (pendingCr) {  // the last byte of the file
    text[size++] = static_cast<char>(kCR);
    if (lead) {
      lead = false;
    } else {
      text[size++] = static_cast<char>(kLF);
    }
  }
  Adopt(std::move(text), size, lead);
}

void ByteText::Append(std::string_view s) {
  // Every byte gives at least one byte of text and at most two.
  if (s.size() > capacity_ - size_) throw Exception::MemoTooLarge();
  if (data_.size() - size_ < 2 * s.size()) Reserve(size_ + 2 * s.size(), size_ + 2 * s.size());
  bool lead = danglingLead_;
  char* const end = detail::NormalizeInto(s, data_.get() + size_, lead);
  const auto newSize = static_cast<std::size_t>(end - data_.get());
  if (newSize > capacity_) throw Exception::MemoTooLarge();
  CommitAppend(newSize, lead);
}

void ByteText::CommitAppend(std::size_t newSize, bool danglingLead) {
  if (newSize == size_) return;
  changedFrom_ = std::min(changedFrom_, danglingLead_ ? size_ - 1 : size_);
  size_ = newSize;
  danglingLead_ = danglingLead;
  ++revision_;
}

void ByteText::Reserve(std::size_t needed, std::size_t present) {
  // Grow geometrically, so that appending costs amortised constant time a byte.
  std::size_t target = std::max(needed, data_.size() + data_.size() / 2 + 64);
  HugeBytes grown;
  try {
    grown = HugeBytes(target);
  } catch (const std::bad_alloc&) {
    target = needed;
    try {
      grown = HugeBytes(target);
    } catch (const std::bad_alloc&) {
      throw Exception::MemoTooLarge();
    }
  }
  // Pages the caller is about to write are better had all at once.
  PopulateBytes(grown.get(), std::min(present, target));
  if (size_ != 0) std::memcpy(grown.get(), data_.get(), size_);
  data_ = std::move(grown);
}

}  // namespace vcl
