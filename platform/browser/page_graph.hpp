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

// The size the graph is drawn at for a canvas of width x height device
// pixels: the canvas's own, unless it is beyond MaxPicture, then the
// largest size of the canvas's shape within it (the page scales that up to
// the canvas). Never below 1 x 1.
PixelSize DrawingSize(int width, int height);

// The texts of the drawing in the order they were drawn, one a line, in
// UTF-8.
std::string Texts(const DisplayList& list);

// The palette indices of the curves, in the order they were first drawn:
// the colours of the lines of the picture's most important rank.
std::vector<std::uint8_t> CurveColours(const Picture& picture);

}  // namespace platform::page_graph
