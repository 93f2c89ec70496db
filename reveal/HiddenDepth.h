// "Show Hidden Picture": reads back the depth a text stereogram block hides, from its bytes
// alone.
//
// A block repeats each line's glyphs: a cell shows the glyph of the cell `separation` to its
// left, the separation standing for the depth there (the nearer, the smaller). The reader
// finds, for every cell, the separations at which the line repeats its glyph, and picks one.
//
// Decisions where the bytes leave room:
// - Lines end in CR LF, LF or CR. A cell is two bytes (the blocks "Make 3D Text" writes,
//   and any block of two-byte glyphs) or one byte (ASCII stereograms): the reading of the
//   two that explains the block's lines is taken, two bytes when both explain them alike
//   with the same separations in bytes. A line's last byte that makes no whole two-byte
//   cell is a cell of its own that repeats nothing.
// - Separations run from 2 to kMaxSeparation cells; a block whose separations all lie in
//   2..10 two-byte cells is read as the program's own, with no separation beyond 10.
// - Where several separations fit a cell, the left neighbour's is taken, else the one of
//   the cell above, else the smallest: the glyphs are the same whichever is taken.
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

namespace reveal {

inline constexpr int kMaxSeparation = 40;
// The fewest cells the picture may hold whatever the input's size.
inline constexpr std::size_t kMinPictureCells = 65536;

struct HiddenDepth {
  int width = 0;      // cells in the longest line
  int height = 0;     // lines
  int cellBytes = 2;  // 1 (one-byte cells, e.g. ASCII stereograms) or 2
  // Row-major, width * height: the distance in cells to the cell whose glyph this cell
  // repeats, or 0 where nothing is hidden (the first cells of a line, a line that is not
  // part of the block, cells past a line's end, a cell no repeat explains).
  std::vector<std::uint8_t> separations;
};

// Reads the depth hidden in code page 932 bytes (any bytes are taken).
HiddenDepth ReadHiddenDepth(std::string_view cp932Bytes);

// One grey byte a cell, nearer brighter: when every separation found is 2..10 two-byte
// cells (the program's own blocks) the grey is generator::GreyOfLevel(10 - s); otherwise
// the largest separation found is black, the smallest white, linear between (white when
// all are the same). 0 (black) where nothing is hidden.
std::vector<std::uint8_t> DepthGreys(const HiddenDepth& depth);

}  // namespace reveal
