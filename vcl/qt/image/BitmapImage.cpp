#include "vcl/qt/image/BitmapImage.h"

#include <cstdint>
#include <memory>

namespace vcl {

namespace {

using Hold = std::shared_ptr<const std::uint8_t>;

// Called by Qt when the last copy of the picture goes.
void Release(void* hold) { delete static_cast<Hold*>(hold); }

}  // namespace

QImage BitmapImage(const TBitmap& bitmap) {
  if (bitmap.Empty()) return {};
  auto hold = std::make_unique<Hold>(bitmap.SharedBits());
  // Made from const bytes, the picture reads them where they are; a painter on it, or
  // bits(), gives it a copy of its own first.
  const std::uint8_t* const bits = hold->get();
  QImage picture(bits, bitmap.Width(), bitmap.Height(), static_cast<qsizetype>(bitmap.RowStride()),
                 QImage::Format_BGR888, Release, hold.get());
  // Qt takes the hold only with a picture it could make.
  if (!picture.isNull()) static_cast<void>(hold.release());
  return picture;
}

}  // namespace vcl
