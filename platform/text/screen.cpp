/*
 * Changes a Screen in place: cells, cursor, attribute and pending wrap. PutText and LineFeed move
 * forward, CursorBack and EraseBack move back, and both pairs rely on wrap_pending to tell whether
 * a cursor in column 80 stands on the last byte written or on a cell still to be written. Blanks
 * take the current attribute, so a colour chosen earlier shows in cleared and scrolled-in cells.
 */
#include "platform/text/screen.hpp"

namespace platform {

namespace {

Cell BlankCell(const Screen& screen) { return Cell{' ', screen.attr}; }

void ScrollUp(Screen& screen) {
  // Going from the top down reads each row before it is overwritten.
  for (int r = 1; r < ScreenRows; ++r) screen.cells[static_cast<std::size_t>(r - 1)] = screen.cells[static_cast<std::size_t>(r)];
  screen.cells[ScreenRows - 1].fill(BlankCell(screen));
}

}  // namespace

void ClearCells(Screen& screen) {
  for (auto& line : screen.cells) line.fill(BlankCell(screen));
  screen.column = 1;
  screen.row = 1;
  screen.wrap_pending = false;
}

void MoveCursor(Screen& screen, int column, int row) {
  if (column < 1 || column > ScreenColumns || row < 1 || row > ScreenRows) return;
  screen.column = column;
  screen.row = row;
  screen.wrap_pending = false;
}

void RemoveRow(Screen& screen) {
  for (int r = screen.row; r < ScreenRows; ++r) screen.cells[static_cast<std::size_t>(r - 1)] = screen.cells[static_cast<std::size_t>(r)];
  screen.cells[ScreenRows - 1].fill(BlankCell(screen));
  screen.wrap_pending = false;
}

void SelectColour(Screen& screen, int colour) {
  // The mask also drops the old blink bit: attribute 0x17 with colour 20 becomes 0x10 | 0x04 |
  // 0x80 = 0x94.
  const auto background = static_cast<std::uint8_t>(screen.attr & 0x70);
  const auto foreground = static_cast<std::uint8_t>(colour & 0x0F);
  const std::uint8_t blink = colour >= 16 ? BlinkBit : 0;
  screen.attr = static_cast<std::uint8_t>(background | foreground | blink);
}

void LineFeed(Screen& screen) {
  screen.wrap_pending = false;
  screen.column = 1;
  if (screen.row == ScreenRows) {
    ScrollUp(screen);
  } else {
    ++screen.row;
  }
}

void PutText(Screen& screen, std::string_view cp437) {
  for (char c : cp437) {
    if (screen.wrap_pending) LineFeed(screen);
    screen.At(screen.column, screen.row) = Cell{static_cast<std::uint8_t>(c), screen.attr};
    if (screen.column == ScreenColumns) {
      screen.wrap_pending = true;
    } else {
      ++screen.column;
    }
  }
}

void CursorBack(Screen& screen) {
  if (screen.wrap_pending) {
    screen.wrap_pending = false;
  } else if (screen.column > 1) {
    --screen.column;
  } else if (screen.row > 1) {
    screen.column = ScreenColumns;
    --screen.row;
  }
}

void EraseBack(Screen& screen, bool text_before) {
  CursorBack(screen);
  screen.At(screen.column, screen.row) = BlankCell(screen);
  // Erasing the byte at (1, 5) with text before it puts the cursor at (80, 4) with the wrap
  // pending, so the next PutText byte lands at (1, 5) again.
  if (text_before && screen.column == 1 && screen.row > 1) {
    screen.column = ScreenColumns;
    --screen.row;
    screen.wrap_pending = true;
  }
}

std::string RowText(const Screen& screen, int row) {
  std::string text;
  text.reserve(ScreenColumns);
  for (int c = 1; c <= ScreenColumns; ++c) text.push_back(static_cast<char>(screen.At(c, row).ch));
  return text;
}

}  // namespace platform
