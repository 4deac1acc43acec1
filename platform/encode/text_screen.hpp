// From screen model to terminal bytes, without doing any I/O.
//
// The renderer remembers what the terminal shows (a Frame) and, given the
// screen to show next, produces the bytes that bring the terminal there:
// only the cells that changed, the cursor hidden while it draws, every cell
// as the UTF-8 form of its code page 437 character, so no control byte
// other than ESC ever leaves it (the escape sequences are listed with all
// the others in terminal.hpp).
//
// A window of 80 x 25 or more shows the panel at its top left. A smaller
// one shows the part of the panel around the cursor (the Viewport), moving
// it only when the cursor would leave it.
#pragma once

#include <string>

#include "platform/text/screen.hpp"

namespace platform {

// The panel cells on show: columns left … left + columns - 1, rows top …
// top + rows - 1.
struct Viewport {
  int left = 1;
  int top = 1;
  int columns = ScreenColumns;
  int rows = ScreenRows;
  bool operator==(const Viewport&) const = default;
};

// The viewport for a window of the given size (cells): the previous one if
// it still fits and holds the cursor, else the nearest one that does.
Viewport ChooseViewport(const Screen& screen, int window_columns, int window_rows, const Viewport& previous);

// What the terminal shows.
struct Frame {
  bool valid = false;  // false: unknown, the next render redraws everything
  Screen screen;
  Viewport view;
  int window_columns = 0;
  int window_rows = 0;
};

// The bytes that turn the terminal from `shown` into `next` in a window of
// the given size; `shown` is updated. Empty when nothing changed.
std::string RenderScreen(Frame& shown, const Screen& next, int window_columns, int window_rows);

// The bytes that leave the terminal for the shell: colours reset, cursor
// shown, at column 1 of the row below the last row of the panel that holds
// anything.
std::string LeaveScreen(const Frame& shown);

}  // namespace platform
