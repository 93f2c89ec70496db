// What kind of file a path names, as the desktop's shared MIME database tells it: by its
// content and its name for a regular file, by its name alone for anything else (a pipe or
// a device is never opened to look).
#pragma once

#include <QString>

namespace vcl {

// A BMP picture (image/bmp or a type that derives from it).
bool IsBmpFile(const QString& path);

}  // namespace vcl
