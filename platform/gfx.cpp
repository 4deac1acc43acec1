// The graphics services of plot/gfx.hpp on our own framebuffer: graphics
// mode is one Framebuffer shown through platform::SetActiveGraphics while it
// lasts, the current colour and styles, and the two resource files read at
// every GfxOpen.
//
// Defaults on entering graphics mode: the screen in colour 0, colour 15,
// solid lines 1 pixel thick, solid fill in colour 15, text in font 2 (the
// stroked font), left to right, size 0.
//
// Values the graph never passes are mapped, not refused: colours are taken
// modulo 16; every line style is drawn solid and every thickness other than
// 3 as 1; fill pattern 0 fills in colour 0 and every other pattern solid in
// the fill colour; font 0 is the bitmap font at size max(1, size), every
// other font the stroked font (size 0 and 1 are scale 1, size n scale n, at
// most 10), or, without a usable font file, the bitmap font at size 1.
// Texts are always drawn with one-pixel strokes, whatever the line thickness.
#include <algorithm>

#include "platform/driver.hpp"
#include "platform/fonts.hpp"
#include "platform/framebuffer.hpp"
#include "platform/io.hpp"
#include "platform/raster.hpp"
#include "platform/resource_text.hpp"
#include "platform/screen.hpp"
#include "plot/gfx.hpp"

namespace {

constexpr std::int16_t VgaDevice = 9;

struct GraphicsState {
  bool open = false;
  platform::Framebuffer frame;
  platform::Font font;
  bool fontLoaded = false;
  std::uint8_t colour = 15;
  int thickness = 1;
  std::uint8_t fillColour = 15;
  int textFont = 2;
  int textDirection = 0;
  int textSize = 0;
};

GraphicsState& State() {
  static GraphicsState state;
  return state;
}

// Every drawing call starts here: without graphics mode the program ends.
GraphicsState& Graphics() {
  GraphicsState& state = State();
  if (!state.open) {
    platform::Screen& screen = platform::ConsoleScreen();
    if (screen.column != 1) platform::LineFeed(screen);
    platform::PutText(screen, "Errore grafico: grafica non inizializzata");
    platform::LineFeed(screen);
    throw platform::ProgramExit{1};
  }
  return state;
}

std::uint8_t PaletteIndex(std::int16_t colour) { return static_cast<std::uint8_t>(colour & 0x0F); }

platform::TextStyle CurrentTextStyle(const GraphicsState& state) {
  platform::TextStyle style;
  style.direction = state.textDirection;
  if (state.textFont != 0 && state.fontLoaded) {
    style.stroked = &state.font;
    style.scale = std::max(1, state.textSize);
  } else {
    style.scale = state.textFont == 0 ? std::max(1, state.textSize) : 1;
  }
  return style;
}

}  // namespace

void GfxOpen(std::int16_t deviceKind, std::int16_t mode, const std::string& resourceFolder) {
  GraphicsState& state = State();
  state.open = false;
  state.fontLoaded = false;
  platform::SetActiveGraphics(nullptr);

  std::string contents;
  platform::DriverInfo driver;
  if (deviceKind != VgaDevice ||
      !platform::ReadResourceFile(resourceFolder, platform::DriverFileName, platform::DriverMaxBytes, contents) ||
      !platform::LoadDriver(contents, driver) || driver.mode != mode) {
    return;  // graphics mode not entered: the first drawing call says so
  }

  state.frame.palette = driver.palette;
  platform::ClearFrame(state.frame, 0);
  state.fontLoaded =
      platform::ReadResourceFile(resourceFolder, platform::FontFileName, platform::FontMaxBytes, contents) &&
      platform::LoadFont(contents, state.font);
  state.colour = 15;
  state.thickness = 1;
  state.fillColour = 15;
  state.textFont = 2;
  state.textDirection = 0;
  state.textSize = 0;
  state.open = true;
  platform::SetActiveGraphics(&state.frame);
}

void GfxClose() {
  GraphicsState& state = State();
  if (!state.open) return;
  state.open = false;
  state.fontLoaded = false;
  state.font = platform::Font{};
  platform::SetActiveGraphics(nullptr);
}

void GfxColor(std::int16_t colour) { Graphics().colour = PaletteIndex(colour); }

void GfxLineStyle(std::int16_t, std::uint16_t, std::int16_t thickness) {
  Graphics().thickness = thickness == 3 ? 3 : 1;
}

void GfxFillStyle(std::int16_t pattern, std::int16_t colour) {
  Graphics().fillColour = pattern == 0 ? 0 : PaletteIndex(colour);
}

void GfxBar(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2) {
  GraphicsState& state = Graphics();
  platform::FillBar(state.frame, x1, y1, x2, y2, state.fillColour);
}

void GfxLine(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2) {
  GraphicsState& state = Graphics();
  if (state.thickness == 3) {
    platform::DrawThickLine(state.frame, x1, y1, x2, y2, state.colour);
  } else {
    platform::DrawLine(state.frame, x1, y1, x2, y2, state.colour);
  }
}

void GfxTextStyle(std::int16_t font, std::int16_t direction, std::int16_t size) {
  GraphicsState& state = Graphics();
  state.textFont = font;
  state.textDirection = direction;
  state.textSize = size;
}

std::int16_t GfxTextWidth(const std::string& text) {
  const int width = platform::TextWidth(CurrentTextStyle(Graphics()), text);
  return static_cast<std::int16_t>(std::min(width, 32767));
}

void GfxText(std::int16_t x, std::int16_t y, const std::string& text) {
  GraphicsState& state = Graphics();
  platform::DrawText(state.frame, CurrentTextStyle(state), x, y, text, state.colour);
}
