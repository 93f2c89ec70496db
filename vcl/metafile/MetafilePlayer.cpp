/*
 * Holds the device context that a metafile's records change as they play, and turns drawing
 * records into commands that carry their own copy of it. The state setters touch only state_, so a
 * change shows in commands added later, not in those already there. Lines, polygons, text and
 * bitmaps go through Add and then fill in their own geometry. Add does not look at the command
 * limit, so Room has to be asked first.
 */
#include "vcl/metafile/MetafilePlayer.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "vcl/errors/Exception.h"
#include "vcl/image/BmpReader.h"
#include "vcl/metafile/DibAsBmp.h"

namespace vcl::metafile {

MetafileCommand& Player::Add(MetafileCommandKind kind) {
  MetafileCommand& c = drawing_.commands.emplace_back();
  c.kind = kind;
  c.pen = state_.pen;
  c.brush = state_.brush;
  c.font = state_.font;
  c.textColor = state_.textColor;
  c.textAlign = state_.textAlign;
  c.windingFill = state_.windingFill;
  c.mapping = state_.mapping;
  // Kept once set: a later window change does not reach it.
  if (!windowAtFirstDraw_ && windowSet_) windowAtFirstDraw_ = state_.mapping;
  return c;
}

void Player::SetMapMode(std::uint32_t mode) {
  if (mode < 1 || mode > 8) return;
  MetafileMapping& m = state_.mapping;
  m.mode = static_cast<MetafileMapMode>(mode);
}

void Player::SaveDc() {
  // A dropped save is not counted, so past the limit RestoreDc(-1) goes back to the last state
  // kept.
  if (saved_.size() < kMaxSaveDepth) saved_.push_back(state_);
}

void Player::RestoreDc(std::int32_t which) {
  // Negative: that many levels back; positive: the level of that number (1 is the first
  // save).
  std::size_t level = 0;
  if (which < 0) {
    // Widened first, because negating INT32_MIN would overflow 32 bits. With three states saved,
    // -1 gives index 2, the newest.
    const std::size_t back = static_cast<std::size_t>(-static_cast<std::int64_t>(which));
    if (back > saved_.size()) return;
    level = saved_.size() - back;
  } else if (which > 0) {
    if (static_cast<std::size_t>(which) > saved_.size()) return;
    level = static_cast<std::size_t>(which) - 1;
  } else {
    return;
  }
  state_ = saved_[level];
  // The restored level goes too, with those above it: restoring level 2 of 3 leaves one. The copy
  // has to come before this, which destroys its source.
  saved_.resize(level);
}

bool Player::DcStateRecord(const DcRecordNumbers& numbers, std::uint32_t record, Reader& r) {
  const bool wide = numbers.wideValues;
  if (record == numbers.saveDc) {
    SaveDc();
    return true;
  }
  if (record == numbers.restoreDc) {
    // The 16-bit value must be read as signed: 0xFFFF is -1, one level back, not level 65535.
    RestoreDc(wide ? r.I32() : r.I16());
  } else if (record == numbers.setMapMode) {
    SetMapMode(wide ? r.U32() : r.U16());
  } else if (record == numbers.setPolyFillMode) {
    // Only 2 (WINDING) turns it on; 1 (ALTERNATE) or another value turns it off.
    state_.windingFill = (wide ? r.U32() : r.U16()) == 2;
  } else if (record == numbers.setTextAlign) {
    state_.textAlign = wide ? r.U32() : r.U16();
  } else if (record == numbers.setTextColor) {
    state_.textColor = ColorRef(r.U32());
  }
  return r.Good();
}

void Player::Select(const MetafileObject& object) {
  if (object.type == MetafileObject::Type::kPen) {
    state_.pen = object.pen;
  } else if (object.type == MetafileObject::Type::kBrush) {
    state_.brush = object.brush;
  } else if (object.type == MetafileObject::Type::kFont) {
    state_.font = object.font;
  }
}

bool Player::SelectOrDelete(MetafileObject& slot, bool deleting) {
  if (slot.type == MetafileObject::Type::kEmpty) return false;
  if (deleting) {
    // state_ holds copies, so deleting a selected object leaves it in use and only frees the slot.
    slot = {};
  } else {
    Select(slot);
  }
  return true;
}

void Player::LineTo(MetafilePoint p) {
  // Successive lines stay separate two-point polylines; the start is copied before current moves.
  AddPoly(MetafileCommandKind::kPolyline, {state_.current, p}, {2});
  state_.current = p;
}

void Player::AddPoly(MetafileCommandKind kind, std::vector<MetafilePoint> points,
                     std::vector<std::uint32_t> sizes) {
  MetafileCommand& c = Add(kind);
  c.points = std::move(points);
  c.figureSizes = std::move(sizes);
}

void Player::AddText(MetafilePoint at, std::string text) {
  MetafileCommand& c = Add(MetafileCommandKind::kText);
  c.points = {at};
  c.text = std::move(text);
}

bool Player::AddBitmap(std::span<const std::uint8_t> header, std::span<const std::uint8_t> bits,
                       MetafileRect dest, std::int32_t xSrc, std::int32_t ySrc,
                       std::int32_t srcWidth, std::int32_t srcHeight) {
  auto file = BmpFileFromDib(header, bits);
  if (!file) return true;  // left out
  TBitmap bitmap;
  try {
    bitmap = ReadBmp(*file, bitmapBytesLeft_);
  } catch (const Exception&) {
    return true;  // left out
  }
  if (bitmap.Empty()) return true;
  const std::size_t used = bitmap.RowStride() * static_cast<std::size_t>(bitmap.Height());
  // Capped so that the unsigned budget stops at 0 and cannot wrap.
  bitmapBytesLeft_ -= std::min(used, bitmapBytesLeft_);
  // The source y of a bottom-up DIB counts from its bottom row.
  std::int64_t top = ySrc;
  // Rows are counted from the top here: with 100 rows, ySrc 10 and srcHeight 30, top is 60. 64
  // bits keep the subtraction from overflowing.
  if (DibHeight(header) > 0) top = std::int64_t{bitmap.Height()} - ySrc - srcHeight;
  MetafileCommand& c = Add(MetafileCommandKind::kBitmap);
  c.rect = dest;
  c.source = {xSrc, static_cast<std::int32_t>(std::clamp<std::int64_t>(top, INT32_MIN, INT32_MAX)),
              srcWidth, srcHeight};
  c.bitmap = std::move(bitmap);
  return true;
}

}  // namespace vcl::metafile
