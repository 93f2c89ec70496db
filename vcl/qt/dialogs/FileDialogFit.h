// Sizing Qt's own file dialog to what it shows. At first, the dialog opens wide enough for
// the detail list's columns (names, and the sizes, types and dates of the folder's files),
// the whole text of the filter entry and its places list, within the screen; the Size,
// Type and Date columns widen to whatever folder the list then shows. A dialog the user
// resized opens at that size again.
#pragma once

#include <QSize>

class QFileDialog;
class QWidget;

namespace vcl {

// The size a dialog opens at: the size the user left it at (`remembered`, when valid), else
// `wanted`; in either case no larger than `available` (the screen's area less the desktop's
// frame) in each direction, and no smaller than `least` where the screen allows it.
QSize OpenSize(QSize wanted, QSize remembered, QSize least, QSize available);

// Widens the list's columns for the folder the dialog shows and lays the dialog out; returns
// the size at which no column, filter text or place is cut, with the list at one height
// whether or not it has read its folder yet. Where that is wider than widthLimit, the names
// column and the places list are narrowed towards what they show.
QSize FittingSize(QFileDialog& dialog, int widthLimit);

// Widens the Size, Type and Date columns to their contents each time the list has loaded a
// folder; the user's wider columns stay.
void KeepColumnsWhole(QFileDialog& dialog);

// Sizes the dialog as the functions above say, on the screen of `owner` (or the primary
// screen); `remembered` is invalid until the user has resized it once.
void SizeToFit(QFileDialog& dialog, const QWidget* owner, QSize remembered);

}  // namespace vcl
