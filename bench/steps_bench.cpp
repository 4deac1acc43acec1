// The worked solution of --steps, from the typed text to the printed steps,
// plain text and MathML: a textbook exercise, and the largest F the entry
// takes, of degree 15 (five real-pole terms of distinct roots and five
// complex pairs; the same with a repeated root and a repeated pair; simple
// irrational roots found in 100 digits).
#include <benchmark/benchmark.h>

#include <string>

#include "expansion/steps.hpp"

namespace {

const char* const Cases[] = {
    "(S + 3)/((S + 1)^2 (S^2 + 2S + 5))",
    "1/((S^2 + 1)(S^2 + 2)(S^2 + 3)(S^2 + 4)(S^2 + 5)(S + 1)(S + 2)(S + 3)(S + 4)(S + 5))",
    "(S^4 + 3S + 1)/((S^2 + 2S + 5)^2 (S^2 + 4S + 13)^3 (S + 1)^2 (S + 3)^3)",
    "(S + 2)/(S^15 - 5S^13 + 4S^11 + S^10 + 2S^5 - 10S^3 + 8S + 2)",
};

void BM_Steps(benchmark::State& state) {
  const char* text = Cases[state.range(0)];
  const auto format = state.range(1) == 0 ? expansion::StepsFormat::Text : expansion::StepsFormat::MathMl;
  for (auto _ : state) {
    const std::string steps = expansion::WorkedSolution("F1(S)", text, format);
    benchmark::DoNotOptimize(steps);
  }
}
BENCHMARK(BM_Steps)->ArgsProduct({benchmark::CreateDenseRange(0, 3, 1), {0, 1}})->Unit(benchmark::kMillisecond);

}  // namespace
