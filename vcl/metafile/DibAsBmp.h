// A DIB as metafile records hold it (a BITMAPINFO header with its colour table, and the
// pixels) made into the bytes of a BMP file, for the BMP reader.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace vcl::metafile {

// The bytes of a BMP file for a DIB (header, colour table, pixels): a 14-byte file header
// whose data offset is where the pixels start. With bits empty, header is the whole DIB in
// one block (as WMF records hold it) and the pixels follow the colour table; otherwise the
// pixels are bits, right after header. nullopt for a header of no known size in one block,
// or a file the offset or the size field cannot hold.
std::optional<std::vector<std::uint8_t>> BmpFileFromDib(std::span<const std::uint8_t> header,
                                                        std::span<const std::uint8_t> bits);

// The height the DIB header gives: positive for bottom-up rows, negative for top-down.
std::int32_t DibHeight(std::span<const std::uint8_t> header);

}  // namespace vcl::metafile
