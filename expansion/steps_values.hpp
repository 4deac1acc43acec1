// The numbers of the worked solution as formula trees: exact rationals as
// fractions, square roots of rationals as "√3/2", complex values as
// "-1 + j2", polynomials as the textbook writes them, and every value that
// is not exact in 12 significant digits.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "expansion/partial_fractions.hpp"
#include "expansion/roots.hpp"
#include "expansion/steps_document.hpp"

namespace expansion::steps {

// q·√c, c a positive whole number without square factors we could find
// (1 for a rational); or, when `q` is empty, the 100-digit value alone.
struct Scalar {
  std::optional<Rational> q;
  Integer c = 1;
  Float approx = 0;
};

Scalar Exactly(const Rational& q);
Scalar Approximately(const Float& x);
Scalar Of(const WorkedValue& v);
// √r, r >= 0 rational: exact.
Scalar SquareRoot(const Rational& r);
bool IsZero(const Scalar& s);
bool IsNegative(const Scalar& s);
Scalar Negated(Scalar s);
// a·b, exact when both are and one of them is rational or they share c.
Scalar Product(const Scalar& a, const Scalar& b);
// a/b (b not 0), exact on the same terms.
Scalar Quotient(const Scalar& a, const Scalar& b);
// a + b: exact when both are rational.
Scalar Sum(const Scalar& a, const Scalar& b);

// 12 significant digits: "1.41421356237", "-2.5e-7".
std::string Digits(const Float& x);

Math RationalMath(const Rational& r);
// The value with its sign ("-3/4", "√3/2", "1.41421356237").
Math ScalarMath(const Scalar& s);
// The value without its sign.
Math MagnitudeMath(const Scalar& s);
Math ValueMath(const WorkedValue& v);

// α ± jω: "-1 ± j2", "±j".
Math PairRootsMath(const Scalar& alpha, const Scalar& omega);
// re + j·im: "-1 + j2", "-j(√3/2)", "3".
Math ComplexMath(const Scalar& re, const Scalar& im);

// The polynomial as PolynomialText writes it, as a tree.
Math PolynomialMath(const Polynomial& p, const std::string& variable = "S");
// A factor of a product: "S", "(S + 1)", "(S^2 + 2S + 5)^2".
Math FactorMath(const Polynomial& p, int power = 1);
// N/D, or N alone when D is 1.
Math RationalFunctionMath(const RationalFunction& f);
// The product of factors: "(S + 1)^2 (S^2 + 2S + 5)"; 1 for none.
Math ProductMath(const std::vector<std::pair<Polynomial, int>>& factors);
// S - p and S^2 + M S + N from the expansion's values, exact or in digits.
Math LinearMath(const WorkedValue& root);
Math QuadraticMath(const WorkedValue& m, const WorkedValue& n);

// A sum of terms, each a sign and a magnitude: "a - b + c", the first
// sign written only when it is a minus.
struct SignedTerm {
  bool negative = false;
  Math magnitude;
};
Math SumMath(const std::vector<SignedTerm>& terms);

}  // namespace expansion::steps
