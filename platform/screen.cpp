/*
 * Edits the text screen model: a grid of cells, a cursor counted from 1 and a current attribute.
 * Text goes in at the cursor, wraps at the last column and scrolls at the last row; blanked cells
 * take the current attribute.
 */
#include "platform/screen.hpp"

namespace platform {

namespace {

Cell BlankCell(const Screen& screen) { return Cell{' ', screen.attr}; }

void ScrollUp(Screen& screen) {
  // Rows are copied from the top down, so each is read before it is overwritten.
  for (int r = 1; r < ScreenRows; ++r) screen.cells[static_cast<std::size_t>(r - 1)] = screen.cells[static_cast<std::size_t>(r)];
  screen.cells[ScreenRows - 1].fill(BlankCell(screen));
}

}  // namespace

void ClearCells(Screen& screen) {
  for (auto& line : screen.cells) line.fill(BlankCell(screen));
  screen.column = 1;
  screen.row = 1;
}

void MoveCursor(Screen& screen, int column, int row) {
  // A target off the screen is ignored whole, not clamped, and the cursor stays put.
  if (column < 1 || column > ScreenColumns || row < 1 || row > ScreenRows) return;
  screen.column = column;
  screen.row = row;
}

void RemoveRow(Screen& screen) {
  for (int r = screen.row; r < ScreenRows; ++r) screen.cells[static_cast<std::size_t>(r - 1)] = screen.cells[static_cast<std::size_t>(r)];
  screen.cells[ScreenRows - 1].fill(BlankCell(screen));
}

// Colour 20, for example, gives foreground 4 with BlinkBit set; the background bits are kept.
void SelectColour(Screen& screen, int colour) {
  const auto background = static_cast<std::uint8_t>(screen.attr & 0x70);
  const auto foreground = static_cast<std::uint8_t>(colour & 0x0F);
  const std::uint8_t blink = colour >= 16 ? BlinkBit : 0;
  screen.attr = static_cast<std::uint8_t>(background | foreground | blink);
}

void LineFeed(Screen& screen) {
  screen.column = 1;
  if (screen.row == ScreenRows) {
    ScrollUp(screen);
  } else {
    ++screen.row;
  }
}

void PutText(Screen& screen, std::string_view cp437) {
  for (char c : cp437) {
    screen.At(screen.column, screen.row) = Cell{static_cast<std::uint8_t>(c), screen.attr};
    // The wrap happens at once, so filling the last cell of the last row scrolls the screen.
    if (screen.column == ScreenColumns) {
      LineFeed(screen);
    } else {
      ++screen.column;
    }
  }
}

// Erases nothing, and at (1, 1) does nothing.
void CursorBack(Screen& screen) {
  if (screen.column > 1) {
    --screen.column;
  } else if (screen.row > 1) {
    screen.column = ScreenColumns;
    --screen.row;
  }
}

std::string RowText(const Screen& screen, int row) {
  std::string text;
  text.reserve(ScreenColumns);
  for (int c = 1; c <= ScreenColumns; ++c) text.push_back(static_cast<char>(screen.At(c, row).ch));
  return text;
}

}  // namespace platform
