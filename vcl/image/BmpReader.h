// Reads a Windows BMP file into a 24-bit bitmap of true colours.
//
// Accepted: 1, 4 and 8 bits with a colour table; 16 and 32 bits plain (5-5-5 and 8-8-8)
// or with any contiguous bit masks; 24 bits; RLE8 and RLE4; the 12-byte OS/2 header and
// the Windows headers of 40, 52, 56, 108 and 124 bytes; bottom-up and top-down rows.
//
// Decisions where files leave room:
// - A palette index beyond the colour table gives black.
// - Pixels an RLE stream never sets take colour-table entry 0. A run, a delta or an
//   end-of-line that would leave the image is invalid data.
// - Channels of n bits become round(v * 255 / (2^n - 1)); a channel without mask bits is 0.
//   Alpha is ignored.
// - Pixels start at the file header's data offset; a colour table that offset cuts short
//   has only the entries before it.
// - The image size in the header (biSizeImage) and the file size field are not used.
//
// From an open file the reader does not take the whole file: it pulls the bytes it needs as
// it goes, in the file's order, and reads no further than the bitmap reaches (uncompressed
// pixels to their last row, an RLE stream to its end of bitmap, read a window ahead). So a
// long file with a small bitmap at its start loads at once, and memory holds the bitmap and
// one window of the file, never the whole file. The bytes, and every error, are those of
// the same file read from memory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "vcl/image/TBitmap.h"

namespace vcl {

class InputFile;

// Changes the 3 * width pixel bytes of a 24-bit row in place, each pixel on its own: what a
// pixel becomes depends on nothing but that pixel.
using PixelFilter = void (*)(std::uint8_t* row, int width);

// Throws Exception: ReadError when the file has 1 to 13 bytes or ends before its header,
// colour table or pixels do; InvalidGraphic for anything that is not a BMP of an accepted
// layout; OutOfResources when the 24-bit image would need more than maxPixelBytes. A file
// of no bytes gives an empty bitmap.
//
// With a filter, the bitmap is the one without it with the filter run over every row; the
// filter runs on each row as soon as it is decoded, while it is still in the cache, or on
// the colour table instead when the pixels all come from it.
TBitmap ReadBmp(std::span<const std::uint8_t> file,
                std::size_t maxPixelBytes = TBitmap::kMaxPixelBytes, PixelFilter filter = nullptr);

// The same from a file just opened, read only as far as the bitmap reaches. Uncompressed
// pixels that the file, by the size it had when it was opened, does not hold are the read
// error before anything is allocated for them; so is a file that ends early while it is read.
TBitmap ReadBmp(InputFile& file, std::size_t maxPixelBytes = TBitmap::kMaxPixelBytes,
                PixelFilter filter = nullptr);

}  // namespace vcl
