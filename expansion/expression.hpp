// The expression a student types for F(S), read into a ratio of polynomials
// with exact rational coefficients.
//
//   expression := term { ("+" | "-") term }
//   term       := factor { ["*" | "/"] factor }     (no operator: a product,
//                                                   as in 2S, 3(S+1), S(S+2))
//   factor     := ("+" | "-") factor | power
//   power      := primary { "^" digits }            (a whole exponent, 0 … 60)
//   primary    := number | "S" | "s" | "(" expression ")"
//   number     := digits with at most one ".", then optionally "E" or "e",
//                 an optional sign and digits (-63 … 63): the numbers the
//                 entry takes, each the exact rational it writes
//
// Blanks and tabs between the parts are ignored. Two numbers side by side
// (2 3) are refused: a missing operator is more likely than a product.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "expansion/polynomial.hpp"

namespace expansion {

// numerator / denominator in lowest terms, the denominator monic (so 1 for a
// polynomial); the zero function is 0 / 1.
struct RationalFunction {
  Polynomial numerator;
  Polynomial denominator;
};

// Why a text is not an expression we can take, in Italian, and where:
// column counts characters from 1 (0: the whole expression). `caret`: the
// message is about one place of the text, worth showing under it.
struct ExpressionError {
  std::string message;
  std::size_t column = 0;
  bool caret = false;
};

// Limits that keep any input from taking long or much memory.
inline constexpr std::size_t MaxExpressionLength = 4000;  // a degree-15 denominator multiplied out, exact
inline constexpr int MaxNesting = 40;
inline constexpr int MaxExponent = 60;
inline constexpr int MaxDegree = 30;          // of any polynomial along the way
inline constexpr std::size_t MaxBits = 1024;  // of any numerator or denominator of a coefficient

struct ParsedExpression {
  RationalFunction value;
  std::optional<ExpressionError> error;
};

ParsedExpression ParseExpression(std::string_view text);

// The character column (from 1) of the byte at offset in text: UTF-8
// continuation bytes do not count.
std::size_t CharacterColumn(std::string_view text, std::size_t offset);

}  // namespace expansion
