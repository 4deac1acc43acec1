#include "functions/transform_lines.hpp"

#include <cstddef>

#include "dialogue/number_texts.hpp"

namespace {

// The right part of a component's middle line, after the short bar.
std::string ComponentText(const TrinomialTerm& term, const TrinomialComponent& c) {
  std::string text = "*t^(" + IntegerText(c.Power) + ")*" + FixedText(c.Coefficient) + "*e^(" +
                     FixedText(c.Exponent) + "*t)";
  if (term.Kind == TrinomialKind::ComplexRoots) {
    text += "*sin(" + FixedText(c.Omega) + SignedText(c.Phase, "*t+", "*t-", FixedText) + ")";
  }
  return text;
}

std::string FactorialText(const TrinomialComponent& c) {
  return "(" + IntegerText(c.Power + 1L) + "-1)!";
}

}  // namespace

TrinomialTransformText TrinomialTransformLines(const TrinomialTerm& term) {
  const std::string numerator = " " + FixedText(term.B) + SignedText(term.C, "*S+", "*S-", FixedText);
  const std::string denominator = "(" + SignedText(term.M, "S^2+", "S^2-", FixedText) +
                                  SignedText(term.N, "*S+", "*S-", FixedText) + ")^" + IntegerText(term.Mult);
  TrinomialTransformText text;
  for (int i = 0; i < term.ComponentCount; ++i) {
    const TrinomialComponent& c = term.Components[static_cast<std::size_t>(i)];
    std::string* line = &text.Lines[static_cast<std::size_t>(text.LineCount)];
    if (i == 0) {
      line[0] = numerator + "                  1";
      line[1] = std::string(21, '-') + "  --->  -------" + ComponentText(term, c);
      line[2] = denominator + "         " + FactorialText(c);
    } else {
      line[0] = std::string(32, ' ') + "1";
      line[1] = std::string(26, ' ') + "+  -------" + ComponentText(term, c);
      line[2] = std::string(30, ' ') + FactorialText(c);
    }
    text.LineCount += 3;
  }
  return text;
}
