#include "vcl/metafile/EmfRecords.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "vcl/metafile/MetafileReader.h"
#include "vcl/metafile/Utf16ToCp932.h"

namespace vcl::metafile {

namespace {

constexpr std::uint32_t kHeader = 1;
constexpr std::uint32_t kPolyline = 4;
constexpr std::uint32_t kPolygon = 3;
constexpr std::uint32_t kPolyPolyline = 7;
constexpr std::uint32_t kPolyPolygon = 8;
constexpr std::uint32_t kSetWindowExtEx = 9;
constexpr std::uint32_t kSetWindowOrgEx = 10;
constexpr std::uint32_t kSetViewportExtEx = 11;
constexpr std::uint32_t kSetViewportOrgEx = 12;
constexpr std::uint32_t kEof = 14;
constexpr std::uint32_t kSetMapMode = 17;
constexpr std::uint32_t kSetPolyFillMode = 19;
constexpr std::uint32_t kSetTextAlign = 22;
constexpr std::uint32_t kSetTextColor = 24;
constexpr std::uint32_t kMoveToEx = 27;
constexpr std::uint32_t kSaveDc = 33;
constexpr std::uint32_t kRestoreDc = 34;
constexpr std::uint32_t kSelectObject = 37;
constexpr std::uint32_t kCreatePen = 38;
constexpr std::uint32_t kCreateBrushIndirect = 39;
constexpr std::uint32_t kDeleteObject = 40;
constexpr std::uint32_t kEllipse = 42;
constexpr std::uint32_t kRectangle = 43;
constexpr std::uint32_t kLineTo = 54;
constexpr std::uint32_t kStretchDiBits = 81;
constexpr std::uint32_t kExtCreateFontIndirectW = 82;
constexpr std::uint32_t kExtTextOutA = 83;
constexpr std::uint32_t kExtTextOutW = 84;
constexpr std::uint32_t kPolygon16 = 86;
constexpr std::uint32_t kPolyline16 = 87;
constexpr std::uint32_t kPolyPolyline16 = 90;
constexpr std::uint32_t kPolyPolygon16 = 91;
constexpr std::uint32_t kCreateMonoBrush = 93;
constexpr std::uint32_t kCreateDibPatternBrushPt = 94;
constexpr std::uint32_t kExtCreatePen = 95;
constexpr std::uint32_t kCreatePalette = 49;

// The table slot of an object index; nullptr for 0 (the table's own) or one beyond it.
MetafileObject* Slot(Player& player, std::uint32_t index) {
  if (index == 0 || index >= player.objects_.size()) return nullptr;
  return &player.objects_[index];
}

// Reads count points of two 16-bit or two 32-bit values; false when the record holds fewer.
bool ReadPoints(Reader& r, std::size_t count, bool shortPoints, std::vector<MetafilePoint>& out) {
  if (count > r.Left() / (shortPoints ? 4 : 8)) return false;
  out.resize(count);
  for (auto& p : out) {
    p.x = shortPoints ? r.I16() : r.I32();
    p.y = shortPoints ? r.I16() : r.I32();
  }
  return r.Good();
}

// SaveDC, RestoreDC, and the records that set one value of the device context, in the
// order of Player::DcRecordNumbers: values of 32 bits.
constexpr Player::DcRecordNumbers kDcRecords{
    kSaveDc, kRestoreDc, kSetMapMode, kSetPolyFillMode, kSetTextAlign, kSetTextColor, true};

// SetWindowExtEx/OrgEx, SetViewportExtEx/OrgEx: x, y. An extent with a 0 in it is ignored.
bool MappingRecord(Player& player, std::uint32_t type, Reader& r) {
  const MetafilePoint p{r.I32(), r.I32()};
  if (!r.Good()) return false;
  MetafileMapping& m = player.state_.mapping;
  if (type == kSetWindowOrgEx) m.windowOrg = p;
  if (type == kSetViewportOrgEx) m.viewportOrg = p;
  if (type == kSetWindowExtEx && p.x != 0 && p.y != 0) m.windowExt = p;
  if (type == kSetViewportExtEx && p.x != 0 && p.y != 0) m.viewportExt = p;
  return true;
}

// MoveToEx, LineTo: x, y.
bool LineRecord(Player& player, std::uint32_t type, Reader& r) {
  const MetafilePoint p{r.I32(), r.I32()};
  if (!r.Good()) return false;
  if (type == kLineTo) {
    player.LineTo(p);
  } else {
    player.state_.current = p;
  }
  return true;
}

// Rectangle, Ellipse: the box, left, top, right, bottom.
bool BoxRecord(Player& player, std::uint32_t type, Reader& r) {
  const MetafileRect box{r.I32(), r.I32(), r.I32(), r.I32()};
  if (!r.Good()) return false;
  const auto kind =
      type == kRectangle ? MetafileCommandKind::kRectangle : MetafileCommandKind::kEllipse;
  player.Add(kind).rect = box;
  return true;
}

// Polyline, Polygon and their 16-bit forms: the bounds, a count, then the points. One
// without points draws nothing.
bool PolyRecord(Player& player, std::uint32_t type, Reader& r) {
  r.Skip(16);  // bounds
  const std::uint32_t count = r.U32();
  std::vector<MetafilePoint> points;
  if (!r.Good() || !ReadPoints(r, count, type == kPolyline16 || type == kPolygon16, points)) {
    return false;
  }
  if (count == 0) return true;
  const bool polygon = type == kPolygon || type == kPolygon16;
  player.AddPoly(polygon ? MetafileCommandKind::kPolygon : MetafileCommandKind::kPolyline,
                 std::move(points), {count});
  return true;
}

// PolyPolyline, PolyPolygon and their 16-bit forms: the bounds, the number of figures, the
// number of points, the count of each figure (which must add up to it), then the points.
bool PolyPolyRecord(Player& player, std::uint32_t type, Reader& r) {
  r.Skip(16);  // bounds
  const std::uint32_t figures = r.U32();
  const std::uint32_t total = r.U32();
  if (!r.Good() || figures > r.Left() / 4) return false;
  std::vector<std::uint32_t> sizes(figures);
  std::uint64_t sum = 0;
  for (auto& s : sizes) {
    s = r.U32();
    sum += s;
  }
  std::vector<MetafilePoint> points;
  if (sum != total ||
      !ReadPoints(r, total, type == kPolyPolyline16 || type == kPolyPolygon16, points)) {
    return false;
  }
  if (total == 0) return true;
  const bool polygon = type == kPolyPolygon || type == kPolyPolygon16;
  player.AddPoly(polygon ? MetafileCommandKind::kPolygon : MetafileCommandKind::kPolyline,
                 std::move(points), std::move(sizes));
  return true;
}

// ExtTextOutA, ExtTextOutW: the reference point, the number of characters and where in the
// record they are; the W form's UTF-16 becomes code page 932.
bool TextRecord(Player& player, Utf16ToCp932& utf16, std::uint32_t type,
                std::span<const std::uint8_t> record, Reader& r) {
  r.Skip(16 + 12);  // bounds, graphics mode, scales
  MetafilePoint p;
  p.x = r.I32();
  p.y = r.I32();
  const std::uint32_t chars = r.U32();
  const std::uint32_t offString = r.U32();
  if (!r.Good()) return false;
  const std::uint64_t bytes = std::uint64_t{chars} * (type == kExtTextOutW ? 2 : 1);
  if (offString > record.size() || bytes > record.size() - offString) return false;
  const auto text = record.subspan(offString, static_cast<std::size_t>(bytes));
  player.AddText(
      p, type == kExtTextOutW ? utf16.Convert(text) : std::string(text.begin(), text.end()));
  return true;
}

// StretchDIBits: the destination, the source, where in the record the header and the pixels
// are, and the destination's size. A header or pixels that leave the record make the file
// broken; none of either, or colours given as palette indices, draw nothing.
bool StretchDiBitsRecord(Player& player, std::span<const std::uint8_t> record, Reader& r) {
  r.Skip(16);  // bounds
  const std::int32_t xDest = r.I32();
  const std::int32_t yDest = r.I32();
  const std::int32_t xSrc = r.I32();
  const std::int32_t ySrc = r.I32();
  const std::int32_t cxSrc = r.I32();
  const std::int32_t cySrc = r.I32();
  const std::uint32_t offBmi = r.U32();
  const std::uint32_t cbBmi = r.U32();
  const std::uint32_t offBits = r.U32();
  const std::uint32_t cbBits = r.U32();
  const std::uint32_t usage = r.U32();
  r.Skip(4);  // raster operation
  const std::int32_t cxDest = r.I32();
  const std::int32_t cyDest = r.I32();
  if (!r.Good()) return false;
  auto part = [&record](std::uint32_t off, std::uint32_t size) {
    if (off > record.size() || size > record.size() - off) {
      return std::span<const std::uint8_t>();
    }
    return record.subspan(off, size);
  };
  const auto bmi = part(offBmi, cbBmi);
  const auto bits = part(offBits, cbBits);
  if ((cbBmi != 0 && bmi.empty()) || (cbBits != 0 && bits.empty())) return false;
  if (bmi.empty() || bits.empty() || usage != 0) return true;  // no bitmap, or palette indices
  const auto sat = [](std::int64_t v) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(v, INT32_MIN, INT32_MAX));
  };
  return player.AddBitmap(
      bmi, bits,
      {xDest, yDest, sat(std::int64_t{xDest} + cxDest), sat(std::int64_t{yDest} + cyDest)}, xSrc,
      ySrc, cxSrc, cySrc);
}

// The records that make an object: the slot's index first, then the object. Mono and DIB
// pattern brushes show as grey; a palette only takes its slot.
bool CreateObjectRecord(Player& player, std::uint32_t type, Reader& r) {
  MetafileObject* o = Slot(player, r.U32());
  if (!r.Good() || o == nullptr) return false;
  MetafileObject made;
  if (type == kCreatePen) {
    made.type = MetafileObject::Type::kPen;
    const std::uint32_t style = r.U32();
    const std::int32_t width = r.I32();
    r.Skip(4);
    made.pen = PenFrom(style, width, r.U32());
  } else if (type == kExtCreatePen) {
    made.type = MetafileObject::Type::kPen;
    r.Skip(16);  // the pattern bitmap's offsets and sizes
    const std::uint32_t style = r.U32();
    const std::uint32_t width = r.U32();
    r.Skip(4);  // brush style
    made.pen = PenFrom(style, static_cast<std::int32_t>(std::min(width, 0x7FFFFFFFu)), r.U32());
  } else if (type == kCreateBrushIndirect) {
    made.type = MetafileObject::Type::kBrush;
    const std::uint32_t style = r.U32();
    made.brush = BrushFrom(style, r.U32());
  } else if (type == kExtCreateFontIndirectW) {
    made.type = MetafileObject::Type::kFont;
    made.font.height = r.I32();
    r.Skip(12);
    made.font.weight = r.I32();
    made.font.italic = r.U8() != 0;
  } else if (type == kCreatePalette) {
    made.type = MetafileObject::Type::kOther;
  } else {
    made.type = MetafileObject::Type::kBrush;
    made.brush = BrushFrom(3, 0);
  }
  if (!r.Good()) return false;
  *o = made;
  return true;
}

// SelectObject, DeleteObject: a slot's index, or a stock object's number with the top bit
// set.
bool SelectObjectRecord(Player& player, std::uint32_t type, Reader& r) {
  const std::uint32_t index = r.U32();
  if (!r.Good()) return false;
  if (index & 0x80000000u) {
    if (type == kDeleteObject) return true;  // stock objects are never deleted
    // A stock font is the default font.
    player.Select(StockObject(index & 0x7FFFFFFFu));
    return true;
  }
  MetafileObject* o = Slot(player, index);
  return o != nullptr && player.SelectOrDelete(*o, type == kDeleteObject);
}

// One record after the header, by its type; false when it makes the file broken. record is
// the whole record, r reads what follows its type and size.
bool EmfRecord(Player& player, Utf16ToCp932& utf16, std::uint32_t type,
               std::span<const std::uint8_t> record, Reader& r) {
  switch (type) {
    case kSaveDc:
    case kRestoreDc:
    case kSetMapMode:
    case kSetPolyFillMode:
    case kSetTextAlign:
    case kSetTextColor:
      return player.DcStateRecord(kDcRecords, type, r);
    case kSetWindowExtEx:
    case kSetWindowOrgEx:
    case kSetViewportExtEx:
    case kSetViewportOrgEx:
      return MappingRecord(player, type, r);
    case kMoveToEx:
    case kLineTo:
      return LineRecord(player, type, r);
    case kRectangle:
    case kEllipse:
      return BoxRecord(player, type, r);
    case kPolyline:
    case kPolygon:
    case kPolyline16:
    case kPolygon16:
      return PolyRecord(player, type, r);
    case kPolyPolyline:
    case kPolyPolygon:
    case kPolyPolyline16:
    case kPolyPolygon16:
      return PolyPolyRecord(player, type, r);
    case kExtTextOutA:
    case kExtTextOutW:
      return TextRecord(player, utf16, type, record, r);
    case kStretchDiBits:
      return StretchDiBitsRecord(player, record, r);
    case kCreatePen:
    case kExtCreatePen:
    case kCreateBrushIndirect:
    case kExtCreateFontIndirectW:
    case kCreatePalette:
    case kCreateMonoBrush:
    case kCreateDibPatternBrushPt:
      return CreateObjectRecord(player, type, r);
    case kSelectObject:
    case kDeleteObject:
      return SelectObjectRecord(player, type, r);
    default:
      return true;  // skipped
  }
}

// EMR_HEADER: the bounds and the frame, the signature, the size of the object table, and
// the reference device's size in pixels and in millimetres (which give the device units
// per millimetre when all four are positive).
bool HeaderRecord(Player& player, std::uint32_t type, std::uint32_t size, Reader& r) {
  if (type != kHeader || size < 88) return false;
  MetafileRect& b = player.drawing_.bounds;
  b = {r.I32(), r.I32(), r.I32(), r.I32()};
  MetafileRect& f = player.drawing_.frame;
  f = {r.I32(), r.I32(), r.I32(), r.I32()};
  const std::uint32_t signature = r.U32();
  r.Skip(12);  // version, bytes, records
  const std::uint16_t handles = r.U16();
  r.Skip(14);  // reserved, description, palette entries
  const std::int32_t deviceX = r.I32();
  const std::int32_t deviceY = r.I32();
  const std::int32_t mmX = r.I32();
  const std::int32_t mmY = r.I32();
  if (!r.Good() || signature != 0x464D4520u) return false;
  player.objects_.resize(handles);
  player.drawing_.kind = MetafileKind::kEmf;
  MetafileMapping& m = player.state_.mapping;
  if (deviceX > 0 && deviceY > 0 && mmX > 0 && mmY > 0) {
    m.deviceUnitsPerMmX = double(deviceX) / mmX;
    m.deviceUnitsPerMmY = double(deviceY) / mmY;
  }
  return true;
}

}  // namespace

bool ParseEmf(Player& player, std::span<const std::uint8_t> bytes) {
  Utf16ToCp932 utf16;
  Reader file(bytes);
  bool first = true;
  while (file.Left() > 0) {
    if (file.Left() < 8) return false;
    const std::uint32_t type = file.U32();
    const std::uint32_t size = file.U32();
    if (size < 8 || size % 4 != 0 || size - 8 > file.Left()) return false;
    const std::size_t start = file.Pos() - 8;
    const auto record = bytes.subspan(start, size);
    Reader r(file.Bytes(size - 8));
    if (first) {
      first = false;
      if (!HeaderRecord(player, type, size, r)) return false;
      continue;
    }
    if (type == kEof) return true;
    if (!player.Room() || !EmfRecord(player, utf16, type, record, r)) return false;
  }
  return !first;
}

}  // namespace vcl::metafile
