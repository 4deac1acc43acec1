// Finding out how to show the graph: the queries sent to the terminal once,
// what their replies tell, and the window's pixel size that follows. Pure:
// the terminal Io sends the queries and feeds the replies in.
#pragma once

#include <string_view>

#include <string>

#include "platform/encode/display.hpp"
#include "platform/raster/picture.hpp"
#include "platform/terminal/keys.hpp"
#include "platform/terminal/multiplexer.hpp"

namespace platform {

// The queries, in the order sent: the kitty graphics query, XTSMGRAPHICS
// for the sixel colour registers and size, the window and cell sizes in
// pixels (CSI 14 t, CSI 16 t), the terminal's colour 0 and its default
// background (OSC 4 ; 0 ; ?, OSC 11 ; ?), and DA1 last, whose reply means all replies are in. Inside tmux the kitty
// query and the colours go in its passthrough, followed there by a DA1 of
// their own: tmux answers the bare DA1 itself at once, the terminal outside
// answers the one in the passthrough after its other replies. Inside screen
// the kitty query is left out (multiplexer.hpp).
std::string GraphicsQueries(Multiplexer multiplexer = Multiplexer::None);

struct TerminalReplies {
  bool kitty = false;     // the kitty graphics query was answered OK
  bool sixel = false;     // the first DA1 lists 4 (inside tmux: tmux's own)
  bool complete = false;  // every DA1 asked has come: every reply is in
  bool heard = false;     // some reply to the queries has come
  int da1_expected = 1;   // 2 inside tmux (GraphicsQueries)
  int da1_seen = 0;
  int cell_width = 0;     // CSI 16 t, in pixels; 0 when not said
  int cell_height = 0;
  int text_width = 0;  // CSI 14 t, the text area in pixels
  int text_height = 0;
  int sixel_width = 0;  // XTSMGRAPHICS: the largest sixel picture
  int sixel_height = 0;
  bool black_known = false;  // OSC 4: the terminal's colour 0
  Rgb black;
  bool background_known = false;  // OSC 11: its default background
  Rgb background;
};

// The replies expected for the queries GraphicsQueries sends.
TerminalReplies ExpectedReplies(Multiplexer multiplexer);

void NoteReply(TerminalReplies& replies, const Sequence& reply);
// Kitty if its query got an OK, else sixel if DA1 has 4, else symbols.
GraphicsKind ChooseGraphics(const TerminalReplies& replies);

// How long after the queries a graph waits for the replies not yet in:
// not long enough to be felt while the terminal has said nothing (it may
// answer nothing at all), half a second once it is answering. Replies that
// come later still count (terminal_io.hpp).
int ReplyWaitMs(const TerminalReplies& replies);

// The black the graph is shown in. A terminal whose default background is
// dark takes that for its black: the window round the picture is then
// cleared to it (`default_background`), and the picture's black drawn in it
// (Konsole's colour 0 is its background, (35, 38, 39) with its own scheme,
// while it answers OSC 4 with pure black). Otherwise the window is cleared
// to colour 0 and the picture's black drawn in the terminal's colour 0;
// pure black when the terminal tells neither.
struct GraphBlack {
  Rgb colour;
  bool default_background = false;
};
GraphBlack TheTerminalsBlack(const TerminalReplies& replies);

// The picture with every palette entry of pure black in the graph's black,
// so that its background matches the window round it.
Picture InTheTerminalsBlack(const Picture& picture, const TerminalReplies& replies);

// Largest cell we believe in: a cell larger than this is no terminal we
// know, and is not believed.
inline constexpr int MaxCellPixels = 256;
// Smallest cell we believe in: no font draws a legible character in a cell
// narrower than 4 pixels or lower than 6, so a smaller one (a terminal that
// gives its window's size in cells for its size in pixels: 80 x 25 cells in
// 80 x 25 pixels) is not believed, whichever way it was told, and the graph
// is shown as for a cell not told (AssumedCell, display.hpp).
inline constexpr CellPixels MinCellPixels{4, 6};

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
// The smallest largest picture we believe in: a quarter of the frame each
// way. A smaller picture holds no legible graph (its texts, kept at their
// own size, leave the plot area almost nothing), so a terminal that says it
// takes no larger one (65535 x 1) has said nothing of use: its answer is
// taken as none, and the graph fills the window's cells as for a terminal
// that did not say, the size the user sees room for, rather than a dot. A
// window truly that small still bounds the picture by its cells.
inline constexpr ImageLimit MinImageLimit{160, 120};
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
