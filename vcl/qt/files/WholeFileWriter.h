// Writing a file whole or not at all: the bytes go to a temporary file in the same folder,
// which is renamed into place by Commit once all of them are written (QSaveFile). A writer
// destroyed before Commit, or one that failed, leaves the file as it was (or absent) and no
// temporary file behind. An existing file keeps its permissions; a symbolic link is
// followed and its target replaced.
#pragma once

#include <QSaveFile>
#include <QString>
#include <string_view>

namespace vcl {

class WholeFileWriter {
 public:
  // Throws the file-create error with the full path when the file cannot be made (a folder
  // that does not exist or cannot be written to, a folder of that name).
  explicit WholeFileWriter(const QString& path);
  ~WholeFileWriter();
  WholeFileWriter(const WholeFileWriter&) = delete;
  WholeFileWriter& operator=(const WholeFileWriter&) = delete;

  // Throw the write error when the bytes cannot be written or the file not put into place
  // (a full disk).
  void Write(std::string_view bytes);
  void Commit();

  // The file as a device, for an encoder that writes through one (a PNG encoder); what it
  // is given is committed or thrown away with the rest.
  QIODevice& Device() { return file_; }

 private:
  QSaveFile file_;
  bool committed_ = false;
};

// The whole of bytes to path, as a WholeFileWriter writes it.
void WriteWholeFile(const QString& path, std::string_view bytes);

}  // namespace vcl
