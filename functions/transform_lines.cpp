#include "functions/transform_lines.hpp"

#include <cstddef>

#include "dialogue/number_texts.hpp"

namespace {

// The column before the one where the sine of an exact complex component
// begins on the factorial's line: under the "*" before the coefficient.
constexpr std::size_t SineColumn = 42;

// The right parts of a component's lines: after the short bar, under it,
// and the sine that an exact complex component writes after its factorial.
struct ComponentParts {
  std::string Function;
  std::string Factorial;
  std::string Sine;
};

ComponentParts SineFormParts(const TrinomialComponent& c) {
  return {"*t^(0)*" + FixedText(c.Coefficient) + "*e^(" + FixedText(c.Exponent) + "*t)*sin(" +
              FixedText(c.Omega) + SignedText(c.Phase, "*t+", "*t-", FixedText) + ")",
          "(1-1)!", ""};
}

ComponentParts ExactParts(const TrinomialTerm& term, const TrinomialComponent& c) {
  ComponentParts parts{"*t^(" + IntegerText(c.Power) + ")*" + ScientificText(c.Coefficient) + "*e^(" +
                           ScientificText(c.Exponent) + "*t)",
                       "(" + IntegerText(c.Power + 1L) + "-1)!", ""};
  if (term.Kind == TrinomialKind::ComplexRoots) {
    parts.Sine = "*sin(" + ScientificText(c.Omega) + SignedText(c.Phase, "*t+", "*t-", ScientificText) + ")";
  }
  return parts;
}

// The factorial's line: its left part and the factorial, then the sine, if
// any, from the column after SineColumn (one blank further on when a long
// denominator reaches that column).
std::string FactorialLine(const std::string& left, const ComponentParts& parts) {
  std::string line = left + parts.Factorial;
  if (parts.Sine.empty()) return line;
  line.resize(line.size() < SineColumn ? SineColumn : line.size() + 1, ' ');
  return line + parts.Sine;
}

}  // namespace

TrinomialTransformText TrinomialTransformLines(const TrinomialTerm& term) {
  const std::string numerator = " " + FixedText(term.B) + SignedText(term.C, "*S+", "*S-", FixedText);
  const std::string denominator = "(" + SignedText(term.M, "S^2+", "S^2-", FixedText) +
                                  SignedText(term.N, "*S+", "*S-", FixedText) + ")^" + IntegerText(term.Mult);
  TrinomialTransformText text;
  for (int i = 0; i < term.ComponentCount; ++i) {
    const TrinomialComponent& c = term.Components[static_cast<std::size_t>(i)];
    const ComponentParts parts = ListedAsSineForm(term) ? SineFormParts(c) : ExactParts(term, c);
    const auto at = static_cast<std::size_t>(text.LineCount);
    std::string* line = &text.Lines[at];
    std::string* withFraction = &text.LinesWithFraction[at];
    const std::string link = i == 0 ? "  --->  -------" : "     +  -------";
    withFraction[0] = numerator + "                  1";
    withFraction[1] = std::string(21, '-') + link + parts.Function;
    withFraction[2] = FactorialLine(denominator + "         ", parts);
    if (i == 0) {
      for (int l = 0; l < 3; ++l) line[l] = withFraction[l];
    } else {
      line[0] = std::string(32, ' ') + "1";
      line[1] = std::string(26, ' ') + "+  -------" + parts.Function;
      line[2] = FactorialLine(std::string(30, ' '), parts);
    }
    text.LineCount += 3;
  }
  return text;
}
