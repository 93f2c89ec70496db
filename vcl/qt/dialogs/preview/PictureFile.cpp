#include "vcl/qt/dialogs/preview/PictureFile.h"

#include <QBuffer>
#include <QByteArray>
#include <QFile>
#include <QImageReader>
#include <cstdint>
#include <exception>
#include <span>
#include <string>

#include "vcl/image/BmpReader.h"
#include "vcl/io/InputFile.h"
#include "vcl/qt/dialogs/preview/MetafileImage.h"
#include "vcl/qt/image/BitmapImage.h"

namespace vcl {

namespace {

using Bytes = std::span<const std::uint8_t>;

std::uint16_t Word(Bytes bytes, std::size_t at) {
  return static_cast<std::uint16_t>(bytes[at] | bytes[at + 1] << 8);
}

std::uint32_t DWord(Bytes bytes, std::size_t at) {
  return static_cast<std::uint32_t>(Word(bytes, at)) |
         static_cast<std::uint32_t>(Word(bytes, at + 2)) << 16;
}

bool IsBmp(Bytes bytes) { return bytes.size() >= 2 && bytes[0] == 'B' && bytes[1] == 'M'; }

// ICONDIR: reserved 0, type 1 (icon) or 2 (cursor), the number of entries.
bool IsIcon(Bytes bytes) {
  return bytes.size() >= 6 && Word(bytes, 0) == 0 && (Word(bytes, 2) == 1 || Word(bytes, 2) == 2) &&
         Word(bytes, 4) > 0;
}

// The placeable header's key; a plain WMF header (type 1 in memory or 2 on disk, nine
// words long, version 0x100 or 0x300); the first record EMR_HEADER with " EMF" at 40.
bool IsMetafile(Bytes bytes) {
  if (bytes.size() >= 4 && DWord(bytes, 0) == 0x9AC6CDD7u) return true;
  if (bytes.size() >= 18 && (Word(bytes, 0) == 1 || Word(bytes, 0) == 2) && Word(bytes, 2) == 9 &&
      (Word(bytes, 4) == 0x100 || Word(bytes, 4) == 0x300)) {
    return true;
  }
  return bytes.size() >= 44 && DWord(bytes, 0) == 1 && DWord(bytes, 40) == 0x464D4520u;
}

QImage FromBmp(Bytes bytes) {
  // The picture keeps the bitmap's bytes: no second copy of a large picture.
  return BitmapImage(ReadBmp(bytes, kMaxPreviewPixelBytes));
}

QImage FromIcon(Bytes bytes) {
  QByteArray data = QByteArray::fromRawData(reinterpret_cast<const char*>(bytes.data()),
                                            static_cast<qsizetype>(bytes.size()));
  QBuffer buffer(&data);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer, "ico");
  QImage largest;
  const int count = reader.imageCount();
  for (int i = 0; i < count; ++i) {
    if (!reader.jumpToImage(i)) break;
    QImage image = reader.read();
    if (image.isNull()) continue;
    const auto area = static_cast<qint64>(image.width()) * image.height();
    if (largest.isNull() || area > static_cast<qint64>(largest.width()) * largest.height()) {
      largest = std::move(image);
    }
  }
  return largest;
}

QImage Load(const QString& path) {
  // Opened as every load opens its file, so only regular files: a pipe or a device could
  // wait or never end.
  InputFile file(QFile::encodeName(path).toStdString());
  const std::size_t size = file.SizeHint();
  if (size == 0 || size > kMaxPreviewFileBytes) return {};

  const FileContent content = file.ReadToEnd();
  const Bytes bytes(content.data(), content.size());
  if (IsBmp(bytes)) return FromBmp(bytes);
  if (IsIcon(bytes)) return FromIcon(bytes);
  if (IsMetafile(bytes)) return RenderMetafile(bytes);
  return {};
}

}  // namespace

QImage ReadPictureFile(const QString& path) {
  try {
    return Load(path);
  } catch (const std::exception&) {
    // vcl::Exception from the reader or the file, std::bad_alloc: nothing to show.
    return {};
  }
}

}  // namespace vcl
