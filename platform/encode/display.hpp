// Showing the 640 x 480 picture in a terminal. Every encoder is a pure
// function from a picture (and what is known of the window) to the bytes
// that draw it; the terminal layer decides which one to use and writes them.
// Where pixels must merge, what the one who drew said of each line decides
// what survives (display_rules.hpp).
#pragma once

#include <string>

#include "platform/raster/image.hpp"
#include "platform/raster/picture.hpp"

namespace platform {

enum class GraphicsKind {
  Kitty,    // kitty graphics protocol: a palette PNG
  Sixel,    // DEC sixel
  Symbols,  // coloured Unicode braille/block symbols in the text cells
};

// The size of one text cell in pixels, or 0 x 0 when not known.
struct CellPixels {
  int width = 0;
  int height = 0;
  bool Known() const { return width > 0 && height > 0; }
  bool operator==(const CellPixels&) const = default;
};

// The cell assumed where the terminal did not tell its own: a common size
// that errs on the small side (a picture that is too small is still whole,
// one that is too large is cut off at the window's edge).
inline constexpr CellPixels AssumedCell{8, 16};

// What is known of the window the graph goes into.
struct WindowGeometry {
  int columns = 80;
  int rows = 25;
  // The size of one cell, settled once by the terminal Io; unknown (0 x 0)
  // when the terminal did not tell it.
  CellPixels cell = {};
  // The largest sixel image the terminal takes (XTSMGRAPHICS); 0 when it
  // did not say.
  int image_width_limit = 0;
  int image_height_limit = 0;
  bool operator==(const WindowGeometry&) const = default;
};

// The top left cell of a block of cells in the window, counted from 1.
struct CellOrigin {
  int column = 1;
  int row = 1;
};

// Each encoder draws the graph in the middle of the window (it moves the
// cursor there itself) and puts the cursor back where it was (ESC 7 ...
// ESC 8; the kitty image does not move it at all). The caller clears the
// window first; cells around the graph are left as they are.
// - Kitty and sixel: a picture over the largest block of whole cells of the
//   frame's shape above the window's last row, in the middle of those rows.
//   When the terminal told its cell size, the graph is drawn again from its display list at the
//   block's size in pixels (scaled_drawing.hpp) and sent 1:1, padded with
//   black to whole cells; at most four times the frame's size. Otherwise kitty sends the 640 x 480 frame for the
//   terminal to scale over the block, and sixel the frame at 640 x 480 or
//   shrunk to fit (display_rules.hpp).
// - Symbols: braille symbols over the largest block of cells of the frame's
//   shape (all rows; at most 320 x 120 cells), in the middle of the window,
//   coloured with the terminal's
//   own 16 colours, the graph's texts written as characters where they
//   stand (display_symbols.cpp); ends with SGR reset.
std::string EncodeKitty(const Picture& picture, const WindowGeometry& window);
std::string EncodeSixel(const Picture& picture, const WindowGeometry& window);
std::string EncodeSymbols(const Picture& picture, const WindowGeometry& window);
// The encoder of a kind.
std::string EncodeGraph(GraphicsKind kind, const Picture& picture, const WindowGeometry& window);
// The bytes that take away what an encoder of this kind left beyond the
// text cells, before the screen is cleared or redrawn: for kitty, every
// image placed (ESC _ G a=d,d=A,q=2 ESC \); nothing for the others, whose
// graph is gone once its cells are overwritten.
std::string LeaveGraphicsBytes(GraphicsKind kind);
// The sixel data of an image as it is (ESC 7, the cursor to `origin`, the
// DCS string, ESC 8).
std::string SixelImage(const Image& image, const Palette& palette, const CellOrigin& origin = {});

}  // namespace platform
