// "Show Hidden Picture": reads back the depth a text stereogram block hides, from its bytes
// alone.
//
// A block repeats each line's glyphs: a cell shows the glyph of the cell `separation` to its
// left, the separation standing for the depth there (the nearer, the smaller). The reader
// finds, for every cell, the separations at which the line repeats its glyph, and picks one.
//
// Decisions where the bytes leave room:
// - Lines end in CR LF, LF or CR. A cell is two bytes or one. The program's own blocks are
//   two bytes a cell whatever the text, and told by nearly every cell fitting a separation
//   of 2..10 cells; they are read with no separation beyond 10. Other blocks are a byte a
//   cell when their lines repeat at odd distances in bytes (which two-byte cells never do)
//   or when their text is not made of two-byte characters, else two bytes a cell. A line's
//   last byte that makes no whole two-byte cell is a cell that repeats nothing.
// - Separations run from 2 to kMaxSeparation cells.
// - Where several separations fit a cell the glyphs are the same whichever is taken. Each
//   line is read from the left keeping the left neighbour's separation while it fits, and
//   from the right keeping the right neighbour's; a cell where the neighbour's does not fit
//   takes the one that goes on fitting furthest, then the one above, then the smallest. Where
//   the two readings disagree (around a change of depth) the one carried from a cell only
//   one separation fits wins, and when both are, each takes its half of the stretch.
// - In the program's own blocks a line alone often cannot tell where a near region ends:
//   after a region at a separation that divides 10 (2 or 5) the far one repeats its
//   periodic glyphs, so the line's bytes to its end are those of the region going on. There
//   a cell several separations fit takes, of those, the separation of the nearest cell only
//   one fits, over the cells beside, above and below (a step up or down counting as two and
//   a half steps across), as far as the separation goes on fitting; a cell no such cell reaches
//   keeps its line's reading. This reads a disc at level 8 about 94 % exact instead of 77 %;
//   the rest lies in no byte.
// - A line's cells before its first run, up to the last of them that repeats the line's
//   first cell, are its fresh glyphs and hide nothing; so does a line of one or two glyphs.
// - A line is part of the block when most of it repeats in runs of at least four cells at
//   one separation; any other line (a title such as "Memo_Output", prose, junk) comes back
//   blank.
// - A first line shorter than the second ends where the second ends (a selection that
//   starts inside a row), so its cells stand under the right columns.
// - The picture holds at most about twice as many cells as the input has bytes (and at
//   least kMinPictureCells): lines are cut at the width that keeps it so, which only input
//   made of very uneven lines ever needs. So the time and memory are linear in the input.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "vcl/memory/HugePageAllocator.h"

namespace reveal {

inline constexpr int kMaxSeparation = 40;
// The fewest cells the picture may hold whatever the input's size.
inline constexpr std::size_t kMinPictureCells = 65536;

// A byte a cell. A block's picture has millions of cells, so its bytes come from huge
// pages: fresh memory costs the first write to each page, and huge pages are far fewer.
using CellBytes = std::vector<std::uint8_t, vcl::HugePageAllocator<std::uint8_t>>;

struct HiddenDepth {
  int width = 0;      // cells in the longest line
  int height = 0;     // lines
  int cellBytes = 2;  // 1 (one-byte cells, e.g. ASCII stereograms) or 2
  // Row-major, width * height: the distance in cells to the cell whose glyph this cell
  // repeats, or 0 where nothing is hidden (the first cells of a line, a line that is not
  // part of the block, cells past a line's end, a cell no repeat explains).
  CellBytes separations;
};

// Reads the depth hidden in code page 932 bytes (any bytes are taken).
HiddenDepth ReadHiddenDepth(std::string_view cp932Bytes);

// One grey byte a cell, nearer brighter: when every separation found is 2..10 two-byte
// cells (the program's own blocks) the grey is generator::GreyOfLevel(10 - s); otherwise
// the largest separation found is black, the smallest white, linear between (white when
// all are the same). 0 (black) where nothing is hidden.
CellBytes DepthGreys(const HiddenDepth& depth);

}  // namespace reveal
