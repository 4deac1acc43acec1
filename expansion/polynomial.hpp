// Polynomials in S with exact rational coefficients, and the few operations
// the partial fractions need: the four operations, division with remainder,
// greatest common divisor, derivative. All arithmetic is exact (Boost's
// big rationals); nothing here rounds.
#pragma once

#include <boost/multiprecision/cpp_int.hpp>
#include <cstddef>
#include <vector>

namespace expansion {

// Without expression templates: exact values come out the same either way,
// and the templates would instantiate code for every shape of expression
// (some kilobytes of the browser's program).
using Integer = boost::multiprecision::number<boost::multiprecision::cpp_int_backend<>, boost::multiprecision::et_off>;
using Rational = boost::multiprecision::number<boost::multiprecision::cpp_rational_backend, boost::multiprecision::et_off>;

// coefficients[i] is the coefficient of S^i. Normalised: no zero leading
// coefficient, so the zero polynomial has no coefficients at all.
struct Polynomial {
  std::vector<Rational> coefficients;

  Polynomial() = default;
  explicit Polynomial(std::vector<Rational> c);
  static Polynomial Constant(const Rational& c);
  static Polynomial S();  // the polynomial S

  bool IsZero() const { return coefficients.empty(); }
  // -1 for the zero polynomial.
  int Degree() const { return static_cast<int>(coefficients.size()) - 1; }
  const Rational& Leading() const { return coefficients.back(); }
  // The coefficient of S^i, 0 beyond the degree.
  Rational At(std::size_t i) const;
  bool operator==(const Polynomial&) const = default;
};

Polynomial operator+(const Polynomial& a, const Polynomial& b);
Polynomial operator-(const Polynomial& a, const Polynomial& b);
Polynomial operator-(const Polynomial& a);
Polynomial operator*(const Polynomial& a, const Polynomial& b);
Polynomial operator*(const Rational& c, const Polynomial& a);

struct Division {
  Polynomial quotient;
  Polynomial remainder;
};
// b must not be zero.
Division Divide(const Polynomial& a, const Polynomial& b);
// The monic greatest common divisor; zero only when both are zero.
Polynomial Gcd(Polynomial a, Polynomial b);
// a divided by its leading coefficient; zero stays zero.
Polynomial Monic(const Polynomial& a);
// a times the positive rational that makes its coefficients coprime
// integers: the same roots and signs, with the smallest numbers (which
// keeps the Euclidean algorithm's numbers from growing).
Polynomial Primitive(const Polynomial& a);
Polynomial Derivative(const Polynomial& a);
// a^n, n >= 0.
Polynomial Power(const Polynomial& a, int n);

// u with u*a = 1 modulo m (a and m coprime, m of degree >= 1): the extended
// Euclidean algorithm.
Polynomial InverseModulo(const Polynomial& a, const Polynomial& m);

// The number of bits of the largest numerator or denominator of the
// coefficients: the size that bounds the cost of the arithmetic.
std::size_t CoefficientBits(const Polynomial& a);

}  // namespace expansion
