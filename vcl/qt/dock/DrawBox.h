// The 1-pixel boxes the classic desktop draws its raised and sunken edges with.
#pragma once

#include <QColor>
#include <QPainter>
#include <QRect>

namespace vcl {

// A 1-pixel box round r: the top row and the left column in one colour, the bottom row and
// the right column (with the corners they share with the others) in the other.
inline void DrawBox(QPainter& painter, const QRect& r, const QColor& topLeft,
                    const QColor& bottomRight) {
  if (r.width() <= 0 || r.height() <= 0) return;
  painter.fillRect(QRect(r.left(), r.top(), r.width() - 1, 1), topLeft);
  painter.fillRect(QRect(r.left(), r.top(), 1, r.height() - 1), topLeft);
  painter.fillRect(QRect(r.left(), r.bottom(), r.width(), 1), bottomRight);
  painter.fillRect(QRect(r.right(), r.top(), 1, r.height()), bottomRight);
}

}  // namespace vcl
