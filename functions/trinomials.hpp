// Complex-pair analysis: Alpha, Omega, Amplitude and Phase of every
// complex-pair term of one function.
#pragma once

#include "numbers/real.hpp"

// M·M − N·4: below 0 the trinomial S² + M·S + N has a pair of complex roots,
// above 0 two real roots, at 0 a double root. Omega is half its square root.
inline Real Discriminant(Real M, Real N) { return (M * M) - (N * 4.0); }

// The sine form Amplitude·e^(Alpha·t)·sin(Omega·t + Phase) of one term
// (B·S + C)/(S² + M·S + N). Every operation has the operands and the order
// that decide the last bit of each value, since the listing and the graph of
// a simple pair rest on exactly these values. A term
// whose Omega is 0, or whose D = (C + Alpha·B)/Omega leaves the range of
// Real, has no sine form: exists is false, Amplitude and Phase are 0.
struct SineForm {
  Real Alpha = 0;
  Real Omega = 0;
  Real Amplitude = 0;
  Real Phase = 0;
  bool exists = false;
};
SineForm AnalysePair(Real M, Real N, Real B, Real C);

// The phase of d·sin(x) + b·cos(x) written as one sine, by five tests on d
// and b, with the given angles for pi/2 and pi. The analysis uses pi/2 and
// pi as a 40-bit Real holds them (AnalysisHalfPi, AnalysisPi).
inline constexpr Real AnalysisHalfPi = 1.5707963267941523;
inline constexpr Real AnalysisPi = 3.1415926535883045;
Real PhaseOf(Real d, Real b, Real halfPi, Real pi);

// 0 − x: −x for every x except the zeros, which both become +0.
inline Real Negated(Real x) { return 0.0 - x; }

void AnalyseTrinomials(int s);
