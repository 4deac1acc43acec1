// From the accepted final instant to the finished graph in the framebuffer:
// the sampling of two functions with five terms of each kind, the copies that
// the graph receives, ranges and pixels, and the drawing up to the wait for
// Enter. Beside these ordinary functions, the worst the entry takes: roots
// 1e-9 apart of multiplicities 3 and 2, real and complex, in both functions,
// whose terms nearly cancel at every instant.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <climits>
#include <cstdint>
#include <string>

#include "expansion/partial_fractions.hpp"
#include "functions/function_store.hpp"
#include "functions/trinomials.hpp"
#include "plot/gfx.hpp"
#include "plot/graph.hpp"
#include "plot/ranges.hpp"
#include "response/sampling.hpp"

namespace {

// Two functions, each with five real-pole terms and five complex-pair terms
// of multiplicities 1 to 5, analysed as the entry dialogue would.
void EnterTwoFullFunctions() {
  ResetFunctionStore();
  ResetSamples();
  FunctionStore.NumFunctions = 2;
  for (int s = 1; s <= 2; ++s) {
    FunctionStore.NumRealPoles[static_cast<std::size_t>(s)] = MaxTerms;
    FunctionStore.NumTrinomials[static_cast<std::size_t>(s)] = MaxTerms;
    for (int j = 1; j <= MaxTerms; ++j) {
      FunctionStore.Pole(j, s) = -0.5 * j * s;
      FunctionStore.Residue(j, s) = 1.5 - j;
      FunctionStore.PoleMult(j, s) = static_cast<std::int16_t>(j);
      FunctionStore.TrinM(j, s) = 0.4 * j;
      FunctionStore.TrinN(j, s) = 4.0 * j * s + 1;
      FunctionStore.TrinB(j, s) = j - 2.5;
      FunctionStore.TrinC(j, s) = 3.0 / j;
      FunctionStore.TrinMult(j, s) = static_cast<std::int16_t>(j);
    }
    AnalyseTrinomials(s);
  }
  TimeGrid[0] = 0;
  TimeGrid[SampleCount - 1] = 19.99;
}

// The two worst functions of degree 15, expanded as the command line
// expands them and put into the store as the entry puts them there.
const char* const WorstFunctions[] = {
    "1/((S+1)^3 (S+1.000000001)^2 (S^2+2S+5)^3 (S^2+2S+5.000000001)^2)",
    "1/((S+2)^3 (S+2.000000001)^2 (S^2+4S+13)^3 (S^2+4S+13.000000001)^2)",
};

bool EnterTwoWorstFunctions() {
  ResetFunctionStore();
  ResetSamples();
  FunctionStore.NumFunctions = 2;
  for (int s = 1; s <= 2; ++s) {
    const expansion::ExpansionResult result = expansion::ExpandExpression(WorstFunctions[s - 1]);
    if (result.error) return false;
    const expansion::Expansion& terms = result.terms;
    FunctionStore.NumRealPoles[static_cast<std::size_t>(s)] = static_cast<std::int16_t>(terms.real_poles.size());
    FunctionStore.NumTrinomials[static_cast<std::size_t>(s)] = static_cast<std::int16_t>(terms.trinomials.size());
    for (std::size_t i = 0; i < terms.real_poles.size(); ++i) {
      const int j = static_cast<int>(i) + 1;
      FunctionStore.Pole(j, s) = terms.real_poles[i].pole;
      FunctionStore.Residue(j, s) = terms.real_poles[i].residue;
      FunctionStore.PoleMult(j, s) = static_cast<std::int16_t>(terms.real_poles[i].multiplicity);
    }
    for (std::size_t i = 0; i < terms.trinomials.size(); ++i) {
      const int j = static_cast<int>(i) + 1;
      FunctionStore.TrinM(j, s) = terms.trinomials[i].m;
      FunctionStore.TrinN(j, s) = terms.trinomials[i].n;
      FunctionStore.TrinB(j, s) = terms.trinomials[i].b;
      FunctionStore.TrinC(j, s) = terms.trinomials[i].c;
      FunctionStore.TrinMult(j, s) = static_cast<std::int16_t>(terms.trinomials[i].multiplicity);
    }
    AnalyseTrinomials(s);
  }
  TimeGrid[0] = 0;
  TimeGrid[SampleCount - 1] = 9;
  return true;
}

// Graphics mode is entered from the folder with the driver and the font.
class InResourceFolder {
 public:
  InResourceFolder() {
    if (getcwd(previous_, sizeof previous_) == nullptr) previous_[0] = '\0';
    if (chdir(ANTI_RESOURCE_DIR) != 0) previous_[0] = '\0';
  }
  ~InResourceFolder() {
    if (previous_[0] != '\0' && chdir(previous_) != 0) return;
  }
  InResourceFolder(const InResourceFolder&) = delete;
  InResourceFolder& operator=(const InResourceFolder&) = delete;

 private:
  char previous_[PATH_MAX];
};

void BM_SampleTwoFullFunctions(benchmark::State& state) {
  EnterTwoFullFunctions();
  for (auto _ : state) {
    SampleResponses();
    benchmark::DoNotOptimize(Response1.data());
    benchmark::DoNotOptimize(Response2.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_SampleTwoFullFunctions)->Unit(benchmark::kMicrosecond);

// The worst case: two functions of close poles whose terms cancel at every
// instant, so that every sample is computed again from the exact values.
// 1/((S+1)^3 (S+1.000001)^2), its residues of 3e24 as the expansion gives
// them, and beside it the same with five complex-pair terms of the same
// kind: (S^2+2S+5) and (S^2+2S+5+1e-6), each to its multiplicity.
void EnterTwoCancellingFunctions() {
  ResetFunctionStore();
  ResetSamples();
  FunctionStore.NumFunctions = 2;
  const Real residues[] = {3.0e24, -3.0e18, 1.0e12, -3.0e24, -3.0e18};
  const Real poles[] = {-1, -1, -1, -1.000001, -1.000001};
  const int mults[] = {1, 2, 3, 1, 2};
  for (int s = 1; s <= 2; ++s) {
    FunctionStore.NumRealPoles[static_cast<std::size_t>(s)] = MaxTerms;
    FunctionStore.NumTrinomials[static_cast<std::size_t>(s)] = s == 2 ? MaxTerms : 0;
    for (int j = 1; j <= MaxTerms; ++j) {
      FunctionStore.Pole(j, s) = poles[j - 1];
      FunctionStore.Residue(j, s) = residues[j - 1];
      FunctionStore.PoleMult(j, s) = static_cast<std::int16_t>(mults[j - 1]);
      FunctionStore.TrinM(j, s) = 2;
      FunctionStore.TrinN(j, s) = j % 2 == 0 ? 5 : 5.000001;
      FunctionStore.TrinB(j, s) = j % 2 == 0 ? 1e12 : -1e12;
      FunctionStore.TrinC(j, s) = 1e6 * j;
      FunctionStore.TrinMult(j, s) = static_cast<std::int16_t>((j + 1) / 2);
    }
    AnalyseTrinomials(s);
  }
  TimeGrid[0] = 0;
  TimeGrid[SampleCount - 1] = 19.99;
}

void BM_SampleTwoCancellingFunctions(benchmark::State& state) {
  EnterTwoCancellingFunctions();
  for (auto _ : state) {
    SampleResponses();
    benchmark::DoNotOptimize(Response1.data());
    benchmark::DoNotOptimize(Response2.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_SampleTwoCancellingFunctions)->Unit(benchmark::kMicrosecond);

// The worst functions given whole, as the command line expands them.
void BM_SampleTwoWorstFunctions(benchmark::State& state) {
  if (!EnterTwoWorstFunctions()) state.SkipWithError("the worst functions are not taken");
  for (auto _ : state) {
    SampleResponses();
    benchmark::DoNotOptimize(Response1.data());
    benchmark::DoNotOptimize(Response2.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_SampleTwoWorstFunctions)->Unit(benchmark::kMicrosecond);

// The whole path of one pass, less the wait: sampling, the graph's copies of
// the arrays and texts, layout, graphics mode on, drawing, graphics mode off.
void SampleAndDraw(benchmark::State& state) {
  const InResourceFolder folder;
  for (auto _ : state) {
    SampleResponses();
    const SampleArray times = TimeGrid;
    const SampleArray values1 = Response1;
    const SampleArray values2 = Response2;
    PlotLayout layout;
    LayOutPlot(times, values1, &values2, SampleCount, layout);
    GfxOpen(9, 2, "");
    DrawPlot(layout, "GRAFICO DELLE ANTITRASFORMATE", "tempo [s]", "valori");
    GfxClose();
    benchmark::ClobberMemory();
  }
}

void BM_FinalInstantToGraph(benchmark::State& state) {
  EnterTwoFullFunctions();
  SampleAndDraw(state);
}
BENCHMARK(BM_FinalInstantToGraph)->Unit(benchmark::kMicrosecond);

void BM_FinalInstantToGraphWorst(benchmark::State& state) {
  if (!EnterTwoWorstFunctions()) state.SkipWithError("the worst functions are not taken");
  SampleAndDraw(state);
}
BENCHMARK(BM_FinalInstantToGraphWorst)->Unit(benchmark::kMicrosecond);

}  // namespace
