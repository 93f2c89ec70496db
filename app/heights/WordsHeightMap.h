// "Height from Words…": a height map drawn from typed words, the letters at one depth level
// and the rest at another.
//
// How the words are drawn:
// - Each line of the text (a line break is LF, CR LF, CR, U+2028 or U+2029) is laid out in
//   the font's outlines, unhinted, lines a line spacing apart. Each line is centred on its
//   own ink; an empty or blank line draws nothing but keeps its place between others.
// - The ink of all lines together is scaled, keeping the font's proportions, as large as it
//   fits inside a margin of one cell on every side (no margin on a side of fewer than three
//   cells), and centred in the map. The family and weight come from the font, never its size.
// - Bold from a family without a bold face is made by widening every stroke by 1/20 of the
//   font size, as a desktop emboldens such a font.
// - A cell whose centre lies inside the letters is a letter: every pixel is exactly
//   GreyOfLevel(letterLevel) or GreyOfLevel(backgroundLevel), nothing in between. Levels
//   outside 0..8 are taken as the nearest of them.
// - A text without ink (empty, blank) gives a map all background.
// The same settings give the same map, byte for byte, with the same font files.
#pragma once

#include <QFont>
#include <QString>

#include "vcl/image/TBitmap.h"

struct WordsMapSettings {
  QString text;     // one or more lines, any language
  QFont font;       // family and weight; the size is chosen to fit
  int width = 120;  // cells (pixels of the map)
  int height = 40;
  int letterLevel = 8;  // depth levels 0 (far) .. 8 (near)
  int backgroundLevel = 0;
};

// The map of the settings, width x height pixels. The bitmap is made by TBitmap's own
// constructor: a negative side throws the invalid-graphic error, a map beyond its limit the
// out-of-resources error, and a side of 0 gives an empty map.
vcl::TBitmap DrawWordsHeightMap(const WordsMapSettings& settings);

// What the dialog first shows: "3D" in bold Japanese Gothic (the first of "ＭＳ ゴシック",
// "IPAGothic", "IPAexGothic", "Noto Sans CJK JP", … that the desktop has, else its own
// font), near letters on a far background, 120 x 40 cells.
WordsMapSettings DefaultWordsMapSettings();
