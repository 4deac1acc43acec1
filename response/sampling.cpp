// The time grid and the sampled responses.
//
// Every operation is written in the order and with the operands that decide
// the last bit of each sample: the grid as ((i x (tf - t0)) / 200) + t0, a
// real-pole term as ((Residue x t^(k-1)) x e^(Pole t)) / (k-1)!, a simple
// pair of complex roots as (((Amplitude x t^0) x e^(Alpha t)) x sin(Omega t
// + Phase)) / 0! (when the term's Form says so), and
// each sum as term + previous value. The sine form's amplitude and phase
// are the term's own, from the exact values with pi to the precision of
// Real (not the analysis's, whose pi has 40 bits). Every other
// complex-pair term (a repeated pair, two real roots, a double root) takes
// the value of its exact inverse transform; it is made once a pass, before
// the instants, and only read at each of them.
//
// Nothing here guards the range of Real. A fast term can take its exponential
// beyond it before the end of the interval: the sample then becomes what IEEE
// arithmetic gives (0 for a vanishing term, +-inf for a growing one), with no
// trap, and the graph draws such samples at the edge of its range. Where two
// growing terms of opposite signs would give inf - inf, the sample is the
// infinity of the one that grows fastest (see TermSum). A term
// whose coefficient is zero is zero at every instant, however fast its
// exponential grows: it never turns the sum into NaN.
//
// Every sample is held within 1e-12 of the curve's largest absolute value
// over the window. Beside each term's value the pass keeps a bound of its
// error (its magnitudes, times the roundings and the size of its arguments,
// in units of the precision of Real). Where the bound of a sample's sum
// passes 1e-13 of the curve's largest absolute value (known from below by
// the samples less their bounds) the terms cancel, or carry more error than
// that: such a sample is computed again in Exact, from the exact values
// typed, and rounded once. An ordinary function never needs it; the partial
// fractions of close roots, whose residues of 1e24 sum to 0.2, need it at
// almost every instant. A sample beyond the range of Real keeps its value.
#include "response/sampling.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <limits>

#include "functions/factorial_power.hpp"
#include "functions/function_store.hpp"
#include "functions/trinomial_transforms.hpp"
#include "numbers/exact.hpp"

namespace {

const FunctionStoreRecord& Store() { return FunctionStore; }

// t^(k-1) and (k-1)! of a term of multiplicity k.
struct PowerAndFactorial {
  Real power = 0;
  Real factorial = 0;
};
PowerAndFactorial Factors(Real t, std::int16_t k) {
  const auto n = static_cast<std::int16_t>(k - 1);
  PowerAndFactorial f;
  IntPower(t, n, f.power);
  Factorial(n, f.factorial);
  return f;
}

// The roundings of every operation of a term, in units of the precision of
// Real, in the bound of its error.
constexpr Real Roundings = 16;
constexpr Real Precision = std::numeric_limits<Real>::epsilon();
// A sample whose error bound passes this part of the curve's largest
// absolute value is computed again in Exact.
constexpr Real Trusted = 1e-13;

// Residue t^(k-1) e^(Pole t) / (k-1)!. A zero residue makes the term zero
// at every instant, also where its exponential has left the range (0 x inf
// would be NaN, and would take the whole sum with it).
Real RealPoleTerm(int j, int s, Real t, Real& size) {
  const FunctionStoreRecord& store = Store();
  size = 0;
  if (store.Residue(j, s) == 0) return 0;
  const auto [power, factorial] = Factors(t, store.PoleMult(j, s));
  const Real value = ((store.Residue(j, s) * power) * std::exp(store.Pole(j, s) * t)) / factorial;
  size = std::fabs(value) * (Roundings + store.PoleMult(j, s) + std::fabs(store.Pole(j, s) * t));
  return value;
}

// Amplitude t^(k-1) e^(Alpha t) sin(Omega t + Phase) / (k-1)!, with the
// term's own values; zero at every instant when the amplitude is (B = C =
// 0), as a real-pole term with a zero residue.
Real SineFormTerm(const TrinomialTerm& term, Real t, Real& size) {
  size = 0;
  if (term.sine_amplitude == 0) return 0;
  const auto [power, factorial] = Factors(t, static_cast<std::int16_t>(term.mult));
  const Real growth = (term.sine_amplitude * power) * std::exp(term.Alpha * t);
  const Real angle = (term.Omega * t) + term.sine_phase;
  size = std::fabs(growth / factorial) * (Roundings + std::fabs(term.Alpha * t) + std::fabs(angle));
  return (growth * std::sin(angle)) / factorial;
}

// The terms of one function, looked up once a pass, and the exact values
// of its real-pole terms, looked up once the first sample needs them.
struct FunctionTrinomials {
  int function = 0;
  int count = 0;
  std::array<const TrinomialTerm*, MaxTerms> terms{};
  int poles = 0;
  bool exact_made = false;
  std::array<Exact, MaxTerms> pole{};
  std::array<Exact, MaxTerms> residue{};
};

void MakeTrinomials(int s, FunctionTrinomials& made) {
  const FunctionStoreRecord& store = Store();
  made.function = s;
  made.count = store.NumTrinomials[static_cast<std::size_t>(s)];
  for (int j = 1; j <= made.count; ++j) made.terms[static_cast<std::size_t>(j - 1)] = &StoredTrinomialTerm(j, s);
  made.poles = store.NumRealPoles[static_cast<std::size_t>(s)];
}

// The sample of one function at instant t, in Exact from the exact values.
Exact ExactSample(FunctionTrinomials& made, Real instant) {
  const FunctionStoreRecord& store = Store();
  if (!made.exact_made) {
    for (int j = 1; j <= made.poles; ++j) {
      made.pole[static_cast<std::size_t>(j - 1)] = ExactOf(store.ExactPole, store.Pole, j, made.function);
      made.residue[static_cast<std::size_t>(j - 1)] = ExactOf(store.ExactResidue, store.Residue, j, made.function);
    }
    made.exact_made = true;
  }
  const Exact t(instant);
  Exact sum = 0;
  for (int j = 1; j <= made.poles; ++j) {
    const Exact& residue = made.residue[static_cast<std::size_t>(j - 1)];
    if (residue == 0) continue;
    const int n = store.PoleMult(j, made.function) - 1;
    sum += residue * pow(t, n) * exp(made.pole[static_cast<std::size_t>(j - 1)] * t) / FactorialOf(n);
  }
  for (int j = 1; j <= made.count; ++j) sum += EvaluateTrinomialTermExactly(*made.terms[static_cast<std::size_t>(j - 1)], t);
  return sum;
}

// The sum of one function's terms at one instant, each added as term +
// previous value, and the fastest of the terms that have left the range of
// double. Two such terms of opposite signs make the sum NaN (inf - inf); the
// sample then goes to the edge of the one that dominates, as a single term
// beyond the range takes it there.
class TermSum {
 public:
  void Add(Real v, const Growth& growth, Real size) {
    value_ = v + value_;
    size_ += size;
    if (std::isinf(v) && (!overflowed_ || FasterThan(growth, fastest_))) {
      fastest_ = growth;
      edge_ = v;
      overflowed_ = true;
    }
  }
  Real Value() const { return std::isnan(value_) && overflowed_ ? edge_ : value_; }
  // The bound of the sum's error.
  Real Bound() const { return Precision * (size_ + std::fabs(value_)); }

 private:
  Real value_ = 0;
  Real size_ = 0;
  bool overflowed_ = false;
  Growth fastest_;
  Real edge_ = 0;
};

void AddRealPoleTerms(int s, Real t, TermSum& sum) {
  const FunctionStoreRecord& store = Store();
  for (int j = 1; j <= store.NumRealPoles[static_cast<std::size_t>(s)]; ++j) {
    Real size = 0;
    const Real value = RealPoleTerm(j, s, t, size);
    sum.Add(value, {store.Pole(j, s), store.PoleMult(j, s) - 1}, size);
  }
}

void AddTrinomialTerms(const FunctionTrinomials& made, Real t, TermSum& sum) {
  for (int j = 1; j <= made.count; ++j) {
    const TrinomialTerm& term = *made.terms[static_cast<std::size_t>(j - 1)];
    Real size = 0;
    if (term.form == TrinomialForm::SineForm) {
      const Real value = SineFormTerm(term, t, size);
      sum.Add(value, {Store().Alpha(j, made.function), 0}, size);
    } else {
      const Real value = EvaluateTrinomialTerm(term, t, size);
      sum.Add(value, term.fastest, size);
    }
  }
}

// The samples of one function whose error bound passes Trusted of the
// curve's largest absolute value, computed again in Exact.
void MakeTrue(FunctionTrinomials& made, const SampleArray& bounds, SampleArray& response) {
  const int last = SampleCount - 1;
  Real largest = 0;  // at most the curve's largest absolute value
  for (int i = 0; i <= last; ++i) {
    const auto index = static_cast<std::size_t>(i);
    if (std::isfinite(response[index]) && std::isfinite(bounds[index]))
      largest = std::max(largest, std::fabs(response[index]) - bounds[index]);
  }
  for (int i = 0; i <= last; ++i) {
    const auto index = static_cast<std::size_t>(i);
    if (!std::isfinite(response[index])) continue;
    if (bounds[index] <= Trusted * largest) continue;
    response[index] = ExactSample(made, TimeGrid[index]).convert_to<Real>();
  }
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
  FunctionTrinomials first;
  FunctionTrinomials second;
  MakeTrinomials(1, first);
  if (two) MakeTrinomials(2, second);
  SampleArray bounds1{};
  SampleArray bounds2{};
  for (int i = 0; i <= last; ++i) {
    const auto index = static_cast<std::size_t>(i);
    const Real t = TimeGrid[index];
    TermSum sum1;
    TermSum sum2;
    AddRealPoleTerms(1, t, sum1);
    if (two) AddRealPoleTerms(2, t, sum2);
    AddTrinomialTerms(first, t, sum1);
    if (two) AddTrinomialTerms(second, t, sum2);
    Response1[index] = sum1.Value();
    Response2[index] = sum2.Value();
    bounds1[index] = sum1.Bound();
    bounds2[index] = sum2.Bound();
  }
  MakeTrue(first, bounds1, Response1);
  if (two) MakeTrue(second, bounds2, Response2);
}
