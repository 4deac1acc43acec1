// The expression a student types for F(S), read into a ratio of polynomials
// with exact rational coefficients.
//
//   expression := term { ("+" | "-") term }
//   term       := factor { ["*" | "/"] factor }     (no operator: a product,
//                                                   as in 2S, 3(S+1), S(S+2))
//   factor     := ("+" | "-") factor | power
//   power      := primary { "^" exponent }
//   exponent   := ["+" | "-"] digits | "(" ["+" | "-"] digits ")"
//                                                  (whole, -60 … 60: S^-1
//                                                   is 1/S; a zero function
//                                                   to a negative power is
//                                                   a division by zero)
//   primary    := number | "S" | "s" | "(" expression ")"
//   number     := digits with at most one ".", then optionally "E" or "e",
//                 an optional sign and digits (-63 … 63): the numbers the
//                 entry takes, each the exact rational it writes
//
// The text is made plain first (expansion/typed_text.hpp): "**" is "^",
// the Unicode minus and dashes are "-", the dots and the times sign "*",
// superscript digits an exponent (S² is S^2), the Unicode blanks blanks, a
// line end after the text nothing. Every column a message names counts the
// characters of the text as typed.
//
// Blanks and tabs between the parts are ignored. A number written after a
// factor without an operator is a product only after nothing but an
// operator, a sign or "(" (2S, 3(S+1)); elsewhere it is refused, with the
// caret at it:
//   2 3            two numbers       "manca un operatore tra due numeri"
//   S2, s3         after S           "numero subito dopo S: forse S^2 o 2S?"
//   (S+1)2         after ")"         "numero subito dopo ")": forse (S+1)^2
//                                     o 2(S+1)?"
//   S 2, S^2 2S, (S+1) 2, S^2 2, S.5, S²3
//                  after a blank, after a power, or not a whole number
//                                    "manca un + o un * prima di questo
//                                     numero?"
//
// A product written right after "/" ends the divisor, as everywhere:
// 1/S(S+1) is (1/S)(S+1). When that reading is an improper fraction and
// the reading with the product as the whole divisor, 1/(S(S+1)), is not,
// the student meant the second: the text is still read the first way (and
// refused as improper), and `hint` says "forse 1/(S(S+1))?", the typed
// text with the parentheses put in.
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
  // When value is improper and a product right after "/" read as the
  // whole divisor makes it proper: "forse 1/(S(S+1))?". Else "".
  std::string hint;
};

ParsedExpression ParseExpression(std::string_view text);

// The character column (from 1) of the byte at offset in text: UTF-8
// continuation bytes do not count.
std::size_t CharacterColumn(std::string_view text, std::size_t offset);

}  // namespace expansion
