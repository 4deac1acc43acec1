// ParseInteger and ParseReal against a slow reference of the same grammar.
//
// The reference splits the text into its parts first and judges each part
// on its own, compares digit strings instead of numbers, and converts a Real
// with the C library's strtod; the program's conversions scan once from left
// to right and convert with from_chars. Any difference is a fault.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "fuzz/fuzz_check.hpp"
#include "numbers/number_texts.hpp"

namespace fuzz_checks {

namespace reference {

inline bool AllOf(std::string_view text, std::string_view allowed) {
  for (char c : text) {
    if (allowed.find(c) == std::string_view::npos) return false;
  }
  return true;
}

inline std::string_view WithoutLeadingZeros(std::string_view digits) {
  while (!digits.empty() && digits.front() == '0') digits.remove_prefix(1);
  return digits;
}

// The integer form, with nothing before it: [+|-]digits or $hexdigits.
inline std::optional<int> IntegerForm(std::string_view body) {
  if (body.empty()) return std::nullopt;
  if (body.front() == '$') {
    const std::string_view hex = body.substr(1);
    if (hex.empty() || !AllOf(hex, "0123456789abcdefABCDEF")) return std::nullopt;
    const std::string_view significant = WithoutLeadingZeros(hex);
    if (significant.size() > 4) return std::nullopt;  // above $FFFF
    const long pattern = significant.empty() ? 0 : std::strtol(std::string(significant).c_str(), nullptr, 16);
    return static_cast<int>(pattern > 0x7FFF ? pattern - 0x10000 : pattern);
  }
  bool negative = false;
  std::string_view digits = body;
  if (digits.front() == '+' || digits.front() == '-') {
    negative = digits.front() == '-';
    digits.remove_prefix(1);
  }
  if (digits.empty() || !AllOf(digits, "0123456789")) return std::nullopt;
  const std::string_view significant = WithoutLeadingZeros(digits);
  // Compare as digit strings: longer is larger, equal lengths compare as text.
  const std::string_view limit = negative ? "32768" : "32767";
  if (significant.size() > limit.size() || (significant.size() == limit.size() && significant > limit)) {
    return std::nullopt;
  }
  const long magnitude = significant.empty() ? 0 : std::strtol(std::string(significant).c_str(), nullptr, 10);
  return static_cast<int>(negative ? -magnitude : magnitude);
}

inline std::string_view AfterBlanks(std::string_view text) {
  const std::size_t first = text.find_first_not_of(' ');
  return first == std::string_view::npos ? std::string_view{} : text.substr(first);
}

inline std::optional<int> Integer(std::string_view text) { return IntegerForm(AfterBlanks(text)); }

inline std::optional<double> Real(std::string_view text) {
  std::string_view body = AfterBlanks(text);
  bool negative = false;
  if (!body.empty() && (body.front() == '+' || body.front() == '-')) {
    negative = body.front() == '-';
    body.remove_prefix(1);
  }
  const std::size_t e = body.find_first_of("Ee");
  const std::string_view mantissa = body.substr(0, e);
  int exponent = 0;
  if (e != std::string_view::npos) {
    const std::string_view exponent_text = body.substr(e + 1);
    // The exponent is the integer form itself: no blanks in front.
    const std::optional<int> value = IntegerForm(exponent_text);
    if (!value || *value < -63 || *value > 63) return std::nullopt;
    exponent = *value;
  }
  if (mantissa.empty() || !AllOf(mantissa, "0123456789.")) return std::nullopt;
  if (mantissa.find('.') != mantissa.rfind('.')) return std::nullopt;  // two points
  const std::string number = "0" + std::string(mantissa) + "e" + std::to_string(exponent);
  double magnitude = std::strtod(number.c_str(), nullptr);
  if (magnitude > RealMax) return std::nullopt;
  if (magnitude < RealMin) magnitude = 0;
  return negative && magnitude != 0 ? -magnitude : magnitude;
}

}  // namespace reference

inline void CheckParse(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const auto shown = [&text] { return "\"" + Printable(text) + "\""; };

  std::int16_t integer = 0;
  const bool integer_ok = ParseInteger(text, integer);
  const std::optional<int> integer_expected = reference::Integer(text);
  CheckThat(integer_ok == integer_expected.has_value(),
            [&] { return "ParseInteger " + shown() + (integer_ok ? " converts" : " does not convert"); });
  if (integer_ok && integer_expected) {
    CheckThat(integer == *integer_expected, [&] {
      return "ParseInteger " + shown() + " gives " + std::to_string(integer) + ", expected " +
             std::to_string(*integer_expected);
    });
  }

  Real real = 0;
  const bool real_ok = ParseReal(text, real);
  const std::optional<double> real_expected = reference::Real(text);
  CheckThat(real_ok == real_expected.has_value(),
            [&] { return "ParseReal " + shown() + (real_ok ? " converts" : " does not convert"); });
  if (real_ok && real_expected) {
    const auto number = [](double v) {
      char buffer[40];
      std::snprintf(buffer, sizeof buffer, "%.17g", v);
      return std::string(buffer);
    };
    CheckThat(real == *real_expected && std::signbit(real) == std::signbit(*real_expected), [&] {
      return "ParseReal " + shown() + " gives " + number(real) + ", expected " + number(*real_expected);
    });
    CheckThat(std::isfinite(real) && std::fabs(real) <= RealMax && (real == 0 || std::fabs(real) >= RealMin),
              [&] { return "ParseReal " + shown() + " gives " + number(real) + ", outside the Real range"; });
  }
}

}  // namespace fuzz_checks
