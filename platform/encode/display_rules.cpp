/*
 * Decides how many cells and pixels the graph takes in a window and where it stands. With a known
 * cell size, kitty and sixel share one path: bound the columns and rows, fit the frame inside,
 * then multiply by the cell size. Without it, kitty settles only the cells, while sixel works the
 * other way, from a pixel size to the cells it touches. CentredImage places the block within the
 * same rows above the last that the fit used.
 */
#include "platform/encode/display_rules.hpp"

#include <algorithm>
#include <cmath>

#include "platform/raster/scaled_drawing.hpp"

namespace platform::display_rules {

CellShape ShapeOfCells(const WindowGeometry& window) {
  if (window.cell.Known()) return {static_cast<double>(window.cell.width), static_cast<double>(window.cell.height)};
  return {};
}

CellBlock FitCells(const WindowGeometry& window) { return FitCellsWithin(window, window.columns, window.rows); }

// Example with 8 x 16 cells: 80 x 24 is wider than 4:3, so the columns shrink to 24 * 16 * 4/3 / 8
// = 64; 40 x 24 is narrower, so the rows shrink to 15.
CellBlock FitCellsWithin(const WindowGeometry& window, int columns, int rows) {
  columns = std::max(columns, 1);
  rows = std::max(rows, 1);
  const CellShape cell = ShapeOfCells(window);
  const double aspect = static_cast<double>(FrameWidth) / FrameHeight;
  CellBlock block{columns, rows};
  if (columns * cell.width >= aspect * rows * cell.height) {
    // The window is wider than the frame: the height decides.
    block.columns = static_cast<int>(std::lround(rows * cell.height * aspect / cell.width));
  } else {
    block.rows = static_cast<int>(std::lround(columns * cell.width / aspect / cell.height));
  }
  // Rounding can reach 0: one column of 8 x 16 gives 0.375 rows, which must still become one.
  block.columns = std::clamp(block.columns, 1, columns);
  block.rows = std::clamp(block.rows, 1, rows);
  return block;
}

namespace {

// The window's rows less the last one (a window of one row keeps it).
int RowsAboveTheLast(const WindowGeometry& window) { return std::max(window.rows - 1, 1); }

ImageBlock BlockOfCells(const CellBlock& cells, const CellPixels& cell) {
  ImageBlock block;
  block.cells = cells;
  block.pixels = PixelSize{cells.columns * cell.width, cells.rows * cell.height};
  block.whole_cells = true;
  return block;
}

// The cells of the window a picture may take: above the last row, within
// the largest picture the terminal takes (0: no limit said) and within
// MaxPicture.
CellBlock CellsForAPicture(const WindowGeometry& window, const CellPixels& cell, int width_limit, int height_limit) {
  int columns = std::max(window.columns, 1);
  int rows = RowsAboveTheLast(window);
  // A limit of 0 means none was told, so it must not enter the min, where it would win over
  // MaxPicture.
  width_limit = width_limit > 0 ? std::min(width_limit, MaxPicture.width) : MaxPicture.width;
  height_limit = height_limit > 0 ? std::min(height_limit, MaxPicture.height) : MaxPicture.height;
  // Only whole cells count: 1000 pixels hold 111 columns of 9. The floor of 1 keeps the block from
  // being empty.
  columns = std::min(columns, std::max(width_limit / cell.width, 1));
  rows = std::min(rows, std::max(height_limit / cell.height, 1));
  return FitCellsWithin(window, columns, rows);
}

}  // namespace

// A 64 x 24 block in 80 columns and 24 rows starts at column 1 + 16 / 2 = 9, row 1. A block larger
// than the space starts at 1, since the difference is held at 0.
CellOrigin CentredBlock(const WindowGeometry& window, const CellBlock& block, int rows) {
  return CellOrigin{1 + std::max(window.columns - block.columns, 0) / 2, 1 + std::max(rows - block.rows, 0) / 2};
}

CellOrigin CentredImage(const WindowGeometry& window, const CellBlock& block) {
  return CentredBlock(window, block, RowsAboveTheLast(window));
}

std::string CursorTo(const CellOrigin& origin) {
  if (origin.column == 1 && origin.row == 1) return "\x1b[H";
  return "\x1b[" + std::to_string(origin.row) + ";" + std::to_string(origin.column) + "H";
}

ImageBlock KittyBlock(const WindowGeometry& window) {
  const CellPixels cell = window.cell;
  // With whole_cells false, EncodeKitty ignores the block's pixels and leaves the scaling over
  // these cells to the terminal.
  if (!cell.Known()) return ImageBlock{FitCellsWithin(window, window.columns, RowsAboveTheLast(window)), PixelSize{}, false};
  return BlockOfCells(CellsForAPicture(window, cell, 0, 0), cell);
}

ImageBlock SixelBlock(const WindowGeometry& window) {
  const CellPixels cell = window.cell;
  if (!cell.Known()) {
    const PixelSize size = SixelSize(window);
    // Rounds up, so that a partly covered cell counts for the centring: a picture 300 pixels high
    // takes 19 rows of 16.
    const CellBlock cells{(size.width + AssumedCell.width - 1) / AssumedCell.width,
                          (size.height + AssumedCell.height - 1) / AssumedCell.height};
    return ImageBlock{cells, size, false};
  }
  return BlockOfCells(CellsForAPicture(window, cell, window.image_width_limit, window.image_height_limit), cell);
}

PixelSize SixelSize(const WindowGeometry& window) {
  const int columns = std::max(window.columns, 1);
  const int rows = std::max(window.rows, 1);
  long long width = static_cast<long long>(columns) * AssumedCell.width;
  long long height = static_cast<long long>(rows - 1) * AssumedCell.height;
  if (window.image_width_limit > 0) width = std::min<long long>(width, window.image_width_limit);
  if (window.image_height_limit > 0) height = std::min<long long>(height, window.image_height_limit);
  width = std::max(width, 1LL);
  height = std::max(height, 1LL);
  PixelSize size;
  // Whichever side is tighter is capped at the frame's own size and the other follows from it: 80
  // x 25 cells leave 640 x 384, hence 512 x 384.
  if (width * FrameHeight <= height * FrameWidth) {
    size.width = static_cast<int>(std::min<long long>(width, FrameWidth));
    size.height = size.width * FrameHeight / FrameWidth;
  } else {
    size.height = static_cast<int>(std::min<long long>(height, FrameHeight));
    size.width = size.height * FrameWidth / FrameHeight;
  }
  size.width = std::max(size.width, 1);
  size.height = std::max(size.height, 1);
  return size;
}

}  // namespace platform::display_rules
