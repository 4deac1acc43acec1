/*
 * Builds the plain text of a transcript as newline-ended UTF-8 lines. A screen goes row by row
 * through RowText and Cp437ToUtf8, while a picture is first laid out in cells, drawn into a
 * row-major grid and then appended cell by cell.
 */
#include "platform/cells/transcript.hpp"

#include <cstddef>
#include <vector>

#include "platform/cells/symbol_cells.hpp"
#include "platform/text/cp437.hpp"

namespace platform {

std::string TranscriptPage(const Screen& screen) {
  std::string rows[ScreenRows];
  int used = 0;
  for (int r = 1; r <= ScreenRows; ++r) {
    std::string text = RowText(screen, r);
    while (!text.empty() && text.back() == ' ') text.pop_back();
    // Ends as the number of the last row with text, so empty rows between texts stay as bare
    // newlines and a blank screen gives only the form feed line.
    if (!text.empty()) used = r;
    rows[r - 1] = Cp437ToUtf8(text);
  }
  std::string out = "\f\n";
  for (int r = 0; r < used; ++r) {
    out += rows[r];
    out += '\n';
  }
  return out;
}

std::string EncodeTranscriptGraph(const Picture& picture) {
  constexpr int Columns = 80;
  constexpr int Rows = 25;
  const symbol_cells::CellLayout layout = symbol_cells::LayOutCells(picture.list, Columns, Rows);
  const std::vector<symbol_cells::CellContent> cells = symbol_cells::DrawCells(picture, layout, true);
  std::string out;
  // A braille symbol takes three bytes in UTF-8, so this is 25 * (80 * 3 + 1) = 6025 bytes.
  out.reserve(Rows * (Columns * 3 + 1));
  for (int row = 0; row < Rows; ++row) {
    for (int column = 0; column < Columns; ++column) {
      const symbol_cells::CellContent& cell = cells[static_cast<std::size_t>(row) * Columns + static_cast<std::size_t>(column)];
      AppendUtf8(out, cell.Shown());
    }
    out += '\n';
  }
  return out;
}

}  // namespace platform
