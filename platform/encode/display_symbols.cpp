// The graph in coloured braille symbols, for a terminal that cannot show
// pixels; the cells themselves are laid out by symbol_cells.hpp.
//
// Sequences written by the coloured form:
//   ESC 7          save the cursor (and the colours)
//   CSI r ; c H    cursor to the first cell of each row of the block, which
//                  stands in the middle of the window
//   CSI f ; b m    foreground and background, 16-colour codes (30-37,
//                  90-97; 40-47, 100-107), written only when they change
//   CSI 0 m        colours back to normal
//   ESC 8          cursor (and colours) back as they were
#include <algorithm>
#include <string>
#include <vector>

#include "platform/cells/symbol_cells.hpp"
#include "platform/encode/display.hpp"
#include "platform/encode/display_rules.hpp"
#include "platform/encode/terminal_colours.hpp"
#include "platform/text/cp437.hpp"

namespace platform {

using symbol_cells::CellContent;
using symbol_cells::CellLayout;
using symbol_cells::MaxColumns;
using symbol_cells::MaxRows;

std::string EncodeSymbols(const Picture& picture, const WindowGeometry& window) {
  WindowGeometry capped = window;
  capped.columns = std::clamp(window.columns, 1, MaxColumns);
  capped.rows = std::clamp(window.rows, 1, MaxRows);
  const display_rules::CellBlock block = display_rules::FitCells(capped);
  const CellLayout layout = symbol_cells::LayOutCells(picture.list, block.columns, block.rows);
  const std::vector<CellContent> cells = symbol_cells::DrawCells(picture, layout, false);

  const CellOrigin origin = display_rules::CentredBlock(window, block, window.rows);
  std::string out = "\x1b" "7";
  out.reserve(static_cast<std::size_t>(block.columns) * static_cast<std::size_t>(block.rows) * 4 + 1024);
  int foreground = -1;
  int shown_background = -1;
  for (int row = 0; row < layout.rows; ++row) {
    out += "\x1b[" + std::to_string(origin.row + row) + ";" + std::to_string(origin.column) + "H";
    for (int column = 0; column < layout.columns; ++column) {
      const CellContent& cell = cells[static_cast<std::size_t>(row) * static_cast<std::size_t>(layout.columns) +
                                      static_cast<std::size_t>(column)];
      const bool blank = cell.character == 0 ? cell.bits == 0 : cell.character == ' ';
      std::string codes;
      if (cell.background != shown_background) {
        shown_background = cell.background;
        codes = std::to_string(SgrBackground(shown_background));
      }
      if (!blank && cell.foreground != foreground) {
        foreground = cell.foreground;
        codes += (codes.empty() ? "" : ";") + std::to_string(SgrForeground(foreground));
      }
      if (!codes.empty()) out += "\x1b[" + codes + "m";
      AppendUtf8(out, blank ? U' ' : cell.Shown());
    }
  }
  out += "\x1b[0m\x1b" "8";
  return out;
}

}  // namespace platform
