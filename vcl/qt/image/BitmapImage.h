// A bitmap as Qt's picture, drawn straight from the bitmap's own pixel bytes: the picture
// (and every copy Qt makes of it) holds those bytes until the last of them goes, and never
// writes them, so the bitmap may change or go meanwhile without the picture seeing it.
#pragma once

#include <QImage>

#include "vcl/image/TBitmap.h"

namespace vcl {

// The picture of bitmap, its rows blue, green, red (QImage::Format_BGR888); a null image
// for an empty bitmap.
QImage BitmapImage(const TBitmap& bitmap);

}  // namespace vcl
