#include "functions/transform_lines.hpp"

#include <cstddef>

#include "numbers/number_texts.hpp"

namespace {

// The column before the one where the sine of an exact complex component
// begins on the factorial's line: under the "*" before the coefficient.
constexpr std::size_t SineColumn = 42;

// The right parts of a component's lines: after the short bar, under it,
// and the sine that an exact complex component writes after its factorial.
struct ComponentParts {
  std::string function;
  std::string factorial;
  std::string sine;
};

ComponentParts SineFormParts(const TrinomialComponent& c) {
  return {"*t^(0)*" + FixedText(c.coefficient) + "*e^(" + FixedText(c.exponent) + "*t)*sin(" +
              FixedText(c.Omega) + SignedText(c.Phase, "*t+", "*t-", FixedText) + ")",
          "(1-1)!", ""};
}

ComponentParts ExactParts(const TrinomialTerm& term, const TrinomialComponent& c) {
  ComponentParts parts{"*t^(" + IntegerText(c.power) + ")*" + ScientificText(c.coefficient) + "*e^(" +
                           ScientificText(c.exponent) + "*t)",
                       "(" + IntegerText(c.power + 1L) + "-1)!", ""};
  if (term.kind == TrinomialKind::ComplexRoots) {
    parts.sine = "*sin(" + ScientificText(c.Omega) + SignedText(c.Phase, "*t+", "*t-", ScientificText) + ")";
  }
  return parts;
}

// The factorial's line: its left part and the factorial, then the sine, if
// any, from the column after SineColumn (one blank further on when a long
// denominator reaches that column).
std::string FactorialLine(const std::string& left, const ComponentParts& parts) {
  std::string line = left + parts.factorial;
  if (parts.sine.empty()) return line;
  line.resize(line.size() < SineColumn ? SineColumn : line.size() + 1, ' ');
  return line + parts.sine;
}

}  // namespace

TrinomialTransformText TrinomialTransformLines(const TrinomialTerm& term) {
  const std::string numerator = " " + FixedText(term.B) + SignedText(term.C, "*S+", "*S-", FixedText);
  const std::string denominator = "(" + SignedText(term.M, "S^2+", "S^2-", FixedText) +
                                  SignedText(term.N, "*S+", "*S-", FixedText) + ")^" + IntegerText(term.mult);
  TrinomialTransformText text;
  for (int i = 0; i < term.component_count; ++i) {
    const TrinomialComponent& c = term.components[static_cast<std::size_t>(i)];
    const ComponentParts parts = ListedAsSineForm(term) ? SineFormParts(c) : ExactParts(term, c);
    const auto at = static_cast<std::size_t>(text.line_count);
    std::string* line = &text.lines[at];
    std::string* withFraction = &text.lines_with_fraction[at];
    const std::string link = i == 0 ? "  --->  -------" : "     +  -------";
    withFraction[0] = numerator + "                  1";
    withFraction[1] = std::string(21, '-') + link + parts.function;
    withFraction[2] = FactorialLine(denominator + "         ", parts);
    if (i == 0) {
      for (int l = 0; l < 3; ++l) line[l] = withFraction[l];
    } else {
      line[0] = std::string(32, ' ') + "1";
      line[1] = std::string(26, ' ') + "+  -------" + parts.function;
      line[2] = FactorialLine(std::string(30, ' '), parts);
    }
    text.line_count += 3;
  }
  return text;
}
