// Writing a file whole or not at all: the bytes go to a temporary file in the same folder,
// which is renamed into place once all of it is written (QSaveFile). A failure leaves the
// file as it was (or absent) and no temporary file behind. An existing file keeps its
// permissions; a symbolic link is followed and its target replaced.
#pragma once

#include <QString>
#include <string_view>

namespace vcl {

// Throws the file-create error with the full path when the file cannot be made (a folder
// that does not exist or cannot be written to, a folder of that name), and the write error
// when the bytes cannot be written or the file not put into place (a full disk).
void WriteWholeFile(const QString& path, std::string_view bytes);

}  // namespace vcl
