#include "vcl/qt/WriteWholeFile.h"

#include <QFileInfo>
#include <QSaveFile>

#include "vcl/Exception.h"

namespace vcl {

void WriteWholeFile(const QString& path, std::string_view bytes) {
  const QString fullPath = QFileInfo(path).absoluteFilePath();
  // A folder of that name is refused before anything is written (the rename would fail
  // only once all the bytes were written beside it).
  if (QFileInfo(fullPath).isDir()) throw Exception::FCreateError(fullPath.toStdString());
  QSaveFile file(fullPath);
  if (!file.open(QIODevice::WriteOnly)) throw Exception::FCreateError(fullPath.toStdString());
  const char* data = bytes.data();
  auto left = static_cast<qint64>(bytes.size());
  while (left > 0) {
    const qint64 written = file.write(data, left);
    if (written <= 0) {
      file.cancelWriting();
      throw Exception::WriteError();
    }
    data += written;
    left -= written;
  }
  if (!file.commit()) throw Exception::WriteError();
}

}  // namespace vcl
