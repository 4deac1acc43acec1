// The picture as drawn: the drawing calls themselves, in the coordinates of
// the 640 x 480 graph screen (bars, lines with their thickness and what they
// are, texts with their style), and the plot area when the one who drew
// marked it. Every size of the picture is drawn from this list by
// scaled_drawing.hpp, the 640 x 480 reference frame as any other; text
// cells by the symbols.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/raster/fonts.hpp"

namespace platform {

enum class DrawKind : std::uint8_t { Bar, Line, Text };

// What a line is, as the one who drew it says: a display that cannot show
// every pixel as drawn keeps what matters by it (display_rules.hpp).
enum class LineRole : std::uint8_t {
  Plain,  // nothing said
  Frame,  // the frame round the plot area
  Zero,   // a zero line
  Grid,   // a grid line
  Curve,  // the data
};

// What a text is, as the one who drew it says: the caption of the time or
// of the value axis, which ends in the axis's grid spacing as "1:", a
// number of the form " 1.000E-01" and ")" (the spacing itself is the
// command's grid_spacing); or a number.
enum class TextRole : std::uint8_t { Plain, TimeScale, ValueScale, Number };

// A rectangle of the frame, corners included.
struct FrameRect {
  int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  bool operator==(const FrameRect&) const = default;
};

struct DrawCommand {
  DrawKind kind = DrawKind::Bar;
  std::uint8_t colour = 0;
  bool thick = false;  // a line 3 pixels thick
  LineRole role = LineRole::Plain;  // Line: what it is
  // Bar: two corners, both included. Line: both end points. Text: (x1, y1)
  // is the top left corner of its box (fonts.hpp), x2 and y2 unused.
  int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  std::string text;
  bool stroked = false;  // Text: in the list's stroked font, else the bitmap font
  int direction = 0;     // Text: 1 from bottom to top
  int scale = 1;         // Text: the font's scale
  TextRole text_role = TextRole::Plain;  // Text: what it is
  // Text, an axis's caption: the grid spacing it ends in, as the number
  // itself, for a display that draws fewer grid lines and writes the caption
  // anew with their spacing; 0 when the one who drew said none.
  double grid_spacing = 0;
};

struct DisplayList {
  std::vector<DrawCommand> commands;
  // The stroked font of the texts that use it (shared, as a font is large
  // and a list is copied with its picture).
  std::shared_ptr<const Font> font;
  // The rectangle the data are drawn in, the texts around it; unmarked, the
  // picture is scaled evenly.
  bool has_plot_area = false;
  FrameRect plot_area;

  void Clear() {
    commands.clear();
    font.reset();
    has_plot_area = false;
    plot_area = FrameRect{};
  }
  void AddBar(int x1, int y1, int x2, int y2, std::uint8_t colour);
  void AddLine(int x1, int y1, int x2, int y2, std::uint8_t colour, bool thick, LineRole role = LineRole::Plain);
  void AddText(int x, int y, const std::string& text, const TextStyle& style, std::uint8_t colour,
               TextRole role = TextRole::Plain);

  // The style a text command is drawn in, at its own scale.
  TextStyle StyleOf(const DrawCommand& command) const;
  bool operator==(const DisplayList& other) const;
};

bool operator==(const DrawCommand& a, const DrawCommand& b);

}  // namespace platform
