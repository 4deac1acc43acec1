// The exact transforms of trinomial terms: making a term (its components)
// and sampling it at 201 instants, for each kind with k = 5, and for roots
// close together, where the series carries every sample.
#include <benchmark/benchmark.h>

#include "functions/trinomial_transforms.hpp"

namespace {

struct Coefficients {
  Real M, N, B, C;
};

// Complex roots, real roots, a double root, roots 2e-4 apart.
constexpr Coefficients Kinds[] = {{2, 5, 1, 3}, {3, 2, 1, 1}, {2, 1, 1, 3}, {2, 1 + 1e-8, 1, 2}};

void BM_MakeTerm(benchmark::State& state) {
  const Coefficients& c = Kinds[state.range(0)];
  for (auto _ : state) benchmark::DoNotOptimize(MakeTrinomialTerm(c.M, c.N, c.B, c.C, 5));
}
BENCHMARK(BM_MakeTerm)->DenseRange(0, 3);

void BM_Sample201(benchmark::State& state) {
  const Coefficients& c = Kinds[state.range(0)];
  const TrinomialTerm term = MakeTrinomialTerm(c.M, c.N, c.B, c.C, 5);
  for (auto _ : state) {
    Real sum = 0;
    for (int i = 0; i <= 200; ++i) sum += EvaluateTrinomialTerm(term, (static_cast<Real>(i) * 8.0) / 200.0);
    benchmark::DoNotOptimize(sum);
  }
}
BENCHMARK(BM_Sample201)->DenseRange(0, 3);

}  // namespace
