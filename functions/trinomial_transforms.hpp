// The exact inverse Laplace transform of a trinomial term
//
//   (B·S + C) / (S² + M·S + N)^k,   k = 1 … 5,
//
// as a sum of components that the listing prints, a value at any instant for
// the sampling, and the exponents that the pole scan examines.
//
// Kinds. With Alpha = (−M)/2 and Omega = sqrt(|M·M − N·4|)/2, the sign of
// the discriminant M·M − N·4 of the exact values typed decides (a perfect
// square typed with decimals, M = 0.2 and N = 0.01, is a double root):
//   ComplexRoots  M·M − N·4 < 0, poles Alpha ± i·Omega:
//                   e^(Alpha·t)·Σ_{m=0}^{k−1} t^m/m!·A_m·sin(Omega·t + φ_m)
//   RealRoots     M·M − N·4 > 0, poles r1 = Alpha + Omega, r2 = Alpha − Omega:
//                   Σ_{m=0}^{k−1} t^m/m!·(a_m·e^(r1·t) + b_m·e^(r2·t))
//   DoubleRoot    M·M − N·4 = 0 (Omega = 0), one pole Alpha of order 2k:
//                   e^(Alpha·t)·(B·t^(2k−2)/(2k−2)! + E·t^(2k−1)/(2k−1)!)
// with E = C + Alpha·B. A ComplexRoots term with k = 1 is the analysis's own
// sine form, Amplitude·e^(Alpha·t)·sin(Omega·t + Phase): its one component
// carries exactly the Amplitude and Phase that the analysis stores, for the
// listing's one-decimal line; its samples take the term's own amplitude and
// phase, from the exact values with π to the precision of Real. Form says,
// once for the listing and the sampling, whether the term is that sine form
// and whether its formula or its exact transform gives its samples.
//
// Components. Every component reads t^m/m!·coefficient·e^(exponent·t), times
// sin(Omega·t + Phase) for complex roots. A_m ≥ 0 and φ_m follow from the
// residue c_m of the pole Alpha + i·Omega (the term's value is
// 2·Re[Σ t^m/m!·c_m·e^((Alpha+i·Omega)·t)]): A_m·cos φ_m = −2·Im c_m (the
// factor of the sine), A_m·sin φ_m = 2·Re c_m (the factor of the cosine), and
// φ_m lies in (−π, π] (for the sine form of k = 1 the analysis's own phase,
// in (−π/2, 3π/2), with its 40-bit constants). Every component is computed
// in Exact from the exact values typed and rounded once, so that a tiny one
// prints its value (−1.000E-14 for the slow root of S/(S² + 1e7·S + 1)).
// Every residue factor that the exact computation leaves within its own
// rounding (2^-300 of the products it sums) is exactly 0, and so is the
// first cosine factor for k ≥ 2 (the term is 0 at t = 0): a coefficient that
// is truly 0 reads 0, and such a phase exactly 0 or π. The roots of a RealRoots term are computed without
// cancellation: the root of larger magnitude as Alpha ± Omega, the other as
// N divided by it (the product of the roots is N).
//
// Evaluation. The shift S = p + Alpha turns the term into
// (B·p + E)/(p² + Q)^k with Q = −(M·M − N·4)/4, that is Omega², −Omega² or 0.
// Its inverse transform h(t) is an entire function of Q:
//   L⁻¹[1/(p²+Q)^k] = t^(2k−1)·Σ_n (−Q·t²)^n·C(n+k−1, n)/(2k+2n−1)!
//   L⁻¹[p/(p²+Q)^k] = t^(2k−2)·Σ_n (−Q·t²)^n·C(n+k−1, n)/(2k+2n−2)!
// and the term's value is e^(Alpha·t)·h(t). While |Q|·t² ≤ 9 (Omega·t ≤ 3)
// EvaluateTrinomialTerm sums these series, whose terms fall off at once and
// cancel little (their sum of magnitudes is at most cosh 3 times the first
// term's); this covers the double root, and
// roots as close together as one likes, where the component form cancels
// catastrophically (its coefficients grow as Omega^−(2k−1)). Beyond, where
// the components no longer cancel much, it sums the components: for complex
// roots e^(Alpha·t)·(sin(Omega·t)·Σ sine_factor[m]·t^m/m! + cos(Omega·t)·
// Σ cosine_factor[m]·t^m/m!),
// for real roots each exponential e^(r·t) on its own, so that a fast root
// that underflows cannot turn a slow one into NaN. Values that leave the
// range of double come out as IEEE infinities or zeros; a factor that is
// exactly zero gives zero whatever its exponential, so NaN is left only for
// coefficients that themselves leave the range. Nothing traps.
#pragma once

#include <array>

#include "numbers/exact.hpp"
#include "numbers/real.hpp"

enum class TrinomialKind { ComplexRoots, RealRoots, DoubleRoot };

// How a term is listed and sampled, decided once when the term is made.
enum class TrinomialForm {
  // k = 1, complex roots, and a sine form within the range of Real (the
  // analysis gives none when D = (C + Alpha·B)/Omega leaves it): listed in
  // the sine form's one-decimal line and sampled by its formula, with the
  // term's own amplitude and phase (sine_amplitude, sine_phase).
  SineForm,
  // The same, listed so; but its roots lie so close together that the
  // formula's error would show in the graph (see RootsVeryClose in the
  // source): sampled by its exact transform.
  SineFormOfCloseRoots,
  // Every other term: listed and sampled as its exact transform.
  Components,
};

inline constexpr int MaxTrinomialMult = 5;
// Real roots give two components for every power of t.
inline constexpr int MaxTrinomialComponents = 2 * MaxTrinomialMult;

// t^power/power!·coefficient·e^(exponent·t) [·sin(Omega·t + Phase)].
struct TrinomialComponent {
  int power = 0;          // m
  Real coefficient = 0;   // A_m (≥ 0), a_m or b_m, B or e
  Real exponent = 0;      // Alpha, or the root r1 or r2
  Real Omega = 0;         // complex roots only, else 0
  Real Phase = 0;         // complex roots only, else 0
};

// How fast a part t^power·e^(exponent·t) grows: by its exponent first, then
// by its power of t.
struct Growth {
  Real exponent = 0;
  int power = 0;
};
inline bool FasterThan(const Growth& a, const Growth& b) {
  return a.exponent > b.exponent || (a.exponent == b.exponent && a.power > b.power);
}

// The values of a term that its evaluation reads, computed from the exact
// values typed, in Exact (the Reals of TrinomialTerm are their roundings).
struct ExactTrinomialValues {
  Exact M = 0, N = 0, B = 0, C = 0;
  Exact discriminant = 0, Alpha = 0, Omega = 0, e = 0, q = 0, root1 = 0, root2 = 0;
  std::array<Exact, MaxTrinomialMult> sine_factor{}, cosine_factor{};
  std::array<Exact, MaxTrinomialMult> root1_factor{}, root2_factor{};
};

struct TrinomialTerm {
  // As typed.
  Real M = 0, N = 0, B = 0, C = 0;
  int mult = 1;
  // Derived from the exact values, each rounded once (Alpha is the
  // analysis's (−M)/2).
  TrinomialKind kind = TrinomialKind::DoubleRoot;
  TrinomialForm form = TrinomialForm::Components;
  Real discriminant = 0;   // M·M − N·4
  Real Alpha = 0;          // (−M)/2, never a negative zero
  Real Omega = 0;          // sqrt(|M·M − N·4|)/2
  Real e = 0;              // C + Alpha·B
  Real q = 0;              // −(M·M − N·4)/4: Omega², −Omega² or 0
  Real root1 = 0, root2 = 0;  // RealRoots only: r1 = Alpha + Omega, r2 = Alpha − Omega
  // Component form, in the order the listing prints it: by increasing
  // power, and for real roots the r1 component before the r2 component.
  int component_count = 0;
  std::array<TrinomialComponent, MaxTrinomialComponents> components{};
  // The same, as the evaluation uses it, index m = 0 … k−1: for complex roots
  // the factors of t^m/m!·e^(Alpha·t)·sin(Omega·t) and ·cos(Omega·t); for
  // real roots a_m and b_m.
  std::array<Real, MaxTrinomialMult> sine_factor{}, cosine_factor{};
  std::array<Real, MaxTrinomialMult> root1_factor{}, root2_factor{};
  // The growth of the fastest component whose coefficient is not 0 (Alpha
  // and 0 for a term that is 0): it decides where the term, beyond the
  // range, leaves a sum of such terms.
  Growth fastest;
  // A SineForm term's own amplitude and phase, from the exact values with π
  // to the precision of Real: the values its samples take (the listing's
  // line keeps the analysis's).
  Real sine_amplitude = 0;
  Real sine_phase = 0;
  // The same values in Exact, as the evaluation in high precision reads them.
  ExactTrinomialValues exact;
};

// The kind of S² + M·S + N, by the sign of M·M − N·4 of the exact values.
TrinomialKind ClassifyTrinomial(const Exact& M, const Exact& N);

// Every derived value and component of a term, from the exact values typed
// (their roundings are the Reals M, N, B, C); k is 1 … MaxTrinomialMult
// (values outside are taken as the nearest of these). Every component is
// computed in Exact and rounded once; the Real form means exactly the Reals.
TrinomialTerm MakeTrinomialTerm(const Exact& M, const Exact& N, const Exact& B, const Exact& C, int k);
TrinomialTerm MakeTrinomialTerm(Real M, Real N, Real B, Real C, int k);

// The term is listed in the sine form's one-decimal line.
inline bool ListedAsSineForm(const TrinomialTerm& term) { return term.form != TrinomialForm::Components; }

// The same for complex-pair term j of function s of the function store, from
// its TrinM, TrinN, TrinB, TrinC and TrinMult. The term is made again only
// when one of these has changed since it was last asked for, so that the
// listing, the pole scan and the sampling share one made term.
const TrinomialTerm& StoredTrinomialTerm(int j, int s);

// The term's inverse transform at instant t ≥ 0. Make the term once and
// evaluate it at every instant: the evaluation only reads it. size, when
// given, is told a magnitude whose product with the precision of Real bounds
// the value's error (a few units of it for every operation, the arguments
// of the exponentials and sines counted by their size).
Real EvaluateTrinomialTerm(const TrinomialTerm& term, Real t);
Real EvaluateTrinomialTerm(const TrinomialTerm& term, Real t, Real& size);
// The same value computed in Exact from the exact values, at an exact t.
Exact EvaluateTrinomialTermExactly(const TrinomialTerm& term, const Exact& t);

// The exponents that tell whether a term diverges and how fast it settles:
// Alpha for complex roots and for the double root, r1 and r2 for real roots.
struct TrinomialExponents {
  int count = 0;
  std::array<Real, 2> values{};
};
TrinomialExponents ScanExponents(const TrinomialTerm& term);

// The term has a component t^m·e^(0·t) (times a sine for an undamped pair)
// with m ≥ 1 and a coefficient that is not 0: it grows like t^m although no
// exponent lies above 0. So do a repeated undamped pair (M = 0, N > 0), and
// a double or real root at 0 of order 2 or more (N = 0) whose part there is
// not cancelled.
bool GrowsLikeAPowerOfT(const TrinomialTerm& term);
