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

#include "platform/cells/transcript.hpp"
#include "platform/encode/display.hpp"
#include "platform/encode/png.hpp"
#include "platform/raster/framebuffer.hpp"
#include "platform/raster/image.hpp"
#include "platform/raster/picture.hpp"
#include "platform/raster/scaled_drawing.hpp"
#include "platform/run_state.hpp"
#include "plot/gfx.hpp"
#include "plot/graph.hpp"
#include "plot/ranges.hpp"

namespace {

using platform::Picture;
using platform::WindowGeometry;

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

const Picture& Graph() {
  static const std::unique_ptr<Picture> plotted = ProgramGraph();
  static const Picture none;
  return plotted ? *plotted : none;
}

template <typename Encode>
void Run(benchmark::State& state, Encode encode) {
  std::size_t bytes = 0;
  for (auto _ : state) {
    const std::string out = encode(Graph());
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
    const platform::Image image = platform::PictureAtSize(f, 1280, 960);
    return platform::EncodePalettePng(image, f.palette);
  });
}

BENCHMARK_CAPTURE(BM_Kitty, 1920x1440, Huge)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Sixel, 1920x1440, Huge)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Kitty, full_hd, FullHd)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Sixel, full_hd, FullHd)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Kitty, 80x25, Kitty80x25)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Sixel, 80x25, Kitty80x25)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Sixel, xterm_80x24, Xterm80x24)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Kitty, cells_unknown, Unknown)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Sixel, cells_unknown, Unknown)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Symbols, 80x25, Unknown)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Symbols, 240x70, WindowGeometry{240, 70, {}})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EncodeTranscriptGraph)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_KeptPicturePng)->Unit(benchmark::kMillisecond);

}  // namespace
