// Showing the 640 x 480 picture in a terminal. Every encoder is a pure
// function from a picture (and what is known of the window) to the bytes
// that draw it; the terminal layer decides which one to use and writes them.
// Where pixels must merge, the picture's colour ranks decide which colour
// survives (picture.hpp).
#pragma once

#include <string>

#include "platform/picture.hpp"

namespace platform {

enum class GraphicsKind {
  Kitty,    // kitty graphics protocol: a palette PNG
  Sixel,    // DEC sixel
  Symbols,  // coloured Unicode braille/block symbols in the text cells
};

// What is known of the window the graph goes into.
struct WindowGeometry {
  int columns = 80;
  int rows = 25;
  int pixel_width = 0;   // 0 when the terminal did not say
  int pixel_height = 0;
};

// Each encoder draws the graph from the window's top left corner (it moves
// the cursor there itself), scaled to fit the window with its aspect kept,
// and puts the cursor back where it was (ESC 7 ... ESC 8; the kitty image
// does not move it at all). The caller clears the window first; cells right
// of or below the graph are left as they are.
// - Kitty: a 640 x 480 palette PNG shown over the largest block of cells of
//   the frame's shape; the terminal scales it.
// - Sixel: 640 x 480, or shrunk to fit the window less its bottom row;
//   never enlarged (see display_rules.hpp for the sizes and for which colour
//   survives when pixels merge).
// - Symbols: braille symbols over the same block of cells as the kitty
//   image, coloured with the terminal's own 16 colours; ends with SGR reset.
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

// The graph for a transcript: 25 lines of 80 uncoloured braille symbols,
// each line ended by '\n'; a dot is lit where a pixel is of a colour that
// the picture traces (for the graph: a curve or a zero line).
std::string EncodeTranscriptGraph(const Picture& picture);

}  // namespace platform
