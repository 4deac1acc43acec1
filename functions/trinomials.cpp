#include "functions/trinomials.hpp"

#include <cmath>

#include "functions/function_store.hpp"

namespace {

constexpr Real Two = 2.0;

// True when a value no longer fits the range of Real (or is not a number).
bool OutOfRange(Real x) { return !std::isfinite(x) || std::fabs(x) > RealMax; }

}  // namespace

Real PhaseOf(Real d, Real b, Real halfPi, Real pi) {
  if (d == 0 && b == 0) return 0;
  if (d == 0 && b > 0) return halfPi;
  if (d == 0 && b < 0) return -halfPi;
  if (d > 0) return std::atan(b / d);
  return std::atan(b / d) + pi;  // d < 0
}

SineForm AnalysePair(Real m, Real n, Real b, Real c) {
  SineForm form;
  form.Alpha = Negated(m) / Two;
  form.Omega = std::sqrt(std::fabs(Discriminant(m, n))) / Two;
  // A perfect square (Omega = 0), or an Omega so small that D leaves the
  // range of Real, has no sine form. Such a term is listed and evaluated by
  // its exact transform, never by these values. Holding D within the range
  // of Real also holds the amplitude below √2 times the largest Real, so the
  // sine form's one-decimal texts keep at most 39 integer digits.
  if (form.Omega == 0) return form;
  const Real d = (c - (Negated(form.Alpha) * b)) / form.Omega;  // (C + Alpha B) / Omega
  const Real amplitude = std::sqrt((d * d) + (b * b));
  if (OutOfRange(d) || !std::isfinite(amplitude)) return form;
  form.Amplitude = amplitude;
  form.Phase = PhaseOf(d, b, AnalysisHalfPi, AnalysisPi);
  form.exists = true;
  return form;
}

void AnalyseTrinomials(int s) {
  FunctionStoreRecord& store = FunctionStore;
  for (int j = 1; j <= store.NumTrinomials[static_cast<std::size_t>(s)]; ++j) {
    const SineForm form = AnalysePair(store.TrinM(j, s), store.TrinN(j, s), store.TrinB(j, s), store.TrinC(j, s));
    store.Alpha(j, s) = form.Alpha;
    store.Omega(j, s) = form.Omega;
    store.Amplitude(j, s) = form.Amplitude;
    store.Phase(j, s) = form.Phase;
  }
}
