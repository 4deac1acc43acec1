#include "functions/trinomials.hpp"

#include <cmath>

#include "functions/function_store.hpp"

namespace {

constexpr Real Two = 2.0;
constexpr Real Four = 4.0;
// Pi/2 and pi as the 40-bit mantissa of the program's Real holds them; the
// phases are these values, not the double-precision angles.
constexpr Real HalfPi = 1.5707963267941523;
constexpr Real Pi = 3.1415926535883045;

// The negation that turns a zero into a plain zero: 0 - x is -x for every
// x other than a zero, and +0 for both zeros.
Real Negated(Real x) { return 0.0 - x; }

// True when a value no longer fits the range of Real (or is not a number).
bool OutOfRange(Real x) { return !std::isfinite(x) || std::fabs(x) > RealMax; }

Real PhaseOf(Real d, Real b) {
  if (d == 0 && b == 0) return 0;
  if (d == 0 && b > 0) return HalfPi;
  if (d == 0 && b < 0) return -HalfPi;
  if (d > 0) return std::atan(b / d);
  return std::atan(b / d) + Pi;  // d < 0
}

void AnalyseTerm(int j, int s) {
  FunctionStoreRecord& store = FunctionStore;
  const Real m = store.TrinM(j, s);
  const Real n = store.TrinN(j, s);
  const Real b = store.TrinB(j, s);
  const Real c = store.TrinC(j, s);

  const Real alpha = Negated(m) / Two;
  const Real omega = std::sqrt(std::fabs((m * m) - (n * Four))) / Two;
  const Real slope = c - (Negated(alpha) * b);  // C + Alpha B
  store.Alpha(j, s) = alpha;
  store.Omega(j, s) = omega;

  // A perfect square (Omega = 0), or an Omega so small that D leaves the
  // range of Real, has no sine form: its Amplitude and Phase are 0. Such a
  // term is listed and evaluated by its exact transform, never by these.
  if (omega == 0) {
    store.Amplitude(j, s) = 0;
    store.Phase(j, s) = 0;
    return;
  }
  const Real d = slope / omega;
  const Real amplitude = std::sqrt((d * d) + (b * b));
  if (OutOfRange(d) || !std::isfinite(amplitude)) {
    store.Amplitude(j, s) = 0;
    store.Phase(j, s) = 0;
    return;
  }
  store.Amplitude(j, s) = amplitude;
  store.Phase(j, s) = PhaseOf(d, b);
}

}  // namespace

void AnalyseTrinomials(int s) {
  for (int j = 1; j <= FunctionStore.NumTrinomials[static_cast<std::size_t>(s)]; ++j) AnalyseTerm(j, s);
}
