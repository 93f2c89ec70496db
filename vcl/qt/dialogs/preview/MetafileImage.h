// Windows metafiles (WMF, with or without the placeable header, and EMF) drawn into an
// image for the picture-open dialog's preview. The parser (vcl/metafile/Metafile.h) turns
// the file into simple drawing commands; this draws them with QPainter.
//
// The image's size is the picture's own: for a placeable WMF its bounding box at its
// units per inch, for an EMF its frame (0.01 mm units), both at 96 dots per inch; without
// either, the extent of the drawing's coordinates. Neither side exceeds
// kMaxMetafileImageSide (a larger picture is scaled down, keeping its aspect ratio).
// Text is decoded from code page 932.
#pragma once

#include <QImage>
#include <cstdint>
#include <span>

namespace vcl {

inline constexpr int kMaxMetafileImageSide = 4096;

// The picture drawn on white, or a null image when the bytes are no metafile that can be
// drawn (not a metafile, broken, nothing to draw, absurd size).
QImage RenderMetafile(std::span<const std::uint8_t> bytes);

}  // namespace vcl
