#include "reveal/HiddenDepth.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <memory>

#include "generator/DepthLevel.h"
#include "vcl/text/Cp932.h"

namespace reveal {

namespace {

// The separations that fit each cell, as bits (bit s for separation s).
using Fits = std::vector<std::uint16_t, vcl::HugePageAllocator<std::uint16_t>>;

// The largest separation of the program's own blocks (depth level 0).
constexpr int kOwnMaxSeparation = generator::PatternPeriod;
// A line is part of the block when it repeats in runs of at least this many cells.
constexpr int kMinRun = 4;
// The separations of the program's own blocks, as mask bits.
constexpr std::uint64_t kOwnSeparations =
    ((std::uint64_t{1} << (kOwnMaxSeparation + 1)) - 1) & ~std::uint64_t{3};
// How far ahead a guess looks for the separation that goes on fitting.
constexpr std::size_t kLookAhead = 64;
// How far a separation carried to the next cell of a line, or to the cell above or below,
// counts when a cell takes the nearest cell's: a step up or down counts two and a half steps
// across, which reads the maps tried best (a step across is the likelier of the two to stay
// inside a region).
constexpr int kStepAcross = 2;
constexpr int kStepDown = 5;
// Lines read both ways to choose the cell width: spread evenly over the input.
constexpr std::size_t kSampleLines = 32;

struct Line {
  std::size_t begin = 0;
  std::size_t size = 0;
};

// Lines end in CR LF, LF or CR; text after the last break is a line of its own.
std::vector<Line> SplitLines(std::string_view bytes) {
  std::vector<Line> lines;
  if (bytes.empty()) return lines;
  const char* const data = bytes.data();
  const char* const end = data + bytes.size();
  // The next CR and the next LF at or after p, each found once.
  const auto next = [end](const char* from, char byte) {
    const void* at = std::memchr(from, byte, static_cast<std::size_t>(end - from));
    return at ? static_cast<const char*>(at) : end;
  };
  const char* p = data;
  const char* cr = next(p, '\r');
  const char* lf = next(p, '\n');
  while (p < end) {
    if (cr < p) cr = next(p, '\r');
    if (lf < p) lf = next(p, '\n');
    const char* const lineEnd = std::min(cr, lf);
    lines.push_back({static_cast<std::size_t>(p - data), static_cast<std::size_t>(lineEnd - p)});
    if (lineEnd == end) break;
    p = lineEnd + 1;
    if (*lineEnd == '\r' && p < end && *p == '\n') ++p;
  }
  return lines;
}

// Where a line's cells go in its picture row: `skip` bytes at its start belong to a cell
// before it (half a two-byte cell), and its first cell stands in column `offset`.
struct Placement {
  std::size_t skip = 0;
  std::size_t offset = 0;
};

// A first line shorter than the second is the end of a row: it ends where the second ends.
Placement PlacementOf(const std::vector<Line>& lines, std::size_t index, int cellBytes) {
  if (index != 0 || lines.size() < 2 || lines[1].size <= lines[0].size) return {};
  const std::size_t pad = lines[1].size - lines[0].size;
  if (cellBytes == 1) return {0, pad};
  return {pad % 2, (pad + 1) / 2};
}

// The cells of a line after `skip` bytes: whole cells, then a half cell when a byte is left.
std::size_t CellCount(const Line& line, std::size_t skip, int cellBytes) {
  const std::size_t bytes = line.size > skip ? line.size - skip : 0;
  return cellBytes == 1 ? bytes : (bytes + 1) / 2;
}

struct LineTally {
  bool partOfBlock = false;
  std::size_t cells = 0;     // cells with a separation
  std::size_t cellsOwn = 0;  // of them, cells that fit a separation of 2..10
  std::size_t cellsOdd = 0;  // of them, cells at an odd separation
};

// Reads lines one at a time: Cell holds one cell's bytes, Mask one bit a separation.
template <class Cell, class Mask>
class LineReader {
 public:
  LineReader(int cellBytes, int maxSeparation)
      : cellBytes_(cellBytes), maxSeparation_(maxSeparation) {}

  // Writes the separations of `count` cells of the line, from byte `skip` on, to out, and
  // returns what it found; a line that is not part of the block is left all 0. above is the
  // row above's separations at the same columns, or null.
  LineTally Read(const unsigned char* bytes, std::size_t available, std::size_t count,
                 const std::uint8_t* above, std::uint8_t* out) {
    // Whole cells; a last half cell repeats nothing.
    const std::size_t whole = std::min(count, available / static_cast<std::size_t>(cellBytes_));
    cells_.resize(whole);
    if constexpr (sizeof(Cell) == 1) {
      std::copy_n(bytes, whole, cells_.begin());
    } else {
      for (std::size_t j = 0; j < whole; ++j)
        cells_[j] = static_cast<Cell>(bytes[2 * j] | bytes[2 * j + 1] << 8);
    }
    // A line of one or two glyphs repeats at any separation, and so hides nothing.
    if (FewGlyphs(whole)) {
      std::fill(out, out + count, std::uint8_t{0});
      return {};
    }
    FindRepeats(whole);
    masks_.resize(count, Mask{0});

    // Read from the left, keeping the left neighbour's separation while it fits, and from
    // the right, keeping the right neighbour's: where a separation changes, the old one
    // often goes on fitting a few cells past the change, and the new one a few cells before
    // it, so the two disagree just around each change.
    forward_.resize(count);
    backward_.resize(count);
    Pass(0, count, 1, above, forward_.data());
    Pass(count - 1, std::size_t(0) - 1, std::size_t(0) - 1, above, backward_.data());
    Merge(count, out);
    return Judge(out, masks_.data(), count);
  }

  // The separations that fit each cell of the line last read, one bit each.
  const Mask* Masks() const { return masks_.data(); }

 private:
  bool FewGlyphs(std::size_t count) const {
    if (count < 3) return true;
    std::size_t j = 1;
    while (j < count && cells_[j] == cells_[0]) ++j;
    if (j == count) return true;
    const Cell other = cells_[j];
    while (j < count && (cells_[j] == cells_[0] || cells_[j] == other)) ++j;
    return j == count;
  }

  // masks_[j] has bit s set when cell j shows the glyph of cell j - s.
  void FindRepeats(std::size_t count) {
    masks_.assign(count, Mask{0});
    const std::size_t largest =
        std::min<std::size_t>(static_cast<std::size_t>(maxSeparation_), count > 0 ? count - 1 : 0);
    Mask* __restrict const masks = masks_.data();
    const Cell* __restrict const cells = cells_.data();
    // One separation at a time over the whole line, without a branch, so that the compiler
    // compares many cells at once (see CMakeLists.txt).
    for (std::size_t s = 2; s <= largest; ++s) {
      const auto bit = static_cast<Mask>(Mask{1} << s);
      for (std::size_t j = s; j < count; ++j)
        masks[j] = static_cast<Mask>(masks[j] |
                                     (bit & static_cast<Mask>(-Mask(cells[j] == cells[j - s]))));
    }
  }

  // A separation and whether it is anchored: the only one that fits here, or carried on
  // from an anchored neighbour. One that is not is a guess (the one above, or the smallest).
  static constexpr std::uint8_t kAnchored = 0x80;

  // Picks a separation for cells from `from` to before `to`, going by `step`: the only one
  // that fits, the previous cell's, or a guess.
  void Pass(std::size_t from, std::size_t to, std::size_t step, const std::uint8_t* above,
            std::uint8_t* picked) const {
    int previous = 0;
    bool anchored = false;
    for (std::size_t j = from; j != to; j += step) {
      const Mask mask = masks_[j];
      const bool only = (mask & (mask - 1)) == 0;
      int separation = previous;
      // The previous cell's separation fitting is by far the most common case, so it comes
      // first: anchored when it is the only one, or was anchored already.
      if (mask >> previous & 1) {
        anchored = anchored || only;
      } else if (mask == 0) {
        separation = 0;
        anchored = false;
      } else if (only) {
        separation = std::countr_zero(mask);
        anchored = true;
      } else {
        separation = Guess(mask, j, to, step, above ? above[j] : 0);
        anchored = false;
      }
      picked[j] = static_cast<std::uint8_t>(separation | (anchored ? kAnchored : 0));
      previous = separation;
    }
  }

  // Of several separations that fit cell j, the one that goes on fitting furthest ahead
  // (up to kLookAhead cells), then the one above, then the smallest.
  int Guess(Mask mask, std::size_t j, std::size_t to, std::size_t step, int up) const {
    // The separations still fitting, cell after cell, until none would be left.
    Mask alive = mask;
    std::size_t k = j + step;
    for (std::size_t reach = 1; reach < kLookAhead && k != to; ++reach, k += step) {
      const auto next = static_cast<Mask>(alive & masks_[k]);
      if (next == 0) break;
      alive = next;
    }
    return alive >> up & 1 ? up : std::countr_zero(alive);
  }

  // Where the two readings disagree: the anchored one; where both are anchored, the left
  // half of the stretch from the left, the right half from the right; where neither is, the
  // reading from the left.
  void Merge(std::size_t count, std::uint8_t* out) const {
    constexpr auto kValue = static_cast<std::uint8_t>(~kAnchored);
    for (std::size_t j = 0; j < count;) {
      if ((forward_[j] & kValue) == (backward_[j] & kValue)) {
        out[j] = forward_[j] & kValue;
        ++j;
        continue;
      }
      std::size_t end = j + 1;
      while (end < count && (forward_[end] & kValue) != (backward_[end] & kValue)) ++end;
      const std::size_t middle = j + (end - j) / 2;
      for (std::size_t k = j; k < end; ++k) {
        const bool fromLeft = (forward_[k] & kAnchored) != 0;
        const bool fromRight = (backward_[k] & kAnchored) != 0;
        const bool useRight = fromRight && (!fromLeft || k >= middle);
        out[k] = (useRight ? backward_[k] : forward_[k]) & kValue;
      }
      j = end;
    }
  }

  // Whether the line is part of the block; clears it when it is not, and its fresh cells when
  // it is.
  static LineTally Judge(std::uint8_t* row, const Mask* masks, std::size_t count) {
    LineTally tally;
    std::size_t inRuns = 0;
    std::size_t firstRun = count;
    for (std::size_t j = 0; j < count;) {
      std::size_t end = j + 1;
      while (end < count && row[end] == row[j]) ++end;
      if (row[j] != 0 && end - j >= static_cast<std::size_t>(kMinRun)) {
        inRuns += end - j;
        firstRun = std::min(firstRun, j);
      }
      j = end;
    }
    tally.partOfBlock = inRuns >= static_cast<std::size_t>(kMinRun) &&
                        2 * inRuns >= count - firstRun && 4 * inRuns >= count;
    if (!tally.partOfBlock) {
      std::fill(row, row + count, std::uint8_t{0});
      return tally;
    }
    // The line's fresh glyphs come before its first run, up to the last cell before it that
    // repeats the line's first cell (where a block's first period ends).
    std::size_t fresh = firstRun;
    for (std::size_t j = std::min(firstRun, std::size_t{255}); j > 0; --j) {
      if (row[j] == j) {
        fresh = j;
        break;
      }
    }
    std::fill(row, row + fresh, std::uint8_t{0});
    for (std::size_t j = 0; j < count; ++j) {
      if (row[j] == 0) continue;
      ++tally.cells;
      tally.cellsOwn += (masks[j] & kOwnSeparations) != 0;
      tally.cellsOdd += row[j] & 1;
    }
    return tally;
  }

  int cellBytes_;
  int maxSeparation_;
  std::vector<Cell> cells_;
  std::vector<Mask> masks_;
  std::vector<std::uint8_t> forward_;
  std::vector<std::uint8_t> backward_;
};

struct Reading {
  std::size_t bytesExplained = 0;
  std::size_t cells = 0;
  std::size_t cellsOwn = 0;
  std::size_t cellsOdd = 0;
  std::size_t bytes = 0;
  std::size_t leadBytes = 0;  // bytes that start a two-byte character in code page 932
};

// A few lines read with cells of cellBytes and every separation allowed.
template <class Cell>
Reading ReadSample(std::string_view bytes, const std::vector<Line>& lines, int cellBytes) {
  LineReader<Cell, std::uint64_t> reader(cellBytes, kMaxSeparation);
  Reading reading;
  std::vector<std::uint8_t> row;
  const std::size_t step = std::max<std::size_t>(1, lines.size() / kSampleLines);
  for (std::size_t i = 0; i < lines.size(); i += step) {
    const Placement place = PlacementOf(lines, i, cellBytes);
    const std::size_t skip = std::min(place.skip, lines[i].size);
    const std::size_t count = std::min<std::size_t>(CellCount(lines[i], skip, cellBytes), 4096);
    row.resize(count);
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data()) + lines[i].begin + skip;
    const LineTally tally = reader.Read(data, lines[i].size - skip, count, nullptr, row.data());
    reading.bytesExplained += tally.cells * static_cast<std::size_t>(cellBytes);
    reading.cells += tally.cells;
    reading.cellsOwn += tally.cellsOwn;
    reading.cellsOdd += tally.cellsOdd;
    reading.bytes += lines[i].size;
    const auto* line = reinterpret_cast<const unsigned char*>(bytes.data()) + lines[i].begin;
    reading.leadBytes += static_cast<std::size_t>(
        std::count_if(line, line + std::min<std::size_t>(lines[i].size, 8192),
                      [](unsigned char b) { return vcl::IsLeadByte(b); }));
  }
  return reading;
}

// Reads every line into depth; fits, when given, gets the separations that fit each cell as
// bits (0 where nothing is hidden).
template <class Cell, class Mask>
void ReadAll(std::string_view bytes, const std::vector<Line>& lines, int maxSeparation,
             HiddenDepth& depth, Fits* fits = nullptr) {
  LineReader<Cell, Mask> reader(depth.cellBytes, maxSeparation);
  const auto width = static_cast<std::size_t>(depth.width);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const Placement place = PlacementOf(lines, i, depth.cellBytes);
    const std::size_t skip = std::min(place.skip, lines[i].size);
    if (place.offset >= width) continue;
    const std::size_t count =
        std::min(CellCount(lines[i], skip, depth.cellBytes), width - place.offset);
    std::uint8_t* const row = depth.separations.data() + i * width;
    const std::uint8_t* const above = i > 0 ? row - width + place.offset : nullptr;
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data()) + lines[i].begin + skip;
    reader.Read(data, lines[i].size - skip, count, above, row + place.offset);
    if (fits != nullptr) {
      std::uint16_t* const fitsRow = fits->data() + i * width + place.offset;
      for (std::size_t j = 0; j < count; ++j)
        fitsRow[j] = row[place.offset + j] != 0 ? static_cast<std::uint16_t>(reader.Masks()[j]) : 0;
    }
  }
}

// Carries separations from the cells only one separation fits to the cells several fit, over
// the four neighbours: a cell takes the separation of the nearest such cell among those that
// fit it, a step across counting kStepAcross and a step up or down kStepDown (ties go to the
// smaller separation); a cell no such cell reaches keeps its line's reading. fits holds the
// separations that fit each cell (0 where nothing is hidden).
//
// The distances are found in sweeps, as a distance transform does: down the rows, each row
// taking from the one above and then carried across it both ways, and then up the rows, each
// row taking from the one below. That misses the paths that come back down after going up, or
// turn across after coming up, which changes a few cells in a thousand on the maps tried, and
// costs a few passes over the cells: the time stays linear, about as long as reading the lines.
void Spread(const Fits& fits, std::size_t width, CellBytes& out) {
  const std::size_t total = out.size();
  const std::size_t rows = total / width;
  const std::uint16_t* const mask = fits.data();
  // Each cell's nearest: the distance times 65536 plus the separation's bit; a bit of 0 fits
  // no cell, so a cell nothing reached yet passes nothing on. A distance past 65535 (a path
  // longer than that) comes round to a small one: the separation it carries still fits.
  constexpr std::uint32_t kNone = 0xFFFF0000;
  constexpr std::uint32_t kAcross = std::uint32_t{kStepAcross} << 16;
  constexpr std::uint32_t kDown = std::uint32_t{kStepDown} << 16;
  const auto nearest = std::make_unique_for_overwrite<std::uint32_t[]>(total);
  // The better of what the cell of mask m has and what a neighbour offers it.
  const auto better = [](std::uint16_t m, std::uint32_t has, std::uint32_t offer) {
    return (m & offer & 0xFFFF) != 0 && offer < has ? offer : has;
  };
  std::vector<std::uint32_t> leftward(width);
  std::vector<std::uint32_t> rightward(width);
  for (std::size_t i = 0; i < rows; ++i) {
    std::uint32_t* const row = nearest.get() + i * width;
    const std::uint16_t* const m = mask + i * width;
    for (std::size_t j = 0; j < width; ++j)
      row[j] = m[j] != 0 && (m[j] & (m[j] - 1)) == 0 ? m[j] : kNone;
    if (i > 0) {
      const std::uint32_t* const above = row - width;
      for (std::size_t j = 0; j < width; ++j) row[j] = better(m[j], row[j], above[j] + kDown);
    }
    // Carried across from the left and from the right at once (two chains of cells, each
    // waiting on its previous cell, go faster side by side), then the nearer of the two.
    std::uint32_t fromLeft = kNone;
    std::uint32_t fromRight = kNone;
    for (std::size_t j = 0, r = width - 1; j < width; ++j, --r) {
      fromLeft = better(m[j], row[j], fromLeft + kAcross);
      fromRight = better(m[r], row[r], fromRight + kAcross);
      leftward[j] = fromLeft;
      rightward[r] = fromRight;
    }
    for (std::size_t j = 0; j < width; ++j) row[j] = std::min(leftward[j], rightward[j]);
  }
  for (std::size_t i = rows; i-- > 0;) {
    std::uint32_t* const row = nearest.get() + i * width;
    const std::uint16_t* const m = mask + i * width;
    if (i + 1 < rows) {
      const std::uint32_t* const below = row + width;
      for (std::size_t j = 0; j < width; ++j) row[j] = better(m[j], row[j], below[j] + kDown);
    }
    std::uint8_t* const separations = out.data() + i * width;
    for (std::size_t j = 0; j < width; ++j) {
      const std::uint32_t bit = row[j] & 0xFFFF;
      if (bit != 0) separations[j] = static_cast<std::uint8_t>(std::countr_zero(bit));
    }
  }
}

}  // namespace

HiddenDepth ReadHiddenDepth(std::string_view cp932Bytes) {
  HiddenDepth depth;
  const std::vector<Line> lines = SplitLines(cp932Bytes);
  if (lines.empty()) return depth;

  // The cell width. The program's own blocks are two bytes a cell, whatever the text: nearly
  // every cell fits a separation of 2..10 cells (cells of other blocks fit one of them by
  // chance now and then, but far from all). Otherwise a byte a cell when the lines repeat
  // at odd distances in bytes, which two-byte cells never do, or when the text is not made
  // of two-byte characters; two bytes a cell for a text of two-byte characters.
  const Reading two = ReadSample<std::uint16_t>(cp932Bytes, lines, 2);
  const Reading one = ReadSample<std::uint8_t>(cp932Bytes, lines, 1);
  const bool own = two.cells > 0 && 100 * two.cellsOwn >= 99 * two.cells;
  const bool oddRepeats = 20 * one.cellsOdd >= one.cells && one.cells > 0 &&
                          100 * one.bytesExplained >= 95 * two.bytesExplained;
  const bool singleBytes = 10 * one.leadBytes < one.bytes;
  depth.cellBytes = !own && (oddRepeats || singleBytes) ? 1 : 2;

  // The picture's size: the longest line, cut so that it holds at most about twice as many
  // cells as there are bytes.
  std::size_t longest = 0;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const Placement place = PlacementOf(lines, i, depth.cellBytes);
    longest = std::max(longest, place.offset + CellCount(lines[i], place.skip, depth.cellBytes));
  }
  const std::size_t budget = std::max(kMinPictureCells, 2 * cp932Bytes.size());
  const std::size_t width = std::min(longest, std::max<std::size_t>(1, budget / lines.size()));
  depth.width = static_cast<int>(width);
  depth.height = static_cast<int>(lines.size());
  depth.separations.assign(width * lines.size(), 0);
  if (width == 0) return depth;

  if (own) {
    Fits fits(depth.separations.size(), 0);
    ReadAll<std::uint16_t, std::uint16_t>(cp932Bytes, lines, kOwnMaxSeparation, depth, &fits);
    Spread(fits, width, depth.separations);
  } else if (depth.cellBytes == 2) {
    ReadAll<std::uint16_t, std::uint64_t>(cp932Bytes, lines, kMaxSeparation, depth);
  } else {
    ReadAll<std::uint8_t, std::uint64_t>(cp932Bytes, lines, kMaxSeparation, depth);
  }
  return depth;
}

CellBytes DepthGreys(const HiddenDepth& depth) {
  CellBytes greys(depth.separations.size(), 0);
  std::array<bool, 256> found{};
  for (const std::uint8_t s : depth.separations) found[s] = true;
  int smallest = 1;
  while (smallest < 256 && !found[static_cast<std::size_t>(smallest)]) ++smallest;
  if (smallest == 256) return greys;
  int largest = 255;
  while (!found[static_cast<std::size_t>(largest)]) --largest;
  const bool own = depth.cellBytes == 2 && largest <= kOwnMaxSeparation;
  // The grey of each separation, looked up cell by cell.
  std::array<std::uint8_t, 256> grey{};
  for (int sep = smallest; sep <= largest; ++sep) {
    const auto at = static_cast<std::size_t>(sep);
    if (own) {
      grey[at] = generator::GreyOfLevel(kOwnMaxSeparation - sep);
    } else if (largest == smallest) {
      grey[at] = 255;
    } else {
      grey[at] = static_cast<std::uint8_t>((255 * (largest - sep) + (largest - smallest) / 2) /
                                           (largest - smallest));
    }
  }
  std::transform(depth.separations.begin(), depth.separations.end(), greys.begin(),
                 [&grey](std::uint8_t sep) { return grey[sep]; });
  return greys;
}

}  // namespace reveal
