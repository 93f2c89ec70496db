#include "vcl/qt/files/WholeFileWriter.h"

#include <QFileInfo>

#include "vcl/errors/Exception.h"

namespace vcl {

WholeFileWriter::WholeFileWriter(const QString& path) : file_(QFileInfo(path).absoluteFilePath()) {
  const QString fullPath = file_.fileName();
  // A folder of that name is refused before anything is written (the rename would fail
  // only once all the bytes were written beside it).
  if (QFileInfo(fullPath).isDir() || !file_.open(QIODevice::WriteOnly)) {
    throw Exception::FCreateError(fullPath.toStdString());
  }
}

WholeFileWriter::~WholeFileWriter() {
  if (!committed_ && file_.isOpen()) file_.cancelWriting();
}

void WholeFileWriter::Write(std::string_view bytes) {
  const char* data = bytes.data();
  auto left = static_cast<qint64>(bytes.size());
  while (left > 0) {
    const qint64 written = file_.write(data, left);
    if (written <= 0) throw Exception::WriteError();
    data += written;
    left -= written;
  }
}

void WholeFileWriter::Commit() {
  committed_ = true;
  if (!file_.commit()) throw Exception::WriteError();
}

void WriteWholeFile(const QString& path, std::string_view bytes) {
  WholeFileWriter file(path);
  file.Write(bytes);
  file.Commit();
}

}  // namespace vcl
