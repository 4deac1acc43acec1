// The graph in text cells: coloured braille symbols for a terminal that
// cannot show pixels, and uncoloured ones for a transcript.
//
// A braille symbol (U+2800 + bits) holds 2 x 4 dots:
//   bit 0  bit 3
//   bit 1  bit 4
//   bit 2  bit 5
//   bit 6  bit 7
//
// Layout. The picture's display list is drawn again onto the dots of the
// block of cells, lines one dot wide, so that every line stays continuous.
// The texts are not drawn as dots: each is written as characters in the
// cells nearest its place. Since a character is wider than a letter of the
// graph, the margins around the plot area get the cells their texts need
// (the widest text beside the area on the left or right, one row above and
// below when texts stand there) and the plot area the rest. A text written
// bottom to top is written across instead, in lines as wide as its margin.
//
// Cells. Background dots (colour rank 0) are unlit; the cell's background is
// the background colour drawn most under it. Each lit dot belongs to what
// drew it; the most important of those wins the cell (the picture's colour
// ranks), and only its dots are shown, in its colour: where a curve crosses
// the grid, the cell shows the curve alone. Thin lines in a colour the
// picture does not trace (for the graph: the grid) are guides: they rank
// below everything else and are shown in the dark form of their colour, so
// that the curves stand out.
//
// Sequences written by the coloured form:
//   ESC 7          save the cursor (and the colours)
//   CSI r ; 1 H    cursor to column 1 of row r, at the start of each row
//   CSI f ; b m    foreground and background, 16-colour codes (30-37,
//                  90-97; 40-47, 100-107), written only when they change
//   CSI 0 m        colours back to normal
//   ESC 8          cursor (and colours) back as they were
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/text/cp437.hpp"
#include "platform/encode/display.hpp"
#include "platform/encode/display_rules.hpp"
#include "platform/raster/scaled_drawing.hpp"
#include "platform/encode/terminal_colours.hpp"

namespace platform {

namespace {

// The largest block of cells: the 640 x 480 frame has no more dots to give.
constexpr int MaxColumns = FrameWidth / 2;
constexpr int MaxRows = FrameHeight / 4;

constexpr std::uint8_t DotBit[4][2] = {{0x01, 0x08}, {0x02, 0x10}, {0x04, 0x20}, {0x40, 0x80}};

// Dot values: a palette index, or a guide line's index plus Guide.
constexpr std::uint8_t Guide = 16;

// A text as it is written in cells: its lines, and where the first one starts.
struct CellText {
  std::vector<std::string> lines;
  std::uint8_t colour = 15;
  int column = 0, row = 0;
};

// Breaks a text into lines of at most `width` characters at its blanks (a
// word longer than that is cut).
std::vector<std::string> Wrap(const std::string& text, int width) {
  std::vector<std::string> lines;
  const auto limit = static_cast<std::size_t>(std::max(width, 1));
  std::string line;
  std::size_t at = 0;
  while (at < text.size()) {
    while (at < text.size() && text[at] == ' ') ++at;
    std::size_t end = text.find(' ', at);
    if (end == std::string::npos) end = text.size();
    std::string word = text.substr(at, end - at);
    at = end;
    if (word.empty()) break;
    if (!line.empty() && line.size() + 1 + word.size() <= limit) {
      line += ' ' + word;
      continue;
    }
    if (!line.empty()) lines.push_back(line);
    while (word.size() > limit) {
      lines.push_back(word.substr(0, limit));
      word.erase(0, limit);
    }
    line = word;
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

struct Margins {
  int left = 0, right = 0, top = 0, bottom = 0;
};

// The cells the texts beside the plot area need (see above), held so that
// the plot area keeps at least half the block each way.
Margins TextMargins(const DisplayList& list, const Box& area, int columns, int rows) {
  Margins margins;
  for (const DrawCommand& command : list.commands) {
    if (command.kind != DrawKind::Text) continue;
    const Box box = ReferenceTextBox(list, command);
    const double cx = (box.left + box.right) / 2, cy = (box.top + box.bottom) / 2;
    const int across = command.direction == 1 ? 0 : static_cast<int>(command.text.size());
    if (cx < area.left) margins.left = std::max(margins.left, across);
    if (cx > area.right) margins.right = std::max(margins.right, across);
    if (cy < area.top) margins.top = 1;
    if (cy > area.bottom) margins.bottom = 1;
  }
  const int room_x = columns / 2, room_y = rows / 2;
  if (margins.left + margins.right > room_x) {
    const int total = margins.left + margins.right;
    margins.left = margins.left * room_x / total;
    margins.right = room_x - margins.left;
  }
  if (margins.top + margins.bottom > room_y) margins.top = margins.bottom = room_y / 2;
  return margins;
}

struct CellLayout {
  int columns = 1, rows = 1;
  AxisMap cell_x, cell_y;  // frame coordinates to cells
  ScaledLayout dots;       // frame coordinates to dots, lines one dot wide
  Margins margins;
};

AxisMap Through(double total, double target, double low, double high, double low_at, double high_at) {
  return AxisMap{{{0, 0}, {low, low_at}, {high, high_at}, {total, target}}};
}

AxisMap Scaled(const AxisMap& map, double factor) {
  AxisMap scaled = map;
  for (auto& knot : scaled.knots) knot.second *= factor;
  return scaled;
}

CellLayout LayOutCells(const DisplayList& list, int columns, int rows) {
  CellLayout layout;
  layout.columns = std::max(columns, 1);
  layout.rows = std::max(rows, 1);
  const double c = layout.columns, r = layout.rows;
  Box area;
  if (FindPlotArea(list, area)) {
    layout.margins = TextMargins(list, area, layout.columns, layout.rows);
    const Margins& m = layout.margins;
    layout.cell_x = Through(FrameWidth, c, area.left, area.right, m.left, c - m.right);
    layout.cell_y = Through(FrameHeight, r, area.top, area.bottom, m.top, r - m.bottom);
  } else {
    layout.cell_x = AxisMap{{{0, 0}, {FrameWidth, c}}};
    layout.cell_y = AxisMap{{{0, 0}, {FrameHeight, r}}};
  }
  layout.dots.width = 2 * layout.columns;
  layout.dots.height = 4 * layout.rows;
  layout.dots.x = Scaled(layout.cell_x, 2);
  layout.dots.y = Scaled(layout.cell_y, 4);
  layout.dots.line_width = 1;
  layout.dots.thick_width = 1;
  return layout;
}

// Guide lines nearer each other than this many dots are too dense to read:
// only every m-th is drawn, counted from the parallel zero line.
constexpr double GuideSpacing = 6;

// Which of the guide lines to draw: for the lines along each axis, every
// m-th from the parallel thick traced line (or from the first guide), m
// chosen so that they stand at least GuideSpacing dots apart.
std::vector<bool> ThinnedGuides(const Picture& picture, const CellLayout& layout) {
  const auto& commands = picture.list.commands;
  std::vector<bool> keep(commands.size(), true);
  for (const bool horizontal : {true, false}) {
    const AxisMap& map = horizontal ? layout.dots.y : layout.dots.x;
    std::vector<std::pair<double, std::size_t>> guides;
    double origin = 0;
    bool has_origin = false;
    for (std::size_t i = 0; i < commands.size(); ++i) {
      const DrawCommand& c = commands[i];
      if (c.kind != DrawKind::Line || (horizontal ? c.y1 != c.y2 : c.x1 != c.x2)) continue;
      const double at = map((horizontal ? c.y1 : c.x1) + 0.5);
      const bool traced = picture.traced[c.colour & 15];
      if (c.thick && traced && !has_origin) {
        origin = at;
        has_origin = true;
      } else if (!c.thick && !traced) {
        guides.emplace_back(at, i);
      }
    }
    if (guides.size() < 2) continue;
    std::vector<double> at;
    for (const auto& guide : guides) at.push_back(guide.first);
    std::sort(at.begin(), at.end());
    std::vector<double> steps;
    for (std::size_t k = 1; k < at.size(); ++k) steps.push_back(at[k] - at[k - 1]);
    std::nth_element(steps.begin(), steps.begin() + static_cast<std::ptrdiff_t>(steps.size() / 2), steps.end());
    const double step = steps[steps.size() / 2];
    if (step <= 0 || step >= GuideSpacing) continue;
    const long every = static_cast<long>(std::ceil(GuideSpacing / step));
    if (!has_origin) origin = at.front();
    for (const auto& [position, index] : guides) {
      if (std::lround((position - origin) / step) % every != 0) keep[index] = false;
    }
  }
  return keep;
}

// The dots of the picture: `under` holds the bars alone (the backgrounds),
// `dots` everything but the texts; `traced_only` keeps just the lines in
// the colours the picture traces. The lines go on in the order of their
// rank, so that a dot keeps the most important thing drawn on it (the later
// of equals, as on the frame); guides are dotted, every other dot.
void DrawDots(const Picture& picture, const CellLayout& layout, bool traced_only, Image& under, Image& dots) {
  under = Image(layout.dots.width, layout.dots.height, 0);
  for (const DrawCommand& command : picture.list.commands) {
    if (command.kind == DrawKind::Bar) DrawShape(command, layout.dots, CanvasOf(under), command.colour & 15);
  }
  dots = traced_only ? Image(under.width, under.height, 0) : under;
  const std::vector<bool> keep = ThinnedGuides(picture, layout);
  std::vector<std::pair<int, std::size_t>> lines;  // rank, index
  for (std::size_t i = 0; i < picture.list.commands.size(); ++i) {
    const DrawCommand& command = picture.list.commands[i];
    if (command.kind != DrawKind::Line || !keep[i]) continue;
    const std::uint8_t colour = command.colour & 15;
    const bool traced = picture.traced[colour];
    if (traced_only && !traced) continue;
    const bool guide = !command.thick && !traced;
    lines.emplace_back(guide ? -1 : picture.ranks[colour], i);
  }
  std::stable_sort(lines.begin(), lines.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  Image guides;
  for (const auto& [rank, index] : lines) {
    const DrawCommand& command = picture.list.commands[index];
    const std::uint8_t colour = command.colour & 15;
    if (rank >= 0) {
      DrawShape(command, layout.dots, CanvasOf(dots), colour);
      continue;
    }
    if (guides.width == 0) guides = Image(dots.width, dots.height, 0);
    DrawShape(command, layout.dots, CanvasOf(guides), static_cast<std::uint8_t>(colour + Guide));
  }
  if (guides.width == 0) return;
  // The guides lie under everything else; dotted, every other dot.
  for (int y = 0; y < dots.height; ++y) {
    for (int x = 0; x < dots.width; ++x) {
      const std::uint8_t g = guides.At(x, y);
      if (g == 0 || (x + y) % 2 != 0) continue;
      // Only where nothing but a background was drawn above it.
      if (dots.At(x, y) == under.At(x, y)) dots.At(x, y) = g;
    }
  }
}

// The texts of the list, placed in cells.
std::vector<CellText> PlaceCellTexts(const DisplayList& list, const CellLayout& layout) {
  std::vector<CellText> texts;
  std::vector<TextItem> items;
  const int wrap = std::max(layout.margins.left, 1);
  for (const DrawCommand& command : list.commands) {
    if (command.kind != DrawKind::Text || command.text.empty()) continue;
    CellText text;
    text.colour = command.colour & 15;
    text.lines = command.direction == 1 ? Wrap(command.text, wrap) : std::vector<std::string>{command.text};
    if (text.lines.empty()) continue;
    TextItem item;
    item.reference = ReferenceTextBox(list, command);
    item.ink = InkBox(list, command);
    for (const std::string& line : text.lines) item.width = std::max(item.width, static_cast<double>(line.size()));
    item.height = static_cast<double>(text.lines.size());
    texts.push_back(std::move(text));
    items.push_back(item);
  }
  // The thick lines, in whole cells.
  std::vector<Obstacle> lines = ThickLines(list, layout.dots);
  for (Obstacle& line : lines) {
    line.target = Box{std::floor(line.target.left / 2), std::floor(line.target.top / 4), std::ceil(line.target.right / 2),
                      std::ceil(line.target.bottom / 4)};
  }
  const Box bounds{0, 0, static_cast<double>(layout.columns), static_cast<double>(layout.rows)};
  const std::vector<Box> boxes = PlaceTexts(items, lines, layout.cell_x, layout.cell_y, 0, bounds);
  for (std::size_t i = 0; i < texts.size(); ++i) {
    const int width = static_cast<int>(items[i].width), height = static_cast<int>(items[i].height);
    texts[i].column = std::clamp(static_cast<int>(std::lround(boxes[i].left)), 0, std::max(layout.columns - width, 0));
    texts[i].row = std::clamp(static_cast<int>(std::lround(boxes[i].top)), 0, std::max(layout.rows - height, 0));
  }
  return texts;
}

// What each cell shows: a braille pattern in a colour, or a character.
struct CellContent {
  char32_t character = 0;  // 0: the braille pattern
  std::uint8_t bits = 0;
  int foreground = 0;
  int background = 0;
  char32_t Shown() const { return character != 0 ? character : static_cast<char32_t>(U'\u2800' + bits); }
};

int DotRankTimesTwo(const ColourRanks& ranks, std::uint8_t value) {
  if (value >= Guide) return ranks[value - Guide] == 0 ? 0 : 1;  // below every other lit colour
  return 2 * ranks[value & 15];
}

// The dark form of a colour, for the guides: a bright colour's dark twin.
int Faint(int index) { return index >= 8 ? index - 8 : index; }

// `every_dot`: light every lit dot, whatever drew it (for the uncoloured
// transcript), instead of only those of the cell's winner.
std::vector<CellContent> Cells(const Picture& picture, const CellLayout& layout, const Image& under, const Image& dots,
                               bool every_dot) {
  std::vector<CellContent> cells(static_cast<std::size_t>(layout.columns) * static_cast<std::size_t>(layout.rows));
  for (int row = 0; row < layout.rows; ++row) {
    for (int column = 0; column < layout.columns; ++column) {
      CellContent& cell = cells[static_cast<std::size_t>(row) * static_cast<std::size_t>(layout.columns) +
                                static_cast<std::size_t>(column)];
      std::array<int, 32> counts{};
      display_rules::ColourCounts backgrounds{};
      int best = 0;
      for (int dy = 0; dy < 4; ++dy) {
        for (int dx = 0; dx < 2; ++dx) {
          const int x = 2 * column + dx, y = 4 * row + dy;
          const std::uint8_t value = dots.At(x, y);
          ++backgrounds[under.At(x, y) & 15];
          ++counts[value & 31];
          best = std::max(best, DotRankTimesTwo(picture.ranks, value));
        }
      }
      const int background = display_rules::MostImportant(
          backgrounds, picture.ranks, [&](std::uint8_t c) { return display_rules::IsBackground(picture.ranks, c); });
      cell.background = background < 0 ? 0 : background;
      if (best == 0) continue;
      int winner = -1;
      for (int value = 0; value < 32; ++value) {
        if (counts[static_cast<std::size_t>(value)] == 0 ||
            DotRankTimesTwo(picture.ranks, static_cast<std::uint8_t>(value)) != best) {
          continue;
        }
        if (winner < 0 || counts[static_cast<std::size_t>(value)] >= counts[static_cast<std::size_t>(winner)]) winner = value;
      }
      for (int dy = 0; dy < 4; ++dy) {
        for (int dx = 0; dx < 2; ++dx) {
          const int rank = DotRankTimesTwo(picture.ranks, dots.At(2 * column + dx, 4 * row + dy));
          if (rank == best || (every_dot && rank > 0)) cell.bits |= DotBit[dy][dx];
        }
      }
      cell.foreground = winner >= Guide ? Faint(winner - Guide) : winner;
    }
  }
  return cells;
}

void WriteTexts(const std::vector<CellText>& texts, const CellLayout& layout, std::vector<CellContent>& cells) {
  for (const CellText& text : texts) {
    for (std::size_t line = 0; line < text.lines.size(); ++line) {
      const int row = text.row + static_cast<int>(line);
      if (row >= layout.rows) break;
      for (std::size_t i = 0; i < text.lines[line].size(); ++i) {
        const int column = text.column + static_cast<int>(i);
        if (column >= layout.columns) break;
        CellContent& cell = cells[static_cast<std::size_t>(row) * static_cast<std::size_t>(layout.columns) +
                                  static_cast<std::size_t>(column)];
        cell.character = Cp437ToUnicode(static_cast<std::uint8_t>(text.lines[line][i]));
        if (cell.character < 0x20 || cell.character == 0x7F) cell.character = '?';
        cell.foreground = text.colour;
      }
    }
  }
}

std::vector<CellContent> DrawCells(const Picture& picture, const CellLayout& layout, bool traced_only) {
  Image under, dots;
  DrawDots(picture, layout, traced_only, under, dots);
  std::vector<CellContent> cells = Cells(picture, layout, under, dots, traced_only);
  WriteTexts(PlaceCellTexts(picture.list, layout), layout, cells);
  return cells;
}

}  // namespace

std::string EncodeSymbols(const Picture& picture, const WindowGeometry& window) {
  WindowGeometry capped = window;
  capped.columns = std::clamp(window.columns, 1, MaxColumns);
  capped.rows = std::clamp(window.rows, 1, MaxRows);
  const display_rules::CellBlock block = display_rules::FitCells(capped);
  const CellLayout layout = LayOutCells(picture.list, block.columns, block.rows);
  const std::vector<CellContent> cells = DrawCells(picture, layout, false);

  std::string out = "\x1b" "7";
  out.reserve(static_cast<std::size_t>(block.columns) * static_cast<std::size_t>(block.rows) * 4 + 1024);
  int foreground = -1;
  int shown_background = -1;
  for (int row = 0; row < layout.rows; ++row) {
    out += "\x1b[" + std::to_string(row + 1) + ";1H";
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

std::string EncodeTranscriptGraph(const Picture& picture) {
  constexpr int Columns = 80;
  constexpr int Rows = 25;
  const CellLayout layout = LayOutCells(picture.list, Columns, Rows);
  const std::vector<CellContent> cells = DrawCells(picture, layout, true);
  std::string out;
  out.reserve(Rows * (Columns * 3 + 1));
  for (int row = 0; row < Rows; ++row) {
    for (int column = 0; column < Columns; ++column) {
      const CellContent& cell = cells[static_cast<std::size_t>(row) * Columns + static_cast<std::size_t>(column)];
      AppendUtf8(out, cell.Shown());
    }
    out += '\n';
  }
  return out;
}

}  // namespace platform
