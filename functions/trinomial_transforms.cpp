#include "functions/trinomial_transforms.hpp"

#include <boost/math/constants/constants.hpp>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <limits>
#include <numbers>
#include <type_traits>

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

// The components are computed from the exact values, in Exact, and rounded
// once. A sum of that computation whose value lies within its rounding
// error, relative to the terms that made it, is exactly 0: a numerator that
// cancels a root, a double root typed with decimals (M = 0.2, N = 0.01),
// whose binary values leave a few units of 2^-332 where the decimals cancel.
// size is the sum of the magnitudes of the summed terms.
Exact WithoutRoundingNoise(const Exact& value, const Exact& size) {
  return abs(value) <= ExactZeroTolerance * size ? Exact(0) : value;
}

Real Rounded(const Exact& x) { return x.convert_to<Real>(); }

const Exact& ExactPi() {
  static const Exact pi = boost::math::constants::pi<Exact>();
  return pi;
}

// The phase of sine·sin(x) + cosine·cos(x) written as one sine, in (−π, π]:
// the analysis's five tests, with the angles to 100 digits, and a phase that
// would lie above π (both factors negative) taken 2π lower.
Exact ComponentPhase(const Exact& sine, const Exact& cosine) {
  const Exact& pi = ExactPi();
  if (sine == 0 && cosine == 0) return 0;
  if (sine == 0) return cosine > 0 ? Exact(pi / 2) : Exact(-pi / 2);
  if (sine > 0) return atan(cosine / sine);
  if (cosine < 0) return atan(cosine / sine) - pi;
  return atan(cosine / sine) + pi;
}

// C(k + n − 1, n) for the small arguments that occur.
Exact Binomial(int k, int n) {
  Exact value = 1;
  for (int i = 1; i <= n; ++i) value = value * (k - 1 + i) / i;
  return value;
}

// A complex number as two Exacts, so that the parts that vanish stay exact
// zeros (multiplying by a power of i only swaps and negates).
struct Pair {
  Exact re = 0;
  Exact im = 0;
};

// The Taylor coefficients at u = 0 of (2ρ + u)^(−k), n = 0 … k−1:
// (−1)^n·C(k+n−1, n)·(2ρ)^(−k−n). For complex roots ρ = i·Omega, for real
// roots ρ = ±Omega.
std::array<Pair, MaxTrinomialMult> InverseCoefficients(int k, const Exact& rho, bool imaginary) {
  std::array<Pair, MaxTrinomialMult> a{};
  const Exact inverse = 1 / (2 * rho);
  for (int n = 0; n < k; ++n) {
    const int j = k + n;
    Exact value = Binomial(k, n) * pow(inverse, j);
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
std::array<Pair, MaxTrinomialMult> ResidueFactors(int k, const Exact& b, const Exact& e, const Exact& rho,
                                                  bool imaginary) {
  const std::array<Pair, MaxTrinomialMult> a = InverseCoefficients(k, rho, imaginary);
  // B·ρ + E: B·i·Omega + E for complex roots.
  const Pair lead = imaginary ? Pair{e, b * rho} : Pair{WithoutRoundingNoise(b * rho + e, abs(b * rho) + abs(e)), 0};
  std::array<Pair, MaxTrinomialMult> c{};
  for (int m = 0; m < k; ++m) {
    const Pair& x = a[Index(k - 1 - m)];
    const Pair y = k - 2 - m >= 0 ? a[Index(k - 2 - m)] : Pair{};
    // lead·x + B·y, each part with the magnitudes of the products it sums.
    const Exact re[] = {lead.re * x.re, -(lead.im * x.im), b * y.re};
    const Exact im[] = {lead.re * x.im, lead.im * x.re, b * y.im};
    c[Index(m)] = {WithoutRoundingNoise((re[0] + re[1]) + re[2], abs(re[0]) + abs(re[1]) + abs(re[2])),
                   WithoutRoundingNoise((im[0] + im[1]) + im[2], abs(im[0]) + abs(im[1]) + abs(im[2]))};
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
  ExactTrinomialValues& x = term.exact;
  const std::array<Pair, MaxTrinomialMult> c = ResidueFactors(k, x.B, x.e, x.Omega, true);
  for (int m = 0; m < k; ++m) {
    // 2·Re[c·e^(i·Omega·t)] = 2·Re c·cos(Omega·t) − 2·Im c·sin(Omega·t).
    const Exact sine = -2 * c[Index(m)].im;
    // The term's value at t = 0 is the first component's cosine factor, and
    // it is 0 whenever k ≥ 2 (the numerator's degree is below the
    // denominator's by 2k − 1 ≥ 3): that phase is exactly 0 or π.
    const Exact cosine = m == 0 && k >= 2 ? Exact(0) : Exact(2 * c[Index(m)].re);
    x.sine_factor[Index(m)] = sine;
    x.cosine_factor[Index(m)] = cosine;
    term.sine_factor[Index(m)] = WithoutNegativeZero(Rounded(sine));
    term.cosine_factor[Index(m)] = WithoutNegativeZero(Rounded(cosine));
    AddComponent(term, m, Rounded(hypot(sine, cosine)), term.Alpha, term.Omega, Rounded(ComponentPhase(sine, cosine)));
  }
  if (k == 1) {
    term.sine_amplitude = term.components[0].coefficient;
    term.sine_phase = term.components[0].Phase;
    // The listing's line is the analysis's own sine form, to the last bit.
    if (form.exists) {
      term.components[0].coefficient = form.Amplitude;
      term.components[0].Phase = form.Phase;
    }
  }
}

void MakeRealComponents(TrinomialTerm& term) {
  const int k = term.mult;
  ExactTrinomialValues& x = term.exact;
  // The root of larger magnitude without cancellation, the other from the
  // product of the roots, N.
  if (x.Alpha >= 0) {
    x.root1 = x.Alpha + x.Omega;
    x.root2 = x.N / x.root1;
  } else {
    x.root2 = x.Alpha - x.Omega;
    x.root1 = x.N / x.root2;
  }
  term.root1 = WithoutNegativeZero(Rounded(x.root1));
  term.root2 = WithoutNegativeZero(Rounded(x.root2));
  const std::array<Pair, MaxTrinomialMult> a = ResidueFactors(k, x.B, x.e, x.Omega, false);
  const std::array<Pair, MaxTrinomialMult> b = ResidueFactors(k, x.B, x.e, -x.Omega, false);
  for (int m = 0; m < k; ++m) {
    x.root1_factor[Index(m)] = a[Index(m)].re;
    x.root2_factor[Index(m)] = b[Index(m)].re;
    term.root1_factor[Index(m)] = WithoutNegativeZero(Rounded(a[Index(m)].re));
    term.root2_factor[Index(m)] = WithoutNegativeZero(Rounded(b[Index(m)].re));
    AddComponent(term, m, term.root1_factor[Index(m)], term.root1, 0, 0);
    AddComponent(term, m, term.root2_factor[Index(m)], term.root2, 0, 0);
  }
}

void MakeDoubleRootComponents(TrinomialTerm& term) {
  const int k = term.mult;
  AddComponent(term, 2 * k - 2, term.B, term.Alpha, 0, 0);
  AddComponent(term, 2 * k - 1, term.e, term.Alpha, 0, 0);
}

// The evaluation, the same in Real and in Exact: V is the TrinomialTerm
// itself (its Reals) or its ExactTrinomialValues, which name their values
// alike. Each also adds to size the magnitudes it computed, times the
// number of roundings and the size of the arguments of its exponentials and
// sines (meaningful in Real only).
template <typename V>
using NumberOf = std::remove_cvref_t<decltype(std::declval<V>().Alpha)>;

template <typename T>
T Magnitude(const T& x) {
  using std::abs;
  return abs(x);
}

// x^n: in Real as the sampling has always computed it.
Real PowerOfT(Real x, int n) { return PowerOf(x, n); }
Exact PowerOfT(const Exact& x, int n) { return pow(x, n); }

// The few roundings of every operation of a value, in units of its
// precision.
constexpr int Roundings = 16;

// Σ_n (−z)^n·C(n+k−1, n)/(d + 2n)! with d = 2k−1 (the part of 1/(p²+Q)^k) or
// d = 2k−2 (the part of p/(p²+Q)^k), for |z| ≤ SeriesLimit; sum_of_sizes is
// told the sum of the magnitudes of its terms.
template <typename T>
T ShiftedSeries(int k, int d, const T& z, T& sum_of_sizes) {
  T term = T(1) / T(FactorialOf(d));
  T sum = term;
  T size = Magnitude(term);
  const T small = T(std::numeric_limits<T>::epsilon()) / 100;
  for (int n = 0; n < 200; ++n) {
    const int e = d + 2 * n;
    term *= (-z) * T(n + k) / (T(n + 1) * T(e + 1) * T(e + 2));
    sum += term;
    size += Magnitude(term);
    if (Magnitude(term) <= small * size) break;
  }
  sum_of_sizes = size;
  return sum;
}

template <typename V, typename T = NumberOf<V>>
T EvaluateBySeries(const TrinomialTerm& term, const V& v, const T& t, T& size) {
  using std::exp;
  const int k = term.mult;
  const T z = v.q * t * t;
  T p_size = 0;
  T one_size = 0;
  const T p_power = v.B == 0 ? T(0) : PowerOfT(t, 2 * k - 2);
  const T one_power = v.e == 0 ? T(0) : PowerOfT(t, 2 * k - 1);
  const T p_part = v.B == 0 ? T(0) : T(v.B * p_power * ShiftedSeries(k, 2 * k - 2, z, p_size));
  const T one_part = v.e == 0 ? T(0) : T(v.e * one_power * ShiftedSeries(k, 2 * k - 1, z, one_size));
  const T h = p_part + one_part;
  if (h == 0) return 0;
  const T growth = exp(v.Alpha * t);
  size += growth * (Magnitude(v.B) * p_power * p_size + Magnitude(v.e) * one_power * one_size) *
          (Roundings + Magnitude(v.Alpha * t) + Magnitude(z));
  return growth * h;
}

template <typename V, typename T = NumberOf<V>>
T EvaluateComplexComponents(const TrinomialTerm& term, const V& v, const T& t, T& size) {
  using std::cos;
  using std::exp;
  using std::sin;
  T sine = 0;
  T cosine = 0;
  T magnitude = 0;
  T factor = 1;  // t^m/m!
  for (int m = 0; m < term.mult; ++m) {
    if (m > 0) factor = factor * t / m;
    sine += v.sine_factor[Index(m)] * factor;
    cosine += v.cosine_factor[Index(m)] * factor;
    magnitude += (Magnitude(v.sine_factor[Index(m)]) + Magnitude(v.cosine_factor[Index(m)])) * factor;
  }
  const T angle = v.Omega * t;
  const T h = sine * sin(angle) + cosine * cos(angle);
  if (h == 0) return 0;
  const T growth = exp(v.Alpha * t);
  size += growth * magnitude * (Roundings + Magnitude(v.Alpha * t) + Magnitude(angle));
  return growth * h;
}

template <typename V, typename T = NumberOf<V>>
T EvaluateRealComponents(const TrinomialTerm& term, const V& v, const T& t, T& size) {
  using std::exp;
  T first = 0;
  T second = 0;
  T first_size = 0;
  T second_size = 0;
  T factor = 1;
  for (int m = 0; m < term.mult; ++m) {
    if (m > 0) factor = factor * t / m;
    first += v.root1_factor[Index(m)] * factor;
    second += v.root2_factor[Index(m)] * factor;
    first_size += Magnitude(v.root1_factor[Index(m)]) * factor;
    second_size += Magnitude(v.root2_factor[Index(m)]) * factor;
  }
  // Each exponential on its own: a vanishing factor never meets an
  // infinite exponential.
  const T growth1 = first == 0 ? T(0) : T(exp(v.root1 * t));
  const T growth2 = second == 0 ? T(0) : T(exp(v.root2 * t));
  const T part1 = first == 0 ? T(0) : T(first * growth1);
  const T part2 = second == 0 ? T(0) : T(second * growth2);
  if (first != 0) size += first_size * growth1 * (Roundings + Magnitude(v.root1 * t));
  if (second != 0) size += second_size * growth2 * (Roundings + Magnitude(v.root2 * t));
  // Both beyond the range with opposite signs: the larger root r1 wins.
  if constexpr (std::is_same_v<T, Real>) {
    if (std::isinf(part1) && std::isinf(part2)) return part1;
  }
  return part1 + part2;
}

template <typename V, typename T = NumberOf<V>>
T Evaluate(const TrinomialTerm& term, const V& v, const T& t, T& size) {
  if (term.kind == TrinomialKind::DoubleRoot || Magnitude(v.q) * t * t <= SeriesLimit) {
    return EvaluateBySeries(term, v, t, size);
  }
  if (term.kind == TrinomialKind::ComplexRoots) return EvaluateComplexComponents(term, v, t, size);
  return EvaluateRealComponents(term, v, t, size);
}

// A simple pair whose two roots lie very close together: its sine form
// carries an amplitude of about |C + Alpha B| / Omega, and the formula's
// error grows with it, until it is far beyond what the graph can stand.
// Such a pair takes its exact value like the other terms. Where the
// discriminant is above a hundredth of M^2 (Omega above a tenth of
// |Alpha|), the sine form stays within about 1e-10 of the term's size.
bool RootsVeryClose(const TrinomialTerm& term) {
  return abs(term.exact.discriminant) < Exact(1e-2) * (term.exact.M * term.exact.M);
}

TrinomialForm FormOf(const TrinomialTerm& term, int k, const SineForm& form) {
  if (k != 1 || term.kind != TrinomialKind::ComplexRoots || !form.exists) return TrinomialForm::Components;
  return RootsVeryClose(term) ? TrinomialForm::SineFormOfCloseRoots : TrinomialForm::SineForm;
}

// The values a made term was made from: the Reals to the bit, their exact
// values, the multiplicity.
struct TypedValues {
  std::array<Real, 4> reals{};
  std::array<Exact, 4> values{};
  int mult = 0;
  bool operator==(const TypedValues& other) const {
    return mult == other.mult && std::memcmp(reals.data(), other.reals.data(), sizeof(reals)) == 0 &&
           values == other.values;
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

// M·M − N·4 of the exact values; exactly 0 where it lies within the
// rounding of the exact values' products.
Exact ExactDiscriminant(const Exact& M, const Exact& N) {
  const Exact square = M * M;
  const Exact four_n = N * 4;
  return WithoutRoundingNoise(square - four_n, square + abs(four_n));
}

TrinomialKind KindOf(const Exact& discriminant) {
  if (discriminant < 0) return TrinomialKind::ComplexRoots;
  if (discriminant > 0) return TrinomialKind::RealRoots;
  return TrinomialKind::DoubleRoot;
}

// The term of these values: the Reals as typed, the exact values beside them.
TrinomialTerm MakeTerm(const TypedValues& typed) {
  TrinomialTerm term;
  ExactTrinomialValues& x = term.exact;
  const int k = typed.mult;
  const Exact& M = typed.values[0];
  const Exact& N = typed.values[1];
  const Exact& B = typed.values[2];
  const Exact& C = typed.values[3];
  x.M = M;
  x.N = N;
  x.B = B;
  x.C = C;
  term.M = typed.reals[0];
  term.N = typed.reals[1];
  term.B = typed.reals[2];
  term.C = typed.reals[3];
  term.mult = k < 1 ? 1 : (k > MaxTrinomialMult ? MaxTrinomialMult : k);
  x.discriminant = ExactDiscriminant(M, N);
  term.kind = KindOf(x.discriminant);
  x.Alpha = -M / 2;
  x.Omega = sqrt(abs(x.discriminant)) / 2;
  x.e = WithoutRoundingNoise(C + x.Alpha * B, abs(C) + abs(x.Alpha * B));
  x.q = -x.discriminant / 4;
  term.discriminant = WithoutNegativeZero(Rounded(x.discriminant));
  term.Alpha = WithoutNegativeZero(Rounded(x.Alpha));
  term.Omega = Rounded(x.Omega);
  term.e = WithoutNegativeZero(Rounded(x.e));
  term.q = WithoutNegativeZero(Rounded(x.q));
  // The listing's sine form is the analysis's, of the Reals.
  const SineForm form = AnalysePair(term.M, term.N, term.B, term.C);
  term.form = FormOf(term, k, form);
  switch (term.kind) {
    case TrinomialKind::ComplexRoots: MakeComplexComponents(term, form); break;
    case TrinomialKind::RealRoots: MakeRealComponents(term); break;
    case TrinomialKind::DoubleRoot: MakeDoubleRootComponents(term); break;
  }
  term.fastest = FastestGrowth(term);
  return term;
}

}  // namespace

TrinomialKind ClassifyTrinomial(const Exact& M, const Exact& N) { return KindOf(ExactDiscriminant(M, N)); }

TrinomialTerm MakeTrinomialTerm(Real M, Real N, Real B, Real C, int k) {
  return MakeTerm({{M, N, B, C}, {Exact(M), Exact(N), Exact(B), Exact(C)}, k});
}

TrinomialTerm MakeTrinomialTerm(const Exact& M, const Exact& N, const Exact& B, const Exact& C, int k) {
  return MakeTerm({{Rounded(M), Rounded(N), Rounded(B), Rounded(C)}, {M, N, B, C}, k});
}

const TrinomialTerm& StoredTrinomialTerm(int j, int s) {
  static std::array<std::array<MadeTerm, MaxFunctions>, MaxTerms> made;
  const FunctionStoreRecord& store = FunctionStore;
  // As stored: the Reals and the exact values kept beside them, which
  // together decide the exact values the term means.
  const TypedValues typed{{store.TrinM(j, s), store.TrinN(j, s), store.TrinB(j, s), store.TrinC(j, s)},
                          {store.ExactTrinM(j, s), store.ExactTrinN(j, s), store.ExactTrinB(j, s), store.ExactTrinC(j, s)},
                          store.TrinMult(j, s)};
  MadeTerm& entry = made[Index(j - 1)][Index(s - 1)];
  if (!entry.made || !(entry.from == typed)) {
    TypedValues meant = typed;
    for (std::size_t i = 0; i < meant.values.size(); ++i) meant.values[i] = ExactBeside(typed.values[i], typed.reals[i]);
    entry.term = MakeTerm(meant);
    entry.from = typed;
    entry.made = true;
  }
  return entry.term;
}

Real EvaluateTrinomialTerm(const TrinomialTerm& term, Real t) {
  Real size = 0;
  return Evaluate(term, term, t, size);
}

Real EvaluateTrinomialTerm(const TrinomialTerm& term, Real t, Real& size) {
  size = 0;
  return Evaluate(term, term, t, size);
}

Exact EvaluateTrinomialTermExactly(const TrinomialTerm& term, const Exact& t) {
  Exact size = 0;
  return Evaluate(term, term.exact, t, size);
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
