/*
 * Turns numbers into text through the C library and reads typed text back into numbers.
 */
#include <cstdio>
#include <cstdlib>
#include <string>

#include "dialogue/console.hpp"

// Placeholders until the number texts land.
std::string IntegerText(long value) { return std::to_string(value); }
std::string ScientificText(Real value) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "% .3E", value);
  return buffer;
}
std::string FixedText(Real value) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%5.1f", value);
  return buffer;
}
bool ParseInteger(std::string_view text, std::int16_t& value) {
  std::string s(text);
  char* end = nullptr;
  long v = std::strtol(s.c_str(), &end, 10);
  // strtol clamps an overflowing number to the limits of long, so the range test refuses it too. A
  // refused text leaves value alone.
  if (s.empty() || *end != '\0' || v < -32768 || v > 32767) return false;
  value = static_cast<std::int16_t>(v);
  return true;
}
bool ParseReal(std::string_view text, Real& value) {
  std::string s(text);
  char* end = nullptr;
  // Unlike in ParseInteger, value is overwritten even when the text is refused.
  value = std::strtod(s.c_str(), &end);
  return !s.empty() && *end == '\0';
}
