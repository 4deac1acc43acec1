// The stroked font loader on any file contents, and the text drawing with
// whatever font loaded: no crash, no access out of bounds, a malformed file
// leaves the font as it was, and a font that loads keeps every limit of the
// format.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

#include "fuzz/fuzz_check.hpp"
#include "fuzz/resource_check.hpp"
#include "platform/raster/fonts.hpp"

namespace fuzz_checks {

// Fonts are plain bytes (no padding: every member of a glyph is a byte),
// so they compare as bytes; field by field would slow the fuzzer down.
static_assert(std::is_trivially_copyable_v<platform::Font>);
static_assert(sizeof(platform::Glyph) == 3 + platform::GlyphMaxStrokes + 2 * platform::GlyphMaxPoints);
inline bool SameFont(const platform::Font& a, const platform::Font& b) {
  return std::memcmp(&a, &b, sizeof(platform::Font)) == 0;
}

// The limits of a loaded font; "" when kept, else what is broken.
inline std::string FontFault(const platform::Font& font) {
  using namespace platform;
  if (font.grid_width < 1 || font.grid_width > FontMaxGrid || font.grid_height < 1 || font.grid_height > FontMaxGrid) {
    return "grid " + std::to_string(font.grid_width) + " x " + std::to_string(font.grid_height);
  }
  int defined = 0;
  for (int code = 0; code < 256; ++code) {
    const Glyph& g = font.glyphs[static_cast<std::size_t>(code)];
    if (!g.defined) {
      if (code >= 32 && code <= 126) return "printable code " + std::to_string(code) + " missing";
      continue;
    }
    ++defined;
    const std::string where = "glyph " + std::to_string(code) + ": ";
    if (code < 32) return where + "a control code";
    if (g.advance > GlyphMaxAdvance) return where + "advance " + std::to_string(g.advance);
    if (g.stroke_count > GlyphMaxStrokes) return where + std::to_string(g.stroke_count) + " strokes";
    int previous_end = 0;
    for (int k = 0; k < g.stroke_count; ++k) {
      const int end = g.stroke_end[static_cast<std::size_t>(k)];
      if (end <= previous_end || end > GlyphMaxPoints)
        return where + "stroke " + std::to_string(k) + " ends at " + std::to_string(end);
      previous_end = end;
    }
    for (int p = 0; p < previous_end; ++p) {
      const GlyphPoint& point = g.points[static_cast<std::size_t>(p)];
      if (point.x > font.grid_width || point.y > font.grid_height) return where + "a point off the grid";
    }
  }
  if (defined < 95 || defined > 224) return std::to_string(defined) + " glyphs";
  return "";
}

// The pixel scan is plain work, not worth the fuzzer's coverage tracing.
#if defined(__clang__)
#define FUZZ_NO_COVERAGE __attribute__((no_sanitize("coverage"), noinline))
#else
#define FUZZ_NO_COVERAGE
#endif

// A pixel that is not 0 and either not `colour` or outside the columns
// x0 … x1 and rows y0 … y1.
FUZZ_NO_COVERAGE inline bool StrayPixel(const platform::Image& frame, int x0, int x1, int y0, int y1,
                                        std::uint8_t colour, int& stray_x, int& stray_y) {
  const std::uint8_t* pixels = frame.pixels.data();
  for (int py = 0; py < platform::FrameHeight; ++py) {
    const std::uint8_t* row = pixels + static_cast<std::size_t>(py) * platform::FrameWidth;
    for (int px = 0; px < platform::FrameWidth; ++px) {
      const std::uint8_t p = row[px];
      if (p == 0) continue;
      if (p != colour || px < x0 || px > x1 || py < y0 || py > y1) {
        stray_x = px;
        stray_y = py;
        return true;
      }
    }
  }
  return false;
}

inline void CheckFont(const std::uint8_t* data, std::size_t size) {
  using namespace platform;
  const std::string contents(reinterpret_cast<const char*>(data), size);
  const auto shown = [&contents] { return "\"" + Printable(contents) + "\""; };
  // Fonts are large: keep them off the stack.
  auto sentinel = std::make_unique<Font>();
  sentinel->grid_width = -3;
  sentinel->glyphs[65].advance = 200;
  auto font = std::make_unique<Font>(*sentinel);
  const bool loaded = LoadFont(contents, *font);
  if (!loaded) {
    CheckThat(SameFont(*font, *sentinel), [&] { return "a font that did not load changed the font: " + shown(); });
  } else {
    CheckThat(size <= FontMaxBytes, [&] { return "a font longer than the limit loaded: " + shown(); });
    CheckThat(OnlyResourceText(contents), [&] { return "a font with bytes other than text loaded: " + shown(); });
    const std::string fault = FontFault(*font);
    CheckThat(fault.empty(), [&] { return "a font that loaded breaks its limits (" + fault + "): " + shown(); });
    auto again = std::make_unique<Font>(*sentinel);
    CheckThat(LoadFont(contents, *again) && SameFont(*again, *font),
              [&] { return "a font loads differently twice: " + shown(); });
  }

  // Draw with the font that loaded (and with the bitmap font) a text, at a
  // place, in a direction and at a scale taken from the input's own bytes.
  // Pixels may only change near the text's box: a pixel far from it means a
  // coordinate wrapped around a row or the frame.
  static Image frame = FrameImage();
  const auto byte = [&](std::size_t i) { return size > 0 ? data[i % size] : std::uint8_t{0}; };
  const std::string text = contents.substr(0, 40);
  for (int round = 0; round < 2; ++round) {
    TextStyle style;
    style.stroked = (loaded && round == 0) ? font.get() : nullptr;
    style.direction = byte(static_cast<std::size_t>(round)) % 3;
    style.scale = static_cast<std::int8_t>(byte(static_cast<std::size_t>(round) + 1));
    const int x = static_cast<std::int16_t>(byte(2) | (byte(3) << 8)) >> (byte(7) % 16);
    const int y = static_cast<std::int16_t>(byte(4) | (byte(5) << 8)) >> (byte(8) % 16);
    const auto colour = static_cast<std::uint8_t>(1 + byte(6) % 15);
    const int width = TextWidth(style, text);
    const int height = TextHeight(style);
    CheckThat(width >= 0 && height >= 1,
              [&] { return "text box " + std::to_string(width) + " x " + std::to_string(height) + ": " + shown(); });
    std::memset(frame.pixels.data(), 0, frame.pixels.size());
    DrawText(frame, style, x, y, text, colour);
    const int across = style.direction == 1 ? height : width;
    const int down = style.direction == 1 ? width : height;
    // A glyph's strokes may reach past its advance by up to the grid's width.
    const int scale = style.scale < 1 ? 1 : style.scale > 10 ? 10 : style.scale;
    const int margin = scale * FontMaxGrid + 2;
    int stray_x = 0;
    int stray_y = 0;
    if (StrayPixel(frame, x - margin, x + across + margin, y - margin, y + down + margin, colour, stray_x, stray_y)) {
      CheckThat(false, [&] {
        return "text drawn at (" + std::to_string(x) + ", " + std::to_string(y) + ") direction " +
               std::to_string(style.direction) + " scale " + std::to_string(style.scale) + " set pixel (" +
               std::to_string(stray_x) + ", " + std::to_string(stray_y) + "): " + shown();
      });
      return;
    }
  }
}

}  // namespace fuzz_checks
