#include "vcl/qt/files/FileKind.h"

#include <QFileInfo>
#include <QMimeDatabase>
#include <QMimeType>

namespace vcl {

bool IsBmpFile(const QString& path) {
  const QFileInfo file(path);
  const QMimeDatabase database;
  const QMimeType type = database.mimeTypeForFile(
      file, file.isFile() ? QMimeDatabase::MatchDefault : QMimeDatabase::MatchExtension);
  return type.inherits(QStringLiteral("image/bmp"));
}

}  // namespace vcl
