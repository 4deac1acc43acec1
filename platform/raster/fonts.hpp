// The texts of the graph: the small stroked font read from its file, and a
// built-in 8 x 8 bitmap font for when that file cannot be used.
//
// The stroked font file (strokes.font in the resource folder) is text of our
// own, lines as in resource_text.hpp:
//
//   antitrasformate-font 1
//   grid W H                 1 <= W, H <= 16: points have 0 <= x <= W and
//                            0 <= y <= H, y growing downward from the top
//                            of the text
//   glyphs N                 1 <= N <= 224; N glyph lines follow
//   glyph CODE ADVANCE [STROKE [/ STROKE]...]
//                            CODE 32 … 255, each at most once, every
//                            printable ASCII code (32 … 126) present;
//                            ADVANCE 0 … 32 grid units; a STROKE is one or
//                            more points "x,y" joined by straight lines
//                            (one point: a dot); at most 16 strokes and 48
//                            points per glyph
//   end
//
// Drawing. At scale s a glyph point (x, y) lands s*x pixels right of the pen
// and s*y pixels below the top of the text; strokes are one pixel wide. The
// box of a text is TextWidth (the sum of the advances) by TextHeight (s*H+1
// for the stroked font, 8*s for the bitmap font) pixels.
//   Direction 0, left to right: (x, y) is the top left corner of the box.
//   Direction 1, bottom to top (the text turned 90 degrees counter-clockwise,
//   the tops of the letters to the left): (x, y) is again the top left corner
//   of the turned box, which is TextHeight wide and TextWidth high; the text
//   starts at its bottom, row y + TextWidth - 1, and reads upward to row y.
// Codes without a glyph are drawn as '?'.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>

#include "platform/raster/image.hpp"

namespace platform {

inline constexpr const char* FontFileName = "strokes.font";
inline constexpr std::size_t FontMaxBytes = 65536;
inline constexpr int GlyphMaxStrokes = 16;
inline constexpr int GlyphMaxPoints = 48;
inline constexpr int FontMaxGrid = 16;
inline constexpr int GlyphMaxAdvance = 32;

struct GlyphPoint {
  std::uint8_t x = 0, y = 0;
};

struct Glyph {
  bool defined = false;
  std::uint8_t advance = 0;
  std::uint8_t stroke_count = 0;
  // stroke_end[k]: one past the last point of stroke k in `points`.
  std::array<std::uint8_t, GlyphMaxStrokes> stroke_end{};
  std::array<GlyphPoint, GlyphMaxPoints> points{};
};

struct Font {
  int grid_width = 0;
  int grid_height = 0;
  std::array<Glyph, 256> glyphs{};
};

// Parse a stroked font file. False, with `font` left as it was, for anything
// malformed (see above; also unknown words, extra words, missing "end",
// trailing lines).
bool LoadFont(std::string_view contents, Font& font);

struct TextStyle {
  const Font* stroked = nullptr;  // nullptr: the built-in bitmap font
  int direction = 0;              // 1: bottom to top; anything else: left to right
  int scale = 1;                  // 1 … 10
};

int TextWidth(const TextStyle& style, std::string_view text);
int TextHeight(const TextStyle& style);
// The marks that make up a text, in the text's own pixels before it is
// placed or turned: u across the text from its start, v down from its top,
// at the style's scale. The stroked font gives segments from (u1, v1) to
// (u2, v2), both ends drawn (one point when they agree); the bitmap font gives
// filled blocks with corners (u1, v1) and (u2, v2). DrawText draws exactly
// these; other code uses them to draw a text at another size.
struct TextMark {
  bool block = false;
  int u1 = 0, v1 = 0, u2 = 0, v2 = 0;
};
void ForEachTextMark(const TextStyle& style, std::string_view text, const std::function<void(const TextMark&)>& visit);

void DrawText(Image& image, const TextStyle& style, int x, int y, std::string_view text,
              std::uint8_t colour);

}  // namespace platform
