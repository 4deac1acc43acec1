// The graph in braille cells (platform/cells/symbol_cells.cpp), seen
// through the coloured symbols: one-pixel lines kept whole, the curve over
// the grid, the texts written as characters beside the frame, every grid
// line or every m-th with the captions saying which, and texts in small
// windows whole or left out; and the caption of thinned grid lines.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "numbers/sample_arrays.hpp"
#include "platform/cells/symbol_cells.hpp"
#include "platform/encode/display.hpp"
#include "platform/raster/display_list.hpp"
#include "platform/raster/picture.hpp"
#include "plot/curves.hpp"
#include "tests/support/drawing.hpp"
#include "tests/support/resource_folder.hpp"
#include "tests/support/scripted_io.hpp"
#include "tests/support/symbol_screen.hpp"

namespace {

using platform::LineRole;
using platform::Picture;
using platform::WindowGeometry;
using testing_support::CellText;
using testing_support::Drawing;
using testing_support::ReplaySymbols;
using testing_support::SymbolCell;
using testing_support::SymbolScreen;

TEST(Symbols, OnePixelLinesStayWholeAndTheCurveWinsWhereItCrossesTheGrid) {
  Drawing drawing;
  drawing.Framed();
  drawing.Line(400, 20, 400, 460, 12, LineRole::Grid);   // a grid line one pixel wide
  drawing.Line(80, 240, 635, 240, 14, LineRole::Curve);  // a curve one pixel high, drawn over it
  // 80 x 60 cells of 1 x 2: the graph takes 80 x 30 cells, 160 x 120 dots,
  // no margins (it has no texts). Frame pixels x map to dots 160 (x - 80) /
  // 556 and y to 120 (y - 20) / 441, lines one dot wide: the frame on dot
  // columns 0 and 159 and dot rows 0 and 119, the curve on dot row 60 (the
  // top dots of cell row 16), the grid line on dot column 92 (the left dots
  // of cell column 47).
  const SymbolScreen screen = ReplaySymbols(platform::EncodeSymbols(*drawing.picture, WindowGeometry{80, 60, {}}));
  const int yellow = 93, light_red = 91, dark_red = 31, cyan = 46;
  for (int column = 1; column <= 80; ++column) {
    const SymbolCell& cell = screen.cells.at({16, column});
    EXPECT_EQ(cell.symbol, U'\u2809') << column;  // the top row of dots: the curve alone, over frame and grid
    EXPECT_EQ(cell.foreground, yellow) << column;
    EXPECT_EQ(cell.background, cyan) << column;
  }
  for (const int row : {6, 10, 20, 28}) {
    // The grid line is a guide: dotted (every other dot) and dark.
    const SymbolCell& grid = screen.cells.at({row, 47});
    EXPECT_EQ(grid.symbol, U'\u2805') << row;
    EXPECT_EQ(grid.foreground, dark_red) << row;
    EXPECT_EQ(grid.background, cyan) << row;
    const SymbolCell& left = screen.cells.at({row, 1});
    EXPECT_EQ(left.symbol, U'\u2847') << row;  // the frame: whole, in its own colour
    EXPECT_EQ(left.foreground, light_red) << row;
    EXPECT_EQ(screen.cells.at({row, 80}).symbol, U'\u28B8') << row;
  }
  EXPECT_EQ(screen.cells.at({1, 1}).symbol, U'\u284F');   // top left corner
  EXPECT_EQ(screen.cells.at({1, 30}).symbol, U'\u2809');  // top frame line
  EXPECT_EQ(screen.cells.at({30, 30}).symbol, U'\u28C0'); // bottom frame line
  EXPECT_EQ(screen.cells.at({10, 30}).symbol, U' ');
  EXPECT_EQ(screen.cells.at({10, 30}).background, cyan);
}

TEST(Symbols, TextsAreWrittenAsCharactersBesideTheFrame) {
  Drawing drawing;
  drawing.Framed();
  drawing.Text(300, 10, "TITOLO", 15);      // over the plot area, 48 pixels wide
  drawing.Text(16, 20, "-1.0E+00", 12);     // right edge on the left frame
  drawing.Text(300, 470, "tempo", 15);      // under the plot area
  drawing.Text(70, 150, "val (scala 1:5)", 15, 1);  // beside it, bottom to top
  // 80 x 25 cells of 1 x 2: the graph takes 67 x 25. The margins: 8 columns
  // on the left (the widest text there), a row above and a row below. Frame
  // pixels x map to cells 8 + 59 (x - 80) / 556, y to 1 + 23 (y - 20) / 441.
  const SymbolScreen screen = ReplaySymbols(platform::EncodeSymbols(*drawing.picture, WindowGeometry{80, 25, {}}));
  const int white = 97, light_red = 91, black = 40;
  // The title's centre, x = 324, is cell 33.9: cells 31 … 36 from 0.
  EXPECT_EQ(CellText(screen, 1, 32, 6), "TITOLO");
  EXPECT_EQ(screen.cells.at({1, 32}).foreground, white);
  EXPECT_EQ(screen.cells.at({1, 32}).background, black);
  // The range end: right against the frame's cell (column 9), on row 2.
  EXPECT_EQ(CellText(screen, 2, 1, 8), "-1.0E+00");
  EXPECT_EQ(screen.cells.at({2, 1}).foreground, light_red);
  EXPECT_EQ(screen.cells.at({2, 9}).symbol, U'\u284F');  // the frame's corner, untouched
  // The caption under the frame, on the last row: x = 320 is cell 33.5.
  EXPECT_EQ(CellText(screen, 25, 32, 5), "tempo");
  // The turned caption is written across, in lines of at most 8 broken at
  // its blanks, right against the frame and centred on its place (y = 210,
  // row 10.9): rows 10 … 12.
  EXPECT_EQ(CellText(screen, 10, 1, 8), "  val   ");
  EXPECT_EQ(CellText(screen, 11, 1, 8), "  (scala");
  EXPECT_EQ(CellText(screen, 12, 1, 8), "  1:5)  ");
  EXPECT_EQ(screen.cells.at({11, 3}).foreground, white);
}

// The program's graph over 0 ... 2.55 s of f, and of g as a second curve.
Picture ProgramGraph(const std::function<double(double)>& f, const std::function<double(double)>& g) {
  SampleArray times{}, values1{}, values2{};
  for (int i = 0; i < SampleCount; ++i) {
    const auto k = static_cast<std::size_t>(i);
    times[k] = 2.55 * i / (SampleCount - 1);
    values1[k] = f(times[k]);
    if (g) values2[k] = g(times[k]);
  }
  auto& io = testing_support::FreshConsole();
  io.TypeLine("");
  testing_support::InResourceFolder folder;
  if (g) {
    PlotTwoCurves(times, values1, values2, SampleCount, "GRAFICO DELLE ANTITRASFORMATE", "tempo [s]", "valori");
  } else {
    PlotOneCurve(times, values1, SampleCount, "GRAFICO DELLA ANTITRASFORMATA", "tempo [s]", "valori");
  }
  EXPECT_EQ(io.pictures.size(), 1u);
  return io.pictures.empty() ? Picture{} : io.pictures[0];
}

// How many grid lines of one direction the symbols must show: every m-th
// counted from the zero line, m the spacing the caption shows over the one
// the graph was drawn with. The lines' positions come from the list.
int ShownGridLines(const Picture& picture, bool horizontal, double drawn_step, double shown_step) {
  const long m = std::lround(shown_step / drawn_step);
  int zero = 0;
  std::vector<int> before, after;  // distances from the zero line
  for (const platform::DrawCommand& c : picture.list.commands) {
    if (c.kind == platform::DrawKind::Line && c.role == LineRole::Zero && (horizontal ? c.y1 == c.y2 : c.x1 == c.x2)) {
      zero = horizontal ? c.y1 : c.x1;
    }
  }
  for (const platform::DrawCommand& c : picture.list.commands) {
    if (c.kind != platform::DrawKind::Line || c.role != LineRole::Grid || (horizontal ? c.y1 != c.y2 : c.x1 != c.x2)) continue;
    const int at = (horizontal ? c.y1 : c.x1) - zero;
    (at < 0 ? before : after).push_back(std::abs(at));
  }
  int shown = 0;
  for (std::vector<int>* side : {&before, &after}) {
    std::sort(side->begin(), side->end());
    for (std::size_t k = 1; k <= side->size(); ++k) shown += k % static_cast<std::size_t>(m) == 0;
  }
  return shown;
}

// The grid spacing a caption of the list shows, as the list holds it.
double ListedScale(const Picture& picture, platform::TextRole role) {
  for (const platform::DrawCommand& c : picture.list.commands) {
    if (c.kind == platform::DrawKind::Text && c.text_role == role) return c.grid_spacing;
  }
  return 0;
}

TEST(Symbols, EveryGridLineOrEveryMthIsDrawnAndTheCaptionsSayWhich) {
  const auto rising = [](double t) { return 1 - std::exp(-2 * t); };
  const auto sine = [](double t) { return std::sin(6 * t); };
  const auto wide = [](double t) { return 4.2 * std::sin(6 * t); };
  const auto decay = [](double t) { return 3 * std::exp(-t) * std::sin(6 * t); };
  struct Graph {
    const char* what;
    std::function<double(double)> f, g;
  };
  const Graph graphs[] = {{"rising", rising, {}}, {"sine", sine, {}}, {"wide sine", wide, {}}, {"two curves", rising, decay}};
  const WindowGeometry windows[] = {{80, 25, {}}, {80, 24, {6, 13}}, {120, 40, {}}, {200, 60, {}}};
  const std::regex scale(R"(([ -]?\d\.\d{3}E[+-]\d\d)\))");
  const int dark_red = 31, light_red = 91, magenta = 35;
  for (const Graph& graph : graphs) {
    const Picture picture = ProgramGraph(graph.f, graph.g);
    for (const WindowGeometry& window : windows) {
      SCOPED_TRACE(std::string(graph.what) + " at " + std::to_string(window.columns) + "x" + std::to_string(window.rows));
      const SymbolScreen screen = ReplaySymbols(platform::EncodeSymbols(picture, window));
      // The captions' scales: the time caption is the one beside "tempo".
      double time_scale = 0, value_scale = 0;
      std::set<std::pair<int, int>> lit;  // dots of the grid, the frame and the zero lines
      std::map<int, std::string> rows;
      for (const auto& [place, cell] : screen.cells) {
        const auto [row, column] = place;
        rows[row].resize(static_cast<std::size_t>(std::max<int>(column, static_cast<int>(rows[row].size()))), ' ');
        if (cell.symbol < 0x80) rows[row][static_cast<std::size_t>(column - 1)] = static_cast<char>(cell.symbol);
        if (cell.symbol < 0x2800 || (cell.foreground != dark_red && cell.foreground != light_red && cell.foreground != magenta)) continue;
        const unsigned bits = cell.symbol - 0x2800;
        const int dot_row[8] = {0, 1, 2, 0, 1, 2, 3, 3}, dot_column[8] = {0, 0, 0, 1, 1, 1, 0, 1};
        for (int b = 0; b < 8; ++b) {
          if (bits & (1u << b)) lit.insert({4 * (row - 1) + dot_row[b], 2 * (column - 1) + dot_column[b]});
        }
      }
      for (const auto& [row, text] : rows) {
        for (std::sregex_iterator m(text.begin(), text.end(), scale), end; m != end; ++m) {
          (text.find("tempo") != std::string::npos ? time_scale : value_scale) = std::stod((*m)[1].str());
        }
      }
      ASSERT_GT(time_scale, 0);
      ASSERT_GT(value_scale, 0);
      // A line along a row of dots lights at least every other dot (a grid
      // line, dotted) over some stretch; lines across it never do, as they
      // stand at least 3 dots apart.
      int rows_with_lines = 0, columns_with_lines = 0;
      for (const bool horizontal : {true, false}) {
        std::set<int> found;
        for (const auto& [y, x] : lit) {
          bool run = true;
          for (int k = 1; k <= 3 && run; ++k) {
            run = horizontal ? lit.count({y, x + 2 * k}) > 0 : lit.count({y + 2 * k, x}) > 0;
          }
          if (run) found.insert(horizontal ? y : x);
        }
        (horizontal ? rows_with_lines : columns_with_lines) = static_cast<int>(found.size());
      }
      // Frame and zero line: 3 each way, with the grid lines shown.
      EXPECT_EQ(rows_with_lines,
                3 + ShownGridLines(picture, true, ListedScale(picture, platform::TextRole::ValueScale), value_scale));
      EXPECT_EQ(columns_with_lines,
                3 + ShownGridLines(picture, false, ListedScale(picture, platform::TextRole::TimeScale), time_scale));
      // Those shown stand at least 3 dots apart: every line is told apart.
    }
  }
}

TEST(Symbols, InSmallWindowsEveryTextIsWholeOrLeftOut) {
  // Each run of characters on the screen is a whole word of the graph's
  // texts or a whole number; the range ends are always there.
  const Picture one = ProgramGraph([](double t) { return 1 - std::exp(-2 * t); }, {});
  const Picture two = ProgramGraph([](double t) { return 4.2 * std::sin(6 * t); },
                                   [](double t) { return 3 * std::exp(-t) * std::sin(6 * t); });
  std::set<std::string> words{"0"};
  for (const Picture* picture : {&one, &two}) {
    for (const platform::DrawCommand& c : picture->list.commands) {
      if (c.kind != platform::DrawKind::Text) continue;
      std::istringstream in(c.text);
      for (std::string word; in >> word;) words.insert(word);
    }
  }
  words.insert("[s]");
  const std::regex number(R"(-?\d\.\d{3}E[+-]\d\d\)?)");
  for (const Picture* picture : {&one, &two}) {
    for (const WindowGeometry& window : {WindowGeometry{53, 15, 0, 0}, WindowGeometry{40, 12, 0, 0},
                                         WindowGeometry{30, 10, 0, 0}, WindowGeometry{60, 20, 0, 0}}) {
      SCOPED_TRACE(std::to_string(window.columns) + "x" + std::to_string(window.rows));
      const SymbolScreen screen = ReplaySymbols(platform::EncodeSymbols(*picture, window));
      std::map<int, std::string> rows;
      for (const auto& [place, cell] : screen.cells) {
        std::string& row = rows[place.first];
        row.resize(static_cast<std::size_t>(std::max<int>(place.second, static_cast<int>(row.size()))), ' ');
        if (cell.symbol < 0x80) row[static_cast<std::size_t>(place.second - 1)] = static_cast<char>(cell.symbol);
      }
      int numbers = 0;
      for (const auto& [row, text] : rows) {
        std::istringstream in(text);
        for (std::string token; in >> token;) {
          const bool is_number = std::regex_match(token, number);
          numbers += is_number && token.back() != ')';
          EXPECT_TRUE(is_number || words.count(token) > 0) << "\"" << token << "\" in \"" << text << "\"";
        }
      }
      EXPECT_EQ(numbers, 4) << "the four range ends";
    }
  }
}

// ---------------------------------------------------------------- the caption of thinned grid lines

TEST(ThinnedCaption, ShowsTheSpacingTimesMInTheCaptionsForm) {
  // The caption shows `shown` (its grid spacing's text); with every m-th
  // grid line drawn it shows `thinned`.
  struct Case {
    double spacing;
    const char* shown;
    int m;
    const char* thinned;
  };
  const double nan = std::nan(""), infinity = HUGE_VAL;
  const Case cases[] = {
      {0.1, " 1.000E-01", 2, " 2.000E-01"},
      {0.1, " 1.000E-01", 5, " 5.000E-01"},
      {0.1, " 1.000E-01", 10, " 1.000E+00"},
      {0.5, " 5.000E-01", 2, " 1.000E+00"},     // the mantissa carries into the exponent
      {0.5, " 5.000E-01", 4, " 2.000E+00"},
      {5e-3, " 5.000E-03", 40, " 2.000E-01"},
      {5e-3, " 5.000E-03", 200, " 1.000E+00"},
      {1e-7, " 1.000E-07", 1000, " 1.000E-04"},
      {5e36, " 5.000E+36", 20, " 1.000E+38"},
      {-0.5, "-5.000E-01", 2, "-1.000E+00"},    // the sign stays
      {-2e-3, "-2.000E-03", 5, "-1.000E-02"},
      {1.234e-3, " 1.234E-03", 4, " 4.936E-03"},
      {1.2344e-3, " 1.234E-03", 4, " 4.936E-03"},  // m times what the caption shows, not 4.938
      {9.9996e-3, " 1.000E-02", 2, " 2.000E-02"},  // shown rounded up to the next power
      {7.777, " 7.777E+00", 1000, " 7.777E+03"},
      {9.999, " 9.999E+00", 2, " 2.000E+01"},     // 19.998 in four digits
      {3.3333, " 3.333E+00", 4, " 1.333E+01"},
      {2.001, " 2.001E+00", 5, " 1.001E+01"},     // 10.005: a tie, half up
      {1e99, " 1.000E+99", 1000, " 1.000E+102"},  // the product may take a third exponent digit
      {9.999e99, " 9.999E+99", 2, " 2.000E+100"},
      {5e-99, " 5.000E-99", 20, " 1.000E-97"},
      // The caption as it is.
      {0.1, " 1.000E-01", 1, " 1.000E-01"},
      {1e-150, " 1.000E-150", 2, " 1.000E-150"},  // a third exponent digit: not thinned
      {0, " 0.000E+00", 2, " 0.000E+00"},
      {nan, "indefinito", 2, "indefinito"},
      {infinity, "  infinito", 2, "  infinito"},
      {0.2, " 1.000E-01", 2, " 1.000E-01"},       // a caption that does not show its spacing
  };
  for (const Case& c : cases) {
    platform::DrawCommand caption;
    caption.kind = platform::DrawKind::Text;
    caption.text_role = platform::TextRole::ValueScale;
    caption.text = std::string("valori, (scala 1:") + c.shown + ")";
    caption.grid_spacing = c.spacing;
    EXPECT_EQ(platform::symbol_cells::ThinnedCaption(caption, c.m), std::string("valori, (scala 1:") + c.thinned + ")")
        << c.spacing << " x " << c.m;
  }
  // A caption that says no spacing, or too short a text to hold one.
  platform::DrawCommand unsaid;
  unsaid.kind = platform::DrawKind::Text;
  unsaid.text = "tempo [s], (scala 1: 1.000E-01)";
  EXPECT_EQ(platform::symbol_cells::ThinnedCaption(unsaid, 2), unsaid.text);
  unsaid.text = "1)";
  unsaid.grid_spacing = 1;
  EXPECT_EQ(platform::symbol_cells::ThinnedCaption(unsaid, 2), "1)");
}

}  // namespace
