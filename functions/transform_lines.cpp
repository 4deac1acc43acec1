#include "functions/transform_lines.hpp"

#include <cmath>
#include <cstddef>

#include "dialogue/console.hpp"

namespace {

std::string Fix(Real x) { return FixedText(x); }

// The right part of a component's middle line, after the short bar.
std::string ComponentText(const TrinomialTerm& term, const TrinomialComponent& c) {
  std::string text = "*t^(" + IntegerText(c.Power) + ")*" + Fix(c.Coefficient) + "*e^(" +
                     Fix(c.Exponent) + "*t)";
  if (term.Kind == TrinomialKind::ComplexRoots) {
    text += "*sin(" + Fix(c.Omega) + (c.Phase >= 0 ? "*t+" : "*t-") + Fix(std::fabs(c.Phase)) + ")";
  }
  return text;
}

std::string FactorialText(const TrinomialComponent& c) {
  return "(" + IntegerText(c.Power + 1L) + "-1)!";
}

}  // namespace

TrinomialFractionText TrinomialFraction(const TrinomialTerm& term) {
  TrinomialFractionText fraction;
  fraction.Numerator =
      " " + Fix(term.B) + (term.C >= 0 ? "*S+" : "*S-") + Fix(std::fabs(term.C));
  fraction.Bar = std::string(21, '-');
  fraction.Denominator = "(" + std::string(term.M >= 0 ? "S^2+" : "S^2-") + Fix(std::fabs(term.M)) +
                         (term.N >= 0 ? "*S+" : "*S-") + Fix(std::fabs(term.N)) + ")^" +
                         IntegerText(term.Mult);
  return fraction;
}

TrinomialTransformText TrinomialTransformLines(const TrinomialTerm& term,
                                               const TrinomialFractionText& fraction) {
  TrinomialTransformText text;
  for (int i = 0; i < term.ComponentCount; ++i) {
    const TrinomialComponent& c = term.Components[static_cast<std::size_t>(i)];
    std::string* line = &text.Lines[static_cast<std::size_t>(text.LineCount)];
    if (i == 0) {
      line[0] = fraction.Numerator + "                  1";
      line[1] = fraction.Bar + "  --->  -------" + ComponentText(term, c);
      line[2] = fraction.Denominator + "         " + FactorialText(c);
    } else {
      line[0] = std::string(32, ' ') + "1";
      line[1] = std::string(26, ' ') + "+  -------" + ComponentText(term, c);
      line[2] = std::string(30, ' ') + FactorialText(c);
    }
    text.LineCount += 3;
  }
  return text;
}

int TrinomialTransformLineCount(const TrinomialTerm& term) { return 3 * term.ComponentCount; }
