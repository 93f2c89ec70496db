#include "support/Reference3DText.h"

#include <cstdint>
#include <vector>

#include "support/ReferenceText.h"

namespace testing_support {

namespace {

bool Lead(unsigned char b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }

// Whether a normalised text ends in a lead byte with no second byte yet: split into
// characters (a lead byte and the byte after it, or one byte), the last is a lone lead.
bool EndsInLoneLead(std::string_view text) {
  bool lone = false;
  for (std::size_t i = 0; i < text.size();) {
    const bool lead = Lead(static_cast<unsigned char>(text[i]));
    lone = lead && i + 1 == text.size();
    i += lead ? 2 : 1;
  }
  return lone;
}

// A view's text, appended to as setting the whole text anew would: in a normalised text
// every character but a lone lead byte at the end stays what it is whatever follows, so
// only that byte is normalised again with the appended piece.
class ReferenceView {
 public:
  ReferenceView(std::string_view initial, std::size_t capacity)
      : text_(ReferenceNormalize(initial)), loneLead_(EndsInLoneLead(text_)), capacity_(capacity) {}

  // False, leaving the text, when the result would not fit.
  bool Append(std::string_view s) {
    const std::size_t kept = text_.size() - (loneLead_ ? 1 : 0);
    const std::string tail = ReferenceNormalize(text_.substr(kept) + std::string(s));
    if (kept + tail.size() > capacity_) return false;
    text_.resize(kept);
    text_ += tail;
    loneLead_ = EndsInLoneLead(tail);
    return true;
  }

  std::string& Text() { return text_; }

 private:
  std::string text_;
  bool loneLead_;
  std::size_t capacity_;
};

}  // namespace

Reference3DTextResult Reference3DText(const vcl::TBitmap& map, std::string_view textSource,
                                      std::string_view initial, std::size_t capacity) {
  using End = Reference3DTextResult::End;
  ReferenceView view(initial, capacity);
  const auto width = static_cast<std::size_t>(map.Width());
  const auto height = static_cast<std::size_t>(map.Height());
  if (width != 0 && height != 0 && textSource.empty())
    return {std::move(view.Text()), End::RangeError};

  const std::size_t slices = (textSource.size() + 1) / 2;
  for (std::size_t i = 0; i < height; ++i) {
    const std::uint8_t* pixels = map.ScanLine(static_cast<int>(i));
    std::vector<std::string> row;
    for (std::size_t j = 0; j < width; ++j) {
      std::string glyph;
      if (j < 10) {
        glyph = std::string(textSource.substr(2 * ((i * width + j) % slices), 2));
        if (glyph[0] == '\r') glyph = "\x81\x40";
      } else if (j == 10) {
        glyph = row[0];
      } else {
        glyph = row[j - static_cast<std::size_t>(10 - pixels[3 * j] / 29)];
      }
      if (!view.Append(glyph)) return {std::move(view.Text()), End::MemoTooLarge};
      row.push_back(std::move(glyph));
    }
    if (!view.Append("\n")) return {std::move(view.Text()), End::MemoTooLarge};
  }
  return {std::move(view.Text()), End::Done};
}

}  // namespace testing_support
