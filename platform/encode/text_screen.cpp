/*
 * Turns a text screen into terminal escape sequences, sending as little as it can. RenderScreen
 * picks the part of the panel that fits the window, compares it with the Frame left by the
 * previous call and appends moves, colours and characters for cells that differ. It then stores
 * the new state in that Frame, so each call builds on the one before. LeaveScreen reads the same
 * Frame to find where the shell should continue.
 */
#include "platform/encode/text_screen.hpp"

#include <algorithm>

#include "platform/encode/terminal_colours.hpp"
#include "platform/text/cp437.hpp"

namespace platform {

namespace {

// The first visible index (column or row) of a span of `size` out of
// `total` that keeps `cursor` inside, starting from `previous`.
int Follow(int cursor, int size, int total, int previous) {
  int first = previous;
  if (cursor < first) first = cursor;
  if (cursor > first + size - 1) first = cursor - size + 1;
  // With 40 of 80 columns, previous 1 and cursor 50, first becomes 11 and columns 11 to 50 show.
  // The clamp needs size between 1 and total, which ChooseViewport ensures.
  return std::clamp(first, 1, total - size + 1);
}

void AppendNumber(std::string& out, int n) { out += std::to_string(n); }

void MoveTo(std::string& out, int row, int column) {
  out += "\x1b[";
  AppendNumber(out, row);
  out += ';';
  AppendNumber(out, column);
  out += 'H';
}

void Colour(std::string& out, std::uint8_t attr) {
  const int fg = attr & 0x0F;
  const int bg = (attr >> 4) & 0x07;
  // The leading 0 drops a blink left by an earlier cell. Attribute 0x1E gives 0;93;44.
  out += "\x1b[0;";
  if ((attr & BlinkBit) != 0) out += "5;";
  AppendNumber(out, SgrForeground(fg));
  out += ';';
  AppendNumber(out, SgrBackground(bg));
  out += 'm';
}

// The foreground is ignored because these characters draw nothing, but a coloured background still
// counts as content.
bool Blank(const Cell& cell) { return (cell.ch == ' ' || cell.ch == 0 || cell.ch == 0xFF) && (cell.attr & 0x70) == 0; }

}  // namespace

Viewport ChooseViewport(const Screen& screen, int window_columns, int window_rows, const Viewport& previous) {
  Viewport view;
  view.columns = std::clamp(window_columns, 1, ScreenColumns);
  view.rows = std::clamp(window_rows, 1, ScreenRows);
  // An old left edge is reused only at the same width; otherwise the search restarts from column
  // 1.
  view.left = Follow(screen.column, view.columns, ScreenColumns, previous.columns == view.columns ? previous.left : 1);
  view.top = Follow(screen.row, view.rows, ScreenRows, previous.rows == view.rows ? previous.top : 1);
  return view;
}

std::string RenderScreen(Frame& shown, const Screen& next, int window_columns, int window_rows) {
  if (window_columns <= 0 || window_rows <= 0) {
    window_columns = ScreenColumns;
    window_rows = ScreenRows;
  }
  const Viewport view = ChooseViewport(next, window_columns, window_rows, shown.valid ? shown.view : Viewport{});
  // Past this test the old and new views coincide, so cells can be compared at the same panel
  // position.
  const bool full = !shown.valid || view != shown.view || window_columns != shown.window_columns ||
                    window_rows != shown.window_rows;
  std::string out;
  if (full) out += "\x1b[0m\x1b[2J";
  int at_row = 0;  // where the terminal's cursor stands, 0: unknown
  int at_column = 0;
  int attr = -1;  // the colour in force, -1: unknown
  for (int r = view.top; r < view.top + view.rows; ++r) {
    for (int c = view.left; c < view.left + view.columns; ++c) {
      const Cell& cell = next.At(c, r);
      if (!full && cell == shown.screen.At(c, r)) continue;
      const int row = r - view.top + 1;
      const int column = c - view.left + 1;
      if (row != at_row || column != at_column) MoveTo(out, row, column);
      if (cell.attr != attr) {
        Colour(out, cell.attr);
        attr = cell.attr;
      }
      AppendUtf8(out, Cp437ToUnicode(cell.ch));
      at_row = row;
      // Past the window's last column the terminal waits to wrap: move
      // explicitly next time.
      at_column = column < window_columns ? column + 1 : 0;
    }
  }
  // Panel coordinates suffice here, since a shifted view has already forced a full redraw.
  const bool cursor_moved = !shown.valid || next.column != shown.screen.column || next.row != shown.screen.row;
  if (!out.empty() || cursor_moved) {
    if (attr != -1) out += "\x1b[0m";
    MoveTo(out, next.row - view.top + 1, next.column - view.left + 1);
    out = "\x1b[?25l" + out + "\x1b[?25h";
  }
  // The Frame now assumes the returned bytes reach the terminal; a caller that drops them must
  // clear valid.
  shown.valid = true;
  shown.screen = next;
  shown.view = view;
  shown.window_columns = window_columns;
  shown.window_rows = window_rows;
  return out;
}

std::string LeaveScreen(const Frame& shown) {
  std::string out = "\x1b[0m\x1b[?25h";
  if (!shown.valid) return out;
  int last = 0;  // the last row of the window that holds anything
  for (int r = shown.view.top; r < shown.view.top + shown.view.rows; ++r) {
    for (int c = shown.view.left; c < shown.view.left + shown.view.columns; ++c) {
      if (!Blank(shown.screen.At(c, r))) {
        // Later rows overwrite this, so the lowest row with content wins.
        last = r - shown.view.top + 1;
        break;
      }
    }
  }
  if (last == 0) {
    MoveTo(out, 1, 1);
  } else {
    MoveTo(out, last, 1);
    out += "\r\n";  // one row down, scrolling if that was the window's last
  }
  return out;
}

}  // namespace platform
