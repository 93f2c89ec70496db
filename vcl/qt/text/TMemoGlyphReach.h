// How far the glyphs of the characters a text view has shown reach above and below the
// baseline: in the view's font, or in the fonts Qt falls back to for the characters it
// lacks (or as its box for a missing glyph, where no font has one). Each character is
// measured once, when it is first shown: measuring every character a view could show
// would load thousands of glyphs and fallback fonts at every start.
#pragma once

#include <QFont>
#include <QRawFont>
#include <QSet>
#include <QStringView>
#include <array>
#include <cstdint>

namespace vcl {

class TMemoGlyphReach {
 public:
  struct LineGeometry {
    // From the line's top to its baseline, and from one line's top to the next.
    int baseline = 0;
    int pitch = 0;
    friend bool operator==(const LineGeometry&, const LineGeometry&) = default;
  };

  // Nothing shown yet: the font's own ascent and descent, which the cursor and the
  // selection span.
  explicit TMemoGlyphReach(const QFont& font);

  // UTF-16 units, a bit each.
  using UnitSet = std::array<std::uint64_t, 0x10000 / 64>;

  // Measures the characters of text not measured before; whether the geometry grew.
  bool Measure(QStringView text);
  // Whole pixels that hold every glyph measured.
  LineGeometry Geometry() const;
  // The units measured so far (or without ink: line breaks, controls).
  const UnitSet& MeasuredUnits() const { return measured_; }

 private:
  void Measure(const QString& own, const QString& lacked);
  bool Measured(char16_t c) const { return (measured_[c >> 6] >> (c & 63) & 1) != 0; }
  void SetMeasured(char16_t c) { measured_[c >> 6] |= std::uint64_t{1} << (c & 63); }

  QFont font_;
  QRawFont primary_;
  // UTF-16 units measured (or without ink: line breaks, controls), a bit each; every
  // character shown is looked up here, so the lookup is kept plain.
  UnitSet measured_{};
  // Characters beyond the first plane measured.
  QSet<char32_t> measuredWide_;
  qreal up_ = 0;
  qreal down_ = 0;
};

}  // namespace vcl
