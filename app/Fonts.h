// The window's fonts: the first family the desktop has of each, at a height in pixels.
#pragma once

#include <QFont>
#include <QStringList>

namespace fonts {

inline QFont FontOf(const QStringList& families, int pixels) {
  QFont font;
  font.setFamilies(families);
  font.setPixelSize(pixels);
  return font;
}

// The window's own, which its bars and captions use.
inline QFont Window() {
  return FontOf({QStringLiteral("ＭＳ Ｐゴシック"), QStringLiteral("IPAPGothic")}, 12);
}
// The input view's.
inline QFont InputText() {
  return FontOf({QStringLiteral("FixedSys"), QStringLiteral("IPAGothic")}, 19);
}
// The output view's, fixed pitch.
inline QFont Output() {
  return FontOf({QStringLiteral("ＭＳ ゴシック"), QStringLiteral("IPAGothic")}, 11);
}

}  // namespace fonts
