// The number texts that the dialogues, the listing and the graph write, and
// the conversions of the answers typed to them. All texts are code page 437
// bytes.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "numbers/real.hpp"

// The texts of a number. ScientificText is 10 characters for every value in
// the range of Real (" 1.000E+00"); FixedText at least 5, with one decimal
// ("  3.0"). A value beyond the range of Real is written as it is, never as
// the nearest Real: with a three-digit exponent when it needs one
// (" 1.000E+300"), and, from 1e39 on, in the scientific form in place of the
// fixed one. A value that is not finite is a word in place of the digits,
// padded like them: "infinito", "-infinito", "indefinito" for NaN.
std::string IntegerText(long value);
std::string ScientificText(Real value);
std::string FixedText(Real value);

// A signed value inside a formula: the sign text plus when the value is 0 or
// above, minus when it is below, then the text of its absolute value, so that
// both read as one signed term ("S+" and ScientificText(2) for a pole at -2).
std::string SignedText(Real value, std::string_view plus, std::string_view minus, std::string (&text)(Real));

// The shortest text that ParseReal reads back to exactly this value (a
// finite value within the range of Real, or 0): as few significant digits
// as that takes, in the fixed form or with an exponent, whichever is
// shorter ("1.5", "-0.25", "1e-3", "1.7e38"). The answer typed for it.
std::string ShortestRealText(Real value);

// The same value for a reader: as few significant digits as read back to
// it, written plainly ("30", "250", "0.001", "-1.000001") unless that is
// more than one character longer than with an exponent ("3e24", "1e-12").
std::string PlainRealText(Real value);

// Conversions of typed answers: false when the text does not convert.
bool ParseInteger(std::string_view text, std::int16_t& value);
bool ParseReal(std::string_view text, Real& value);
