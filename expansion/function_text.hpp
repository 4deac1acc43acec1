// Exact values as a student reads them: a rational as "3", "-1/2"; a
// polynomial as "S^3 + 3S^2 + (1/2)S - 5", the highest power first; a
// ratio of polynomials as "(S + 3)/(S^2 + 2S + 5)". Every text reads back,
// through the parser of F(S), to the same exact value.
#pragma once

#include <string>

#include "expansion/expression.hpp"
#include "expansion/polynomial.hpp"

namespace expansion {

// The fraction in lowest terms, "n" or "n/d", d > 0.
std::string RationalText(const Rational& r);

// An integer in decimal digits, "-" before a negative one. Our own
// conversion: the library's brings the C++ streams into the browser's
// program, some tens of kilobytes.
std::string IntegerText(const Integer& n);

// The polynomial in powers of S, highest first, signs folded into the
// operators ("S^2 - 2S + 1"); a coefficient 1 or -1 is not written before
// a power of S, a fraction is written in parentheses before it ("(1/3)S");
// the zero polynomial is "0". `variable` names S ("S", or "t" ...).
std::string PolynomialText(const Polynomial& p, const std::string& variable = "S");

// N/D: the numerator alone when D is 1; each side in parentheses when it
// holds more than one term or a fraction.
std::string RationalFunctionText(const RationalFunction& f);

// The line that follows "F1(S) = <as typed>" in what --expand and --steps
// print: the function as read, its "=" under the first one's:
// "      = (S + 3)/(S^3 + 3S^2 + 7S + 5)" for the name "F1(S)".
std::string AsReadLine(const std::string& name, const RationalFunction& f);

}  // namespace expansion
