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

// Largest cell we believe in: a cell larger than this is no terminal we
// know, and the window's own pixel size is asked instead.
inline constexpr int MaxCellPixels = 256;

// The cell size the replies tell for a window of columns x rows cells: the
// cell size itself, else the text area divided by the cells; 0 x 0 when
// neither is there or the result is out of bounds.
CellPixels CellSizeFromReplies(const TerminalReplies& replies, int columns, int rows);

// The largest sixel picture, where it is smaller than the window's text
// area (its whole cells, by the pixel size the window is known by): a
// terminal that says how large a picture it takes may only be telling the
// window's size, which a resize makes stale. 0 where it is not smaller, or
// not known.
struct ImageLimit {
  int width = 0;
  int height = 0;
  bool operator==(const ImageLimit&) const = default;
};
ImageLimit ImageLimitFromReplies(const TerminalReplies& replies, const WindowGeometry& window);

// Largest window side in pixels we believe in.
inline constexpr int MaxWindowPixels = 1 << 16;

// What the graph may use of a window of columns x rows cells: its pixel
// size from the cell size when known, else from the pixel size the kernel
// reports for the window (TIOCGWINSZ; 0 when it does not know), and no
// pixel size at all when that exceeds MaxWindowPixels.
WindowGeometry WindowFor(int columns, int rows, CellPixels cell, int window_x_pixels, int window_y_pixels);

}  // namespace platform
