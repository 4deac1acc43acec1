// The time grid and the sampled responses.
//
// Every operation is written in the order and with the operands that decide
// the last bit of each sample: the grid as ((i x (tf - t0)) / 200) + t0, each
// term as ((factor x t^(k-1)) x e^(...) [x sin(...)]) / (k-1)!, and each sum
// as term + previous value.
//
// Nothing here guards the range of Real. A fast term can take its exponential
// beyond it before the end of the interval: the sample then becomes what IEEE
// arithmetic gives (0 for a vanishing term, +-inf or NaN for a growing one),
// with no trap, and the graph leaves such samples out of its range.
#include "response/sampling.hpp"

#include <cmath>

#include "functions/function_store.hpp"

SampleArray TimeGrid{};
SampleArray Response1{};
SampleArray Response2{};

void ResetSamples() {
  TimeGrid.fill(0);
  Response1.fill(0);
  Response2.fill(0);
}

void Factorial(std::int16_t n, Real& result) {
  result = 1;
  for (std::int16_t m = 1; m <= n; ++m) result = static_cast<Real>(m) * result;
}

void IntPower(Real x, std::int16_t n, Real& result) {
  result = 1;
  for (std::int16_t m = 1; m <= n; ++m) result = result * x;
}

namespace {

const FunctionStoreRecord& Store() { return FunctionStore; }

// Residue t^(k-1) e^(Pole t) / (k-1)!
Real RealPoleTerm(int j, int s, Real t) {
  const FunctionStoreRecord& store = Store();
  const auto n = static_cast<std::int16_t>(store.PoleMult(j, s) - 1);
  Real power = 0;
  Real factorial = 0;
  IntPower(t, n, power);
  Factorial(n, factorial);
  return ((store.Residue(j, s) * power) * std::exp(store.Pole(j, s) * t)) / factorial;
}

// Amplitude t^(k-1) e^(Alpha t) sin(Omega t + Phase) / (k-1)!, or, for a
// trinomial without a sine form, its limit as Omega goes to 0:
// t^(k-1) e^(Alpha t) (B + LimitSlope t) / (k-1)!
Real TrinomialTerm(int j, int s, Real t) {
  const FunctionStoreRecord& store = Store();
  const auto n = static_cast<std::int16_t>(store.TrinMult(j, s) - 1);
  Real power = 0;
  Real factorial = 0;
  IntPower(t, n, power);
  Factorial(n, factorial);
  if (store.LimitForm(j, s)) {
    const Real linear = store.TrinB(j, s) + (store.LimitSlope(j, s) * t);
    return ((linear * power) * std::exp(store.Alpha(j, s) * t)) / factorial;
  }
  return (((store.Amplitude(j, s) * power) * std::exp(store.Alpha(j, s) * t)) *
          std::sin((store.Omega(j, s) * t) + store.Phase(j, s))) /
         factorial;
}

void AddRealPoleTerms(int s, Real t, Real& response) {
  for (int j = 1; j <= Store().NumRealPoles[static_cast<std::size_t>(s)]; ++j)
    response = RealPoleTerm(j, s, t) + response;
}

void AddTrinomialTerms(int s, Real t, Real& response) {
  for (int j = 1; j <= Store().NumTrinomials[static_cast<std::size_t>(s)]; ++j)
    response = TrinomialTerm(j, s, t) + response;
}

}  // namespace

void SampleResponses() {
  const int last = SampleCount - 1;
  for (int i = 1; i < last; ++i)
    TimeGrid[static_cast<std::size_t>(i)] =
        ((static_cast<Real>(i) * (TimeGrid[static_cast<std::size_t>(last)] - TimeGrid[0])) /
         static_cast<Real>(last)) +
        TimeGrid[0];

  const bool two = Store().NumFunctions == 2;
  for (int i = 0; i <= last; ++i) {
    const auto index = static_cast<std::size_t>(i);
    const Real t = TimeGrid[index];
    Response1[index] = 0;
    Response2[index] = 0;
    AddRealPoleTerms(1, t, Response1[index]);
    if (two) AddRealPoleTerms(2, t, Response2[index]);
    AddTrinomialTerms(1, t, Response1[index]);
    if (two) AddTrinomialTerms(2, t, Response2[index]);
  }
}
