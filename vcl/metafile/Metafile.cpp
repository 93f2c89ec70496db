#include "vcl/metafile/Metafile.h"

#include <algorithm>
#include <cmath>

#include "vcl/metafile/EmfRecords.h"
#include "vcl/metafile/MetafilePlayer.h"
#include "vcl/metafile/WmfRecords.h"

namespace vcl {

namespace {

// The extent of every point a command names, in device space.
bool CommandExtent(const MetafileDrawing& d, double& left, double& top, double& right,
                   double& bottom) {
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
      add(c.mapping, c.rect.left, c.rect.top);
      add(c.mapping, c.rect.right, c.rect.bottom);
    }
  }
  return any;
}

// An EMF covers its frame, in device units; one without a frame its bounds, which are
// inclusive. False when the bounds are reversed too.
bool EmfArea(MetafileDrawing& drawing, const MetafileMapping& device) {
  const MetafileRect& f = drawing.frame;
  if (f.right > f.left && f.bottom > f.top) {
    drawing.sourceLeft = f.left / 100.0 * device.deviceUnitsPerMmX;
    drawing.sourceTop = f.top / 100.0 * device.deviceUnitsPerMmY;
    drawing.sourceRight = f.right / 100.0 * device.deviceUnitsPerMmX;
    drawing.sourceBottom = f.bottom / 100.0 * device.deviceUnitsPerMmY;
  } else {
    const MetafileRect& b = drawing.bounds;
    if (b.right < b.left || b.bottom < b.top) return false;
    drawing.sourceLeft = b.left;
    drawing.sourceTop = b.top;
    drawing.sourceRight = b.right + 1.0;
    drawing.sourceBottom = b.bottom + 1.0;
  }
  return true;
}

// A plain WMF covers the window it set before it drew, else the extent of what it draws.
// False when it names no point.
bool PlainWmfArea(MetafileDrawing& drawing,
                  const std::optional<MetafileMapping>& windowAtFirstDraw) {
  if (windowAtFirstDraw) {
    const MetafileMapping& m = *windowAtFirstDraw;
    const MetafileDevicePoint a = MapToDevice(m, m.windowOrg.x, m.windowOrg.y);
    const MetafileDevicePoint b = MapToDevice(m, double(m.windowOrg.x) + m.windowExt.x,
                                              double(m.windowOrg.y) + m.windowExt.y);
    drawing.sourceLeft = std::min(a.x, b.x);
    drawing.sourceRight = std::max(a.x, b.x);
    drawing.sourceTop = std::min(a.y, b.y);
    drawing.sourceBottom = std::max(a.y, b.y);
    return true;
  }
  return CommandExtent(drawing, drawing.sourceLeft, drawing.sourceTop, drawing.sourceRight,
                       drawing.sourceBottom);
}

// The scale of one axis: for the fixed modes the unit's size in device units (negated for
// y, which runs up); for MM_ANISOTROPIC the viewport extent over the window extent; for
// MM_ISOTROPIC the same, but the smaller of the two axes' scales in size, with this axis'
// sign; 1 for MM_TEXT. A window extent of 0 counts as 1.
double AxisScale(MetafileMapMode mode, double deviceUnitsPerMm, double fixedSign,
                 std::int32_t windowExt, std::int32_t viewportExt, std::int32_t otherWindowExt,
                 std::int32_t otherViewportExt) {
  const double unitMm[] = {0, 0, 0.1, 0.01, 0.254, 0.0254, 25.4 / 1440};
  const auto index = static_cast<std::size_t>(mode);
  if (index >= 2 && index <= 6) return fixedSign * unitMm[index] * deviceUnitsPerMm;
  if (mode != MetafileMapMode::kAnisotropic && mode != MetafileMapMode::kIsotropic) return 1;
  const double scale = viewportExt / (windowExt != 0 ? double(windowExt) : 1.0);
  if (mode == MetafileMapMode::kIsotropic) {
    const double other = otherViewportExt / (otherWindowExt != 0 ? double(otherWindowExt) : 1.0);
    return std::abs(scale) <= std::abs(other) ? scale : std::copysign(std::abs(other), scale);
  }
  return scale;
}

}  // namespace

double MappingScaleX(const MetafileMapping& m) {
  return AxisScale(m.mode, m.deviceUnitsPerMmX, 1, m.windowExt.x, m.viewportExt.x, m.windowExt.y,
                   m.viewportExt.y);
}

double MappingScaleY(const MetafileMapping& m) {
  return AxisScale(m.mode, m.deviceUnitsPerMmY, -1, m.windowExt.y, m.viewportExt.y, m.windowExt.x,
                   m.viewportExt.x);
}

MetafileDevicePoint MapToDevice(const MetafileMapping& m, double x, double y) {
  return {(x - m.windowOrg.x) * MappingScaleX(m) + m.viewportOrg.x,
          (y - m.windowOrg.y) * MappingScaleY(m) + m.viewportOrg.y};
}

std::optional<MetafileDrawing> ParseMetafile(std::span<const std::uint8_t> bytes,
                                             const MetafileLimits& limits) {
  MetafileDrawing drawing;
  metafile::Player player(limits, drawing);
  const bool emf = bytes.size() >= 44 && bytes[0] == 1 && bytes[1] == 0 && bytes[2] == 0 &&
                   bytes[3] == 0 && bytes[40] == ' ' && bytes[41] == 'E' && bytes[42] == 'M' &&
                   bytes[43] == 'F';
  if (!(emf ? metafile::ParseEmf(player, bytes) : metafile::ParseWmf(player, bytes))) {
    return std::nullopt;
  }
  if (drawing.commands.empty()) return std::nullopt;

  // A placeable WMF's area is its bounding box, set from its header.
  if (drawing.kind == MetafileKind::kEmf) {
    // The device units per mm are the mapping's at the end.
    if (!EmfArea(drawing, player.state_.mapping)) return std::nullopt;
  } else if (drawing.kind == MetafileKind::kWmf) {
    if (!PlainWmfArea(drawing, player.windowAtFirstDraw_)) return std::nullopt;
  }
  const double w = drawing.sourceRight - drawing.sourceLeft;
  const double h = drawing.sourceBottom - drawing.sourceTop;
  if (!std::isfinite(w) || !std::isfinite(h) || !(w > 0) || !(h > 0)) return std::nullopt;
  return drawing;
}

}  // namespace vcl
