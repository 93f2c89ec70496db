// Writes a bitmap as a Windows BMP file of 24 bits a pixel, the layout every reader takes:
//
// - A 14-byte file header and the 40-byte Windows header; no colour table, no bit masks.
// - Rows bottom-up (a positive height), each padded with zero bytes to four bytes.
// - No compression; the image size field holds the pixel bytes (RowStride() x Height()).
// - A resolution of 2835 pixels a metre (72 dots an inch) both ways.
//
// The bytes go to a sink in pieces as they are made: the headers, then a few whole rows at
// a time (one row when a row alone is larger than a piece), so that a large bitmap is never
// held twice. The sink gets the file's bytes in order and nothing else.
//
// An empty bitmap (no width or no height) has no BMP file: a BMP file has at least one
// pixel. It is refused before the sink is called.
#pragma once

#include <cstddef>
#include <functional>
#include <string_view>

#include "vcl/image/TBitmap.h"

namespace vcl {

// Takes the next bytes of the file. The bytes are good only during the call.
using ByteSink = std::function<void(std::string_view bytes)>;

// The bytes of one piece of rows at most (a row larger than this is one piece of its own).
inline constexpr std::size_t kBmpWriterPieceBytes = std::size_t{64} << 10;

// Throws Exception: InvalidGraphic for an empty bitmap, with nothing handed to the sink.
// Whatever the sink throws passes through; the file is then cut short where it stopped.
void WriteBmp(const TBitmap& bitmap, const ByteSink& sink);

}  // namespace vcl
