// What the picture-open dialog's preview shows of a file: the picture it holds, in colour,
// read by what the file starts with (not by its name).
//
// - "BM": the program's own BMP reader, so the preview is what "Load Height" would load,
//   before it is made grey.
// - An icon or cursor directory (0, 1 or 2, at least one entry): Qt's "ico" reader; of
//   several images the largest (the first of equal ones).
// - A placeable WMF, a plain WMF or an EMF: drawn by RenderMetafile.
//
// Only regular files of at most kMaxPreviewFileBytes are read, and a BMP of at most
// kMaxPreviewPixelBytes pixel bytes is decoded, so that moving through a folder never
// waits long or runs out of memory.
#pragma once

#include <QImage>
#include <QString>
#include <cstddef>

namespace vcl {

inline constexpr std::size_t kMaxPreviewFileBytes = std::size_t{512} << 20;
inline constexpr std::size_t kMaxPreviewPixelBytes = std::size_t{256} << 20;

// The picture, or a null image when there is none to show: a missing or unreadable file,
// something other than a regular file, an empty or broken picture, a kind not listed
// above. Never throws and shows no error.
QImage ReadPictureFile(const QString& path);

}  // namespace vcl
