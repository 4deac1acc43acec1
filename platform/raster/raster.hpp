// Drawing primitives on an Image of any size: pixels, lines, bars.
// Pure functions on plain data; nothing here knows about graphics mode or the
// current colour.
//
// Every primitive clips silently to its image. Coordinates may lie
// anywhere in the int range: a line is cut to the screen before it is
// stepped, so a segment that starts or ends far outside costs no more than
// its visible part.
#pragma once

#include <cstdint>

#include "platform/raster/image.hpp"

namespace platform {

// The pixel (x, y) in colour c; nothing outside the image.
void PutPixel(Image& image, int x, int y, std::uint8_t colour);

// A straight line one pixel wide from (x1, y1) to (x2, y2), both end points
// drawn. One pixel for each column (mostly horizontal line) or each row
// (mostly vertical line), the other coordinate rounded to the nearest pixel
// of the exact line: the pixels of Bresenham's algorithm.
void DrawLine(Image& image, int x1, int y1, int x2, int y2, std::uint8_t colour);

// A line three pixels thick: three parallel one-pixel lines, offset by one
// pixel on either side across the main direction (rows y - 1, y, y + 1 for a
// mostly horizontal line; columns x - 1, x, x + 1 for a mostly vertical one;
// a line at exactly 45 degrees counts as horizontal).
void DrawThickLine(Image& image, int x1, int y1, int x2, int y2, std::uint8_t colour);

// The filled rectangle with corners (x1, y1) and (x2, y2), both included, in
// either order.
void FillBar(Image& image, int x1, int y1, int x2, int y2, std::uint8_t colour);

// A line drawn with a rectangular brush: the brush's top left corner steps
// along the one-pixel line from (x1, y1) to (x2, y2) (the pixels DrawLine
// would set) and the brush, brush_width x brush_height pixels, is painted at
// every step. Along an axis that is one rectangle. Whatever part of the
// brush lies on the image is painted.
void DrawBrushLine(Image& image, int x1, int y1, int x2, int y2, int brush_width, int brush_height,
                   std::uint8_t colour);

}  // namespace platform
