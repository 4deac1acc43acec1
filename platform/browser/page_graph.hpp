// What the browser page is given with a graph, besides its pixels: the size
// it is drawn at for a canvas, and what a screen reader says of it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/raster/display_list.hpp"
#include "platform/raster/picture.hpp"
#include "platform/raster/scaled_drawing.hpp"

namespace platform::page_graph {

// The largest graph drawn for the page: the graph's 4:3 box of a full HD
// screen at device scale 2 (3840 x 2160 device pixels), or of a 4K screen
// at scale 1 or 1.5, pixel for pixel. Larger than the terminal's
// MaxPicture, as a browser's window is no terminal's claim of its cells;
// its bound is memory: the graph's RGBA pixels, 25 MB at this size, are
// held by the program and again by the page's canvas. A larger canvas is
// drawn for at a whole fraction of its size, which the page scales up by
// that whole factor (web/page.js). Only the page's graph has this limit.
inline constexpr PixelSize PageMaxPicture{9 * FrameWidth / 2, 9 * FrameHeight / 2};

// The size the graph is drawn at for a canvas of width x height device
// pixels: the canvas's own, unless it is beyond PageMaxPicture, then the
// largest size of the canvas's shape within it. Never below 1 x 1.
PixelSize DrawingSize(int width, int height);

// The texts of the drawing in the order they were drawn, one a line, in
// UTF-8.
std::string Texts(const DisplayList& list);

// The palette indices of the curves, in the order they were first drawn:
// the colours of the lines of the picture's most important rank.
std::vector<std::uint8_t> CurveColours(const Picture& picture);

}  // namespace platform::page_graph
