// The number texts against their rules and against a slow reference.
//
// Every text has its shape (ScientificText 10 characters, 11 with a
// three-digit exponent; FixedText 5 … 42, or the ScientificText from 1e39 on;
// the words "infinito", "-infinito" and "indefinito" for the values that are
// not finite; IntegerText a sign and digits), never "inf" or "nan", and is
// the same each time for the same value. The reference works out the exact
// decimal expansion of the value with schoolbook arithmetic on a digit
// string, takes its first 12 digits as an integer and rounds with integer
// arithmetic; the program's texts must equal its texts character for
// character.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "fuzz/fuzz_check.hpp"
#include "numbers/number_texts.hpp"

namespace fuzz_checks {

namespace reference {

// The exact decimal digits of a positive finite double, most significant
// first, and the power of ten of the first digit.
inline void ExactDigits(double value, std::string& digits, int& power) {
  int binary_exponent = 0;
  const double fraction = std::frexp(value, &binary_exponent);
  auto mantissa = static_cast<std::uint64_t>(std::ldexp(fraction, 53));
  binary_exponent -= 53;    // value = mantissa * 2^binary_exponent exactly
  std::vector<int> number;  // least significant digit first
  for (; mantissa > 0; mantissa /= 10) number.push_back(static_cast<int>(mantissa % 10));
  const int factor = binary_exponent >= 0 ? 2 : 5;
  const int times = binary_exponent >= 0 ? binary_exponent : -binary_exponent;
  for (int t = 0; t < times; ++t) {
    int carry = 0;
    for (int& d : number) {
      const int product = d * factor + carry;
      d = product % 10;
      carry = product / 10;
    }
    if (carry > 0) number.push_back(carry);
  }
  // Multiplying by 5^n stands for dividing by 10^n after multiplying by
  // 10^n / 2^n: the point then sits n digits from the right.
  const int integer_digits = static_cast<int>(number.size()) - (binary_exponent >= 0 ? 0 : times);
  digits.clear();
  for (auto it = number.rbegin(); it != number.rend(); ++it) digits += static_cast<char>('0' + *it);
  power = integer_digits - 1;
}

struct Texts {
  std::string scientific;
  std::string fixed;
};

inline Texts TextsOf(double value) {
  if (std::isnan(value)) return {"indefinito", "indefinito"};
  if (std::isinf(value)) return value > 0 ? Texts{"  infinito", "infinito"} : Texts{" -infinito", "-infinito"};
  if (value == 0) return {" 0.000E+00", "  0.0"};
  const bool negative = value < 0;
  std::string digits;
  int power = 0;
  ExactDigits(std::fabs(value), digits, power);
  digits.resize(12, '0');
  std::uint64_t first12 = std::stoull(digits.substr(0, 12));
  std::uint64_t eleven = (first12 + 5) / 10;
  if (eleven == 100000000000ULL) {
    eleven = 10000000000ULL;
    ++power;
  }

  Texts texts;
  int sci_power = power;
  std::uint64_t four = (eleven + 5000000) / 10000000;
  if (four == 10000) {
    four = 1000;
    ++sci_power;
  }
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%c%d.%03dE%c%02d", negative ? '-' : ' ', static_cast<int>(four / 1000),
                static_cast<int>(four % 1000), sci_power < 0 ? '-' : '+', std::abs(sci_power));
  texts.scientific = buffer;
  if (power >= 39) {  // more integer digits than a fixed text holds
    texts.fixed = texts.scientific;
    return texts;
  }

  // The value in tenths: eleven * 10^(power - 9), rounded half up.
  std::string tenths;
  if (power >= 9) {
    tenths = std::to_string(eleven) + std::string(static_cast<std::size_t>(power - 9), '0');
  } else {
    const int shift = 9 - power;
    std::uint64_t t = 0;
    if (shift <= 11) {
      std::uint64_t divisor = 1;
      for (int i = 0; i < shift; ++i) divisor *= 10;
      t = (eleven + divisor / 2) / divisor;
    }
    tenths = std::to_string(t);
  }
  if (tenths.size() < 2) tenths.insert(0, 2 - tenths.size(), '0');
  std::string fixed = negative ? "-" : "";
  fixed += tenths.substr(0, tenths.size() - 1) + "." + tenths.back();
  if (fixed.size() < 5) fixed.insert(0, 5 - fixed.size(), ' ');
  texts.fixed = fixed;
  return texts;
}

}  // namespace reference

inline bool IsWord(const std::string& t, std::size_t width) {
  for (const char* word : {"infinito", "-infinito", "indefinito"}) {
    std::string padded = word;
    if (padded.size() < width) padded.insert(0, width - padded.size(), ' ');
    if (t == padded) return true;
  }
  return false;
}

inline bool ScientificShape(const std::string& t) {
  if (IsWord(t, 10)) return true;
  const auto digit = [&t](std::size_t i) { return t[i] >= '0' && t[i] <= '9'; };
  return (t.size() == 10 || t.size() == 11) && (t[0] == ' ' || t[0] == '-') && digit(1) && t[2] == '.' &&
         digit(3) && digit(4) && digit(5) && t[6] == 'E' && (t[7] == '+' || t[7] == '-') && digit(8) && digit(9) &&
         (t.size() == 10 || (t[8] != '0' && digit(10)));
}

inline bool FixedShape(const std::string& t) {
  if (IsWord(t, 5) || (t.size() >= 10 && t[6] == 'E' && ScientificShape(t))) return true;
  if (t.size() < 5 || t.size() > 42) return false;
  std::size_t i = 0;
  while (i < t.size() && t[i] == ' ') ++i;
  if (i < t.size() && t[i] == '-') ++i;
  const std::size_t digits_start = i;
  while (i < t.size() && t[i] >= '0' && t[i] <= '9') ++i;
  const std::size_t integer_digits = i - digits_start;
  if (integer_digits == 0 || integer_digits > 39) return false;
  if (integer_digits > 1 && t[digits_start] == '0') return false;
  if (t.size() > 5 && t.front() == ' ') return false;  // blanks only up to 5
  return i + 2 == t.size() && t[i] == '.' && t[i + 1] >= '0' && t[i + 1] <= '9';
}

inline bool IntegerShape(const std::string& t) {
  std::size_t i = t.size() > 0 && t[0] == '-' ? 1 : 0;
  if (i == t.size() || t.size() > 20) return false;
  if (t.size() - i > 1 && t[i] == '0') return false;
  for (; i < t.size(); ++i) {
    if (t[i] < '0' || t[i] > '9') return false;
  }
  return true;
}

inline void CheckTextsOf(double value) {
  const auto shown = [value] {
    char buffer[48];
    std::snprintf(buffer, sizeof buffer, "%.17g (%a)", value, value);
    return std::string(buffer);
  };
  const std::string scientific = ScientificText(value);
  const std::string fixed = FixedText(value);
  CheckThat(ScientificShape(scientific), [&] { return "ScientificText(" + shown() + ") = \"" + scientific + "\""; });
  CheckThat(FixedShape(fixed), [&] { return "FixedText(" + shown() + ") = \"" + fixed + "\""; });
  CheckThat(ScientificText(value) == scientific && FixedText(value) == fixed,
            [&] { return "texts of " + shown() + " differ from one call to the next"; });
  const reference::Texts expected = reference::TextsOf(value);
  CheckThat(scientific == expected.scientific, [&] {
    return "ScientificText(" + shown() + ") = \"" + scientific + "\", expected \"" + expected.scientific + "\"";
  });
  CheckThat(fixed == expected.fixed,
            [&] { return "FixedText(" + shown() + ") = \"" + fixed + "\", expected \"" + expected.fixed + "\""; });
}

inline void CheckIntegerText(long value) {
  const std::string text = IntegerText(value);
  CheckThat(IntegerShape(text) && text == std::to_string(value),
            [&] { return "IntegerText(" + std::to_string(value) + ") = \"" + text + "\""; });
}

// The input picks values in several ways, so that the fuzzer reaches halves,
// decimal fractions and the ends of the range as easily as raw bit patterns.
inline void CheckNumberTexts(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return;
  const std::uint8_t mode = data[0];
  ++data;
  --size;
  std::uint64_t bits = 0;
  std::memcpy(&bits, data, size < 8 ? size : 8);
  const auto integer = static_cast<std::int64_t>(bits);
  const std::uint8_t extra = size > 8 ? data[8] : 0;
  double value = 0;
  switch (mode % 4) {
    case 0:  // any bit pattern: infinities, NaNs and denormals included
      std::memcpy(&value, &bits, sizeof value);
      break;
    case 1: {  // a decimal fraction: integer / 10^k
      value = static_cast<double>(integer) / std::pow(10.0, extra % 24);
      break;
    }
    case 2: {  // the value of a typed text
      Real typed = 0;
      if (!ParseReal(std::string(reinterpret_cast<const char*>(data), size), typed)) return;
      value = typed;
      break;
    }
    default:  // a binary fraction or a large power: integer * 2^k
      value =
          std::ldexp(static_cast<double>(integer % (1LL << 53)), static_cast<int>(static_cast<std::int8_t>(extra)) * 2);
      break;
  }
  CheckTextsOf(value);
  CheckTextsOf(-value);
  CheckIntegerText(static_cast<long>(integer));
}

}  // namespace fuzz_checks
