/*
 * Turns the raw style, width and colour numbers of metafile records into pens and brushes, and
 * stock object numbers into ready objects. The functions share no state and report no failure: an
 * unlisted style or number still yields a value, so the EMF record code checks for itself that its
 * reads succeeded before it stores the result.
 */
#include "vcl/metafile/MetafileObject.h"

#include <algorithm>

namespace vcl::metafile {

MetafileColor ColorRef(std::uint32_t v) {
  // Red is the lowest byte and the top byte is dropped: 0x00FF8000 gives r 0, g 128, b 255.
  return {static_cast<std::uint8_t>(v & 0xFF), static_cast<std::uint8_t>((v >> 8) & 0xFF),
          static_cast<std::uint8_t>((v >> 16) & 0xFF)};
}

MetafilePen PenFrom(std::uint32_t style, std::int32_t width, std::uint32_t color) {
  // The low four bits hold the line style, so 0x10005 is still a null pen; a negative width
  // becomes 0, which is one device pixel.
  return {(style & 0x0F) != 5, ColorRef(color), std::max(width, 0)};
}

MetafileBrush BrushFrom(std::uint32_t style, std::uint32_t color) {
  if (style == 1) return {false, {}};                            // BS_NULL
  if (style == 0 || style == 2) return {true, ColorRef(color)};  // solid, hatched
  return {true, {128, 128, 128}};                                // pattern brushes show as grey
}

namespace {

// The stock pens and brushes: all grey, each drawing or not.
struct StockPenOrBrush {
  std::uint32_t number;
  MetafileObject::Type type;
  bool visible;
  std::uint8_t grey;
};
constexpr StockPenOrBrush kStockPensAndBrushes[] = {
    {0, MetafileObject::Type::kBrush, true, 255},   // WHITE_BRUSH
    {1, MetafileObject::Type::kBrush, true, 192},   // LTGRAY_BRUSH
    {2, MetafileObject::Type::kBrush, true, 128},   // GRAY_BRUSH
    {3, MetafileObject::Type::kBrush, true, 64},    // DKGRAY_BRUSH
    {4, MetafileObject::Type::kBrush, true, 0},     // BLACK_BRUSH
    {5, MetafileObject::Type::kBrush, false, 0},    // NULL_BRUSH
    {6, MetafileObject::Type::kPen, true, 255},     // WHITE_PEN
    {7, MetafileObject::Type::kPen, true, 0},       // BLACK_PEN
    {8, MetafileObject::Type::kPen, false, 0},      // NULL_PEN
    {18, MetafileObject::Type::kBrush, true, 255},  // DC_BRUSH
    {19, MetafileObject::Type::kPen, true, 0},      // DC_PEN
};

}  // namespace

MetafileObject StockObject(std::uint32_t n) {
  MetafileObject o;
  if (n >= 10 && n <= 17) {  // the stock fonts: the default font
    o.type = MetafileObject::Type::kFont;
    return o;
  }
  for (const StockPenOrBrush& stock : kStockPensAndBrushes) {
    if (stock.number != n) continue;
    const MetafileColor grey{stock.grey, stock.grey, stock.grey};
    o.type = stock.type;
    if (stock.type == MetafileObject::Type::kBrush) {
      o.brush = {stock.visible, grey};
    } else {
      o.pen = {stock.visible, grey, 0};
    }
    break;
  }
  // A number outside both the font range and the table, such as 9, returns o as
  // default-constructed.
  return o;
}

}  // namespace vcl::metafile
