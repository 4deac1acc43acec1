/*
 * Turns exact numbers, polynomials and their ratios into text, with no state kept between calls. A
 * ratio is built from its two polynomials, a polynomial from its coefficients' magnitudes, and a
 * rational from its integers, so every digit of a coefficient comes from the one integer
 * conversion.
 */
#include "expansion/function_text.hpp"

#include <algorithm>
#include <cstddef>

namespace expansion {

namespace {

// Whether a polynomial's text needs parentheses around it in a product or
// a quotient: more than one term, or a lone fraction or negative value.
bool NeedsParentheses(const Polynomial& p) {
  std::size_t terms = 0;
  for (const Rational& c : p.coefficients) {
    if (c != 0) ++terms;
  }
  // Zero has no nonzero term and leaves here as false, before its leading coefficient is asked
  // for.
  if (terms != 1) return terms > 1;
  const Rational& lead = p.Leading();
  return lead < 0 || boost::multiprecision::denominator(lead) != 1;
}

std::string Parenthesised(const Polynomial& p) {
  const std::string text = PolynomialText(p);
  return NeedsParentheses(p) ? "(" + text + ")" : text;
}

}  // namespace

std::string IntegerText(const Integer& n) {
  // The loop below would write nothing for 0.
  if (n == 0) return "0";
  // Nineteen digits at a time, the last first: every chunk but the leading
  // one is written whole, with its zeros.
  const Integer chunk(10000000000000000000ull);
  Integer rest = n < 0 ? Integer(-n) : n;
  std::string digits;
  while (rest != 0) {
    Integer quotient;
    Integer remainder;
    boost::multiprecision::divide_qr(rest, chunk, quotient, remainder);
    rest = quotient;
    unsigned long long part = remainder.convert_to<unsigned long long>();
    // 10^19 + 5 gives part 5 with rest 1, written as 5 and eighteen zeros, then part 1 with rest
    // 0, which stops after one digit.
    for (int i = 0; i < 19 && (part != 0 || rest != 0); ++i) {
      digits += static_cast<char>('0' + part % 10);
      part /= 10;
    }
  }
  // Appended last, since the reversal brings it to the front.
  if (n < 0) digits += '-';
  std::reverse(digits.begin(), digits.end());
  return digits;
}

std::string RationalText(const Rational& r) {
  const Integer n = boost::multiprecision::numerator(r);
  const Integer d = boost::multiprecision::denominator(r);
  return d == 1 ? IntegerText(n) : IntegerText(n) + "/" + IntegerText(d);
}

std::string PolynomialText(const Polynomial& p, const std::string& variable) {
  if (p.IsZero()) return "0";
  std::string text;
  // Coefficients -5, 1/2, 0, 1 from the constant up give "S^3 + (1/2)S - 5".
  for (std::size_t i = p.coefficients.size(); i-- > 0;) {
    const Rational& c = p.coefficients[i];
    if (c == 0) continue;
    const bool negative = c < 0;
    const Rational magnitude = negative ? Rational(-c) : c;
    if (text.empty()) {
      if (negative) text += "-";
    } else {
      text += negative ? " - " : " + ";
    }
    const std::string power = i == 0 ? "" : i == 1 ? variable : variable + "^" + std::to_string(i);
    if (i == 0) {
      text += RationalText(magnitude);
    } else if (magnitude == 1) {
      text += power;
    } else if (boost::multiprecision::denominator(magnitude) == 1) {
      text += RationalText(magnitude) + power;
    } else {
      text += "(" + RationalText(magnitude) + ")" + power;
    }
  }
  return text;
}

std::string RationalFunctionText(const RationalFunction& f) {
  // Only a denominator of exactly 1 is dropped as a constant: S + 1 over 2 stays "(S + 1)/2".
  if (f.denominator.IsZero() || (f.denominator.Degree() == 0 && f.denominator.Leading() == 1)) {
    return PolynomialText(f.numerator);
  }
  return Parenthesised(f.numerator) + "/" + Parenthesised(f.denominator);
}

std::string AsReadLine(const std::string& name, const RationalFunction& f) {
  // The width counts bytes, so the "=" lines up only for names of one-byte characters.
  return std::string(name.size() + 1, ' ') + "= " + RationalFunctionText(f);
}

}  // namespace expansion
