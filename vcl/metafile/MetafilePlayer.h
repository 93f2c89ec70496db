// What a WMF and an EMF share as their records play: the device context (the selected pen,
// brush and font, the text colour and alignment, the fill mode, the mapping and the current
// position) with SaveDC/RestoreDC, the object table, and the commands added to the drawing
// with what is selected when they are drawn.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "vcl/metafile/Metafile.h"
#include "vcl/metafile/MetafileObject.h"
#include "vcl/metafile/MetafileReader.h"

namespace vcl::metafile {

// Internal, so all open: the record readers of both formats set its state themselves.
struct Player {
  // The device context's state as SaveDC keeps it.
  struct DcState {
    MetafilePen pen{};
    MetafileBrush brush{};
    MetafileFont font{};
    MetafileColor textColor{};
    std::uint32_t textAlign = 0;
    bool windingFill = false;
    MetafileMapping mapping{};
    MetafilePoint current{};
  };

  // SaveDC beyond this depth keeps nothing.
  static constexpr std::size_t kMaxSaveDepth = 1024;

  // The numbers one format gives the records that save or restore the device context or set
  // one value of it, which both formats have, and the width of their values: 16 bits in a
  // WMF, 32 in an EMF (RestoreDC's signed); SetTextColor's COLORREF is 32 bits in both.
  struct DcRecordNumbers {
    std::uint32_t saveDc;
    std::uint32_t restoreDc;
    std::uint32_t setMapMode;
    std::uint32_t setPolyFillMode;
    std::uint32_t setTextAlign;
    std::uint32_t setTextColor;
    bool wideValues;
  };

  // The commands go to drawing; all bitmaps together may take limits.maxBitmapPixelBytes.
  Player(const MetafileLimits& limits, MetafileDrawing& drawing)
      : limits_(limits), drawing_(drawing), bitmapBytesLeft_(limits.maxBitmapPixelBytes) {}

  // A new command with what is selected now. The first command drawn after the file set a
  // window extent keeps the mapping of then in windowAtFirstDraw_.
  MetafileCommand& Add(MetafileCommandKind kind);
  // Whether the limit leaves room for another command.
  bool Room() const { return drawing_.commands.size() < limits_.maxCommands; }

  // A mode outside MM_TEXT..MM_ANISOTROPIC (1..8) changes nothing.
  void SetMapMode(std::uint32_t mode);
  void SaveDc();
  // A level that was never saved changes nothing.
  void RestoreDc(std::int32_t which);
  // One of the records DcRecordNumbers names, its value read from r; false when r is short.
  bool DcStateRecord(const DcRecordNumbers& numbers, std::uint32_t record, Reader& r);
  // A pen, brush or font becomes the selected one; any other object changes nothing.
  void Select(const MetafileObject& object);
  // SelectObject or DeleteObject of a table slot; false when the slot is empty.
  bool SelectOrDelete(MetafileObject& slot, bool deleting);

  // A line from the current position to p, which becomes the current position.
  void LineTo(MetafilePoint p);
  void AddPoly(MetafileCommandKind kind, std::vector<MetafilePoint> points,
               std::vector<std::uint32_t> sizes);
  void AddText(MetafilePoint at, std::string text);
  // Always true: a DIB the BMP reader refuses, or one beyond the bitmap byte budget, is left
  // out.
  bool AddBitmap(std::span<const std::uint8_t> header, std::span<const std::uint8_t> bits,
                 MetafileRect dest, std::int32_t xSrc, std::int32_t ySrc, std::int32_t srcWidth,
                 std::int32_t srcHeight);

  std::optional<MetafileMapping> windowAtFirstDraw_;
  const MetafileLimits& limits_;
  MetafileDrawing& drawing_;
  DcState state_{};
  std::vector<DcState> saved_;
  std::vector<MetafileObject> objects_;
  bool windowSet_ = false;
  bool viewportSet_ = false;
  std::size_t bitmapBytesLeft_ = 0;
};

}  // namespace vcl::metafile
