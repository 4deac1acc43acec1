// The graph in text cells: coloured braille symbols for a terminal that
// cannot show pixels, and uncoloured ones for a transcript.
//
// A braille symbol (U+2800 + bits) holds 2 x 4 dots:
//   bit 0  bit 3
//   bit 1  bit 4
//   bit 2  bit 5
//   bit 6  bit 7
// Each dot stands for a rectangle of frame pixels and is lit when any of
// them is not a background colour, so a line one pixel thick always shows.
// A cell has one foreground colour, the most important colour among its lit
// pixels, and as background the background colour that covers most of it
// (for the graph: cyan in the plot area, black around it).
//
// Sequences written by the coloured form:
//   ESC 7          save the cursor (and the colours)
//   CSI r ; 1 H    cursor to column 1 of row r, at the start of each row
//   CSI f ; b m    foreground and background, 16-colour codes (30-37,
//                  90-97; 40-47, 100-107), written only when they change
//   CSI 0 m        colours back to normal
//   ESC 8          cursor (and colours) back as they were
#include <string>
#include <vector>

#include "platform/display.hpp"
#include "platform/display_rules.hpp"
#include "platform/terminal_colours.hpp"

namespace platform {

namespace {

using display_rules::ColourCounts;
using display_rules::Span;

constexpr std::uint8_t DotBit[4][2] = {{0x01, 0x08}, {0x02, 0x10}, {0x04, 0x20}, {0x40, 0x80}};

void AppendBraille(std::string& out, std::uint8_t bits) {
  out += static_cast<char>(0xE2);
  out += static_cast<char>(0xA0 + (bits >> 6));
  out += static_cast<char>(0x80 + (bits & 0x3F));
}

std::vector<Span> Spans(int dest_count, int source_count) {
  std::vector<Span> spans(static_cast<std::size_t>(dest_count));
  for (int i = 0; i < dest_count; ++i) spans[static_cast<std::size_t>(i)] = display_rules::SourceSpan(i, dest_count, source_count);
  return spans;
}

// The braille bits of the cell at (row, column) of a grid of cells whose
// dots cover the frame's pixels by the spans xs and ys: a dot is lit when
// any pixel under it makes `lights` true. Every pixel of the cell is
// counted in `counts` by its colour.
template <typename Lights>
std::uint8_t CellDots(const Framebuffer& framebuffer, const std::vector<Span>& xs, const std::vector<Span>& ys,
                      int row, int column, Lights lights, ColourCounts& counts) {
  std::uint8_t bits = 0;
  for (int dy = 0; dy < 4; ++dy) {
    const Span dot_rows = ys[static_cast<std::size_t>(row * 4 + dy)];
    for (int dx = 0; dx < 2; ++dx) {
      const Span dot_columns = xs[static_cast<std::size_t>(column * 2 + dx)];
      bool lit = false;
      for (int y = dot_rows.begin; y < dot_rows.end; ++y) {
        for (int x = dot_columns.begin; x < dot_columns.end; ++x) {
          const std::uint8_t index = framebuffer.At(x, y) & 15;
          ++counts[index];
          lit = lit || lights(index);
        }
      }
      if (lit) bits |= DotBit[dy][dx];
    }
  }
  return bits;
}

}  // namespace

std::string EncodeSymbols(const Picture& picture, const WindowGeometry& window) {
  const ColourRanks& ranks = picture.ranks;
  const auto lit = [&ranks](std::uint8_t c) { return !display_rules::IsBackground(ranks, c); };
  const auto background = [&ranks](std::uint8_t c) { return display_rules::IsBackground(ranks, c); };
  const display_rules::CellBlock cells = display_rules::FitCells(window);
  const std::vector<Span> xs = Spans(cells.columns * 2, FrameWidth);
  const std::vector<Span> ys = Spans(cells.rows * 4, FrameHeight);

  std::string out = "\x1b" "7";
  out.reserve(static_cast<std::size_t>(cells.columns) * static_cast<std::size_t>(cells.rows) * 4 + 1024);
  int foreground = -1;
  int shown_background = -1;
  for (int row = 0; row < cells.rows; ++row) {
    out += "\x1b[" + std::to_string(row + 1) + ";1H";
    for (int column = 0; column < cells.columns; ++column) {
      ColourCounts cell{};
      const std::uint8_t bits = CellDots(picture.frame, xs, ys, row, column, lit, cell);
      int cell_background = display_rules::MostImportant(cell, ranks, background);
      if (cell_background < 0) cell_background = 0;
      const int cell_foreground = display_rules::MostImportant(cell, ranks, lit);

      std::string codes;
      if (cell_background != shown_background) {
        shown_background = cell_background;
        codes = std::to_string(SgrBackground(shown_background));
      }
      if (bits != 0 && cell_foreground != foreground) {
        foreground = cell_foreground;
        codes += (codes.empty() ? "" : ";") + std::to_string(SgrForeground(foreground));
      }
      if (!codes.empty()) out += "\x1b[" + codes + "m";
      if (bits == 0) {
        out += ' ';
      } else {
        AppendBraille(out, bits);
      }
    }
  }
  out += "\x1b[0m\x1b" "8";
  return out;
}

std::string EncodeTranscriptGraph(const Picture& picture) {
  const auto traced = [&picture](std::uint8_t c) { return picture.traced[c & 15]; };
  constexpr int Columns = 80;
  constexpr int Rows = 25;
  const std::vector<Span> xs = Spans(Columns * 2, FrameWidth);
  const std::vector<Span> ys = Spans(Rows * 4, FrameHeight);
  std::string out;
  out.reserve(Rows * (Columns * 3 + 1));
  for (int row = 0; row < Rows; ++row) {
    for (int column = 0; column < Columns; ++column) {
      ColourCounts unused{};
      const std::uint8_t bits = CellDots(picture.frame, xs, ys, row, column, traced, unused);
      AppendBraille(out, bits);
    }
    out += '\n';
  }
  return out;
}

}  // namespace platform
