// The 80 x 25 text screen as plain data, and the few operations that change
// it. Nothing here does I/O: the terminal layer shows a Screen, the tests read
// one directly.
//
// Positions are (column, row), both counted from 1. Every cell holds one
// code page 437 byte and one attribute byte laid out like a colour text
// adapter's: bits 0-3 foreground, bits 4-6 background, bit 7 blink.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

inline constexpr int ScreenColumns = 80;
inline constexpr int ScreenRows = 25;

inline constexpr std::uint8_t BlinkBit = 0x80;

struct Cell {
  std::uint8_t ch = ' ';
  std::uint8_t attr = 7;
  bool operator==(const Cell&) const = default;
};

struct Screen {
  std::array<std::array<Cell, ScreenColumns>, ScreenRows> cells{};
  int column = 1;  // the cursor
  int row = 1;
  std::uint8_t attr = 7;  // the colour of the next text written
  // Text has just been written in column 80: the cursor stands on that cell
  // and the wrap to the next row waits for the next character, as a
  // terminal's pending wrap does. A NewLine then moves one row, so a line
  // that fits in the 80 columns takes one row.
  bool wrap_pending = false;

  Cell& At(int col, int r) { return cells[static_cast<std::size_t>(r - 1)][static_cast<std::size_t>(col - 1)]; }
  const Cell& At(int col, int r) const { return cells[static_cast<std::size_t>(r - 1)][static_cast<std::size_t>(col - 1)]; }
};

// Blank every cell in the current attribute; cursor to (1, 1).
void ClearCells(Screen& screen);
// Move the cursor; a position off the screen is ignored.
void MoveCursor(Screen& screen, int column, int row);
// Remove the cursor's row: the rows below move up, a blank row (current
// attribute) enters at row 25. The cursor stays.
void RemoveRow(Screen& screen);
// Foreground c (c < 16) or c mod 16 blinking (c >= 16); background kept.
void SelectColour(Screen& screen, int colour);
// Write bytes at the cursor. After a byte in column 80 the wrap is pending
// (the cursor stays on column 80); the next byte first moves to column 1 of
// the next row, and going past row 25 scrolls the screen up.
void PutText(Screen& screen, std::string_view cp437);
// Cursor to column 1 of the next row, scrolling past row 25; a pending wrap
// is taken by it, so the row after the text ending in column 80.
void LineFeed(Screen& screen);
// Move the cursor one cell back, to column 80 of the row above from column 1
// (nothing at (1, 1)). With a wrap pending, the cursor already stands on the
// last byte written: it stays there and the wrap is dropped.
void CursorBack(Screen& screen);
// Take back the byte before the cursor: blank it in the current attribute
// and move onto its cell. When that leaves the cursor in column 1 and the
// text written before runs on from column 80 of the row above
// (text_before), the wrap is pending there again, as right after that text
// was written.
void EraseBack(Screen& screen, bool text_before);
// MoveCursor, ClearCells and RemoveRow drop a pending wrap too (the cursor
// stays on its cell); SelectColour keeps it.

// The text of one row (1 … 25) as code page 437 bytes, trailing blanks kept.
std::string RowText(const Screen& screen, int row);

}  // namespace platform
