// The graphics services of plot/gfx.hpp on our own framebuffer. Their state
// is the graphics part of the run's record (run_state.hpp): graphics mode is
// the record's picture, shown by the console's Io while it lasts, with the
// current colour and styles; the two resource files are read at every
// GfxOpen. Every drawing call is recorded once, in the picture's display
// list, with the plot area, the kind of each line and text and the grid
// spacing of each axis's caption as the graph marks them; the picture
// carries the graph's palette from the display driver.
//
// Values the graph never passes are mapped, not refused: colours are taken
// modulo 16; every line style is drawn solid and every thickness other than
// 3 as 1; fill pattern 0 fills in colour 0 and every other pattern solid in
// the fill colour; font 0 is the bitmap font at size max(1, size), every
// other font the stroked font (size 0 and 1 are scale 1, size n scale n, at
// most 10), or, without a usable font file, the bitmap font at size 1.
// Texts are always drawn with one-pixel strokes, whatever the line thickness.
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "platform/graphics/gfx.hpp"
#include "platform/io.hpp"
#include "platform/raster/driver.hpp"
#include "platform/raster/fonts.hpp"
#include "platform/raster/resource_places.hpp"
#include "platform/raster/resource_text.hpp"
#include "platform/run_state.hpp"
#include "platform/text/screen.hpp"
#include "plot/gfx.hpp"

namespace {

using platform::GraphicsState;

GraphicsState& State() { return platform::Run().graphics; }

// The line on the console, then the end with exit code 1; `why` goes to
// standard error.
[[noreturn]] void EndWithoutGraphics(std::string why) {
  platform::Screen& screen = platform::Run().screen;
  if (screen.column != 1) platform::LineFeed(screen);
  platform::PutText(screen, "Errore grafico: grafica non inizializzata");
  platform::LineFeed(screen);
  throw platform::ProgramExit{1, std::move(why)};
}

// Every drawing call starts here: without graphics mode the program ends.
GraphicsState& Graphics() {
  GraphicsState& state = State();
  if (!state.open) EndWithoutGraphics(state.why_not_open);
  return state;
}

std::uint8_t PaletteIndex(std::int16_t colour) { return static_cast<std::uint8_t>(colour & 0x0F); }

platform::TextStyle CurrentTextStyle(const GraphicsState& state) {
  const platform::DrawingStyles& styles = state.styles;
  platform::TextStyle style;
  style.direction = styles.text_direction;
  if (styles.text_font != 0 && state.font_loaded) {
    style.stroked = &state.font;
    style.scale = std::max(1, styles.text_size);
  } else {
    style.scale = styles.text_font == 0 ? std::max(1, styles.text_size) : 1;
  }
  return style;
}

}  // namespace

void GfxOpen(std::int16_t deviceKind, std::int16_t mode, const std::string& resourceFolder) {
  GraphicsState& state = State();
  state.open = false;
  state.font_loaded = false;
  state.why_not_open.clear();

  // Graphics mode not entered: the first drawing call ends the run, saying
  // why (the program only ever asks for its own device and mode).
  platform::DriverInfo driver;
  if (deviceKind != GraphDevice) {
    state.why_not_open = "il dispositivo grafico " + std::to_string(deviceKind) + " non \xc3\xa8 offerto";
    return;
  }
  state.why_not_open = platform::LoadDriverFile(resourceFolder, mode, driver);
  if (!state.why_not_open.empty()) return;

  platform::Picture& picture = state.picture;
  picture.palette = driver.palette;
  picture.list.Clear();
  picture.generation = platform::NewPictureGeneration();
  std::string contents;
  const platform::ResourceProblem problem =
      platform::ReadResource(resourceFolder, platform::FontFileName, platform::FontMaxBytes, contents);
  state.font_loaded = problem == platform::ResourceProblem::None && platform::LoadFont(contents, state.font);
  if (problem == platform::ResourceProblem::Missing) {
    const std::string note = std::string("il font a tratti ") + platform::FontFileName + " manca" +
                             platform::LookedFor(resourceFolder, platform::FontFileName) +
                             "; i testi del grafico sono stati scritti con il font incorporato";
    std::vector<std::string>& notes = platform::Run().notes;
    if (std::find(notes.begin(), notes.end(), note) == notes.end()) notes.push_back(note);
  }
  state.styles = platform::DrawingStyles{};
  state.open = true;
}

void platform::PrepareGraphics(const std::string& resourceFolder) {
  std::string problem = platform::DriverFileProblem(resourceFolder, GraphMode);
  if (!problem.empty()) EndWithoutGraphics(std::move(problem));
}

void GfxClose() {
  GraphicsState& state = State();
  if (!state.open) return;
  state.open = false;
  state.font_loaded = false;
  state.font = platform::Font{};
}

void GfxColor(std::int16_t colour) { Graphics().styles.colour = PaletteIndex(colour); }

void GfxLineStyle(std::int16_t, std::uint16_t, std::int16_t thickness) {
  Graphics().styles.thickness = thickness == 3 ? 3 : 1;
}

void GfxFillStyle(std::int16_t pattern, std::int16_t colour) {
  Graphics().styles.fill_colour = pattern == 0 ? 0 : PaletteIndex(colour);
}

void GfxBar(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2) {
  GraphicsState& state = Graphics();
  state.picture.list.AddBar(x1, y1, x2, y2, state.styles.fill_colour);
  state.picture.generation = platform::NewPictureGeneration();
}

void GfxLine(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2) {
  GraphicsState& state = Graphics();
  state.picture.list.AddLine(x1, y1, x2, y2, state.styles.colour, state.styles.thickness == 3, state.styles.line_role);
  state.picture.generation = platform::NewPictureGeneration();
}

void GfxTextStyle(std::int16_t font, std::int16_t direction, std::int16_t size) {
  platform::DrawingStyles& styles = Graphics().styles;
  styles.text_font = font;
  styles.text_direction = direction;
  styles.text_size = size;
}

std::int16_t GfxTextWidth(const std::string& text) {
  const int width = platform::TextWidth(CurrentTextStyle(Graphics()), text);
  return static_cast<std::int16_t>(std::min(width, 32767));
}

void GfxText(std::int16_t x, std::int16_t y, const std::string& text) {
  GraphicsState& state = Graphics();
  const platform::TextStyle style = CurrentTextStyle(state);
  state.picture.list.AddText(x, y, text, style, state.styles.colour, state.styles.text_role);
  state.picture.generation = platform::NewPictureGeneration();
}

void GfxPlotArea(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2) {
  platform::Picture& picture = Graphics().picture;
  picture.list.has_plot_area = true;
  picture.list.plot_area = platform::FrameRect{std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)};
  picture.generation = platform::NewPictureGeneration();
}

void GfxLineKind(LineKind kind) {
  using platform::LineRole;
  LineRole role = LineRole::Plain;
  switch (kind) {
    case LineKind::Plain: role = LineRole::Plain; break;
    case LineKind::Frame: role = LineRole::Frame; break;
    case LineKind::ZeroLine: role = LineRole::Zero; break;
    case LineKind::Grid: role = LineRole::Grid; break;
    case LineKind::Curve: role = LineRole::Curve; break;
  }
  Graphics().styles.line_role = role;
}

void GfxTextKind(TextKind kind) {
  using platform::TextRole;
  TextRole role = TextRole::Plain;
  switch (kind) {
    case TextKind::Plain: role = TextRole::Plain; break;
    case TextKind::TimeScale: role = TextRole::TimeScale; break;
    case TextKind::ValueScale: role = TextRole::ValueScale; break;
    case TextKind::Number: role = TextRole::Number; break;
  }
  Graphics().styles.text_role = role;
}

void GfxCaptionSpacing(double spacing) {
  platform::Picture& picture = Graphics().picture;
  std::vector<platform::DrawCommand>& commands = picture.list.commands;
  if (commands.empty() || commands.back().kind != platform::DrawKind::Text) return;
  commands.back().grid_spacing = spacing;
  picture.generation = platform::NewPictureGeneration();
}
