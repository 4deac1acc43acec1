// The partial fractions of a typed F(S), from the text to the entry's
// terms: a textbook exercise; the largest F the entry takes, of degree 15
// with repeated complex pairs (factored, and the same multiplied out);
// degree 15 with fifteen distinct rational roots (factored, and the same
// multiplied out); and degree 15 with simple irrational roots, found in 100
// digits (whole, and as two factors).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>

#include "expansion/partial_fractions.hpp"

namespace {

const char* const Cases[] = {
    "(S + 3)/((S + 1)(S^2 + 2S + 5))",
    "(S^4 + 3S + 1)/((S^2 + 2S + 5)^2 (S^2 + 4S + 13)^3 (S + 1)^2 (S + 3)^3)",
    "(S + 3)/((S^2 + 2S + 5)^5 (S + 1)^5)",
    "(S + 3)/(S^15 + 15S^14 + 125S^13 + 715S^12 + 3085S^11 + 10483S^10 + 28745S^9 + 64335S^8 + 117875S^7 + "
    "175965S^6 + 211207S^5 + 199025S^4 + 141375S^3 + 70625S^2 + 21875S + 3125)",
    "1/((S^2 + 1)(S^2 + 2)(S^2 + 3)(S^2 + 4)(S^2 + 5)(S + 1)(S + 2)(S + 3)(S + 4)(S + 5))",
    "1/(S^15 + 15S^14 + 100S^13 + 450S^12 + 1634S^11 + 4770S^10 + 11560S^9 + 24300S^8 + 42689S^7 + "
    "64935S^6 + 85060S^5 + 90450S^4 + 85276S^3 + 59880S^2 + 32880S + 14400)",
    "(S + 2)/(S^15 - 5S^13 + 4S^11 + S^10 + 2S^5 - 10S^3 + 8S + 2)",
    "(S + 2)/((S^5 - 5S^3 + 4S + 1)(S^10 + 2))",
};

void BM_Expand(benchmark::State& state) {
  const char* text = Cases[state.range(0)];
  for (auto _ : state) {
    const expansion::ExpansionResult result = expansion::ExpandExpression(text);
    if (result.error) state.SkipWithError(result.error->message.c_str());
    benchmark::DoNotOptimize(result);
  }
}
BENCHMARK(BM_Expand)->DenseRange(0, 7)->Unit(benchmark::kMicrosecond);

// The functions bench/expansion_peers.py gives the other programs: of
// degree d, variant v, 1/(prod (S + i + v) prod (S^2 + 2S + j + 1 + v)),
// with min(5, d / 2) quadratic factors and the rest linear.
std::string DegreeCase(int d, int v) {
  const int quadratics = std::min(5, d / 2);
  const int linears = d - 2 * quadratics;
  std::string text = "1/(";
  for (int i = 1; i <= linears; ++i) text += "(S + " + std::to_string(i + v) + ")";
  for (int j = 1; j <= quadratics; ++j) text += "(S^2 + 2S + " + std::to_string(j + 1 + v) + ")";
  return text + ")";
}

void BM_ExpandDegree(benchmark::State& state) {
  const std::string text = DegreeCase(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  for (auto _ : state) {
    const expansion::ExpansionResult result = expansion::ExpandExpression(text);
    if (result.error) state.SkipWithError(result.error->message.c_str());
    benchmark::DoNotOptimize(result);
  }
}
BENCHMARK(BM_ExpandDegree)->ArgsProduct({benchmark::CreateDenseRange(2, 15, 1), {0, 1, 2}})->Unit(benchmark::kMicrosecond);

}  // namespace
