// A slot of a metafile's object table (pens, brushes and fonts go through it with
// create/select/delete), and what the fields of a record, or an EMF stock object's number,
// make of one.
#pragma once

#include <cstdint>

#include "vcl/metafile/Metafile.h"

namespace vcl::metafile {

// What a pen, brush or font slot of the object table holds.
struct MetafileObject {
  enum class Type : std::uint8_t { kEmpty, kPen, kBrush, kFont, kOther };
  Type type = Type::kEmpty;
  MetafilePen pen{};
  MetafileBrush brush{};
  MetafileFont font{};
};

// A COLORREF: red in the low byte, then green, then blue.
MetafileColor ColorRef(std::uint32_t v);
// PS_NULL (style 5) draws nothing; a negative width counts as 0.
MetafilePen PenFrom(std::uint32_t style, std::int32_t width, std::uint32_t color);
// BS_NULL draws nothing, solid and hatched brushes fill with their colour, pattern brushes
// with grey.
MetafileBrush BrushFrom(std::uint32_t style, std::uint32_t color);

// An EMF stock object (GetStockObject number) as a table entry; kEmpty for an unknown one.
MetafileObject StockObject(std::uint32_t n);

}  // namespace vcl::metafile
