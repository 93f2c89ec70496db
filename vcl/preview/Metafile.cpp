/*
 * Turns the bytes of a WMF or EMF picture into drawing commands and the source rectangle they
 * fill. ParseMetafile tells the formats apart, and the Parser's loop for that format cuts the file
 * into records. A record may change the drawing state, fill or empty a slot of the object table,
 * or add a command. The header has to be read first, because it sizes the table whose slots later
 * records name by number. When the records are done, ParseMetafile works out the source rectangle
 * by a rule that depends on the kind of file.
 */
#include "vcl/preview/Metafile.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "vcl/preview/MetafilePlayer.h"
#include "vcl/preview/MetafileReader.h"
#include "vcl/preview/Utf16ToCp932.h"

namespace vcl {

namespace {

using metafile::BrushFrom;
using metafile::ColorRef;
using metafile::MetafileObject;
using metafile::PenFrom;
using metafile::Reader;
using metafile::StockObject;
using metafile::Utf16ToCp932;

// Internal, so all open.
struct Parser : metafile::Player {
  using Player::Player;

  // Both loops return true at an end record or when the bytes run out exactly between records, and
  // false as soon as a record is malformed, which discards the commands gathered so far.
  bool ParseWmf(std::span<const std::uint8_t> bytes);
  bool ParseEmf(std::span<const std::uint8_t> bytes);

  // r covers the parameters only, without the size and function words. False means the whole file
  // is refused, not just this record.
  bool WmfRecord(std::uint16_t function, Reader& r);
  // record is the whole record with its 8-byte head and r is what follows the head. Both are
  // needed because the offsets stored in text and bitmap records count from the start of the
  // record.
  bool EmfRecord(std::uint32_t type, std::span<const std::uint8_t> record, Reader& r);

  // Kept in the parser so that one converter serves all the wide-text records of a file.
  Utf16ToCp932 utf16_;
};

// ---- WMF ----

namespace wmf {
// WmfRecord compares the full 16-bit function word and skips a value that is not listed here. kEof
// is handled by ParseWmf before a record gets that far.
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
}  // namespace wmf

bool Parser::WmfRecord(std::uint16_t function, Reader& r) {
  using namespace wmf;
  // A WMF create record does not say where its object goes: it takes the lowest empty slot, and
  // later records count on that. With slots 0 and 1 taken, deleting 0 makes the next object 0
  // again, not 2. So every create record handled below must take a slot, even when its object is
  // of no use for drawing.
  auto create = [this](const MetafileObject& object) {
    for (auto& slot : objects_) {
      if (slot.type == MetafileObject::Type::kEmpty) {
        slot = object;
        return true;
      }
    }
    return false;  // the table is full
  };
  switch (function) {
    case kSaveDc:
      SaveDc();
      return true;
    case kRestoreDc:
      RestoreDc(r.I16());
      return r.Good();
    case kSetMapMode:
      SetMapMode(r.U16());
      return r.Good();
    case kSetPolyFillMode:
      state_.windingFill = r.U16() == 2;
      return r.Good();
    case kSetTextAlign:
      state_.textAlign = r.U16();
      return r.Good();
    case kSetTextColor:
      state_.textColor = ColorRef(r.U32());
      return r.Good();
    case kSetWindowOrg:
    case kSetWindowExt:
    case kSetViewportOrg:
    case kSetViewportExt: {
      // WMF stores these pairs with y first, the reverse of EMF. The two reads are separate
      // statements so that their order is fixed.
      const std::int16_t y = r.I16();
      const std::int16_t x = r.I16();
      if (!r.Good()) return false;
      MetafileMapping& m = state_.mapping;
      const MetafilePoint p{x, y};
      if (function == kSetWindowOrg) m.windowOrg = p;
      if (function == kSetViewportOrg) m.viewportOrg = p;
      // An extent with a zero side is ignored and the former one stays, since a zero viewport side
      // would squash everything drawn to a scale of 0.
      if (function == kSetWindowExt && x != 0 && y != 0) m.windowExt = p;
      if (function == kSetViewportExt && x != 0 && y != 0) m.viewportExt = p;
      if (function == kSetWindowExt) windowSet_ = true;
      // This has to come before the test below: once the file sets a viewport itself, the derived
      // one must no longer overwrite it.
      if (function == kSetViewportOrg || function == kSetViewportExt) viewportSet_ = true;
      if (drawing_.kind == MetafileKind::kWmf && !viewportSet_) {
        // A plain WMF has no size of its own: its window is the picture, in its own units.
        m.viewportOrg = m.windowOrg;
        // The absolute values keep the viewport upright when the window is flipped. In anisotropic
        // mode a window extent of (100, -50) gives a viewport of (100, 50), so x scales by 1 and y
        // by -1.
        m.viewportExt = {std::abs(m.windowExt.x), std::abs(m.windowExt.y)};
      }
      return true;
    }
    case kMoveTo:
    case kLineTo: {
      const std::int16_t y = r.I16();
      const std::int16_t x = r.I16();
      if (!r.Good()) return false;
      const MetafilePoint p{x, y};
      // The line starts at the current point, so the command is added before that point moves to
      // p. Each line becomes a polyline of its own with two points.
      if (function == kLineTo) AddPoly(MetafileCommandKind::kPolyline, {state_.current, p}, {2});
      state_.current = p;
      return true;
    }
    case kRectangle:
    case kEllipse: {
      MetafileRect box;
      // The parameters are stored last to first: bottom, right, top, left.
      box.bottom = r.I16();
      box.right = r.I16();
      box.top = r.I16();
      box.left = r.I16();
      if (!r.Good()) return false;
      Add(function == kRectangle ? MetafileCommandKind::kRectangle : MetafileCommandKind::kEllipse)
          .rect = box;
      return true;
    }
    case kPolygon:
    case kPolyline: {
      const std::int16_t count = r.I16();
      // A point takes 4 bytes, so the count is checked against the bytes left before memory is set
      // aside: 10 points need 40 bytes. A negative count is refused before the cast could turn it
      // into a huge one.
      if (!r.Good() || count < 0 || static_cast<std::size_t>(count) * 4 > r.Left()) return false;
      std::vector<MetafilePoint> points(static_cast<std::size_t>(count));
      for (auto& p : points) {
        p.x = r.I16();
        p.y = r.I16();
      }
      // An empty figure is valid but adds no command.
      if (count == 0) return true;
      AddPoly(function == kPolygon ? MetafileCommandKind::kPolygon : MetafileCommandKind::kPolyline,
              std::move(points), {static_cast<std::uint32_t>(count)});
      return true;
    }
    case kPolyPolygon: {
      const std::uint16_t polygons = r.U16();
      // All the sizes come first, 2 bytes each, and then the points of all the polygons in one
      // run. Each part is checked against what is left before its vector is allocated. Sizes 3 and
      // 4, for instance, take 4 bytes and call for 7 points, or 28 bytes more.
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
      AddPoly(MetafileCommandKind::kPolygon, std::move(points), std::move(sizes));
      return true;
    }
    case kTextOut: {
      const std::int16_t length = r.I16();
      if (!r.Good() || length < 0) return false;
      const auto text = r.Bytes(static_cast<std::size_t>(length));
      // The string is padded to a whole word, so 5 characters take 6 bytes. Without the skip the
      // position after it would be read one byte off.
      if (length % 2 != 0) r.Skip(1);
      MetafilePoint p;
      p.y = r.I16();
      p.x = r.I16();
      if (!r.Good()) return false;
      MetafileCommand& c = Add(MetafileCommandKind::kText);
      c.points = {p};
      c.text.assign(text.begin(), text.end());
      return true;
    }
    case kExtTextOut: {
      MetafilePoint p;
      // Here the position comes before the string, unlike in the plain text record above. What
      // follows the string is left unread.
      p.y = r.I16();
      p.x = r.I16();
      const std::int16_t length = r.I16();
      const std::uint16_t options = r.U16();
      if (options & 0x0006) r.Skip(8);  // ETO_OPAQUE, ETO_CLIPPED: a rectangle
      if (!r.Good() || length < 0) return false;
      const auto text = r.Bytes(static_cast<std::size_t>(length));
      if (!r.Good()) return false;
      MetafileCommand& c = Add(MetafileCommandKind::kText);
      c.points = {p};
      c.text.assign(text.begin(), text.end());
      return true;
    }
    case kStretchDib:
    case kDibStretchBlt:
    case kDibBitBlt: {
      r.Skip(4);                               // raster operation
      if (function == kStretchDib) r.Skip(2);  // colour usage
      std::int16_t srcHeight = 0;
      std::int16_t srcWidth = 0;
      // A DibBitBlt record has no source size because it does not scale. The destination size is
      // used for both once it has been read.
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
      // The rest of the record is the bitmap in one piece, so AddBitmap gets no separate span for
      // the bits. The EMF record passes the two parts apart.
      const auto dib = r.Bytes(r.Left());
      return AddBitmap(dib, {}, {xDest, yDest, xDest + destWidth, yDest + destHeight}, xSrc, ySrc,
                       srcWidth, srcHeight);
    }
    case kCreatePenIndirect: {
      const std::uint16_t style = r.U16();
      const std::int16_t width = r.I16();
      // The width is stored as a point, and only its x is used.
      r.Skip(2);
      const std::uint32_t color = r.U32();
      if (!r.Good()) return false;
      MetafileObject o;
      o.type = MetafileObject::Type::kPen;
      o.pen = PenFrom(style, width, color);
      return create(o);
    }
    case kCreateBrushIndirect: {
      const std::uint16_t style = r.U16();
      const std::uint32_t color = r.U32();
      if (!r.Good()) return false;
      MetafileObject o;
      o.type = MetafileObject::Type::kBrush;
      o.brush = BrushFrom(style, color);
      return create(o);
    }
    case kCreateFontIndirect: {
      MetafileObject o;
      o.type = MetafileObject::Type::kFont;
      o.font.height = r.I16();
      // Passes over width, escapement and orientation, 2 bytes each. The fields after the italic
      // flag, the face name among them, are not read.
      r.Skip(6);
      o.font.weight = r.I16();
      o.font.italic = r.U8() != 0;
      if (!r.Good()) return false;
      return create(o);
    }
    case kDibCreatePatternBrush:
    case kCreatePatternBrush: {
      MetafileObject o;
      o.type = MetafileObject::Type::kBrush;
      // The pattern's bitmap is not read; the slot gets whatever brush BrushFrom makes of style 3
      // and colour 0.
      o.brush = BrushFrom(3, 0);
      return create(o);
    }
    case kCreatePalette:
    case kCreateRegion: {
      MetafileObject o;
      // Palettes and regions are not drawn with, but they must hold a slot or the objects created
      // after them would get the wrong numbers. Selecting one succeeds and changes nothing.
      o.type = MetafileObject::Type::kOther;
      return create(o);
    }
    case kSelectObject:
    case kDeleteObject: {
      const std::uint16_t index = r.U16();
      if (!r.Good() || index >= objects_.size()) return false;
      MetafileObject& o = objects_[index];
      // Naming an empty slot, whether to select or to delete it, refuses the file.
      if (o.type == MetafileObject::Type::kEmpty) return false;
      if (function == kDeleteObject) {
        o = {};
      } else if (o.type == MetafileObject::Type::kPen) {
        // The state takes a copy, so deleting the object or reusing its slot later does not change
        // what is being drawn with.
        state_.pen = o.pen;
      } else if (o.type == MetafileObject::Type::kBrush) {
        state_.brush = o.brush;
      } else if (o.type == MetafileObject::Type::kFont) {
        state_.font = o.font;
      }
      return true;
    }
    default:
      return true;  // skipped
  }
}

bool Parser::ParseWmf(std::span<const std::uint8_t> bytes) {
  Reader file(bytes);
  // A placeable WMF puts 22 bytes in front of the ordinary header, starting with this signature.
  // They give the bounding box and the units per inch.
  if (file.U32() == 0x9AC6CDD7u) {
    file.Skip(2);  // handle
    const std::int16_t left = file.I16();
    const std::int16_t top = file.I16();
    const std::int16_t right = file.I16();
    const std::int16_t bottom = file.I16();
    const std::uint16_t inch = file.U16();
    file.Skip(6);  // reserved, checksum
    // A zero inch would give a zero scale below, and a box without width or height gives no
    // picture.
    if (!file.Good() || inch == 0 || left == right || top == bottom) return false;
    drawing_.kind = MetafileKind::kPlaceableWmf;
    drawing_.unitsPerInch = inch;
    // The source rectangle is sorted, but the mapping below keeps the box's signs. Window and
    // viewport are equal there, so even a box with right less than left starts with a scale of 1.
    drawing_.sourceLeft = std::min(left, right);
    drawing_.sourceRight = std::max(left, right);
    drawing_.sourceTop = std::min(top, bottom);
    drawing_.sourceBottom = std::max(top, bottom);
    // The player maps the bounding box onto the picture: the viewport is the box, the
    // window too until the file sets its own.
    MetafileMapping& m = state_.mapping;
    m.mode = MetafileMapMode::kAnisotropic;
    m.windowOrg = m.viewportOrg = {left, top};
    m.windowExt = m.viewportExt = {right - left, bottom - top};
    // An inch is 25.4 mm, so 1440 units per inch come to about 56.7 per mm. Only the metric,
    // English and twips map modes use this value.
    m.deviceUnitsPerMmX = m.deviceUnitsPerMmY = inch / 25.4;
  } else {
    // The four bytes just read belong to the ordinary header, so reading starts again at byte 0.
    file = Reader(bytes);
  }
  // The header.
  const std::uint16_t type = file.U16();
  // Counted in 16-bit words: 9 words are the 18 bytes read here.
  const std::uint16_t headerWords = file.U16();
  const std::uint16_t version = file.U16();
  file.Skip(4);  // size
  const std::uint16_t objectCount = file.U16();
  file.Skip(6);  // largest record, members
  if (!file.Good() || (type != 1 && type != 2) || headerWords != 9 ||
      (version != 0x0100 && version != 0x0300)) {
    return false;
  }
  // The table keeps this size: a create record that finds no empty slot fails instead of growing
  // it.
  objects_.resize(objectCount);

  while (file.Left() > 0) {
    if (file.Left() < 6) return false;
    const std::uint32_t words = file.U32();
    // The size counts words and includes its own two and the function word, hence the minimum of
    // 3. Four bytes of the record are already read, which the + 2 makes up for: with 2 bytes left
    // the limit is 2 / 2 + 2 = 3. The minimum also keeps words * 2 - 6 below from wrapping around.
    if (words < 3 || words > file.Left() / 2 + 2) return false;
    const std::uint16_t function = file.U16();
    Reader r(file.Bytes(std::size_t{words} * 2 - 6));
    // The end record is tested before Room(), so a file that has just used up its room can still
    // end well. Bytes after it are ignored.
    if (function == wmf::kEof) return true;
    if (!Room() || !WmfRecord(function, r)) return false;
  }
  return true;  // no EOF record: what is there is drawn
}

// ---- EMF ----

namespace emf {
// These names repeat those of the wmf namespace with other values (kLineTo is 54 here and 0x0213
// there), so each record method opens only its own namespace. ParseEmf handles kHeader and kEof.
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
}  // namespace emf

bool Parser::EmfRecord(std::uint32_t type, std::span<const std::uint8_t> record, Reader& r) {
  using namespace emf;
  // Reads points of 4 bytes (two 16-bit values) or 8 bytes (two 32-bit values). The count comes
  // from the file, so it is compared with the bytes left before the resize: 100 bytes allow 25
  // short points or 12 long ones. Dividing the bytes instead of multiplying the count avoids
  // overflow.
  auto readPoints = [&r](std::size_t count, bool shortPoints, std::vector<MetafilePoint>& out) {
    if (count > r.Left() / (shortPoints ? 4 : 8)) return false;
    out.resize(count);
    for (auto& p : out) {
      p.x = shortPoints ? r.I16() : r.I32();
      p.y = shortPoints ? r.I16() : r.I32();
    }
    return r.Good();
  };
  // EMF records name their slot themselves. Index 0 stands for the metafile itself, so it is
  // refused like one past the end of the table.
  auto slot = [this](std::uint32_t index) -> MetafileObject* {
    if (index == 0 || index >= objects_.size()) return nullptr;
    return &objects_[index];
  };
  switch (type) {
    case kSaveDc:
      SaveDc();
      return true;
    case kRestoreDc:
      RestoreDc(r.I32());
      return r.Good();
    case kSetMapMode:
      SetMapMode(r.U32());
      return r.Good();
    case kSetPolyFillMode:
      state_.windingFill = r.U32() == 2;
      return r.Good();
    case kSetTextAlign:
      state_.textAlign = r.U32();
      return r.Good();
    case kSetTextColor:
      state_.textColor = ColorRef(r.U32());
      return r.Good();
    case kSetWindowExtEx:
    case kSetWindowOrgEx:
    case kSetViewportExtEx:
    case kSetViewportOrgEx:
    case kMoveToEx:
    case kLineTo: {
      // Braces evaluate their contents from left to right, so x is read before y. A call with
      // parentheses would not fix that order.
      const MetafilePoint p{r.I32(), r.I32()};
      if (!r.Good()) return false;
      MetafileMapping& m = state_.mapping;
      if (type == kSetWindowOrgEx) m.windowOrg = p;
      if (type == kSetViewportOrgEx) m.viewportOrg = p;
      if (type == kSetWindowExtEx && p.x != 0 && p.y != 0) m.windowExt = p;
      if (type == kSetViewportExtEx && p.x != 0 && p.y != 0) m.viewportExt = p;
      // Order matters as in the WMF case: the line needs the old current point, which the next
      // statement replaces.
      if (type == kLineTo) AddPoly(MetafileCommandKind::kPolyline, {state_.current, p}, {2});
      if (type == kLineTo || type == kMoveToEx) state_.current = p;
      return true;
    }
    case kRectangle:
    case kEllipse: {
      const MetafileRect box{r.I32(), r.I32(), r.I32(), r.I32()};
      if (!r.Good()) return false;
      Add(type == kRectangle ? MetafileCommandKind::kRectangle : MetafileCommandKind::kEllipse)
          .rect = box;
      return true;
    }
    case kPolyline:
    case kPolygon:
    case kPolyline16:
    case kPolygon16: {
      r.Skip(16);  // bounds
      const std::uint32_t count = r.U32();
      std::vector<MetafilePoint> points;
      if (!r.Good() || !readPoints(count, type == kPolyline16 || type == kPolygon16, points)) {
        return false;
      }
      if (count == 0) return true;
      const bool polygon = type == kPolygon || type == kPolygon16;
      AddPoly(polygon ? MetafileCommandKind::kPolygon : MetafileCommandKind::kPolyline,
              std::move(points), {count});
      return true;
    }
    case kPolyPolyline:
    case kPolyPolygon:
    case kPolyPolyline16:
    case kPolyPolygon16: {
      r.Skip(16);  // bounds
      const std::uint32_t figures = r.U32();
      const std::uint32_t total = r.U32();
      if (!r.Good() || figures > r.Left() / 4) return false;
      std::vector<std::uint32_t> sizes(figures);
      // Summed in 64 bits so that the total cannot wrap: sizes 3 and 0xFFFFFFFF would add up to 2
      // in 32 bits and could then match a false total.
      std::uint64_t sum = 0;
      for (auto& s : sizes) {
        s = r.U32();
        sum += s;
      }
      std::vector<MetafilePoint> points;
      // The sizes must add up to the stated total, because AddPoly gets them as the division of
      // these very points into figures.
      if (sum != total ||
          !readPoints(total, type == kPolyPolyline16 || type == kPolyPolygon16, points)) {
        return false;
      }
      if (total == 0) return true;
      const bool polygon = type == kPolyPolygon || type == kPolyPolygon16;
      AddPoly(polygon ? MetafileCommandKind::kPolygon : MetafileCommandKind::kPolyline,
              std::move(points), std::move(sizes));
      return true;
    }
    case kExtTextOutA:
    case kExtTextOutW: {
      r.Skip(16 + 12);  // bounds, graphics mode, scales
      MetafilePoint p;
      p.x = r.I32();
      p.y = r.I32();
      const std::uint32_t chars = r.U32();
      const std::uint32_t offString = r.U32();
      if (!r.Good()) return false;
      // The character count is widened before it is doubled: 0x80000000 wide characters would come
      // to 0 bytes in 32 bits.
      const std::uint64_t bytes = std::uint64_t{chars} * (type == kExtTextOutW ? 2 : 1);
      // The offset is checked first so that the subtraction cannot go below zero. An offset of 76
      // in a record of 100 bytes leaves room for 24 bytes, or 12 wide characters.
      if (offString > record.size() || bytes > record.size() - offString) return false;
      const auto text = record.subspan(offString, static_cast<std::size_t>(bytes));
      MetafileCommand& c = Add(MetafileCommandKind::kText);
      c.points = {p};
      if (type == kExtTextOutW) {
        // Wide text is converted, while the 8-bit form is stored byte for byte as in WMF.
        c.text = utf16_.Convert(text);
      } else {
        c.text.assign(text.begin(), text.end());
      }
      return true;
    }
    case kStretchDiBits: {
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
      // Cuts out a part given by offset and size from the start of the record. One that does not
      // fit comes back empty, which the test below tells from a part that was empty to begin with
      // by looking at the stated size.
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
      // The far corner is added up in 64 bits and clamped, since position plus size can pass the
      // 32-bit range: 2000000000 + 2000000000 becomes 2147483647.
      const auto sat = [](std::int64_t v) {
        return static_cast<std::int32_t>(std::clamp<std::int64_t>(v, INT32_MIN, INT32_MAX));
      };
      return AddBitmap(
          bmi, bits,
          {xDest, yDest, sat(std::int64_t{xDest} + cxDest), sat(std::int64_t{yDest} + cyDest)},
          xSrc, ySrc, cxSrc, cySrc);
    }
    case kCreatePen:
    case kExtCreatePen:
    case kCreateBrushIndirect:
    case kExtCreateFontIndirectW:
    case kCreatePalette:
    case kCreateMonoBrush:
    case kCreateDibPatternBrushPt: {
      // The slot is checked before the rest is read, and the object is built in made, so a record
      // that breaks off leaves the slot as it was. An occupied slot is simply replaced.
      MetafileObject* o = slot(r.U32());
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
        // The width is unsigned in the file; the limit keeps the cast from making a large one
        // negative.
        made.pen = PenFrom(style, static_cast<std::int32_t>(std::min(width, 0x7FFFFFFFu)), r.U32());
      } else if (type == kCreateBrushIndirect) {
        made.type = MetafileObject::Type::kBrush;
        const std::uint32_t style = r.U32();
        made.brush = BrushFrom(style, r.U32());
      } else if (type == kExtCreateFontIndirectW) {
        made.type = MetafileObject::Type::kFont;
        made.font.height = r.I32();
        // Width, escapement and orientation again, but 4 bytes each here.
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
    case kSelectObject:
    case kDeleteObject: {
      const std::uint32_t index = r.U32();
      if (!r.Good()) return false;
      // The top bit marks a stock object, which has no slot in the table: 0x80000007 asks for
      // stock object 7.
      if (index & 0x80000000u) {
        if (type == kDeleteObject) return true;  // stock objects are never deleted
        const MetafileObject stock = StockObject(index & 0x7FFFFFFFu);
        if (stock.type == MetafileObject::Type::kPen) state_.pen = stock.pen;
        if (stock.type == MetafileObject::Type::kBrush) state_.brush = stock.brush;
        // Any stock font resets the font to its defaults.
        if (stock.type == MetafileObject::Type::kFont) state_.font = {};
        return true;
      }
      MetafileObject* o = slot(index);
      // As in WMF, an empty slot refuses the file.
      if (o == nullptr || o->type == MetafileObject::Type::kEmpty) return false;
      if (type == kDeleteObject) {
        *o = {};
      } else if (o->type == MetafileObject::Type::kPen) {
        state_.pen = o->pen;
      } else if (o->type == MetafileObject::Type::kBrush) {
        state_.brush = o->brush;
      } else if (o->type == MetafileObject::Type::kFont) {
        state_.font = o->font;
      }
      return true;
    }
    default:
      return true;  // skipped
  }
}

bool Parser::ParseEmf(std::span<const std::uint8_t> bytes) {
  Reader file(bytes);
  bool first = true;
  while (file.Left() > 0) {
    if (file.Left() < 8) return false;
    const std::uint32_t type = file.U32();
    const std::uint32_t size = file.U32();
    // The size is in bytes, a multiple of 4, and includes the 8 bytes of type and size already
    // read. The lower limit keeps size - 8 from wrapping around.
    if (size < 8 || size % 4 != 0 || size - 8 > file.Left()) return false;
    const std::size_t start = file.Pos() - 8;
    const auto record = bytes.subspan(start, size);
    Reader r(file.Bytes(size - 8));
    if (first) {
      first = false;
      // The first record must be the header, and the fields read below end at byte 88.
      if (type != emf::kHeader || size < 88) return false;
      MetafileRect& b = drawing_.bounds;
      b = {r.I32(), r.I32(), r.I32(), r.I32()};
      MetafileRect& f = drawing_.frame;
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
      // The handle count includes the reserved slot 0, so a count of 3 leaves slots 1 and 2 to
      // use.
      objects_.resize(handles);
      drawing_.kind = MetafileKind::kEmf;
      MetafileMapping& m = state_.mapping;
      // A header without usable device sizes leaves the default units per mm in place, which
      // avoids a division by zero. A device 1920 units and 480 mm wide gives 4 per mm.
      if (deviceX > 0 && deviceY > 0 && mmX > 0 && mmY > 0) {
        m.deviceUnitsPerMmX = double(deviceX) / mmX;
        m.deviceUnitsPerMmY = double(deviceY) / mmY;
      }
      continue;
    }
    if (type == emf::kEof) return true;
    if (!Room() || !EmfRecord(type, record, r)) return false;
  }
  // Bytes that end without an end record are accepted once the header has been read; empty input
  // is not.
  return !first;
}

// The extent of every point a command names, in device space.
bool CommandExtent(const MetafileDrawing& d, double& left, double& top, double& right,
                   double& bottom) {
  // The first point sets all four sides, so the values passed in do not matter. With no point at
  // all they stay untouched and the result is false.
  bool any = false;
  auto add = [&](const MetafileMapping& m, std::int32_t x, std::int32_t y) {
    const MetafileDevicePoint p = MapToDevice(m, x, y);
    if (!any) {
      left = right = p.x;
      top = bottom = p.y;
      any = true;
    }
    left = std::min(left, p.x);
    right = std::max(right, p.x);
    top = std::min(top, p.y);
    bottom = std::max(bottom, p.y);
  };
  for (const MetafileCommand& c : d.commands) {
    for (const MetafilePoint& p : c.points) add(c.mapping, p.x, p.y);
    if (c.kind == MetafileCommandKind::kRectangle || c.kind == MetafileCommandKind::kEllipse ||
        c.kind == MetafileCommandKind::kBitmap) {
      // Two opposite corners are enough, because the mapping only scales and shifts. If it flips
      // an axis, the min and max in add sort the sides.
      add(c.mapping, c.rect.left, c.rect.top);
      add(c.mapping, c.rect.right, c.rect.bottom);
    }
  }
  return any;
}

}  // namespace

// Device units per logical unit along x; negative when the axis is flipped. Modes 2 to 6 have a
// fixed unit, looked up in mm by mode number: with 4 device units per mm, mode 2 gives 0.1 * 4 =
// 0.4. The two stretchable modes divide viewport by window extent, and the rest give 1.
double MappingScaleX(const MetafileMapping& m) {
  const double unitMm[] = {0, 0, 0.1, 0.01, 0.254, 0.0254, 25.4 / 1440};
  const auto mode = static_cast<std::size_t>(m.mode);
  if (mode >= 2 && mode <= 6) return unitMm[mode] * m.deviceUnitsPerMmX;
  if (m.mode != MetafileMapMode::kAnisotropic && m.mode != MetafileMapMode::kIsotropic) return 1;
  // A zero window extent counts as 1, so the division is defined for a mapping however it was
  // filled in.
  const double wx = m.windowExt.x != 0 ? m.windowExt.x : 1;
  const double sx = m.viewportExt.x / wx;
  if (m.mode == MetafileMapMode::kIsotropic) {
    const double wy = m.windowExt.y != 0 ? m.windowExt.y : 1;
    const double sy = m.viewportExt.y / wy;
    // Isotropic mode uses the smaller of the two scales for both axes, but each axis keeps its own
    // sign. With sx = 2 and sy = -0.5, x gets 0.5 and y gets -0.5.
    return std::abs(sx) <= std::abs(sy) ? sx : std::copysign(std::abs(sy), sx);
  }
  return sx;
}

double MappingScaleY(const MetafileMapping& m) {
  const double unitMm[] = {0, 0, 0.1, 0.01, 0.254, 0.0254, 25.4 / 1440};
  const auto mode = static_cast<std::size_t>(m.mode);
  // Negative because y grows upwards in the fixed-unit modes and downwards in device space. This
  // and the isotropic rule must stay in step with MappingScaleX.
  if (mode >= 2 && mode <= 6) return -unitMm[mode] * m.deviceUnitsPerMmY;
  if (m.mode != MetafileMapMode::kAnisotropic && m.mode != MetafileMapMode::kIsotropic) return 1;
  const double wy = m.windowExt.y != 0 ? m.windowExt.y : 1;
  const double sy = m.viewportExt.y / wy;
  if (m.mode == MetafileMapMode::kIsotropic) {
    const double wx = m.windowExt.x != 0 ? m.windowExt.x : 1;
    const double sx = m.viewportExt.x / wx;
    return std::abs(sy) <= std::abs(sx) ? sy : std::copysign(std::abs(sx), sy);
  }
  return sy;
}

// Takes the point relative to the window origin, scales it and adds the viewport origin: with
// origins 100 and 10 and a scale of 2, x = 150 maps to 50 * 2 + 10 = 110.
MetafileDevicePoint MapToDevice(const MetafileMapping& m, double x, double y) {
  return {(x - m.windowOrg.x) * MappingScaleX(m) + m.viewportOrg.x,
          (y - m.windowOrg.y) * MappingScaleY(m) + m.viewportOrg.y};
}

std::optional<MetafileDrawing> ParseMetafile(std::span<const std::uint8_t> bytes,
                                             const MetafileLimits& limits) {
  MetafileDrawing drawing;
  Parser parser(limits, drawing);
  // An EMF starts with record type 1 as a 32-bit value and has " EMF" at byte 40. A WMF of type 1
  // cannot pass, as its third byte is the header size 9. Anything else is tried as WMF, whose own
  // header checks refuse it if need be.
  const bool emf = bytes.size() >= 44 && bytes[0] == 1 && bytes[1] == 0 && bytes[2] == 0 &&
                   bytes[3] == 0 && bytes[40] == ' ' && bytes[41] == 'E' && bytes[42] == 'M' &&
                   bytes[43] == 'F';
  if (!(emf ? parser.ParseEmf(bytes) : parser.ParseWmf(bytes))) return std::nullopt;
  // A file that parses but draws nothing gives no drawing.
  if (drawing.commands.empty()) return std::nullopt;

  if (drawing.kind == MetafileKind::kEmf) {
    const MetafileRect& f = drawing.frame;
    const MetafileMapping& device = parser.state_.mapping;  // for the device units per mm
    // The frame is in hundredths of a millimetre: a right side of 2540 at 4 units per mm is 25.4 *
    // 4 = 101.6 device units.
    if (f.right > f.left && f.bottom > f.top) {
      drawing.sourceLeft = f.left / 100.0 * device.deviceUnitsPerMmX;
      drawing.sourceTop = f.top / 100.0 * device.deviceUnitsPerMmY;
      drawing.sourceRight = f.right / 100.0 * device.deviceUnitsPerMmX;
      drawing.sourceBottom = f.bottom / 100.0 * device.deviceUnitsPerMmY;
    } else {
      const MetafileRect& b = drawing.bounds;
      if (b.right < b.left || b.bottom < b.top) return std::nullopt;
      drawing.sourceLeft = b.left;
      drawing.sourceTop = b.top;
      // The bounds include their last row and column, so 0 to 99 is 100 wide. That is why equal
      // sides pass the test above.
      drawing.sourceRight = b.right + 1.0;
      drawing.sourceBottom = b.bottom + 1.0;
    }
  } else if (drawing.kind == MetafileKind::kWmf) {
    // The window held in windowAtFirstDraw_ is the picture. Its two corners are mapped to device
    // space like the commands, then sorted, since a negative extent or scale can swap them.
    // Without it the extent of the commands has to do. A placeable WMF needs neither, as ParseWmf
    // took its box from the file.
    if (parser.windowAtFirstDraw_) {
      const MetafileMapping& m = *parser.windowAtFirstDraw_;
      const MetafileDevicePoint a = MapToDevice(m, m.windowOrg.x, m.windowOrg.y);
      // Widened to double before adding, because origin plus extent can pass the 32-bit range.
      const MetafileDevicePoint b = MapToDevice(m, double(m.windowOrg.x) + m.windowExt.x,
                                                double(m.windowOrg.y) + m.windowExt.y);
      drawing.sourceLeft = std::min(a.x, b.x);
      drawing.sourceRight = std::max(a.x, b.x);
      drawing.sourceTop = std::min(a.y, b.y);
      drawing.sourceBottom = std::max(a.y, b.y);
    } else if (!CommandExtent(drawing, drawing.sourceLeft, drawing.sourceTop, drawing.sourceRight,
                              drawing.sourceBottom)) {
      return std::nullopt;
    }
  }
  const double w = drawing.sourceRight - drawing.sourceLeft;
  const double h = drawing.sourceBottom - drawing.sourceTop;
  // The last gate for all three kinds: a returned drawing has a finite source rectangle with a
  // width and height above zero.
  if (!std::isfinite(w) || !std::isfinite(h) || !(w > 0) || !(h > 0)) return std::nullopt;
  return drawing;
}

}  // namespace vcl
