/*
 * Turns the pen, brush and stock-object numbers of a Windows metafile into plain structs that say
 * whether to draw and in which colour. Pens and solid or hatched brushes take their colour through
 * ColorRef, while stock objects get fixed grey levels. Nothing here keeps state between calls.
 */
#include "vcl/preview/MetafileObject.h"

#include <algorithm>

namespace vcl::metafile {

// Red is the lowest byte and the top byte is dropped: 0x00FF8040 gives 0x40, 0x80, 0xFF.
MetafileColor ColorRef(std::uint32_t v) {
  return {static_cast<std::uint8_t>(v & 0xFF), static_cast<std::uint8_t>((v >> 8) & 0xFF),
          static_cast<std::uint8_t>((v >> 16) & 0xFF)};
}

// The low four bits select the line style, so 0x10205 still counts as the null pen (5); a negative
// width becomes 0.
MetafilePen PenFrom(std::uint32_t style, std::int32_t width, std::uint32_t color) {
  return {(style & 0x0F) != 5, ColorRef(color), std::max(width, 0)};
}

MetafileBrush BrushFrom(std::uint32_t style, std::uint32_t color) {
  if (style == 1) return {false, {}};                            // BS_NULL
  if (style == 0 || style == 2) return {true, ColorRef(color)};  // solid, hatched
  return {true, {128, 128, 128}};                                // pattern brushes show as grey
}

MetafileObject StockObject(std::uint32_t n) {
  MetafileObject o;
  auto brush = [&o](bool visible, std::uint8_t grey) {
    o.type = MetafileObject::Type::kBrush;
    o.brush = {visible, {grey, grey, grey}};
  };
  auto pen = [&o](bool visible, std::uint8_t grey) {
    o.type = MetafileObject::Type::kPen;
    o.pen = {visible, {grey, grey, grey}, 0};
  };
  switch (n) {
    case 0:
      brush(true, 255);
      break;  // WHITE_BRUSH
    case 1:
      brush(true, 192);
      break;  // LTGRAY_BRUSH
    case 2:
      brush(true, 128);
      break;  // GRAY_BRUSH
    case 3:
      brush(true, 64);
      break;  // DKGRAY_BRUSH
    case 4:
      brush(true, 0);
      break;  // BLACK_BRUSH
    case 5:
      brush(false, 0);
      break;  // NULL_BRUSH
    case 6:
      pen(true, 255);
      break;  // WHITE_PEN
    case 7:
      pen(true, 0);
      break;  // BLACK_PEN
    case 8:
      pen(false, 0);
      break;  // NULL_PEN
    case 18:
      brush(true, 255);
      break;  // DC_BRUSH
    case 19:
      pen(true, 0);
      break;  // DC_PEN
    default:
      // Any other number, such as 9 or 20, returns the object with its default type.
      if (n >= 10 && n <= 17) o.type = MetafileObject::Type::kFont;  // stock fonts
      break;
  }
  return o;
}

}  // namespace vcl::metafile
