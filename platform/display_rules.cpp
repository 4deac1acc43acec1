/*
 * Holds the size and colour arithmetic for fitting the frame into a window. FitCells answers in
 * text cells and SixelSize in pixels, both keeping the frame's aspect; SourceSpan then says which
 * frame pixels each output dot covers, and the counts over such spans decide the dot's colour.
 */
#include "platform/display_rules.hpp"

#include <algorithm>
#include <cmath>

namespace platform::display_rules {

// When shrinking, neighbouring spans meet without gap or overlap: with 640 pixels over 160 dots,
// dot 1 covers 4 to 7. When enlarging, the division can give an empty span, which is widened to
// one pixel, so neighbours may share it. The long long keeps the product from overflowing.
Span SourceSpan(int index, int dest_count, int source_count) {
  const long long source = source_count;
  const int begin = static_cast<int>(index * source / dest_count);
  int end = static_cast<int>((index + 1) * source / dest_count);
  if (end <= begin) end = begin + 1;
  return {begin, std::min(end, source_count)};
}

ColourCounts CountColours(const Framebuffer& framebuffer, Span xs, Span ys) {
  ColourCounts counts{};
  for (int y = ys.begin; y < ys.end; ++y) {
    const std::uint8_t* row = &framebuffer.pixels[static_cast<std::size_t>(y) * FrameWidth];
    // The mask keeps the index inside the 16 counters.
    for (int x = xs.begin; x < xs.end; ++x) ++counts[row[x] & 15];
  }
  return counts;
}

// The predicate accepts every colour, so background colours compete with the lines and the ranks
// alone decide.
std::uint8_t ReduceMixedRectangle(const Picture& picture, Span xs, Span ys) {
  return static_cast<std::uint8_t>(
      MostImportant(CountColours(picture.frame, xs, ys), picture.ranks, [](std::uint8_t) { return true; }));
}

CellShape ShapeOfCells(const WindowGeometry& window) {
  if (window.pixel_width > 0 && window.pixel_height > 0 && window.columns > 0 && window.rows > 0) {
    return {static_cast<double>(window.pixel_width) / window.columns,
            static_cast<double>(window.pixel_height) / window.rows};
  }
  return {};
}

// Example: 80 x 25 cells on 640 x 400 pixels are 8 x 16 each; 640 is at least 4/3 * 400, so the
// height decides and the block is 67 x 25.
CellBlock FitCells(const WindowGeometry& window) {
  const int columns = std::max(window.columns, 1);
  const int rows = std::max(window.rows, 1);
  const CellShape cell = ShapeOfCells(window);
  const double aspect = static_cast<double>(FrameWidth) / FrameHeight;
  CellBlock block{columns, rows};
  if (columns * cell.width >= aspect * rows * cell.height) {
    // The window is wider than the frame: the height decides.
    block.columns = static_cast<int>(std::lround(rows * cell.height * aspect / cell.width));
  } else {
    block.rows = static_cast<int>(std::lround(columns * cell.width / aspect / cell.height));
  }
  block.columns = std::clamp(block.columns, 1, columns);
  block.rows = std::clamp(block.rows, 1, rows);
  return block;
}

PixelSize SixelSize(const WindowGeometry& window) {
  const int columns = std::max(window.columns, 1);
  const int rows = std::max(window.rows, 1);
  long long width = static_cast<long long>(columns) * 8;
  long long height = static_cast<long long>(rows - 1) * 16;
  if (window.pixel_width > 0 && window.pixel_height > 0) {
    width = window.pixel_width;
    // Leaves out one text row: 400 pixels over 25 rows become 384.
    height = window.pixel_height - window.pixel_height / rows;
  }
  width = std::max(width, 1LL);
  height = std::max(height, 1LL);
  PixelSize size;
  // Compares the aspects by cross-multiplying, without rounding. For 640 x 384 the height is the
  // tighter side, giving 512 x 384.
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
