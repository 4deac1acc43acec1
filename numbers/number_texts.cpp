// The number texts and the conversions of typed answers.
//
// A Real text shows at most 11 significant digits. They are found on the
// exact decimal expansion of the value: its first 12 significant digits are
// kept, the 12th rounds the 11th half away from zero, and the form then
// rounds that 11-digit decimal once more, half away from zero, to the digits
// it shows. Digits beyond the 11th before the point are written as 0.
//
// A value outside the range of Real (which the sampling and the exact
// transforms can reach, since they compute in double) is written as its
// true value all the same, never as the nearest Real: a ScientificText takes
// a third exponent digit when it needs one (" 1.000E+300", 11 characters),
// and a FixedText the integer digits it needs up to 39; a value of 1e39 or
// more, which no fixed text of a screen line could hold, takes the
// ScientificText instead. A value that is not finite is written as a word,
// in place of the digits and padded to the form's width like them:
// "infinito", "-infinito", and "indefinito" for NaN. So no text ever holds
// "inf" or "nan", and a value within the range of Real has exactly the text
// of the forms above. -0 is written as 0.
//
// Both conversions skip leading blanks (the space character only) and take
// nothing after the number. They work on the typed characters: digits are
// counted, never accumulated into a fixed-size number that could overflow,
// and a Real is converted once, correctly rounded, from its decimal digits.
// An integer is an optional sign and decimal digits, -32768 … 32767, or "$"
// and hexadecimal digits without a sign, read as a 16-bit pattern ($FFFF is
// -1; above $FFFF fails).
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "numbers/number_texts.hpp"
#include "numbers/exact.hpp"

namespace {

// The word written for a value that is not finite.
const char* NonFiniteWord(Real value) {
  if (std::isnan(value)) return "indefinito";
  return value > 0 ? "infinito" : "-infinito";
}

// Blanks in front of text up to width characters, never cut.
std::string PaddedLeft(std::string text, std::size_t width) {
  if (text.size() < width) text.insert(0, width - text.size(), ' ');
  return text;
}

// A FixedText has at most this many integer digits; a value that needs more
// takes the ScientificText.
constexpr int MaxFixedIntegerDigits = 39;

// A Real rounded to 11 significant digits: digits[0].digits[1…10] x
// 10^exponent. Zero has every digit '0' and exponent 0.
struct Decimal {
  bool negative = false;
  std::array<char, 11> digits{};
  int exponent = 0;
};

// Adds one to the last of the first n digits, carrying left. True when the
// carry ran out of the first digit (every digit then reads 0).
template <std::size_t N>
bool IncrementDigits(std::array<char, N>& digits, std::size_t n) {
  for (std::size_t i = n; i-- > 0;) {
    if (digits[i] != '9') {
      ++digits[i];
      return false;
    }
    digits[i] = '0';
  }
  return true;
}

// The exact decimal expansion of a double has at most 767 significant
// digits, so 770 decimals after the first print every double exactly.
constexpr int MaxPrecision = 770;

// Enough decimals after the first to print the nonzero finite magnitude
// exactly: magnitude is m * 2^e with m odd and below 2^53 (16 digits), and
// its expansion has at most 17 + e * log10(2) significant digits for e >= 0
// and 17 + -e * log10(5) for e < 0. Most values need some tens, not 770.
int ExactPrecision(Real magnitude) {
  int binary_exponent = 0;
  Real mantissa = std::ldexp(std::frexp(magnitude, &binary_exponent), 53);
  binary_exponent -= 53;
  while (std::fmod(mantissa, 2) == 0) {
    mantissa /= 2;
    ++binary_exponent;
  }
  const int digits = binary_exponent >= 0 ? 17 + (binary_exponent * 302 + 999) / 1000
                                          : 17 + (-binary_exponent * 699 + 999) / 1000;
  return digits < MaxPrecision ? digits : MaxPrecision;
}

// value is finite; both zeros give the zero Decimal.
Decimal ElevenDigits(Real value) {
  Decimal d;
  d.digits.fill('0');
  if (value == 0) return d;
  d.negative = value < 0;
  // The first 12 digits of the exact expansion, not rounded; a precision
  // that prints it whole gives them. (printf rather than std::to_chars: the
  // C++ library of the browser build has no floating-point to_chars; both
  // print the exact expansion.)
  const int precision = ExactPrecision(std::fabs(value));
  std::array<char, MaxPrecision + 16> buffer{};
  const int length = std::snprintf(buffer.data(), buffer.size(), "%.*e", precision, std::fabs(value));
  const char* end = buffer.data() + length;
  // buffer: d.ddd…e±xx
  std::array<char, 12> first12{};
  first12[0] = buffer[0];
  for (std::size_t i = 1; i < first12.size(); ++i) first12[i] = buffer[i + 1];
  const char* e = buffer.data() + 2 + precision;  // the 'e'
  int exponent = 0;
  std::from_chars(e[1] == '+' ? e + 2 : e + 1, end, exponent);
  std::array<char, 11> eleven{};
  for (std::size_t i = 0; i < eleven.size(); ++i) eleven[i] = first12[i];
  if (first12[11] >= '5' && IncrementDigits(eleven, eleven.size())) {
    eleven[0] = '1';
    ++exponent;
  }
  d.digits = eleven;
  d.exponent = exponent;
  return d;
}

}  // namespace

std::string IntegerText(long value) { return std::to_string(value); }

std::string ScientificText(Real value) {
  if (!std::isfinite(value)) return PaddedLeft(NonFiniteWord(value), 10);
  const Decimal d = ElevenDigits(value);
  std::array<char, 11> digits = d.digits;
  int exponent = d.exponent;
  if (digits[4] >= '5' && IncrementDigits(digits, 4)) {
    digits[0] = '1';
    ++exponent;
  }
  std::string text;
  text += d.negative ? '-' : ' ';
  text += digits[0];
  text += '.';
  text.append(digits.data() + 1, 3);
  text += 'E';
  text += exponent < 0 ? '-' : '+';
  const int magnitude = exponent < 0 ? -exponent : exponent;  // at most 324
  if (magnitude >= 100) text += static_cast<char>('0' + magnitude / 100);
  text += static_cast<char>('0' + (magnitude / 10) % 10);
  text += static_cast<char>('0' + magnitude % 10);
  return text;
}

std::string FixedText(Real value) {
  if (!std::isfinite(value)) return PaddedLeft(NonFiniteWord(value), 5);
  const Decimal d = ElevenDigits(value);
  if (d.exponent >= MaxFixedIntegerDigits) return ScientificText(value);
  // The digit of the power p of ten.
  const auto digit_at = [&d](int p) {
    const int index = d.exponent - p;
    return (index >= 0 && index < static_cast<int>(d.digits.size())) ? d.digits[static_cast<std::size_t>(index)]
                                                                     : '0';
  };
  // The digits from the highest power (at least 10^0) down to 10^-1, one
  // spare in front for a carry.
  const int top = d.exponent > 0 ? d.exponent : 0;
  std::array<char, 48> digits{};
  std::size_t count = 0;
  digits[count++] = '0';
  for (int p = top; p >= -1; --p) digits[count++] = digit_at(p);
  if (digit_at(-2) >= '5') IncrementDigits(digits, count);
  // Leading zeros go, but at least one integer digit stays.
  std::size_t first = 0;
  while (first + 2 < count && digits[first] == '0') ++first;
  std::string text;
  if (d.negative) text += '-';
  text.append(digits.data() + first, count - 1 - first);
  text += '.';
  text += digits[count - 1];
  return PaddedLeft(text, 5);
}

std::string SignedText(Real value, std::string_view plus, std::string_view minus, std::string (&text)(Real)) {
  return std::string(value >= 0 ? plus : minus) + text(std::fabs(value));
}

namespace {

// printf's %g text without what the entry needs not: the "+" and the
// leading zeros of the exponent ("1e+07" -> "1e7", "1e-07" -> "1e-7").
std::string WithoutExponentPadding(std::string text) {
  const std::size_t e = text.find('e');
  if (e == std::string::npos) return text;
  std::string exponent = text.substr(e + 1);
  const bool negative = !exponent.empty() && exponent.front() == '-';
  if (!exponent.empty() && (exponent.front() == '-' || exponent.front() == '+')) exponent.erase(0, 1);
  while (exponent.size() > 1 && exponent.front() == '0') exponent.erase(0, 1);
  return text.substr(0, e + 1) + (negative ? "-" : "") + exponent;
}

}  // namespace

std::string ShortestRealText(Real value) {
  if (value == 0) return "0";
  std::string best;
  for (int digits = 1; digits <= 17 && best.empty(); ++digits) {
    for (const char* form : {"%.*g", "%.*e"}) {
      std::array<char, 64> buffer{};
      std::snprintf(buffer.data(), buffer.size(), form, digits - (form[3] == 'e' ? 1 : 0), value);
      const std::string text = WithoutExponentPadding(buffer.data());
      Real back = 0;
      if (ParseReal(text, back) && back == value && (best.empty() || text.size() < best.size())) best = text;
    }
  }
  return best;
}

namespace {

// "-2.5e2" written without its exponent: "-250"; "1.5e-3": "0.0015".
std::string Positional(const std::string& scientific) {
  const std::size_t e = scientific.find('e');
  const bool negative = scientific.front() == '-';
  std::string digits;
  for (std::size_t i = negative ? 1 : 0; i < e; ++i) {
    if (scientific[i] != '.') digits += scientific[i];
  }
  const long power = std::strtol(scientific.c_str() + e + 1, nullptr, 10);  // of the first digit
  std::string text = negative ? "-" : "";
  if (power < 0) {
    text += "0." + std::string(static_cast<std::size_t>(-power - 1), '0') + digits;
  } else if (static_cast<std::size_t>(power) + 1 >= digits.size()) {
    text += digits + std::string(static_cast<std::size_t>(power) + 1 - digits.size(), '0');
  } else {
    const auto point = static_cast<std::size_t>(power) + 1;
    text += digits.substr(0, point) + "." + digits.substr(point);
  }
  return text;
}

}  // namespace

std::string PlainRealText(Real value) {
  if (value == 0) return "0";
  for (int digits = 1; digits <= 17; ++digits) {
    std::array<char, 64> buffer{};
    std::snprintf(buffer.data(), buffer.size(), "%.*e", digits - 1, value);
    const std::string scientific = WithoutExponentPadding(buffer.data());
    Real back = 0;
    if (!ParseReal(scientific, back) || back != value) continue;
    const std::string plain = Positional(scientific);
    if (plain.size() <= scientific.size() + 1 && ParseReal(plain, back) && back == value) return plain;
    return scientific;
  }
  return ShortestRealText(value);
}

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

std::string_view SkipBlanks(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  return text.substr(i);
}

// The whole of text as an integer: an optional sign and decimal digits, or
// "$" and hexadecimal digits with no sign. A hexadecimal number is a 16-bit
// pattern ($0 … $FFFF, so $FFFF is -1); a decimal one must lie in
// -32768 … 32767.
bool ScanInteger(std::string_view text, std::int16_t& value) {
  if (text.empty()) return false;
  // Digits are gathered into a value capped just above the limit, so that no
  // number of digits can overflow.
  if (text.front() == '$') {
    if (text.size() == 1) return false;
    long pattern = 0;
    for (std::size_t i = 1; i < text.size(); ++i) {
      const int h = HexValue(text[i]);
      if (h < 0) return false;
      pattern = pattern * 16 + h;
      if (pattern > 0xFFFF) pattern = 0x10000;
    }
    if (pattern > 0xFFFF) return false;
    value = static_cast<std::int16_t>(pattern >= 0x8000 ? pattern - 0x10000 : pattern);
    return true;
  }
  std::size_t i = 0;
  bool negative = false;
  if (text[i] == '+' || text[i] == '-') {
    negative = text[i] == '-';
    ++i;
  }
  if (i == text.size()) return false;
  long magnitude = 0;
  for (; i < text.size(); ++i) {
    if (!IsDigit(text[i])) return false;
    magnitude = magnitude * 10 + (text[i] - '0');
    if (magnitude > 32768) magnitude = 32769;
  }
  const long signed_value = negative ? -magnitude : magnitude;
  if (signed_value < -32768 || signed_value > 32767) return false;
  value = static_cast<std::int16_t>(signed_value);
  return true;
}

}  // namespace

bool ParseInteger(std::string_view text, std::int16_t& value) { return ScanInteger(SkipBlanks(text), value); }

bool ParseReal(std::string_view text, Real& value) {
  const std::string_view s = SkipBlanks(text);
  std::size_t i = 0;
  bool negative = false;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
    negative = s[i] == '-';
    ++i;
  }
  // The mantissa: digits with at most one point.
  const std::size_t mantissa_start = i;
  bool point = false;
  std::size_t integer_digits = 0;  // digits before the point
  for (; i < s.size(); ++i) {
    if (IsDigit(s[i])) {
      if (!point) ++integer_digits;
    } else if (s[i] == '.' && !point) {
      point = true;
    } else {
      break;
    }
  }
  const std::string_view mantissa = s.substr(mantissa_start, i - mantissa_start);
  if (mantissa.empty()) return false;
  std::int16_t exponent = 0;
  if (i < s.size()) {
    if (s[i] != 'E' && s[i] != 'e') return false;
    if (!ScanInteger(s.substr(i + 1), exponent)) return false;
    if (exponent < -63 || exponent > 63) return false;
  }
  // The significant digits, and the power of ten of the first of them.
  std::string significant;
  long lead_power = static_cast<long>(integer_digits);
  for (char c : mantissa) {
    if (c == '.') continue;
    if (significant.empty() && c == '0') {
      --lead_power;
      continue;
    }
    significant += c;
  }
  if (significant.empty()) {
    value = 0;
    return true;
  }
  lead_power += exponent - 1;
  // Far outside the Real range, decide by the power of ten alone, before the
  // digits could leave the range of a double.
  if (lead_power > 38) return false;  // at least 1e39
  Real magnitude = 0;
  if (lead_power >= -40) {
    std::string number;
    number += significant.front();
    number += '.';
    number.append(significant, 1, std::string::npos);
    number += 'e';
    number += std::to_string(lead_power);
    // The text is well formed, so strtod reads all of it, correctly rounded
    // (it stands for std::from_chars, which the browser build's C++ library
    // lacks for doubles); a value beyond the double range comes back as
    // HUGE_VAL and fails the test below.
    char* end = nullptr;
    magnitude = std::strtod(number.c_str(), &end);
    if (end != number.c_str() + number.size()) return false;
    if (magnitude > RealMax) return false;
    if (magnitude < RealMin) magnitude = 0;
  }
  value = negative && magnitude != 0 ? -magnitude : magnitude;
  return true;
}

Exact ExactOfTypedText(std::string_view text) {
  Real rounded = 0;
  if (!ParseReal(text, rounded) || rounded == 0) return 0;
  // The same reading as ParseReal's: sign, digits with at most one point,
  // an exponent as ScanInteger reads it; as the integer of all the digits
  // times a power of ten, which Boost converts correctly rounded.
  const std::string_view s = SkipBlanks(text);
  std::size_t i = 0;
  std::string number;
  if (s[i] == '+' || s[i] == '-') number += s[i++];
  long power = 0;
  bool point = false;
  for (; i < s.size() && (IsDigit(s[i]) || s[i] == '.'); ++i) {
    if (s[i] == '.') {
      point = true;
    } else {
      number += s[i];
      if (point) --power;
    }
  }
  std::int16_t exponent = 0;
  if (i < s.size()) ScanInteger(s.substr(i + 1), exponent);
  power += exponent;
  number += 'e';
  number += std::to_string(power);
  return Exact(number);
}
