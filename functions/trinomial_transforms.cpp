#include "functions/trinomial_transforms.hpp"

#include <cmath>
#include <cstddef>
#include <cstring>
#include <limits>
#include <numbers>

#include "functions/factorial_power.hpp"
#include "functions/function_store.hpp"
#include "functions/trinomials.hpp"

namespace {

// Below this value of |Q|·t² (Omega·t ≤ 3) the series in Q is summed, above
// it the components.
constexpr Real SeriesLimit = 9.0;

std::size_t Index(int i) { return static_cast<std::size_t>(i); }

// x, with a negative zero turned into +0, so that no text shows "-0.0".
Real WithoutNegativeZero(Real x) { return x + 0.0; }

// A sum whose value lies within the rounding error of the terms that made
// it is taken as exactly 0: the truth it stands for is almost always an
// exact cancellation (f(0) = 0, a numerator that cancels a root), and the
// few units in the last place that the arithmetic leaves would be printed
// as a term of their own. size is the sum of the magnitudes of the summed
// terms; each of them carries at most a few dozen roundings.
constexpr Real CancellationTolerance = 64 * std::numeric_limits<Real>::epsilon();

Real WithoutRoundingNoise(Real value, Real size) {
  return std::isfinite(size) && std::fabs(value) <= CancellationTolerance * size ? 0.0 : value;
}

// The phase of sine·sin(x) + cosine·cos(x) written as one sine, in (−π, π]:
// the analysis's five tests, with double-precision angles, and a phase that
// would lie above π (both factors negative) taken 2π lower.
Real ComponentPhase(Real sine, Real cosine) {
  if (sine < 0 && cosine < 0) return std::atan(cosine / sine) - std::numbers::pi;
  return PhaseOf(sine, cosine, std::numbers::pi / 2, std::numbers::pi);
}

// C(k + n − 1, n) for the small arguments that occur.
Real Binomial(int k, int n) {
  Real value = 1;
  for (int i = 1; i <= n; ++i) value = value * static_cast<Real>(k - 1 + i) / static_cast<Real>(i);
  return value;
}

// A complex number as two Reals, so that the parts that vanish stay exact
// zeros (multiplying by a power of i only swaps and negates).
struct Pair {
  Real re = 0;
  Real im = 0;
};

// The Taylor coefficients at u = 0 of (2ρ + u)^(−k), n = 0 … k−1:
// (−1)^n·C(k+n−1, n)·(2ρ)^(−k−n). For complex roots ρ = i·Omega, for real
// roots ρ = ±Omega.
std::array<Pair, MaxTrinomialMult> InverseCoefficients(int k, Real rho, bool imaginary) {
  std::array<Pair, MaxTrinomialMult> a{};
  const Real inverse = 1.0 / (2.0 * rho);
  for (int n = 0; n < k; ++n) {
    const int j = k + n;
    Real value = Binomial(k, n) * PowerOf(inverse, j);
    if (n % 2 == 1) value = -value;
    Pair& p = a[Index(n)];
    if (!imaginary) {
      p.re = value;
    } else {
      // i^(−j) = 1, −i, −1, i for j mod 4 = 0, 1, 2, 3.
      switch (j % 4) {
        case 0: p.re = value; break;
        case 1: p.im = -value; break;
        case 2: p.re = -value; break;
        default: p.im = value; break;
      }
    }
  }
  return a;
}

// The residue factors c_m, m = 0 … k−1, of (B·p + E)/((p − ρ)^k·(p + ρ)^k) at
// p = ρ: the term's part from that pole is Σ t^m/m!·c_m·e^(ρ·t). c_m is the
// coefficient of u^(k−1−m) in (B·(ρ + u) + E)·(2ρ + u)^(−k).
std::array<Pair, MaxTrinomialMult> ResidueFactors(int k, Real b, Real e, Real rho, bool imaginary) {
  const std::array<Pair, MaxTrinomialMult> a = InverseCoefficients(k, rho, imaginary);
  // B·ρ + E: B·i·Omega + E for complex roots.
  const Pair lead = imaginary ? Pair{e, b * rho}
                              : Pair{WithoutRoundingNoise(b * rho + e, std::fabs(b * rho) + std::fabs(e)), 0};
  std::array<Pair, MaxTrinomialMult> c{};
  for (int m = 0; m < k; ++m) {
    const Pair& x = a[Index(k - 1 - m)];
    const Pair y = k - 2 - m >= 0 ? a[Index(k - 2 - m)] : Pair{};
    // lead·x + B·y, each part with the magnitudes of the products it sums.
    const Real re[] = {lead.re * x.re, -(lead.im * x.im), b * y.re};
    const Real im[] = {lead.re * x.im, lead.im * x.re, b * y.im};
    c[Index(m)] = {WithoutRoundingNoise((re[0] + re[1]) + re[2], std::fabs(re[0]) + std::fabs(re[1]) + std::fabs(re[2])),
                   WithoutRoundingNoise((im[0] + im[1]) + im[2], std::fabs(im[0]) + std::fabs(im[1]) + std::fabs(im[2]))};
  }
  return c;
}

void AddComponent(TrinomialTerm& term, int power, Real coefficient, Real exponent, Real omega,
                  Real phase) {
  TrinomialComponent& c = term.components[Index(term.component_count)];
  c.power = power;
  c.coefficient = WithoutNegativeZero(coefficient);
  c.exponent = WithoutNegativeZero(exponent);
  c.Omega = WithoutNegativeZero(omega);
  c.Phase = WithoutNegativeZero(phase);
  ++term.component_count;
}

void MakeComplexComponents(TrinomialTerm& term, const SineForm& form) {
  const int k = term.mult;
  const std::array<Pair, MaxTrinomialMult> c =
      ResidueFactors(k, term.B, term.e, term.Omega, true);
  for (int m = 0; m < k; ++m) {
    // 2·Re[c·e^(i·Omega·t)] = 2·Re c·cos(Omega·t) − 2·Im c·sin(Omega·t).
    const Real sine = WithoutNegativeZero(-2.0 * c[Index(m)].im);
    // The term's value at t = 0 is the first component's cosine factor, and
    // it is 0 whenever k ≥ 2 (the numerator's degree is below the
    // denominator's by 2k − 1 ≥ 3): that phase is exactly 0 or π.
    const Real cosine = m == 0 && k >= 2 ? 0.0 : WithoutNegativeZero(2.0 * c[Index(m)].re);
    term.sine_factor[Index(m)] = sine;
    term.cosine_factor[Index(m)] = cosine;
    AddComponent(term, m, std::hypot(sine, cosine), term.Alpha, term.Omega, ComponentPhase(sine, cosine));
  }
  if (k == 1) {
    // The analysis's own sine form, to the last bit.
    if (form.exists) {
      term.components[0].coefficient = form.Amplitude;
      term.components[0].Phase = form.Phase;
    }
  }
}

void MakeRealComponents(TrinomialTerm& term) {
  const int k = term.mult;
  // The root of larger magnitude without cancellation, the other from the
  // product of the roots, N.
  Real r1 = 0;
  Real r2 = 0;
  if (term.Alpha >= 0) {
    r1 = term.Alpha + term.Omega;
    r2 = term.N / r1;
  } else {
    r2 = term.Alpha - term.Omega;
    r1 = term.N / r2;
  }
  term.root1 = WithoutNegativeZero(r1);
  term.root2 = WithoutNegativeZero(r2);
  const std::array<Pair, MaxTrinomialMult> a = ResidueFactors(k, term.B, term.e, term.Omega, false);
  const std::array<Pair, MaxTrinomialMult> b = ResidueFactors(k, term.B, term.e, -term.Omega, false);
  for (int m = 0; m < k; ++m) {
    term.root1_factor[Index(m)] = WithoutNegativeZero(a[Index(m)].re);
    term.root2_factor[Index(m)] = WithoutNegativeZero(b[Index(m)].re);
    AddComponent(term, m, a[Index(m)].re, term.root1, 0, 0);
    AddComponent(term, m, b[Index(m)].re, term.root2, 0, 0);
  }
}

void MakeDoubleRootComponents(TrinomialTerm& term) {
  const int k = term.mult;
  AddComponent(term, 2 * k - 2, term.B, term.Alpha, 0, 0);
  AddComponent(term, 2 * k - 1, term.e, term.Alpha, 0, 0);
}

// Σ_n (−z)^n·C(n+k−1, n)/(d + 2n)! with d = 2k−1 (the part of 1/(p²+Q)^k) or
// d = 2k−2 (the part of p/(p²+Q)^k), for |z| ≤ SeriesLimit.
Real ShiftedSeries(int k, int d, Real z) {
  Real term = 1.0 / FactorialOf(d);
  Real sum = term;
  Real size = std::fabs(term);
  for (int n = 0; n < 60; ++n) {
    const int e = d + 2 * n;
    term *= (-z) * static_cast<Real>(n + k) /
            (static_cast<Real>(n + 1) * static_cast<Real>(e + 1) * static_cast<Real>(e + 2));
    sum += term;
    size += std::fabs(term);
    if (std::fabs(term) <= 1e-18 * size) break;
  }
  return sum;
}

Real EvaluateBySeries(const TrinomialTerm& term, Real t) {
  const int k = term.mult;
  const Real z = term.q * t * t;
  const Real p_part = term.B == 0 ? 0.0 : term.B * PowerOf(t, 2 * k - 2) * ShiftedSeries(k, 2 * k - 2, z);
  const Real one_part = term.e == 0 ? 0.0 : term.e * PowerOf(t, 2 * k - 1) * ShiftedSeries(k, 2 * k - 1, z);
  const Real h = p_part + one_part;
  if (h == 0) return 0;
  return std::exp(term.Alpha * t) * h;
}

Real EvaluateComplexComponents(const TrinomialTerm& term, Real t) {
  Real sine = 0;
  Real cosine = 0;
  Real factor = 1;  // t^m/m!
  for (int m = 0; m < term.mult; ++m) {
    if (m > 0) factor = factor * t / static_cast<Real>(m);
    sine += term.sine_factor[Index(m)] * factor;
    cosine += term.cosine_factor[Index(m)] * factor;
  }
  const Real angle = term.Omega * t;
  const Real h = sine * std::sin(angle) + cosine * std::cos(angle);
  if (h == 0) return 0;
  return std::exp(term.Alpha * t) * h;
}

Real EvaluateRealComponents(const TrinomialTerm& term, Real t) {
  Real first = 0;
  Real second = 0;
  Real factor = 1;
  for (int m = 0; m < term.mult; ++m) {
    if (m > 0) factor = factor * t / static_cast<Real>(m);
    first += term.root1_factor[Index(m)] * factor;
    second += term.root2_factor[Index(m)] * factor;
  }
  // Each exponential on its own: a vanishing factor never meets an
  // infinite exponential.
  const Real part1 = first == 0 ? 0.0 : first * std::exp(term.root1 * t);
  const Real part2 = second == 0 ? 0.0 : second * std::exp(term.root2 * t);
  // Both beyond the range with opposite signs: the larger root r1 wins.
  if (std::isinf(part1) && std::isinf(part2)) return part1;
  return part1 + part2;
}

// A simple pair whose two roots lie very close together: its sine form
// carries an amplitude of about |C + Alpha B| / Omega, and with it grows the
// error of its phase (the analysis adds a pi that is 1.5e-12 off), until it
// is far beyond what the graph can stand. Such a pair takes its exact value
// like the other terms. Where the discriminant is above a hundredth of M^2
// (Omega above a tenth of |Alpha|), the sine form stays within about 1e-10
// of the term's size.
bool RootsVeryClose(const TrinomialTerm& term) {
  return std::fabs(term.discriminant) < 1e-2 * (term.M * term.M);
}

TrinomialForm FormOf(const TrinomialTerm& term, int k, const SineForm& form) {
  if (k != 1 || term.kind != TrinomialKind::ComplexRoots || !form.exists) return TrinomialForm::Components;
  return RootsVeryClose(term) ? TrinomialForm::SineFormOfCloseRoots : TrinomialForm::SineForm;
}

// The typed values a made term was made from, to the bit.
struct TypedValues {
  std::array<Real, 4> values{};
  int mult = 0;
  bool operator==(const TypedValues& other) const {
    return mult == other.mult && std::memcmp(values.data(), other.values.data(), sizeof(values)) == 0;
  }
};

struct MadeTerm {
  bool made = false;
  TypedValues from;
  TrinomialTerm term;
};

Growth FastestGrowth(const TrinomialTerm& term) {
  Growth fastest{term.Alpha, 0};
  bool any = false;
  for (int i = 0; i < term.component_count; ++i) {
    const TrinomialComponent& c = term.components[Index(i)];
    const Growth growth{c.exponent, c.power};
    if (c.coefficient != 0 && (!any || FasterThan(growth, fastest))) fastest = growth;
    any = any || c.coefficient != 0;
  }
  return fastest;
}

TrinomialKind KindOf(Real discriminant) {
  if (discriminant < 0) return TrinomialKind::ComplexRoots;
  if (discriminant > 0) return TrinomialKind::RealRoots;
  return TrinomialKind::DoubleRoot;
}

}  // namespace

TrinomialKind ClassifyTrinomial(Real M, Real N) { return KindOf(Discriminant(M, N)); }

TrinomialTerm MakeTrinomialTerm(Real M, Real N, Real B, Real C, int k) {
  TrinomialTerm term;
  term.M = M;
  term.N = N;
  term.B = B;
  term.C = C;
  term.mult = k < 1 ? 1 : (k > MaxTrinomialMult ? MaxTrinomialMult : k);
  term.discriminant = Discriminant(M, N);
  term.kind = KindOf(term.discriminant);
  const SineForm form = AnalysePair(M, N, B, C);
  term.Alpha = form.Alpha;
  term.Omega = form.Omega;
  term.e = WithoutNegativeZero(
      WithoutRoundingNoise(C - (Negated(term.Alpha) * B), std::fabs(C) + std::fabs(term.Alpha * B)));
  term.q = WithoutNegativeZero(Negated(term.discriminant) / 4.0);
  term.form = FormOf(term, k, form);
  switch (term.kind) {
    case TrinomialKind::ComplexRoots: MakeComplexComponents(term, form); break;
    case TrinomialKind::RealRoots: MakeRealComponents(term); break;
    case TrinomialKind::DoubleRoot: MakeDoubleRootComponents(term); break;
  }
  term.fastest = FastestGrowth(term);
  return term;
}

const TrinomialTerm& StoredTrinomialTerm(int j, int s) {
  static std::array<std::array<MadeTerm, MaxFunctions>, MaxTerms> made;
  const FunctionStoreRecord& store = FunctionStore;
  const TypedValues typed{{store.TrinM(j, s), store.TrinN(j, s), store.TrinB(j, s), store.TrinC(j, s)},
                          store.TrinMult(j, s)};
  MadeTerm& entry = made[Index(j - 1)][Index(s - 1)];
  if (!entry.made || !(entry.from == typed)) {
    entry.term = MakeTrinomialTerm(typed.values[0], typed.values[1], typed.values[2], typed.values[3], typed.mult);
    entry.from = typed;
    entry.made = true;
  }
  return entry.term;
}

Real EvaluateTrinomialTerm(const TrinomialTerm& term, Real t) {
  if (term.kind == TrinomialKind::DoubleRoot || std::fabs(term.q) * t * t <= SeriesLimit) {
    return EvaluateBySeries(term, t);
  }
  if (term.kind == TrinomialKind::ComplexRoots) return EvaluateComplexComponents(term, t);
  return EvaluateRealComponents(term, t);
}

TrinomialExponents ScanExponents(const TrinomialTerm& term) {
  TrinomialExponents exponents;
  if (term.kind == TrinomialKind::RealRoots) {
    exponents.count = 2;
    exponents.values = {term.root1, term.root2};
  } else {
    exponents.count = 1;
    exponents.values = {term.Alpha, 0};
  }
  return exponents;
}

bool GrowsLikeAPowerOfT(const TrinomialTerm& term) {
  for (int i = 0; i < term.component_count; ++i) {
    const TrinomialComponent& c = term.components[Index(i)];
    if (c.exponent == 0 && c.power >= 1 && c.coefficient != 0) return true;
  }
  return false;
}
