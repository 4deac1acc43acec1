// The numbers of the worked solution as formula trees.
#include "expansion/steps_values.hpp"

#include <array>
#include <cstdio>
#include <utility>

#include "expansion/function_text.hpp"

namespace expansion::steps {

namespace {

// Works the number out afresh from q and c, so approx may still be a placeholder 0 on an exact
// scalar.
Float Value(const Scalar& s) {
  if (!s.q) return s.approx;
  return s.c == 1 ? ToFloat(*s.q) : Float(ToFloat(*s.q) * boost::multiprecision::sqrt(Float(s.c)));
}

Math NaturalMath(const Integer& n) { return Number(IntegerText(n)); }

// The parts of a row, so that a sign and a fraction read as one value.
void Append(std::vector<Math>& parts, const Math& m) {
  if (m.kind() == Math::Kind::Row) {
    for (const Math& p : m.parts()) parts.push_back(p);
  } else {
    parts.push_back(m);
  }
}

}  // namespace

Scalar Exactly(const Rational& q) { return Scalar{q, 1, ToFloat(q)}; }
Scalar Approximately(const Float& x) { return Scalar{std::nullopt, 1, x}; }
Scalar Of(const WorkedValue& v) { return v.exact ? Exactly(*v.exact) : Approximately(v.approx); }

// For 3/4, ab is 12; trial divisor 2 takes 4 out, leaving k = 3 and outside = 2, so the result is
// q = 2/4 = 1/2 with c = 3, that is √3/2.
Scalar SquareRoot(const Rational& r) {
  // √(a/b) = √(ab)/b, and the square factors of ab that small trial
  // divisors find taken out of the root.
  const Integer a = boost::multiprecision::numerator(r);
  const Integer b = boost::multiprecision::denominator(r);
  Integer k = a * b;
  Integer outside = 1;
  if (k == 0) return Exactly(Rational(0));
  const Integer whole = boost::multiprecision::sqrt(k);
  // Perfect squares leave here, 9/4 as 6/4 = 3/2, so c never ends up as 1 below and c == 1 keeps
  // meaning a rational.
  if (whole * whole == k) return Exactly(Rational(whole, b));
  // The limit bounds the work for a huge k; a larger prime's square may stay under the root, with
  // the value still exact.
  for (Integer p = 2; p <= 20000 && p * p <= k; ++p) {
    while (k % (p * p) == 0) {
      k /= p * p;
      outside *= p;
    }
  }
  Scalar s{Rational(outside, b), k, 0};
  s.approx = Value(s);
  return s;
}

// c is positive, so q alone settles both zero and sign.
bool IsZero(const Scalar& s) { return s.q ? *s.q == 0 : s.approx == 0; }
bool IsNegative(const Scalar& s) { return s.q ? *s.q < 0 : s.approx < 0; }

Scalar Negated(Scalar s) {
  if (s.q) s.q = -*s.q;
  s.approx = -s.approx;
  return s;
}

Scalar Product(const Scalar& a, const Scalar& b) {
  // An exact zero wins even against an inexact factor, so the product stays exact.
  if ((a.q && *a.q == 0) || (b.q && *b.q == 0)) return Exactly(Rational(0));
  if (a.q && b.q) {
    if (a.c == 1 || b.c == 1) {
      Scalar s{*a.q * *b.q, a.c == 1 ? b.c : a.c, 0};
      s.approx = Value(s);
      return s;
    }
    // √c·√c is c: (√3/2)·(√3/2) gives 1/4·3 = 3/4, a rational again.
    if (a.c == b.c) return Exactly(*a.q * *b.q * Rational(a.c));
  }
  // Unlike roots, √2 and √3 say, are not merged but become digits.
  return Approximately(Value(a) * Value(b));
}

// Multiplies by the inverse with its root moved to the top: 1/(2√3) becomes q = 1/6, c = 3.
// Product then decides whether the result stays exact.
Scalar Quotient(const Scalar& a, const Scalar& b) {
  if (a.q && b.q && *b.q != 0) {
    // 1/(q√c) = √c/(qc)
    const Scalar inverse{Rational(1) / (*b.q * Rational(b.c)), b.c, 0};
    return Product(a, Scalar{inverse.q, inverse.c, Value(inverse)});
  }
  return Approximately(Value(a) / Value(b));
}

Scalar Sum(const Scalar& a, const Scalar& b) {
  // Equal roots add through their coefficients and a zero adopts the other side's root; 1 + √3
  // fits neither case and becomes digits.
  if (a.q && b.q && (IsZero(a) || IsZero(b) || a.c == b.c)) {
    Scalar s{*a.q + *b.q, IsZero(a) ? b.c : a.c, 0};
    s.approx = Value(s);
    return s;
  }
  return Approximately(Value(a) + Value(b));
}

std::string Digits(const Float& x) {
  if (x == 0) return "0";
  std::array<char, 48> text{};
  // %g drops trailing zeros and turns to an exponent below 1e-4 or from 1e12 on; 12 digits are
  // within what a double holds.
  std::snprintf(text.data(), text.size(), "%.12g", x.convert_to<double>());
  std::string s = text.data();
  // "1e-05" as "1e-5", "1e+20" as "1e20".
  const std::size_t e = s.find('e');
  if (e != std::string::npos) {
    std::string mantissa = s.substr(0, e);
    std::string exponent = s.substr(e + 1);
    // The sign must be read before it is erased: 2.5e-07 splits into 2.5 and -07, which is
    // rejoined as 2.5e-7.
    const bool negative = exponent[0] == '-';
    if (exponent[0] == '+' || exponent[0] == '-') exponent.erase(0, 1);
    while (exponent.size() > 1 && exponent[0] == '0') exponent.erase(0, 1);
    s = mantissa + "e" + (negative ? "-" : "") + exponent;
  }
  return s;
}

Math RationalMath(const Rational& r) {
  const Integer n = boost::multiprecision::numerator(r);
  const Integer d = boost::multiprecision::denominator(r);
  if (d == 1) return NaturalMath(n);
  // A negative fraction gets its minus as a separate operator before the bar, while a whole number
  // carries it in its own digits.
  const Math magnitude = Fraction(NaturalMath(abs(n)), NaturalMath(d));
  return n < 0 ? Row({Operator("-"), magnitude}) : magnitude;
}

Math MagnitudeMath(const Scalar& s) {
  if (!s.q) {
    const std::string digits = Digits(abs(s.approx));
    return Number(digits);
  }
  const Rational q = abs(*s.q);
  if (s.c == 1) return RationalMath(q);
  const Integer n = boost::multiprecision::numerator(q);
  const Integer d = boost::multiprecision::denominator(q);
  // A coefficient of 1 is left unwritten before a root: q = 1/2, c = 3 gives √3 over 2, while q =
  // 5/2 gives 5√3 over 2.
  Math top = n == 1 ? Root(NaturalMath(s.c)) : Row({NaturalMath(n), Root(NaturalMath(s.c))});
  return d == 1 ? top : Fraction(std::move(top), NaturalMath(d));
}

Math ScalarMath(const Scalar& s) {
  if (!IsNegative(s)) return MagnitudeMath(s);
  if (!s.q || s.c == 1) {
    if (!s.q) return Number("-" + Digits(abs(s.approx)));
    if (boost::multiprecision::denominator(*s.q) == 1) return RationalMath(*s.q);
  }
  return Row({Operator("-"), MagnitudeMath(s)});
}

Math ValueMath(const WorkedValue& v) { return ScalarMath(Of(v)); }

Math PairRootsMath(const Scalar& alpha, const Scalar& omega) {
  std::vector<Math> parts;
  if (!IsZero(alpha)) Append(parts, ScalarMath(alpha));
  // Without a real part the sign stands close to j. The ± covers both signs of omega, so only its
  // magnitude follows.
  parts.push_back(Operator(IsZero(alpha) ? "\u00b1" : " \u00b1 "));
  parts.push_back(Identifier("j"));
  if (!(omega.q && omega.c == 1 && *omega.q == 1)) Append(parts, MagnitudeMath(omega));
  return Row(std::move(parts));
}

Math ComplexMath(const Scalar& re, const Scalar& im) {
  if (IsZero(im)) return ScalarMath(re);
  std::vector<Math> parts;
  if (!IsZero(re)) {
    Append(parts, ScalarMath(re));
    parts.push_back(Operator(IsNegative(im) ? " - " : " + "));
  } else if (IsNegative(im)) {
    parts.push_back(Operator("-"));
  }
  parts.push_back(Identifier("j"));
  // The sign is already written, so both 1 and -1 leave j alone: re = 0, im = -1 reads -j.
  const bool one = im.q && im.c == 1 && abs(*im.q) == 1;
  if (!one) parts.push_back(MagnitudeMath(im));
  return Row(std::move(parts));
}

Math PolynomialMath(const Polynomial& p, const std::string& variable) {
  if (p.IsZero()) return Number("0");
  std::vector<Math> parts;
  // Index i is the power of the variable, walked from the highest down; the test before the
  // decrement lets the unsigned index stop after 0.
  for (std::size_t i = p.coefficients.size(); i-- > 0;) {
    const Rational& c = p.coefficients[i];
    if (c == 0) continue;
    const bool negative = c < 0;
    const Rational magnitude = negative ? Rational(-c) : c;
    // Taken from parts, not from i, since zero coefficients are skipped: {-3/4, 0, -2} gives -2S^2
    // - 3/4.
    const bool first = parts.empty();
    const bool whole = boost::multiprecision::denominator(magnitude) == 1;
    if (!first) parts.push_back(Operator(negative ? " - " : " + "));
    if (i == 0) {
      if (first && negative && whole) {
        parts.push_back(RationalMath(c));
      } else {
        if (first && negative) parts.push_back(Operator("-"));
        parts.push_back(RationalMath(magnitude));
      }
      continue;
    }
    Math power = i == 1 ? Identifier(variable) : Power(Identifier(variable), Number(std::to_string(i)));
    if (magnitude == 1) {
      if (first && negative) parts.push_back(Operator("-"));
    } else if (whole) {
      parts.push_back(Number((first && negative ? "-" : "") + RationalText(magnitude)));
    } else {
      if (first && negative) parts.push_back(Operator("-"));
      parts.push_back(RationalMath(magnitude));
    }
    parts.push_back(std::move(power));
  }
  return parts.size() == 1 ? parts[0] : Row(std::move(parts));
}

Math FactorMath(const Polynomial& p, int power) {
  std::size_t terms = 0;
  for (const Rational& c : p.coefficients) terms += c != 0 ? 1 : 0;
  // Parentheses only for a sum: S stays bare, S + 1 becomes (S + 1).
  Math base = terms > 1 ? Parenthesised(PolynomialMath(p)) : PolynomialMath(p);
  return power == 1 ? base : Power(std::move(base), Number(std::to_string(power)));
}

Math RationalFunctionMath(const RationalFunction& f) {
  if (f.denominator.Degree() == 0 && f.denominator.Leading() == 1) return PolynomialMath(f.numerator);
  return Fraction(PolynomialMath(f.numerator), PolynomialMath(f.denominator));
}

Math ProductMath(const std::vector<std::pair<Polynomial, int>>& factors) {
  if (factors.empty()) return Number("1");
  if (factors.size() == 1 && factors[0].second == 1) return PolynomialMath(factors[0].first);
  if (factors.size() == 1) return FactorMath(factors[0].first, factors[0].second);
  std::vector<Math> parts;
  for (const auto& [p, m] : factors) {
    if (!parts.empty()) parts.push_back(Operator(" "));
    parts.push_back(FactorMath(p, m));
  }
  return Row(std::move(parts));
}

Math LinearMath(const WorkedValue& root) {
  // The root changes sign in the constant term: -2 gives coefficients {2, 1}, read as S + 2.
  if (root.exact) return PolynomialMath(Polynomial(std::vector<Rational>{-*root.exact, Rational(1)}));
  const Scalar p = Of(root);
  return Row({Identifier("S"), Operator(IsNegative(p) ? " + " : " - "), MagnitudeMath(p)});
}

Math QuadraticMath(const WorkedValue& m, const WorkedValue& n) {
  // One inexact value is enough to send both down the longer way, since a Polynomial holds only
  // rationals.
  if (m.exact && n.exact) return PolynomialMath(Polynomial(std::vector<Rational>{*n.exact, *m.exact, Rational(1)}));
  std::vector<Math> parts{Power(Identifier("S"), Number("2"))};
  const Scalar ms = Of(m);
  const Scalar ns = Of(n);
  if (!IsZero(ms)) {
    parts.push_back(Operator(IsNegative(ms) ? " - " : " + "));
    parts.push_back(MagnitudeMath(ms));
    parts.push_back(Identifier("S"));
  }
  if (!IsZero(ns)) {
    parts.push_back(Operator(IsNegative(ns) ? " - " : " + "));
    parts.push_back(MagnitudeMath(ns));
  }
  return Row(std::move(parts));
}

// Each magnitude must come without a sign of its own, or two signs would meet.
Math SumMath(const std::vector<SignedTerm>& terms) {
  if (terms.empty()) return Number("0");
  std::vector<Math> parts;
  for (const SignedTerm& t : terms) {
    if (parts.empty()) {
      if (t.negative) parts.push_back(Operator("-"));
    } else {
      parts.push_back(Operator(t.negative ? " - " : " + "));
    }
    parts.push_back(t.magnitude);
  }
  return parts.size() == 1 ? parts[0] : Row(std::move(parts));
}

}  // namespace expansion::steps
