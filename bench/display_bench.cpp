// Drawing and encoding a full two-curve graph for the terminal in each
// display mode, at the size a window shows it, with the bytes written per
// graph as the counter "bytes".
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "platform/encode/display.hpp"
#include "platform/encode/display_rules.hpp"
#include "platform/encode/png.hpp"
#include "platform/raster/image.hpp"
#include "platform/raster/framebuffer.hpp"
#include "platform/raster/picture.hpp"
#include "platform/run_state.hpp"
#include "plot/colours.hpp"
#include "plot/gfx.hpp"
#include "plot/graph.hpp"
#include "plot/ranges.hpp"

namespace {

using platform::Framebuffer;
using platform::Picture;
using platform::WindowGeometry;

void Fill(Framebuffer& frame, int x0, int y0, int x1, int y1, std::uint8_t colour) {
  for (int y = std::max(y0, 0); y <= std::min(y1, platform::FrameHeight - 1); ++y)
    for (int x = std::max(x0, 0); x <= std::min(x1, platform::FrameWidth - 1); ++x) frame.At(x, y) = colour;
}

void Line(Framebuffer& frame, int x0, int y0, int x1, int y1, std::uint8_t colour) {
  const int dx = std::abs(x1 - x0), sx = x0 < x1 ? 1 : -1;
  const int dy = -std::abs(y1 - y0), sy = y0 < y1 ? 1 : -1;
  int error = dx + dy;
  for (;;) {
    frame.At(x0, y0) = colour;
    if (x0 == x1 && y0 == y1) break;
    const int twice = 2 * error;
    if (twice >= dy) {
      error += dy;
      x0 += sx;
    }
    if (twice <= dx) {
      error += dx;
      y0 += sy;
    }
  }
}

// A block of text-like strokes, one 8 x 10 box per character.
void Text(Framebuffer& frame, int x, int y, int characters, std::uint8_t colour, bool vertical = false) {
  for (int c = 0; c < characters; ++c) {
    const int left = vertical ? x : x + 8 * c;
    const int top = vertical ? y - 8 * c : y;
    Line(frame, left, top, left + 4, top, colour);
    Line(frame, left, top, left, top + 7, colour);
    Line(frame, left, top + 7, left + 5, top + 3 + c % 4, colour);
  }
}

// A graph like the program draws for two responses over 0 ... 2.55 s.
std::unique_ptr<Picture> TwoCurveGraph() {
  auto picture = std::make_unique<Picture>();
  picture->ranks = GraphColourRanks;
  picture->traced = GraphTracedColours;
  Framebuffer* frame = &picture->frame;
  Fill(*frame, 80, 20, 635, 460, 3);                 // plot area
  Fill(*frame, 79, 19, 636, 21, 12);                 // frame, 3 pixels thick
  Fill(*frame, 79, 459, 636, 461, 12);
  Fill(*frame, 79, 19, 81, 461, 12);
  Fill(*frame, 634, 19, 636, 461, 12);
  Fill(*frame, 79, 299, 636, 301, 5);                // zero lines
  Fill(*frame, 129, 19, 131, 461, 5);
  for (int x = 150; x < 635; x += 20) Fill(*frame, x, 20, x, 460, 12);  // grid
  for (int x = 110; x > 80; x -= 20) Fill(*frame, x, 20, x, 460, 12);
  for (int y = 280; y > 20; y -= 20) Fill(*frame, 80, y, 635, y, 12);
  for (int y = 320; y < 460; y += 20) Fill(*frame, 80, y, 635, y, 12);
  int previous_x = 0, previous_1 = 0, previous_2 = 0;
  for (int i = 0; i < 201; ++i) {
    const double t = 2.55 * i / 200;
    const int x = static_cast<int>(std::lround(130 + t * 505 / 2.55));
    const int y1 = static_cast<int>(std::lround(300 - 270 * (1 - std::exp(-2 * t))));
    const int y2 = static_cast<int>(std::lround(300 - 200 * std::exp(-t) * std::sin(6 * t)));
    if (i > 0) {
      Line(*frame, previous_x, previous_1, x, y1, 14);
      Line(*frame, previous_x, previous_2, x, y2, 9);
    }
    previous_x = x;
    previous_1 = y1;
    previous_2 = y2;
  }
  Text(*frame, 216, 6, 47, 15);    // title and legend
  Text(*frame, 240, 468, 30, 15);  // time caption
  Text(*frame, 62, 360, 27, 15, true);
  Text(*frame, 82, 468, 10, 12);   // range ends
  Text(*frame, 554, 468, 10, 12);
  Text(*frame, 0, 450, 10, 12);
  Text(*frame, 0, 22, 10, 12);
  Text(*frame, 120, 305, 1, 5);    // "0"
  return picture;
}

// The program's own two-curve graph over 0 ... 2.55 s, drawn by the plot
// code through the graphics layer (its grid is denser: a line every 10
// pixels across and 20 down).
std::unique_ptr<Picture> ProgramGraph() {
  SampleArray times{}, values1{}, values2{};
  for (int i = 0; i < SampleCount; ++i) {
    const auto k = static_cast<std::size_t>(i);
    const Real t = 2.55 * i / (SampleCount - 1);
    times[k] = t;
    values1[k] = 4.25 * (1 - std::exp(-2 * t));
    values2[k] = 3 * std::exp(-t) * std::sin(6 * t);
  }
  char previous[PATH_MAX];
  if (getcwd(previous, sizeof previous) == nullptr || chdir(ANTI_RESOURCE_DIR) != 0) return nullptr;
  GfxOpen(GraphDevice, GraphMode, "");
  PlotLayout layout;
  LayOutPlot(times, values1, &values2, SampleCount, layout);
  DrawPlot(layout, "GRAFICO DELLE ANTITRASFORMATE", "tempo [s]", "valori");
  std::unique_ptr<Picture> copy;
  if (const Picture* shown = platform::ShownPicture(platform::Run())) copy = std::make_unique<Picture>(*shown);
  GfxClose();
  if (chdir(previous) != 0) return copy;
  return copy;
}

const Picture& Graph(bool program) {
  static const std::unique_ptr<Picture> drawn = TwoCurveGraph();
  static const std::unique_ptr<Picture> plotted = ProgramGraph();
  return program && plotted ? *plotted : *drawn;
}

template <typename Encode>
void Run(benchmark::State& state, Encode encode) {
  const bool program = state.range(0) != 0;
  state.SetLabel(program ? "program's graph" : "hand-drawn graph");
  std::size_t bytes = 0;
  for (auto _ : state) {
    const std::string out = encode(Graph(program));
    bytes = out.size();
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}

// Windows, by the block of cells the graph takes (above the last row):
// 192 x 72 cells of 10 x 20 pixels, a 1920 x 1440 picture drawn and sent 1:1;
constexpr WindowGeometry Huge{192, 73, {10, 20}};
// a full HD window of 9 x 19 cells (213 x 56): 1512 x 1045 (168 x 55 cells);
constexpr WindowGeometry FullHd{213, 56, {9, 19}};
// 80 x 25 cells of 9 x 19 pixels (kitty's default font): 612 x 456;
constexpr WindowGeometry Kitty80x25{80, 25, {9, 19}};
// xterm at 80 x 24 with its default font (6 x 13): 396 x 299;
constexpr WindowGeometry Xterm80x24{80, 24, {6, 13}};
// 80 x 25 cells of unknown size: the 640 x 480 frame (kitty) or 512 x 384 (sixel).
constexpr WindowGeometry Unknown{80, 25, {}};

// Drawing the picture at the window's size and encoding it, in each mode.
void BM_Kitty(benchmark::State& state, WindowGeometry window) {
  Run(state, [window](const Picture& f) { return platform::EncodeKitty(f, window); });
}
void BM_Sixel(benchmark::State& state, WindowGeometry window) {
  Run(state, [window](const Picture& f) { return platform::EncodeSixel(f, window); });
}
void BM_Symbols(benchmark::State& state, WindowGeometry window) {
  Run(state, [window](const Picture& f) { return platform::EncodeSymbols(f, window); });
}
void BM_EncodeTranscriptGraph(benchmark::State& state) {
  Run(state, [](const Picture& f) { return platform::EncodeTranscriptGraph(f); });
}
// The picture kept with --png: drawn again at 1280 x 960 and encoded.
void BM_KeptPicturePng(benchmark::State& state) {
  Run(state, [](const Picture& f) {
    const platform::Image image = platform::display_rules::PictureAtSize(f, 1280, 960);
    return platform::EncodePalettePng(platform::ViewOf(image), f.palette);
  });
}

// Argument 0: the hand-drawn graph (no display list: the frame is scaled);
// 1: the program's own (drawn again from its display list).
BENCHMARK_CAPTURE(BM_Kitty, 1920x1440, Huge)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Sixel, 1920x1440, Huge)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Kitty, full_hd, FullHd)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Sixel, full_hd, FullHd)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Kitty, 80x25, Kitty80x25)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Sixel, 80x25, Kitty80x25)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Sixel, xterm_80x24, Xterm80x24)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Kitty, cells_unknown, Unknown)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Sixel, cells_unknown, Unknown)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Symbols, 80x25, Unknown)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Symbols, 240x70, WindowGeometry{240, 70, {}})->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EncodeTranscriptGraph)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_KeptPicturePng)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
