// Any text as F(S): the expansion and the command line never crash, take
// no more than their limits allow, and what they accept is what the entry
// takes: at most 5 terms of each kind, each multiplicity within its count
// and its place, every value finite within the range of Real and written
// as a text that the entry reads back to the same value.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "app/command_line.hpp"
#include "expansion/partial_fractions.hpp"
#include "fuzz/fuzz_check.hpp"
#include "numbers/number_texts.hpp"

namespace fuzz_checks {

inline void CheckValue(Real value, const std::string& input) {
  CheckThat(std::isfinite(value) && std::fabs(value) <= RealMax, [&] { return "value out of range: " + Printable(input); });
  const std::string text = ShortestRealText(value);
  Real back = 0;
  CheckThat(ParseReal(text, back) && back == value, [&] { return "text " + text + " does not read back: " + Printable(input); });
}

inline void CheckExpansion(const std::uint8_t* data, std::size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  const expansion::ExpansionResult result = expansion::ExpandExpression(input);
  if (result.error) {
    CheckThat(!result.error->message.empty(), [&] { return "empty message: " + Printable(input); });
  } else {
    const expansion::Expansion& e = result.terms;
    CheckThat(e.real_poles.size() <= 5 && e.trinomials.size() <= 5, [&] { return "too many terms: " + Printable(input); });
    for (std::size_t i = 0; i < e.real_poles.size(); ++i) {
      const auto& t = e.real_poles[i];
      CheckThat(t.multiplicity >= 1 && t.multiplicity <= static_cast<int>(i) + 1,
                [&] { return "real-pole multiplicity out of place: " + Printable(input); });
      CheckValue(t.pole, input);
      CheckValue(t.residue, input);
    }
    for (std::size_t i = 0; i < e.trinomials.size(); ++i) {
      const auto& t = e.trinomials[i];
      CheckThat(t.multiplicity >= 1 && t.multiplicity <= static_cast<int>(i) + 1,
                [&] { return "trinomial multiplicity out of place: " + Printable(input); });
      for (Real v : {t.m, t.n, t.b, t.c}) CheckValue(v, input);
    }
  }
  // The command line says the same, in its own words.
  const std::string text = input.substr(0, input.find('\0'));
  const char* argv[] = {"antitrasformate", "--expand", "--", text.c_str()};
  const CommandLine line = ReadCommandLine(4, argv);
  CheckThat(!line.run && (line.exit_code == 0 || line.exit_code == 2),
            [&] { return "command line neither printed nor refused: " + Printable(input); });
  if (line.exit_code == 2) {
    CheckThat(line.error.starts_with("F1(S): ") && line.out.empty(), [&] { return "refusal without its function: " + Printable(input); });
  } else {
    CheckThat(line.out.starts_with("F1(S) = ") && line.error.empty(), [&] { return "expansion without its header: " + Printable(input); });
  }
}

}  // namespace fuzz_checks
