// The decisions the display encoders share: which colour of the picture
// wins when several pixels must become one, how a smaller or larger
// picture maps onto the 640 x 480 frame, and how many text cells the graph
// takes in a window. Internal to platform/encode/display_*.cpp and their tests.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>

#include "platform/encode/display.hpp"
#include "platform/raster/framebuffer.hpp"
#include "platform/raster/image.hpp"
#include "platform/raster/picture.hpp"

namespace platform::display_rules {

// A palette index is a background when the picture ranks it 0 (see
// picture.hpp for what the ranks decide).
inline bool IsBackground(const ColourRanks& ranks, std::uint8_t index) { return ranks[index & 15] == 0; }

// A half-open run [begin, end) of source pixels along one axis.
struct Span {
  int begin = 0;
  int end = 0;
};

// The source pixels under destination pixel `index` when `source_count`
// pixels are shown as `dest_count`. The spans of all destination pixels
// tile the source exactly when shrinking; when enlarging each destination
// pixel takes the one source pixel it falls on.
Span SourceSpan(int index, int dest_count, int source_count);

// How many pixels of each palette index lie in a rectangle of the frame.
using ColourCounts = std::array<int, 16>;
ColourCounts CountColours(const Framebuffer& framebuffer, Span xs, Span ys);

// The winner of a count by the picture's ranks, among the colours that
// `include` accepts; returns -1 when none of them is present.
template <typename Predicate>
int MostImportant(const ColourCounts& counts, const ColourRanks& ranks, Predicate include) {
  // One key orders rank, then count (below 2^19 in a 640 x 480 frame), then
  // index.
  long long best_key = -1;
  for (int index = 0; index < 16; ++index) {
    const int count = counts[static_cast<std::size_t>(index)];
    if (count == 0 || !include(static_cast<std::uint8_t>(index))) continue;
    const long long key = (static_cast<long long>(ranks[static_cast<std::size_t>(index)]) << 40) |
                          (static_cast<long long>(count) << 4) | index;
    best_key = std::max(best_key, key);
  }
  return best_key < 0 ? -1 : static_cast<int>(best_key & 15);
}

// The colour one destination pixel takes for a (non-empty) rectangle of the
// picture. Most rectangles are of one colour: look before counting.
std::uint8_t ReduceMixedRectangle(const Picture& picture, Span xs, Span ys);
inline std::uint8_t ReduceRectangle(const Picture& picture, Span xs, Span ys) {
  const Framebuffer& framebuffer = picture.frame;
  const std::uint8_t first = framebuffer.At(xs.begin, ys.begin) & 15;
  bool mixed = false;
  for (int y = ys.begin; y < ys.end; ++y) {
    const std::uint8_t* row = &framebuffer.pixels[static_cast<std::size_t>(y) * FrameWidth];
    for (int x = xs.begin; x < xs.end; ++x) mixed = mixed || (row[x] & 15) != first;
  }
  return mixed ? ReduceMixedRectangle(picture, xs, ys) : first;
}

// The width and height of one text cell relative to each other: the
// window's cell, or the assumed cell when the terminal did not tell it.
struct CellShape {
  double width = AssumedCell.width;
  double height = AssumedCell.height;
};
CellShape ShapeOfCells(const WindowGeometry& window);

// The largest block of whole cells, from the top left corner of the window,
// that shows the 4:3 frame with its aspect kept (to within half a cell).
struct CellBlock {
  int columns = 1;
  int rows = 1;
};
CellBlock FitCells(const WindowGeometry& window);
// The same within the first `columns` x `rows` cells of the window.
CellBlock FitCellsWithin(const WindowGeometry& window, int columns, int rows);

// The size in pixels of the sixel picture for a window whose cell is not
// known: the frame at 640 x 480, or shrunk with its aspect kept until it
// fits the window less its bottom text row (a picture that reached the last
// row could scroll the screen) in cells of the assumed size, and within the
// largest picture the terminal takes. Never enlarged.
struct PixelSize {
  int width = FrameWidth;
  int height = FrameHeight;
};
PixelSize SixelSize(const WindowGeometry& window);

// Where a pixel image of the graph goes: over a block of whole cells from
// the top left corner, above the window's last row (so that nothing
// scrolls), and, when the cell size is known, exactly as large as that block
// in pixels (so that the terminal neither scales the image nor shows its own
// background beside it).
struct ImageBlock {
  CellBlock cells;
  PixelSize pixels;
  bool whole_cells = false;  // pixels is the block's own size
};
// No picture is drawn larger than four times the frame, however large the
// window (a terminal may claim cells of 256 pixels and thousands of them).
inline constexpr PixelSize MaxPicture{4 * FrameWidth, 4 * FrameHeight};
// Kitty: with the cell size unknown, the 640 x 480 frame over the block,
// scaled by the terminal.
ImageBlock KittyBlock(const WindowGeometry& window);
// Sixel: also within the largest image the terminal takes; with the cell
// size unknown, SixelSize above.
ImageBlock SixelBlock(const WindowGeometry& window);

// The picture drawn at width x height: from its display list (scaled
// drawing), or, for a picture without one, the frame scaled with its
// aspect kept, each pixel the winner of the frame pixels under it; from the
// top left corner, the rest in colour 0.
Image PictureAtSize(const Picture& picture, int width, int height);

}  // namespace platform::display_rules
