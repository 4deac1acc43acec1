// The roots of a square-free polynomial with rational coefficients: how
// many are real, counted exactly (a Sturm sequence over the rationals), and
// where they are, in 100-digit floating point.
#pragma once

#include <boost/multiprecision/cpp_bin_float.hpp>
#include <complex>
#include <vector>

#include "expansion/polynomial.hpp"
#include "numbers/exact.hpp"

namespace expansion {

// 100 digits: roots a millionth apart within one square-free factor cost
// some tens of them in the residues, and 60 stay.
using Float = Exact;

struct Complex {
  Float re;
  Float im;
};

Complex operator+(const Complex& a, const Complex& b);
Complex operator-(const Complex& a, const Complex& b);
Complex operator*(const Complex& a, const Complex& b);
Complex operator/(const Complex& a, const Complex& b);
Complex Conjugate(const Complex& a);
Float Magnitude(const Complex& a);

// The exact number of distinct real roots of f (square-free, degree >= 1).
int CountRealRoots(const Polynomial& f);

Float ToFloat(const Rational& r);

// The roots of f (square-free, degree >= 1): the real ones first, in
// ascending order, with an imaginary part of exactly 0; then one root of
// each conjugate pair, the one with the positive imaginary part, in
// ascending order of the real part. Which roots are real is decided by
// CountRealRoots, never by a tolerance; that count goes to *real_count
// when asked for.
std::vector<Complex> Roots(const Polynomial& f, int* real_count = nullptr);

// The roots of f (degree >= 1) in double, unordered, from the first rough
// search alone: only candidates, for a caller that proves what it takes
// from them exactly; empty when the search does not settle.
std::vector<std::complex<double>> RoughRootsInDouble(const Polynomial& f);

}  // namespace expansion
