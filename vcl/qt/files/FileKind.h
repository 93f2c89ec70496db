// What kind of file a path names, as the desktop's shared MIME database and Qt's image
// readers tell it: by its content and its name for a regular file, by its name alone for
// anything else (a pipe or a device is never opened to look).
#pragma once

#include <QString>

namespace vcl {

// A BMP picture (image/bmp or a type that derives from it).
bool IsBmpFile(const QString& path);

// What the program does with a file from outside (the command line, a drop): a BMP goes
// to the program's own BMP reader, another picture to Qt's image readers, a text to the
// text view, and anything else is refused.
enum class FileKind { BmpPicture, Picture, Text, Neither };

struct FileKindReading {
  FileKind kind;
  // For Neither, what the file holds in words, for the message that refuses it; e.g.
  // "its content is application/pdf, “PDF document”". Empty for the other kinds.
  QString why;
};

// Looks at no more than the first 64 KiB of a regular file (or a link to one), in turn:
// - BmpPicture when the content is a BMP (image/bmp or a type deriving from it), or when
//   Qt's readers take it as their "bmp" format;
// - Picture when one of Qt's image readers can read it by its content (an ICO is a
//   picture), unless the content is a text of a type no image reader takes (a C header
//   starting "#define" is a text, an XPM picture a picture);
// - Text when the content is text/* or a type deriving from text/plain, when the file is
//   empty, or when its type is unknown and those bytes hold no NUL byte (code page 932
//   texts are often of no known type);
// - BmpPicture when the content is of no known type but the name says BMP, as IsBmpFile
//   does: the BMP reader then has its say;
// - Neither for anything else: a PDF, an archive, data with NUL bytes.
// A path that is no regular file (missing, a folder, a pipe, a device) or cannot be opened
// is Text, never opened, so that loading it as a text gives the open error as ever.
FileKindReading KindOfFile(const QString& path);

}  // namespace vcl
