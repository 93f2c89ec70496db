// Reads a picture in any format Qt's image plugins read (PNG, JPEG, GIF, WebP, TIFF, …)
// into a 24-bit bitmap, for a height map that is not a BMP.
//
// Decisions the reader makes:
// - The file is opened as every load opens its file (vcl/io/InputFile.h): only a regular
//   file, or a link to one; a folder, a pipe or a device is the open error at once, and
//   opening never waits. The format is taken from the content, never from the name.
// - Only the first frame of an animation is read. The picture's own pixel values are used
//   as they are: no colour profile is applied, and an orientation the file records
//   (a photo's EXIF rotation) is not applied either.
// - Each pixel becomes its 8-bit colour (blue, green, red), laid over black first by its
//   transparency: a channel c of alpha a becomes round(c * a / max), transparent is black
//   (far). Channels of 16 bits become 8 by round(v * 255 / 65535), after the alpha, with one
//   rounding for both.
// - The picture is refused before any pixel is decoded when, by the size and pixel format
//   its header gives, either the 24-bit bitmap or the image Qt decodes it into would take
//   more than maxPixelBytes; and Qt's own allocation limit is set to maxPixelBytes while it
//   reads, so that a picture whose header hides its size cannot make it allocate more.
// - When the header tells the size and pixel format, Qt decodes straight into the bitmap's
//   own bytes (with room for the picture when it takes more than the bitmap, given back
//   after) and the rows are converted there, top to bottom: memory holds the larger of the
//   two, never both. Otherwise memory holds the image Qt decodes and the bitmap, never a
//   second whole image. The rows of the common pixel formats are converted one by one, any
//   other format a strip at a time; a grey or paletted picture's filter runs on its table.
#pragma once

#include <QString>
#include <cstddef>

class QImage;

#include "vcl/image/BmpReader.h"
#include "vcl/image/TBitmap.h"

namespace vcl {

// Reads the first frame of the picture at path into a 24-bit bitmap, each row passed
// through filter (when there is one) as soon as it is converted.
//
// Throws Exception: FOpenError with the full path when the file cannot be opened or is no
// regular file; PictureUnreadable, naming the full path and Qt's reason, when it is no
// picture Qt reads, or is truncated or corrupt; PictureTooLargeToLoad when the picture
// needs more than maxPixelBytes (see above); OutOfResources when the memory cannot be had.
TBitmap ReadPicture(const QString& path, std::size_t maxPixelBytes = TBitmap::kMaxPixelBytes,
                    PixelFilter filter = nullptr);

// The bitmap of a picture Qt has decoded (of any format), each pixel as above, each row
// passed through filter. Throws the out-of-resources error when the bitmap would take more
// than maxPixelBytes or the memory cannot be had.
TBitmap ImageBitmap(const QImage& image, std::size_t maxPixelBytes = TBitmap::kMaxPixelBytes,
                    PixelFilter filter = nullptr);

}  // namespace vcl
