// Finding out how to show the graph: the queries sent to the terminal once,
// what their replies tell, and the window's pixel size that follows. Pure:
// the terminal Io sends the queries and feeds the replies in.
#pragma once

#include <string_view>

#include <string>

#include "platform/encode/display.hpp"
#include "platform/terminal/keys.hpp"
#include "platform/terminal/multiplexer.hpp"

namespace platform {

// The queries, in the order sent: the kitty graphics query, XTSMGRAPHICS
// for the sixel colour registers and size, the window and cell sizes in
// pixels (CSI 14 t, CSI 16 t), and DA1 last, whose reply means all replies
// are in. Inside tmux the kitty query goes in its passthrough; inside screen
// it is left out (multiplexer.hpp).
std::string GraphicsQueries(Multiplexer multiplexer = Multiplexer::None);

struct TerminalReplies {
  bool kitty = false;     // the kitty graphics query was answered OK
  bool sixel = false;     // DA1 lists 4
  bool complete = false;  // DA1 has come: every reply is in
  int cell_width = 0;     // CSI 16 t, in pixels; 0 when not said
  int cell_height = 0;
  int text_width = 0;  // CSI 14 t, the text area in pixels
  int text_height = 0;
  int sixel_width = 0;  // XTSMGRAPHICS: the largest sixel picture
  int sixel_height = 0;
};

void NoteReply(TerminalReplies& replies, const Sequence& reply);
// Kitty if its query got an OK, else sixel if DA1 has 4, else symbols.
GraphicsKind ChooseGraphics(const TerminalReplies& replies);

// Largest cell we believe in: a cell larger than this, or smaller than one
// pixel, is no terminal we know, and is not believed.
inline constexpr int MaxCellPixels = 256;

// The cell size the replies tell for a window of columns x rows cells: the
// cell size itself, else the text area divided by the cells; 0 x 0 when
// neither is there or the result is out of bounds.
CellPixels CellSizeFromReplies(const TerminalReplies& replies, int columns, int rows);

// The cell size the kernel's pixel size of a window of columns x rows cells
// allows (TIOCGWINSZ): a terminal may count a border of up to 2 pixels on
// each side, and spare pixels that make no whole cell, in that size (xterm:
// 322 x 210 for 53 x 15 cells of 6 x 13), so each side is the smallest cell
// that size can hold, which never makes the picture too large; 0 x 0 when
// the size tells no cell within bounds (or nothing at all).
CellPixels CellSizeFromWindowPixels(int columns, int rows, int x_pixels, int y_pixels);

// The largest sixel picture the terminal said it takes (XTSMGRAPHICS); 0
// where it did not say. It holds for every picture, also after a resize; a
// terminal may say no more than its window's size, so it is asked again
// after every resize.
struct ImageLimit {
  int width = 0;
  int height = 0;
  bool operator==(const ImageLimit&) const = default;
};
ImageLimit ImageLimitFromReplies(const TerminalReplies& replies);

// The query for the largest sixel picture alone, asked again after a resize.
std::string ImageLimitQuery();

// What the graph may use of a window of columns x rows cells: the cell the
// replies told when they did, else the one the kernel's pixel size allows
// (CellSizeFromWindowPixels), else none (the display assumes one), and the
// largest sixel picture.
WindowGeometry WindowFor(int columns, int rows, CellPixels reply_cell, int window_x_pixels, int window_y_pixels,
                         ImageLimit limit = {});

}  // namespace platform
