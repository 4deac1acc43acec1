// The graph in text cells: the braille symbols of a picture, cell by cell,
// for the coloured symbols of a terminal and the uncoloured ones of a
// transcript alike.
//
// A braille symbol (U+2800 + bits) holds 2 x 4 dots:
//   bit 0  bit 3
//   bit 1  bit 4
//   bit 2  bit 5
//   bit 6  bit 7
//
// Layout. The picture's display list is drawn again onto the dots of the
// block of cells, lines one dot wide, so that every line stays continuous.
// The texts are not drawn as dots: each is written as characters in the
// cells nearest its place. Since a character is wider than a letter of the
// graph, the margins around the plot area get the cells their texts need
// (the widest text beside the area on the left or right, one row above and
// below when texts stand there) and the plot area the rest. A text written
// bottom to top is written across instead, in lines as wide as its margin.
//
// Cells. Background dots (the bars') are unlit; the cell's background is
// the background colour drawn most under it. Each lit dot belongs to what
// drew it; the most important of those wins the cell (dot_rules.hpp's
// one rule), and only its dots are shown, in its colour: where a curve
// crosses the grid, the cell shows the curve alone (where the frame or a
// zero line does, the grid's dots are shown with it). The grid lines are
// guides: they rank below everything else and are shown in the dark form of
// their colour, so that the curves stand out. Every grid line is drawn
// while the lines stand at least 3 dots apart; along an axis where they
// stand closer, every m-th (m keeping the spacing 1, 2 or 5 times a power of
// ten), and the caption of that axis shows the spacing of the lines drawn,
// from the spacing the list holds as a number (ThinnedCaption).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/raster/display_list.hpp"
#include "platform/raster/framebuffer.hpp"
#include "platform/raster/picture.hpp"
#include "platform/raster/scaled_drawing.hpp"

namespace platform::symbol_cells {

// The largest block of cells: the 640 x 480 frame has no more dots to give.
constexpr int MaxColumns = FrameWidth / 2;
constexpr int MaxRows = FrameHeight / 4;

// The cells the texts beside the plot area take on each side.
struct Margins {
  int left = 0, right = 0, top = 0, bottom = 0;
};

struct CellLayout {
  int columns = 1, rows = 1;
  AxisMap cell_x, cell_y;  // frame coordinates to cells
  ScaledLayout dots;       // frame coordinates to dots, lines one dot wide
  Margins margins;
};

// What each cell shows: a braille pattern in a colour, or a character.
struct CellContent {
  char32_t character = 0;  // 0: the braille pattern
  std::uint8_t bits = 0;
  int foreground = 0;
  int background = 0;
  char32_t Shown() const { return character != 0 ? character : static_cast<char32_t>(U'\u2800' + bits); }
};

// The cells of a columns x rows block for the list: the margins its texts
// need and the plot area in the rest.
CellLayout LayOutCells(const DisplayList& list, int columns, int rows);
// What each cell of the layout shows, row by row; `traced_only`: without
// colours (the transcript), only the lines that carry the data lit.
std::vector<CellContent> DrawCells(const Picture& picture, const CellLayout& layout, bool traced_only);

// The text of an axis's caption when only every m-th grid line is drawn: up
// to its number as it is, then m times the spacing it shows (the four digits
// of its grid_spacing, display_list.hpp) in the same form, ScientificText's.
// The caption as it is when m is 1, or when it shows no spacing to multiply:
// none said, 0 or not finite, a caption that does not end in the spacing's
// text and ")", or one whose number takes a third exponent digit.
std::string ThinnedCaption(const DrawCommand& caption, int m);

}  // namespace platform::symbol_cells
