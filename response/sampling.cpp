// The time grid and the sampled responses.
//
// Every operation is written in the order and with the operands that decide
// the last bit of each sample: the grid as ((i x (tf - t0)) / 200) + t0, a
// real-pole term as ((Residue x t^(k-1)) x e^(Pole t)) / (k-1)!, a simple
// pair of complex roots as (((Amplitude x t^0) x e^(Alpha t)) x sin(Omega t
// + Phase)) / 0! (when the term's Form says so), and
// each sum as term + previous value. Every other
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
#include "response/sampling.hpp"

#include <array>
#include <cmath>
#include <cstddef>

#include "functions/factorial_power.hpp"
#include "functions/function_store.hpp"
#include "functions/trinomial_transforms.hpp"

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

// Residue t^(k-1) e^(Pole t) / (k-1)!. A zero residue makes the term zero
// at every instant, also where its exponential has left the range (0 x inf
// would be NaN, and would take the whole sum with it).
Real RealPoleTerm(int j, int s, Real t) {
  const FunctionStoreRecord& store = Store();
  if (store.Residue(j, s) == 0) return 0;
  const auto [power, factorial] = Factors(t, store.PoleMult(j, s));
  return ((store.Residue(j, s) * power) * std::exp(store.Pole(j, s) * t)) / factorial;
}

// Amplitude t^(k-1) e^(Alpha t) sin(Omega t + Phase) / (k-1)!, with the
// values the analysis stored for the term; zero at every instant when the
// amplitude is (B = C = 0), as a real-pole term with a zero residue.
Real SineFormTerm(int j, int s, Real t) {
  const FunctionStoreRecord& store = Store();
  if (store.Amplitude(j, s) == 0) return 0;
  const auto [power, factorial] = Factors(t, store.TrinMult(j, s));
  return (((store.Amplitude(j, s) * power) * std::exp(store.Alpha(j, s) * t)) *
          std::sin((store.Omega(j, s) * t) + store.Phase(j, s))) /
         factorial;
}

// The complex-pair terms of one function, looked up once a pass.
struct FunctionTrinomials {
  int function = 0;
  int count = 0;
  std::array<const TrinomialTerm*, MaxTerms> terms{};
};

void MakeTrinomials(int s, FunctionTrinomials& made) {
  made.function = s;
  made.count = Store().NumTrinomials[static_cast<std::size_t>(s)];
  for (int j = 1; j <= made.count; ++j) made.terms[static_cast<std::size_t>(j - 1)] = &StoredTrinomialTerm(j, s);
}

// The sum of one function's terms at one instant, each added as term +
// previous value, and the fastest of the terms that have left the range of
// double. Two such terms of opposite signs make the sum NaN (inf - inf); the
// sample then goes to the edge of the one that dominates, as a single term
// beyond the range takes it there.
class TermSum {
 public:
  void Add(Real v, const Growth& growth) {
    value_ = v + value_;
    if (std::isinf(v) && (!overflowed_ || FasterThan(growth, fastest_))) {
      fastest_ = growth;
      edge_ = v;
      overflowed_ = true;
    }
  }
  Real Value() const { return std::isnan(value_) && overflowed_ ? edge_ : value_; }

 private:
  Real value_ = 0;
  bool overflowed_ = false;
  Growth fastest_;
  Real edge_ = 0;
};

void AddRealPoleTerms(int s, Real t, TermSum& sum) {
  const FunctionStoreRecord& store = Store();
  for (int j = 1; j <= store.NumRealPoles[static_cast<std::size_t>(s)]; ++j)
    sum.Add(RealPoleTerm(j, s, t), {store.Pole(j, s), store.PoleMult(j, s) - 1});
}

void AddTrinomialTerms(const FunctionTrinomials& made, Real t, TermSum& sum) {
  for (int j = 1; j <= made.count; ++j) {
    const TrinomialTerm& term = *made.terms[static_cast<std::size_t>(j - 1)];
    if (term.form == TrinomialForm::SineForm) {
      sum.Add(SineFormTerm(j, made.function, t), {Store().Alpha(j, made.function), 0});
    } else {
      sum.Add(EvaluateTrinomialTerm(term, t), term.fastest);
    }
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
  }
}
