// Windows metafiles read into simple drawing commands, for the picture-open dialog's
// preview (vcl/qt/dialogs/preview/MetafileImage.h draws them).
//
// Accepted: WMF with or without the 22-byte placeable header (key 0x9AC6CDD7), and EMF
// (a first record EMR_HEADER with the signature " EMF"). What is drawn: polylines
// (also MoveTo/LineTo), polygons and poly-polygons, rectangles, ellipses, text (TextOut and
// ExtTextOut; EMF's UTF-16 text is turned into code page 932, "?" for a character without
// a form there), and bitmaps given as DIBs (WMF StretchDIB, DIBStretchBlt and DIBBitBlt,
// EMF StretchDIBits). Pens, brushes and fonts go through the object table with
// create/select/delete; EMF's stock objects are known. The mapping follows SetMapMode
// (every mode of the format), SetWindowOrg/Ext, SetViewportOrg/Ext and SaveDC/RestoreDC.
// Every other record is skipped.
//
// Every read is checked against the bytes left. A record whose size is below the least a
// record takes or beyond the end of the file, a record too short for what it holds, an
// object index outside the table or naming an empty slot, a full object table or too many
// commands make the file broken: the parse fails. A SaveDC beyond 1,024 saved levels keeps
// nothing, and a bitmap the BMP reader refuses is left out; the rest is drawn.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "vcl/image/TBitmap.h"

namespace vcl {

struct MetafilePoint {
  std::int32_t x = 0;
  std::int32_t y = 0;
  friend bool operator==(const MetafilePoint&, const MetafilePoint&) = default;
};

// left/top/right/bottom as the file gives them (not normalised).
struct MetafileRect {
  std::int32_t left = 0;
  std::int32_t top = 0;
  std::int32_t right = 0;
  std::int32_t bottom = 0;
  friend bool operator==(const MetafileRect&, const MetafileRect&) = default;
};

struct MetafileColor {
  std::uint8_t r = 0;
  std::uint8_t g = 0;
  std::uint8_t b = 0;
  friend bool operator==(const MetafileColor&, const MetafileColor&) = default;
};

struct MetafilePen {
  bool visible = true;
  MetafileColor color{};
  std::int32_t width = 0;  // logical units; 0 is one device pixel
  friend bool operator==(const MetafilePen&, const MetafilePen&) = default;
};

struct MetafileBrush {
  bool visible = true;
  MetafileColor color{255, 255, 255};
  friend bool operator==(const MetafileBrush&, const MetafileBrush&) = default;
};

struct MetafileFont {
  std::int32_t height = 0;  // logical units; 0 is the default size
  std::int32_t weight = 400;
  bool italic = false;
  friend bool operator==(const MetafileFont&, const MetafileFont&) = default;
};

enum class MetafileMapMode : std::uint8_t {
  kText = 1,
  kLoMetric = 2,
  kHiMetric = 3,
  kLoEnglish = 4,
  kHiEnglish = 5,
  kTwips = 6,
  kIsotropic = 7,
  kAnisotropic = 8,
};

// From logical coordinates to the drawing's device space (see MetafileDrawing::source).
struct MetafileMapping {
  MetafileMapMode mode = MetafileMapMode::kText;
  MetafilePoint windowOrg{};
  MetafilePoint windowExt{1, 1};
  MetafilePoint viewportOrg{};
  MetafilePoint viewportExt{1, 1};
  // Device units per millimetre, for the metric and English modes.
  double deviceUnitsPerMmX = 96.0 / 25.4;
  double deviceUnitsPerMmY = 96.0 / 25.4;
  friend bool operator==(const MetafileMapping&, const MetafileMapping&) = default;
};

struct MetafileDevicePoint {
  double x = 0;
  double y = 0;
};

// Where the logical point (x, y) lands in device space: (x - windowOrg) * scale +
// viewportOrg, the scale being 1 for MM_TEXT, viewportExt / windowExt for MM_ANISOTROPIC
// (the smaller of the two in size, each with its own sign, for MM_ISOTROPIC) and the unit
// size for the fixed modes (y up). A window extent of 0 counts as 1.
MetafileDevicePoint MapToDevice(const MetafileMapping& mapping, double x, double y);
// The scale factors of that mapping.
double MappingScaleX(const MetafileMapping& mapping);
double MappingScaleY(const MetafileMapping& mapping);

enum class MetafileCommandKind : std::uint8_t {
  kPolyline,
  kPolygon,
  kRectangle,
  kEllipse,
  kText,
  kBitmap,
};

struct MetafileCommand {
  MetafileCommandKind kind = MetafileCommandKind::kPolyline;
  // Polyline and polygon: the points of every figure, one after the other, and how many
  // each figure has. Text: one point, the reference point.
  std::vector<MetafilePoint> points;
  std::vector<std::uint32_t> figureSizes;
  // Rectangle, ellipse: the box. Bitmap: the destination.
  MetafileRect rect{};
  // Text: its bytes in code page 932, the font, colour and alignment (TA_* flags).
  std::string text;
  MetafileFont font{};
  MetafileColor textColor{};
  std::uint32_t textAlign = 0;
  // Bitmap: the picture and the part of it drawn (x, y from its top row, width, height).
  TBitmap bitmap;
  MetafileRect source{};
  // What was selected when the command was drawn.
  MetafilePen pen{};
  MetafileBrush brush{};
  bool windingFill = false;  // polygon fill mode WINDING; ALTERNATE otherwise
  MetafileMapping mapping{};
};

enum class MetafileKind : std::uint8_t { kWmf, kPlaceableWmf, kEmf };

struct MetafileDrawing {
  MetafileKind kind = MetafileKind::kWmf;
  // The part of device space the picture covers, normalised (left < right, top < bottom):
  // a placeable WMF's bounding box; an EMF's frame in device units (else its bounds); a
  // plain WMF's window when the file sets one before drawing, else the extent of what
  // it draws.
  double sourceLeft = 0;
  double sourceTop = 0;
  double sourceRight = 0;
  double sourceBottom = 0;
  // Placeable WMF: metafile units per inch of its bounding box.
  std::uint16_t unitsPerInch = 0;
  // EMF: the frame in 0.01 mm, and the bounds in device units (inclusive), as given.
  MetafileRect frame{};
  MetafileRect bounds{};
  std::vector<MetafileCommand> commands;
};

struct MetafileLimits {
  // At most this many commands; more make the file broken.
  std::size_t maxCommands = std::size_t{1} << 20;
  // All bitmaps together take at most this many pixel bytes; a bitmap beyond that is left
  // out.
  std::size_t maxBitmapPixelBytes = std::size_t{128} << 20;
};

// nullopt when the bytes are not a metafile, are broken, draw nothing or cover an empty
// or absurd area.
std::optional<MetafileDrawing> ParseMetafile(std::span<const std::uint8_t> bytes,
                                             const MetafileLimits& limits = {});

}  // namespace vcl
