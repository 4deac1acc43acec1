// What was drawn on the 640 x 480 frame, as a list of the drawing calls
// themselves: bars, lines with their thickness, texts with their style. The
// framebuffer is the reference that fixes every position; the list lets the
// display draw the same graph again at the size it is shown, and tell the
// texts apart from the lines where it shows text cells instead of pixels.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/raster/fonts.hpp"

namespace platform {

enum class DrawKind : std::uint8_t { Bar, Line, Text };

struct DrawCommand {
  DrawKind kind = DrawKind::Bar;
  std::uint8_t colour = 0;
  bool thick = false;  // a line 3 pixels thick
  // Bar: two corners, both included. Line: both end points. Text: (x1, y1)
  // is the top left corner of its box (fonts.hpp), x2 and y2 unused.
  int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  std::string text;
  bool stroked = false;  // Text: in the list's stroked font, else the bitmap font
  int direction = 0;     // Text: 1 from bottom to top
  int scale = 1;         // Text: the font's scale
};

struct DisplayList {
  std::vector<DrawCommand> commands;
  // The stroked font of the texts that use it (shared, as a font is large
  // and a list is copied with its picture).
  std::shared_ptr<const Font> font;

  void Clear() {
    commands.clear();
    font.reset();
  }
  void AddBar(int x1, int y1, int x2, int y2, std::uint8_t colour);
  void AddLine(int x1, int y1, int x2, int y2, std::uint8_t colour, bool thick);
  void AddText(int x, int y, const std::string& text, const TextStyle& style, std::uint8_t colour);

  // The style a text command is drawn in, at its own scale.
  TextStyle StyleOf(const DrawCommand& command) const;
  bool operator==(const DisplayList& other) const;
};

bool operator==(const DrawCommand& a, const DrawCommand& b);

}  // namespace platform
