#include "vcl/qt/files/FileKind.h"

#include <QBuffer>
#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QMimeDatabase>
#include <QMimeType>
#include <cstddef>
#include <cstdint>

#include "vcl/errors/Exception.h"
#include "vcl/io/InputFile.h"

namespace vcl {

namespace {

// The bytes a file's kind is read from.
constexpr std::size_t kHeadBytes = std::size_t{64} << 10;

// The first kHeadBytes of a regular file (or a link to one), opened as every load opens
// its file; false, and nothing read, for anything else or a file that cannot be read.
bool ReadHead(const QString& path, QByteArray& head) {
  try {
    InputFile file(QFile::encodeName(path).toStdString());
    head.resize(static_cast<qsizetype>(kHeadBytes));
    auto* into = reinterpret_cast<std::uint8_t*>(head.data());
    std::size_t got = 0;
    while (got < kHeadBytes) {
      const std::size_t read = file.Read(into + got, kHeadBytes - got);
      if (read == 0) break;
      got += read;
    }
    head.resize(static_cast<qsizetype>(got));
    return true;
  } catch (const Exception&) {
    return false;
  }
}

bool IsTextType(const QMimeType& type) {
  return type.name().startsWith(QLatin1String("text/")) ||
         type.inherits(QStringLiteral("text/plain"));
}

// A type some image reader of Qt's takes (or one deriving from such a type).
bool IsReadablePictureType(const QMimeType& type) {
  for (const QByteArray& name : QImageReader::supportedMimeTypes()) {
    if (type.inherits(QString::fromLatin1(name))) return true;
  }
  return false;
}

// The format name ("png", "bmp", …) of the Qt image reader that takes head by its content;
// empty when none does.
QByteArray PictureFormat(QByteArray& head) {
  QBuffer buffer(&head);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer);
  return reader.canRead() ? reader.format() : QByteArray();
}

}  // namespace

bool IsBmpFile(const QString& path) {
  const QFileInfo file(path);
  const QMimeDatabase database;
  const QMimeType type = database.mimeTypeForFile(
      file, file.isFile() ? QMimeDatabase::MatchDefault : QMimeDatabase::MatchExtension);
  return type.inherits(QStringLiteral("image/bmp"));
}

FileKindReading KindOfFile(const QString& path) {
  QByteArray head;
  if (!ReadHead(path, head) || head.isEmpty()) return {FileKind::Text, {}};

  const QMimeDatabase database;
  const QMimeType type = database.mimeTypeForData(head);
  if (type.inherits(QStringLiteral("image/bmp"))) return {FileKind::BmpPicture, {}};

  const QByteArray format = PictureFormat(head);
  if (!format.isEmpty() && (!IsTextType(type) || IsReadablePictureType(type))) {
    return {format == "bmp" ? FileKind::BmpPicture : FileKind::Picture, {}};
  }

  // A NUL byte is no character of a text, in code page 932 as in any other: a file that
  // holds one is taken for data, whatever its first bytes made it look like.
  const bool nul = head.contains('\0');
  const bool unknown = type.isDefault();
  if (!nul && (unknown || IsTextType(type))) return {FileKind::Text, {}};

  if (unknown && database.mimeTypeForFile(path, QMimeDatabase::MatchExtension)
                     .inherits(QStringLiteral("image/bmp"))) {
    return {FileKind::BmpPicture, {}};
  }
  if (unknown)
    return {FileKind::Neither, QStringLiteral("it holds NUL bytes and is of no known type")};
  QString why = QStringLiteral("its content is %1, “%2”").arg(type.name(), type.comment());
  if (nul && IsTextType(type)) why += QStringLiteral(" with NUL bytes, as no text has");
  return {FileKind::Neither, why};
}

}  // namespace vcl
