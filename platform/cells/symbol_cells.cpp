#include "platform/cells/symbol_cells.hpp"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "numbers/number_texts.hpp"
#include "platform/cells/dot_rules.hpp"
#include "platform/raster/scaled_drawing.hpp"
#include "platform/text/cp437.hpp"

namespace platform::symbol_cells {

namespace {

constexpr std::uint8_t DotBit[4][2] = {{0x01, 0x08}, {0x02, 0x10}, {0x04, 0x20}, {0x40, 0x80}};

// Dot values: the importance of what drew the dot (dot_rules.hpp) times
// 16 plus its palette index; a background's dots are its bare index.
std::uint8_t DotValue(int importance, std::uint8_t colour) {
  return static_cast<std::uint8_t>(importance * 16 + (colour & 15));
}
int DotImportance(std::uint8_t value) { return value >> 4; }
constexpr int GuideImportance = 1;  // a grid line's

// A text as it is written in cells: its lines, and where the first one starts.
struct CellText {
  std::vector<std::string> lines;
  std::uint8_t colour = 15;
  int column = 0, row = 0;
};

// Breaks a text into lines of at most `width` characters at its blanks;
// nothing when a word is longer than that (a word is never cut).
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
    if (word.size() > limit) return {};
    if (!line.empty() && line.size() + 1 + word.size() <= limit) {
      line += ' ' + word;
      continue;
    }
    if (!line.empty()) lines.push_back(line);
    line = word;
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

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

AxisMap Through(double total, double target, double low, double high, double low_at, double high_at) {
  return AxisMap{{{0, 0}, {low, low_at}, {high, high_at}, {total, target}}};
}

AxisMap Scaled(const AxisMap& map, double factor) {
  AxisMap scaled = map;
  for (auto& knot : scaled.knots) knot.second *= factor;
  return scaled;
}

}  // namespace

CellLayout LayOutCells(const DisplayList& list, int columns, int rows) {
  CellLayout layout;
  layout.columns = std::max(columns, 1);
  layout.rows = std::max(rows, 1);
  const double c = layout.columns, r = layout.rows;
  Box area;
  if (PlotAreaOf(list, area)) {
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

namespace {

// Grid lines nearer each other than this many dots would run together:
// then only every m-th is drawn, counted from the parallel zero line, and
// the axis's caption shows the spacing of the lines drawn.
constexpr double GuideSpacing = 3;

// The grid spacing an axis's caption ends in (its grid_spacing,
// display_list.hpp) as the caption writes it: the sign, four significant
// digits (the mantissa digits / 1000, in [1, 10)) and the exponent.
struct ShownSpacing {
  bool negative = false;
  int digits = 1000;
  int exponent = 0;
  double Mantissa() const { return digits / 1000.0; }
};

// The spacing of a caption as it shows it; false when there is none to
// multiply (see ThinnedCaption): none said, 0 or not finite, a caption that
// does not end in its text and ")", or one written with a third exponent
// digit, which is left as it is.
bool ShownSpacingOf(const DrawCommand& caption, ShownSpacing& shown) {
  const double spacing = caption.grid_spacing;
  if (!std::isfinite(spacing) || spacing == 0) return false;
  const std::string text = ScientificText(spacing) + ")";
  if (text.size() != 11 || caption.text.size() < text.size() ||
      caption.text.compare(caption.text.size() - text.size(), text.size(), text) != 0) {
    return false;
  }
  // The four digits, rounded as the text rounds them (but for a value
  // within a hair of a tie, which no spacing of 1 or 5 times a power of ten
  // comes near); log10 may be one too low next to a power of ten, and a
  // rounding may carry into a fifth digit: both take the next exponent.
  const double magnitude = std::fabs(spacing);
  int exponent = static_cast<int>(std::floor(std::log10(magnitude)));
  double digits = std::round(magnitude * std::pow(10.0, 3 - exponent));
  if (digits >= 10000) {
    ++exponent;
    digits = std::round(magnitude * std::pow(10.0, 3 - exponent));
  }
  shown.negative = spacing < 0;
  shown.digits = static_cast<int>(digits);
  shown.exponent = exponent;
  return true;
}

// The mantissa of v x 10^e brought into [1, 10), with e.
double Normalised(double v, int& exponent) {
  while (v >= 10 - 1e-9) {
    v /= 10;
    ++exponent;
  }
  return v;
}

}  // namespace

std::string ThinnedCaption(const DrawCommand& caption, int m) {
  ShownSpacing shown;
  if (m == 1 || !ShownSpacingOf(caption, shown)) return caption.text;
  // The digits shown times m, an integer, which the number text rounds to
  // four digits (a tie half up, as it rounds every number).
  const double times = shown.digits * static_cast<double>(m) * std::pow(10.0, shown.exponent - 3);
  return caption.text.substr(0, caption.text.size() - 11) + ScientificText(shown.negative ? -times : times) + ")";
}

namespace {

// Every how many-th grid line is drawn along each axis.
struct GridThinning {
  int time = 1;   // of the vertical lines
  int value = 1;  // of the horizontal lines
};

// The smallest m that puts the drawn lines at least GuideSpacing dots apart
// and keeps the spacing shown 1, 2 or 5 times a power of ten.
int EveryHowMany(double step_dots, const ShownSpacing* scale) {
  constexpr int Candidates[] = {1, 2, 4, 5, 10, 20, 40, 50, 100, 200, 400, 500, 1000};
  for (const int m : Candidates) {
    if (scale != nullptr) {
      int exponent = 0;
      const double shown = Normalised(scale->Mantissa() * m, exponent);
      const bool round = std::fabs(shown - 1) < 1e-6 || std::fabs(shown - 2) < 1e-6 || std::fabs(shown - 5) < 1e-6;
      if (!round) continue;
    } else if (m == 4 || m == 40 || m == 400) {
      continue;
    }
    if (step_dots * m >= GuideSpacing) return m;
  }
  return 1000;
}

// The spacing of the grid lines along one axis, in dots (the commonest gap
// between neighbours), their positions and the zero line's; 0 when fewer
// than two.
struct GuideLines {
  std::vector<std::pair<double, std::size_t>> lines;  // position, command
  double origin = 0;
  double step = 0;
};
GuideLines GuidesAlong(const DisplayList& list, const CellLayout& layout, bool horizontal) {
  const AxisMap& map = horizontal ? layout.dots.y : layout.dots.x;
  GuideLines guides;
  bool has_origin = false;
  for (std::size_t i = 0; i < list.commands.size(); ++i) {
    const DrawCommand& c = list.commands[i];
    if (c.kind != DrawKind::Line || (horizontal ? c.y1 != c.y2 : c.x1 != c.x2)) continue;
    const double at = map((horizontal ? c.y1 : c.x1) + 0.5);
    if (c.role == LineRole::Zero && !has_origin) {
      guides.origin = at;
      has_origin = true;
    } else if (c.role == LineRole::Grid) {
      guides.lines.emplace_back(at, i);
    }
  }
  if (guides.lines.size() < 2) return guides;
  std::vector<double> at;
  for (const auto& line : guides.lines) at.push_back(line.first);
  std::sort(at.begin(), at.end());
  std::vector<double> steps;
  for (std::size_t k = 1; k < at.size(); ++k) steps.push_back(at[k] - at[k - 1]);
  std::nth_element(steps.begin(), steps.begin() + static_cast<std::ptrdiff_t>(steps.size() / 2), steps.end());
  guides.step = steps[steps.size() / 2];
  if (!has_origin) guides.origin = at.front();
  return guides;
}

// The spacing the caption of an axis shows, if the list has that caption.
bool ScaleOf(const DisplayList& list, TextRole role, ShownSpacing& shown) {
  for (const DrawCommand& c : list.commands) {
    if (c.kind == DrawKind::Text && c.text_role == role) return ShownSpacingOf(c, shown);
  }
  return false;
}

GridThinning ThinningOf(const DisplayList& list, const CellLayout& layout) {
  GridThinning thinning;
  for (const bool horizontal : {true, false}) {
    const GuideLines guides = GuidesAlong(list, layout, horizontal);
    if (guides.step <= 0) continue;
    ShownSpacing scale;
    const bool known = ScaleOf(list, horizontal ? TextRole::ValueScale : TextRole::TimeScale, scale);
    (horizontal ? thinning.value : thinning.time) = EveryHowMany(guides.step, known ? &scale : nullptr);
  }
  return thinning;
}

// Which grid lines to draw: along each axis every m-th of ThinningOf,
// counted outward from the parallel zero line on either side of it.
std::vector<bool> KeptGuides(const DisplayList& list, const CellLayout& layout, const GridThinning& thinning) {
  std::vector<bool> keep(list.commands.size(), true);
  for (const bool horizontal : {true, false}) {
    const int every = horizontal ? thinning.value : thinning.time;
    if (every == 1) continue;
    const GuideLines guides = GuidesAlong(list, layout, horizontal);
    std::vector<std::pair<double, std::size_t>> before, after;  // distance from the zero line, command
    for (const auto& [position, index] : guides.lines) {
      (position < guides.origin ? before : after).emplace_back(std::fabs(position - guides.origin), index);
    }
    for (auto* side : {&before, &after}) {
      std::sort(side->begin(), side->end());
      for (std::size_t k = 0; k < side->size(); ++k) {
        if ((k + 1) % static_cast<std::size_t>(every) != 0) keep[(*side)[k].second] = false;
      }
    }
  }
  return keep;
}

// The dots of the picture: `under` holds the bars alone (the backgrounds),
// `dots` everything but the texts; `traced_only` keeps just the lines a
// picture without colours shows. The lines go on in the order of their
// importance, so that a dot keeps the most important thing drawn on it (the
// later of equals, as on the frame); guides are dotted, every other dot.
void DrawDots(const Picture& picture, const CellLayout& layout, const GridThinning& thinning, bool traced_only,
              Image& under, Image& dots) {
  under = Image(layout.dots.width, layout.dots.height, 0);
  for (const DrawCommand& command : picture.list.commands) {
    if (command.kind == DrawKind::Bar) DrawShape(command, layout.dots, under, DotValue(0, command.colour));
  }
  dots = traced_only ? Image(under.width, under.height, 0) : under;
  const std::vector<bool> keep = KeptGuides(picture.list, layout, thinning);
  std::vector<std::pair<int, std::size_t>> lines;  // importance, index
  for (std::size_t i = 0; i < picture.list.commands.size(); ++i) {
    const DrawCommand& command = picture.list.commands[i];
    if (command.kind != DrawKind::Line || !keep[i]) continue;
    if (traced_only && !dot_rules::Traced(command)) continue;
    lines.emplace_back(dot_rules::Importance(command), i);
  }
  std::stable_sort(lines.begin(), lines.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  Image guides;
  for (const auto& [importance, index] : lines) {
    const DrawCommand& command = picture.list.commands[index];
    const std::uint8_t value = DotValue(importance, command.colour);
    if (importance != GuideImportance) {
      DrawShape(command, layout.dots, dots, value);
      continue;
    }
    if (guides.width == 0) guides = Image(dots.width, dots.height, 0);
    DrawShape(command, layout.dots, guides, value);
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

// The texts of the list, placed in cells: each where it stands on the
// frame, then, where they do not all fit, in one of its forms or left out
// (scaled_drawing.hpp's ChooseTextForms), one blank cell between texts side
// by side.
std::vector<CellText> PlaceCellTexts(const DisplayList& list, const CellLayout& layout, const GridThinning& thinning) {
  const int wrap = std::max(layout.margins.left, 1);
  // A text's lines: as it reads across, or, written bottom to top on the
  // frame, broken into lines as wide as the left margin.
  const auto lines_of = [&](const DrawCommand& command, const std::string& text) {
    return command.direction == 1 ? Wrap(text, wrap) : std::vector<std::string>{text};
  };
  std::vector<const DrawCommand*> commands;
  std::vector<std::vector<std::string>> forms;
  std::vector<TextItem> items;
  for (const DrawCommand& command : list.commands) {
    if (command.kind != DrawKind::Text || command.text.empty()) continue;
    const int every = command.text_role == TextRole::TimeScale    ? thinning.time
                      : command.text_role == TextRole::ValueScale ? thinning.value
                                                                  : 1;
    std::vector<std::string> text_forms = TextForms(ThinnedCaption(command, every));
    // Placed by its whole form, or, when that cannot be written, the longest
    // that can.
    std::vector<std::string> lines;
    for (const std::string& form : text_forms) {
      lines = lines_of(command, form);
      if (!lines.empty()) break;
    }
    if (lines.empty()) continue;
    TextItem item;
    item.reference = ReferenceTextBox(list, command);
    item.ink = InkBox(list, command);
    for (const std::string& line : lines) item.width = std::max(item.width, static_cast<double>(line.size()));
    item.height = static_cast<double>(lines.size());
    commands.push_back(&command);
    forms.push_back(std::move(text_forms));
    items.push_back(item);
  }
  // The thick lines, in whole cells.
  std::vector<Obstacle> lines = ThickLines(list, layout.dots);
  for (Obstacle& line : lines) {
    line.target = Box{std::floor(line.target.left / 2), std::floor(line.target.top / 4), std::ceil(line.target.right / 2),
                      std::ceil(line.target.bottom / 4)};
  }
  const Box bounds{0, 0, static_cast<double>(layout.columns), static_cast<double>(layout.rows)};
  const std::vector<Box> placed = PlaceTexts(items, lines, layout.cell_x, layout.cell_y, 0, bounds);
  std::vector<TextChoices> choices;
  std::vector<std::vector<std::vector<std::string>>> form_lines;
  for (std::size_t i = 0; i < items.size(); ++i) {
    const DrawCommand& command = *commands[i];
    TextChoices choice;
    choice.importance = TextImportance(command);
    // Written across: a text slides along its row.
    choice.vertical = false;
    if (command.text_role == TextRole::Number) {
      choice.slide = items[i].width;
      choice.slide_across = 2;
    }
    form_lines.emplace_back();
    const double cx = (placed[i].left + placed[i].right) / 2, cy = (placed[i].top + placed[i].bottom) / 2;
    for (const std::string& form : forms[i]) {
      std::vector<std::string> text_lines = lines_of(command, form);
      double width = 0;
      for (const std::string& line : text_lines) width = std::max(width, static_cast<double>(line.size()));
      const double height = static_cast<double>(text_lines.size());
      // Centred where the text was placed, within the block; a form that
      // cannot be written, or not within the block, lies outside it.
      const double left = std::clamp(std::round(cx - width / 2), 0.0, std::max(bounds.right - width, 0.0));
      const double top = std::clamp(std::round(cy - height / 2), 0.0, std::max(bounds.bottom - height, 0.0));
      Box box{left, top, left + width, top + height};
      if (text_lines.empty() || width > bounds.right || height > bounds.bottom) box = Box{-1, -1, -1, -1};
      choice.forms.push_back(box);
      form_lines.back().push_back(std::move(text_lines));
    }
    choices.push_back(std::move(choice));
  }
  const std::vector<ChosenForm> chosen = ChooseTextForms(choices, bounds, 1, 0);
  std::vector<CellText> texts;
  for (std::size_t i = 0; i < chosen.size(); ++i) {
    if (chosen[i].form < 0) continue;
    CellText text;
    text.colour = commands[i]->colour & 15;
    text.lines = form_lines[i][static_cast<std::size_t>(chosen[i].form)];
    text.column = static_cast<int>(std::lround(chosen[i].box.left));
    text.row = static_cast<int>(std::lround(chosen[i].box.top));
    texts.push_back(std::move(text));
  }
  return texts;
}

// The dark form of a colour, for the guides: a bright colour's dark twin.
int Faint(int index) { return index >= 8 ? index - 8 : index; }

// `every_dot`: light every lit dot, whatever drew it (for the uncoloured
// transcript), instead of only those of the cell's winner.
std::vector<CellContent> Cells(const CellLayout& layout, const Image& under, const Image& dots, bool every_dot) {
  std::vector<CellContent> cells(static_cast<std::size_t>(layout.columns) * static_cast<std::size_t>(layout.rows));
  const auto importance = [](int value) { return DotImportance(static_cast<std::uint8_t>(value)); };
  for (int row = 0; row < layout.rows; ++row) {
    for (int column = 0; column < layout.columns; ++column) {
      CellContent& cell = cells[static_cast<std::size_t>(row) * static_cast<std::size_t>(layout.columns) +
                                static_cast<std::size_t>(column)];
      std::array<int, 128> counts{};
      std::array<int, 16> backgrounds{};
      for (int dy = 0; dy < 4; ++dy) {
        for (int dx = 0; dx < 2; ++dx) {
          const int x = 2 * column + dx, y = 4 * row + dy;
          ++backgrounds[under.At(x, y) & 15];
          ++counts[dots.At(x, y) & 127];
        }
      }
      cell.background = std::max(dot_rules::Winner(backgrounds, [](int) { return 0; }), 0);
      const int winner = dot_rules::Winner(counts, importance);
      const int best = winner < 0 ? 0 : importance(winner);
      if (best == 0) continue;
      // Beside the frame or a zero line a grid line stays countable: its
      // dots are shown too, in the winner's colour. A curve shows alone.
      const bool with_guides = best != dot_rules::MostImportance;
      for (int dy = 0; dy < 4; ++dy) {
        for (int dx = 0; dx < 2; ++dx) {
          const int lit = DotImportance(dots.At(2 * column + dx, 4 * row + dy));
          if (lit == best || (every_dot && lit > 0) || (with_guides && lit == GuideImportance)) {
            cell.bits |= DotBit[dy][dx];
          }
        }
      }
      cell.foreground = best == GuideImportance ? Faint(winner & 15) : winner & 15;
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

}  // namespace

std::vector<CellContent> DrawCells(const Picture& picture, const CellLayout& layout, bool traced_only) {
  // Without colours no grid is drawn, and the captions keep their scale.
  const GridThinning thinning = traced_only ? GridThinning{} : ThinningOf(picture.list, layout);
  Image under, dots;
  DrawDots(picture, layout, thinning, traced_only, under, dots);
  std::vector<CellContent> cells = Cells(layout, under, dots, traced_only);
  WriteTexts(PlaceCellTexts(picture.list, layout, thinning), layout, cells);
  return cells;
}

}  // namespace platform::symbol_cells
