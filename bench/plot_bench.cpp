// Drawing a full two-curve graph into the framebuffer: ranges and pixels,
// background, frame, zero lines, grid, curves and texts (everything before
// the wait for Enter).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <climits>
#include <cmath>
#include <string>

#include "plot/gfx.hpp"
#include "plot/graph.hpp"
#include "plot/ranges.hpp"

namespace {

struct Samples {
  SampleArray times{}, values1{}, values2{};
  Samples() {
    for (int i = 0; i < SampleCount; ++i) {
      const auto k = static_cast<std::size_t>(i);
      const Real t = 2.55 * i / (SampleCount - 1);
      times[k] = t;
      values1[k] = 4.25 * (1 - std::exp(-2 * t));
      values2[k] = 3 * std::exp(-t) * std::sin(6 * t);
    }
  }
};

// Graphics mode is entered once, from the folder with the driver and font.
class OpenGraphics {
 public:
  OpenGraphics() {
    if (getcwd(previous_, sizeof previous_) == nullptr) previous_[0] = '\0';
    if (chdir(ANTI_RESOURCE_DIR) != 0) return;
    GfxOpen(9, 2, "");
  }
  ~OpenGraphics() {
    GfxClose();
    if (previous_[0] != '\0' && chdir(previous_) != 0) return;
  }
  OpenGraphics(const OpenGraphics&) = delete;
  OpenGraphics& operator=(const OpenGraphics&) = delete;

 private:
  char previous_[PATH_MAX];
};

void BM_DrawTwoCurveGraph(benchmark::State& state) {
  const Samples samples;
  const OpenGraphics graphics;
  PlotLayout layout;
  for (auto _ : state) {
    LayOutPlot(samples.times, samples.values1, &samples.values2, SampleCount, layout);
    DrawPlot(layout, "GRAFICO DELLE ANTITRASFORMATE", "tempo [s]", "valori");
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_DrawTwoCurveGraph)->Unit(benchmark::kMicrosecond);

void BM_LayOutTwoCurves(benchmark::State& state) {
  const Samples samples;
  PlotLayout layout;
  for (auto _ : state) {
    LayOutPlot(samples.times, samples.values1, &samples.values2, SampleCount, layout);
    benchmark::DoNotOptimize(layout);
  }
}
BENCHMARK(BM_LayOutTwoCurves)->Unit(benchmark::kMicrosecond);

}  // namespace
