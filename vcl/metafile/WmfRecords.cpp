#include "vcl/metafile/WmfRecords.h"

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "vcl/metafile/MetafileReader.h"

namespace vcl::metafile {

namespace {

constexpr std::uint16_t kEof = 0x0000;
constexpr std::uint16_t kSaveDc = 0x001E;
constexpr std::uint16_t kSetMapMode = 0x0103;
constexpr std::uint16_t kSetPolyFillMode = 0x0106;
constexpr std::uint16_t kRestoreDc = 0x0127;
constexpr std::uint16_t kSetTextAlign = 0x012E;
constexpr std::uint16_t kSelectObject = 0x012D;
constexpr std::uint16_t kDeleteObject = 0x01F0;
constexpr std::uint16_t kSetTextColor = 0x0209;
constexpr std::uint16_t kSetWindowOrg = 0x020B;
constexpr std::uint16_t kSetWindowExt = 0x020C;
constexpr std::uint16_t kSetViewportOrg = 0x020D;
constexpr std::uint16_t kSetViewportExt = 0x020E;
constexpr std::uint16_t kLineTo = 0x0213;
constexpr std::uint16_t kMoveTo = 0x0214;
constexpr std::uint16_t kEllipse = 0x0418;
constexpr std::uint16_t kRectangle = 0x041B;
constexpr std::uint16_t kPolygon = 0x0324;
constexpr std::uint16_t kPolyline = 0x0325;
constexpr std::uint16_t kTextOut = 0x0521;
constexpr std::uint16_t kPolyPolygon = 0x0538;
constexpr std::uint16_t kExtTextOut = 0x0A32;
constexpr std::uint16_t kDibBitBlt = 0x0940;
constexpr std::uint16_t kDibStretchBlt = 0x0B41;
constexpr std::uint16_t kStretchDib = 0x0F43;
constexpr std::uint16_t kCreatePenIndirect = 0x02FA;
constexpr std::uint16_t kCreateFontIndirect = 0x02FB;
constexpr std::uint16_t kCreateBrushIndirect = 0x02FC;
constexpr std::uint16_t kCreatePalette = 0x00F7;
constexpr std::uint16_t kCreatePatternBrush = 0x01F9;
constexpr std::uint16_t kDibCreatePatternBrush = 0x0142;
constexpr std::uint16_t kCreateRegion = 0x06FF;

// SaveDC, RestoreDC, and the records that set one value of the device context, in the
// order of Player::DcRecordNumbers: values of 16 bits, SetTextColor's a COLORREF.
constexpr Player::DcRecordNumbers kDcRecords{
    kSaveDc, kRestoreDc, kSetMapMode, kSetPolyFillMode, kSetTextAlign, kSetTextColor, false};

// SetWindowOrg/Ext, SetViewportOrg/Ext: y before x. An extent with a 0 in it is ignored.
bool MappingRecord(Player& player, std::uint16_t function, Reader& r) {
  const std::int16_t y = r.I16();
  const std::int16_t x = r.I16();
  if (!r.Good()) return false;
  MetafileMapping& m = player.state_.mapping;
  const MetafilePoint p{x, y};
  if (function == kSetWindowOrg) m.windowOrg = p;
  if (function == kSetViewportOrg) m.viewportOrg = p;
  if (function == kSetWindowExt && x != 0 && y != 0) m.windowExt = p;
  if (function == kSetViewportExt && x != 0 && y != 0) m.viewportExt = p;
  if (function == kSetWindowExt) player.windowSet_ = true;
  if (function == kSetViewportOrg || function == kSetViewportExt) player.viewportSet_ = true;
  if (player.drawing_.kind == MetafileKind::kWmf && !player.viewportSet_) {
    // A plain WMF has no size of its own: its window is the picture, in its own units.
    m.viewportOrg = m.windowOrg;
    m.viewportExt = {std::abs(m.windowExt.x), std::abs(m.windowExt.y)};
  }
  return true;
}

// MoveTo, LineTo: y before x.
bool LineRecord(Player& player, std::uint16_t function, Reader& r) {
  const std::int16_t y = r.I16();
  const std::int16_t x = r.I16();
  if (!r.Good()) return false;
  const MetafilePoint p{x, y};
  if (function == kLineTo) {
    player.LineTo(p);
  } else {
    player.state_.current = p;
  }
  return true;
}

// Rectangle, Ellipse: the box, bottom, right, top, left.
bool BoxRecord(Player& player, std::uint16_t function, Reader& r) {
  MetafileRect box;
  box.bottom = r.I16();
  box.right = r.I16();
  box.top = r.I16();
  box.left = r.I16();
  if (!r.Good()) return false;
  const auto kind =
      function == kRectangle ? MetafileCommandKind::kRectangle : MetafileCommandKind::kEllipse;
  player.Add(kind).rect = box;
  return true;
}

// Polygon, Polyline: a count, then the points. One without points draws nothing.
bool PolyRecord(Player& player, std::uint16_t function, Reader& r) {
  const std::int16_t count = r.I16();
  if (!r.Good() || count < 0 || static_cast<std::size_t>(count) * 4 > r.Left()) return false;
  std::vector<MetafilePoint> points(static_cast<std::size_t>(count));
  for (auto& p : points) {
    p.x = r.I16();
    p.y = r.I16();
  }
  if (count == 0) return true;
  player.AddPoly(
      function == kPolygon ? MetafileCommandKind::kPolygon : MetafileCommandKind::kPolyline,
      std::move(points), {static_cast<std::uint32_t>(count)});
  return true;
}

// PolyPolygon: the number of polygons, the count of each, then all the points.
bool PolyPolygonRecord(Player& player, Reader& r) {
  const std::uint16_t polygons = r.U16();
  if (!r.Good() || std::size_t{polygons} * 2 > r.Left()) return false;
  std::vector<std::uint32_t> sizes(polygons);
  std::size_t total = 0;
  for (auto& s : sizes) {
    s = r.U16();
    total += s;
  }
  if (total * 4 > r.Left()) return false;
  std::vector<MetafilePoint> points(total);
  for (auto& p : points) {
    p.x = r.I16();
    p.y = r.I16();
  }
  if (total == 0) return true;
  player.AddPoly(MetafileCommandKind::kPolygon, std::move(points), std::move(sizes));
  return true;
}

// TextOut: the length, the bytes (padded to a word), then y and x.
bool TextOutRecord(Player& player, Reader& r) {
  const std::int16_t length = r.I16();
  if (!r.Good() || length < 0) return false;
  const auto text = r.Bytes(static_cast<std::size_t>(length));
  if (length % 2 != 0) r.Skip(1);
  MetafilePoint p;
  p.y = r.I16();
  p.x = r.I16();
  if (!r.Good()) return false;
  player.AddText(p, std::string(text.begin(), text.end()));
  return true;
}

// ExtTextOut: y and x, the length, the options (a rectangle follows for ETO_OPAQUE or
// ETO_CLIPPED), then the bytes; the character spacing after them is not used.
bool ExtTextOutRecord(Player& player, Reader& r) {
  MetafilePoint p;
  p.y = r.I16();
  p.x = r.I16();
  const std::int16_t length = r.I16();
  const std::uint16_t options = r.U16();
  if (options & 0x0006) r.Skip(8);  // ETO_OPAQUE, ETO_CLIPPED: a rectangle
  if (!r.Good() || length < 0) return false;
  const auto text = r.Bytes(static_cast<std::size_t>(length));
  if (!r.Good()) return false;
  player.AddText(p, std::string(text.begin(), text.end()));
  return true;
}

// StretchDIB, DIBStretchBlt, DIBBitBlt: the raster operation, StretchDIB's colour usage,
// the source's and the destination's fields last to first, then the DIB in one block to the
// record's end. DIBBitBlt has no source size: it is the destination's. A blit without a
// DIB draws nothing.
bool BitmapRecord(Player& player, std::uint16_t function, Reader& r) {
  r.Skip(4);                               // raster operation
  if (function == kStretchDib) r.Skip(2);  // colour usage
  std::int16_t srcHeight = 0;
  std::int16_t srcWidth = 0;
  if (function != kDibBitBlt) {
    srcHeight = r.I16();
    srcWidth = r.I16();
  }
  const std::int16_t ySrc = r.I16();
  const std::int16_t xSrc = r.I16();
  std::int16_t destHeight = r.I16();
  std::int16_t destWidth = r.I16();
  const std::int16_t yDest = r.I16();
  const std::int16_t xDest = r.I16();
  if (!r.Good()) return false;
  if (function == kDibBitBlt) {
    srcHeight = destHeight;
    srcWidth = destWidth;
  }
  if (r.Left() == 0) return true;  // a blit without a bitmap
  const auto dib = r.Bytes(r.Left());
  return player.AddBitmap(dib, {}, {xDest, yDest, xDest + destWidth, yDest + destHeight}, xSrc,
                          ySrc, srcWidth, srcHeight);
}

// The records that make an object: it takes the first empty slot of the table, and a full
// table makes the file broken. Pattern brushes show as grey; palettes and regions only
// take their slot.
bool CreateObjectRecord(Player& player, std::uint16_t function, Reader& r) {
  MetafileObject o;
  if (function == kCreatePenIndirect) {
    const std::uint16_t style = r.U16();
    const std::int16_t width = r.I16();
    r.Skip(2);
    const std::uint32_t color = r.U32();
    o.type = MetafileObject::Type::kPen;
    o.pen = PenFrom(style, width, color);
  } else if (function == kCreateBrushIndirect) {
    const std::uint16_t style = r.U16();
    const std::uint32_t color = r.U32();
    o.type = MetafileObject::Type::kBrush;
    o.brush = BrushFrom(style, color);
  } else if (function == kCreateFontIndirect) {
    o.type = MetafileObject::Type::kFont;
    o.font.height = r.I16();
    r.Skip(6);
    o.font.weight = r.I16();
    o.font.italic = r.U8() != 0;
  } else if (function == kDibCreatePatternBrush || function == kCreatePatternBrush) {
    o.type = MetafileObject::Type::kBrush;
    o.brush = BrushFrom(3, 0);
  } else {  // kCreatePalette, kCreateRegion
    o.type = MetafileObject::Type::kOther;
  }
  if (!r.Good()) return false;
  for (auto& slot : player.objects_) {
    if (slot.type == MetafileObject::Type::kEmpty) {
      slot = o;
      return true;
    }
  }
  return false;  // the table is full
}

// SelectObject, DeleteObject: the index of a slot that holds an object.
bool SelectObjectRecord(Player& player, std::uint16_t function, Reader& r) {
  const std::uint16_t index = r.U16();
  if (!r.Good() || index >= player.objects_.size()) return false;
  return player.SelectOrDelete(player.objects_[index], function == kDeleteObject);
}

// One record, by its function number; false when it makes the file broken.
bool WmfRecord(Player& player, std::uint16_t function, Reader& r) {
  switch (function) {
    case kSaveDc:
    case kRestoreDc:
    case kSetMapMode:
    case kSetPolyFillMode:
    case kSetTextAlign:
    case kSetTextColor:
      return player.DcStateRecord(kDcRecords, function, r);
    case kSetWindowOrg:
    case kSetWindowExt:
    case kSetViewportOrg:
    case kSetViewportExt:
      return MappingRecord(player, function, r);
    case kMoveTo:
    case kLineTo:
      return LineRecord(player, function, r);
    case kRectangle:
    case kEllipse:
      return BoxRecord(player, function, r);
    case kPolygon:
    case kPolyline:
      return PolyRecord(player, function, r);
    case kPolyPolygon:
      return PolyPolygonRecord(player, r);
    case kTextOut:
      return TextOutRecord(player, r);
    case kExtTextOut:
      return ExtTextOutRecord(player, r);
    case kStretchDib:
    case kDibStretchBlt:
    case kDibBitBlt:
      return BitmapRecord(player, function, r);
    case kCreatePenIndirect:
    case kCreateBrushIndirect:
    case kCreateFontIndirect:
    case kDibCreatePatternBrush:
    case kCreatePatternBrush:
    case kCreatePalette:
    case kCreateRegion:
      return CreateObjectRecord(player, function, r);
    case kSelectObject:
    case kDeleteObject:
      return SelectObjectRecord(player, function, r);
    default:
      return true;  // skipped
  }
}

// The placeable header, if the file starts with its key: its bounding box is the picture's
// area, and the mapping puts that box onto itself until the file sets its own window. Leaves
// the reader after it, or at the start when there is none; false when it is broken.
bool PlaceableHeader(Player& player, std::span<const std::uint8_t> bytes, Reader& file) {
  if (file.U32() != 0x9AC6CDD7u) {
    file = Reader(bytes);
    return true;
  }
  file.Skip(2);  // handle
  const std::int16_t left = file.I16();
  const std::int16_t top = file.I16();
  const std::int16_t right = file.I16();
  const std::int16_t bottom = file.I16();
  const std::uint16_t inch = file.U16();
  file.Skip(6);  // reserved, checksum
  if (!file.Good() || inch == 0 || left == right || top == bottom) return false;
  MetafileDrawing& drawing = player.drawing_;
  drawing.kind = MetafileKind::kPlaceableWmf;
  drawing.unitsPerInch = inch;
  drawing.sourceLeft = std::min(left, right);
  drawing.sourceRight = std::max(left, right);
  drawing.sourceTop = std::min(top, bottom);
  drawing.sourceBottom = std::max(top, bottom);
  // The player maps the bounding box onto the picture: the viewport is the box, the
  // window too until the file sets its own.
  MetafileMapping& m = player.state_.mapping;
  m.mode = MetafileMapMode::kAnisotropic;
  m.windowOrg = m.viewportOrg = {left, top};
  m.windowExt = m.viewportExt = {right - left, bottom - top};
  m.deviceUnitsPerMmX = m.deviceUnitsPerMmY = inch / 25.4;
  return true;
}

}  // namespace

bool ParseWmf(Player& player, std::span<const std::uint8_t> bytes) {
  Reader file(bytes);
  if (!PlaceableHeader(player, bytes, file)) return false;
  // The header.
  const std::uint16_t type = file.U16();
  const std::uint16_t headerWords = file.U16();
  const std::uint16_t version = file.U16();
  file.Skip(4);  // size
  const std::uint16_t objectCount = file.U16();
  file.Skip(6);  // largest record, members
  if (!file.Good() || (type != 1 && type != 2) || headerWords != 9 ||
      (version != 0x0100 && version != 0x0300)) {
    return false;
  }
  player.objects_.resize(objectCount);

  while (file.Left() > 0) {
    if (file.Left() < 6) return false;
    const std::uint32_t words = file.U32();
    if (words < 3 || words > file.Left() / 2 + 2) return false;
    const std::uint16_t function = file.U16();
    Reader r(file.Bytes(std::size_t{words} * 2 - 6));
    if (function == kEof) return true;
    if (!player.Room() || !WmfRecord(player, function, r)) return false;
  }
  return true;  // no EOF record: what is there is drawn
}

}  // namespace vcl::metafile
