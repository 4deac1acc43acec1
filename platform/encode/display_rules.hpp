// The decisions the display encoders share (which of the things drawn wins
// when several pixels must become one dot: platform/cells/dot_rules.hpp):
// how many text cells the graph takes in a window and where they stand.
// Internal to platform/encode/display_*.cpp and their tests.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/cells/dot_rules.hpp"
#include "platform/encode/display.hpp"
#include "platform/raster/framebuffer.hpp"
#include "platform/raster/image.hpp"
#include "platform/raster/picture.hpp"
#include "platform/raster/scaled_drawing.hpp"

namespace platform::display_rules {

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
// No picture is drawn larger than MaxPicture (scaled_drawing.hpp).
// Kitty: with the cell size unknown, the 640 x 480 frame over the block,
// scaled by the terminal.
ImageBlock KittyBlock(const WindowGeometry& window);
// Sixel: also within the largest image the terminal takes; with the cell
// size unknown, SixelSize above.
ImageBlock SixelBlock(const WindowGeometry& window);

// Where a block of cells goes: in the middle of the window's first `rows`
// rows (for a pixel image, those above the last row), halves of a cell
// rounded toward the top left.
CellOrigin CentredBlock(const WindowGeometry& window, const CellBlock& block, int rows);
// For a pixel image of the graph: within the rows above the last one.
CellOrigin CentredImage(const WindowGeometry& window, const CellBlock& block);
// CSI row ; column H, moving the cursor to the origin (CSI H at 1, 1).
std::string CursorTo(const CellOrigin& origin);

}  // namespace platform::display_rules
