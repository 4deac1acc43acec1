// The worked solution: the document of the steps, built from the
// expansion's own working (ExpandWorked), so that every coefficient it
// shows is the one the entry is given, exact where the expansion's is.
//
// A common factor of the typed text is named only when the text is one
// quotient A/B at its top level (no sum beside it): then A and B are read
// apart, and their greatest common divisor is the factor cancelled. A
// factor that cancels inside a sum of fractions is not named.
#include "expansion/steps.hpp"

#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

#include "expansion/function_text.hpp"
#include "expansion/partial_fractions.hpp"
#include "expansion/steps_document.hpp"
#include "expansion/steps_mathml.hpp"
#include "expansion/steps_solution.hpp"
#include "expansion/steps_text.hpp"
#include "expansion/steps_values.hpp"

namespace expansion {

namespace {

using namespace steps;

// The factor that the two sides of a typed "A/B" share, when the text is
// one quotient of two polynomials and they share one of degree 1 or more.
std::optional<Polynomial> CommonFactor(std::string_view typed) {
  int depth = 0;
  std::size_t slash = std::string_view::npos;
  char previous = 0;  // the last character that is not a blank
  char before_previous = 0;
  for (std::size_t i = 0; i < typed.size(); ++i) {
    const char c = typed[i];
    if (c == ' ' || c == '\t') continue;
    if (c == '(') ++depth;
    if (c == ')') --depth;
    if (depth == 0 && c == '/') {
      if (slash != std::string_view::npos) return std::nullopt;
      slash = i;
    }
    // A sign after an operand, not in an exponent (1e-3): a sum.
    const bool operand = (previous >= '0' && previous <= '9') || previous == '.' || previous == 'S' ||
                         previous == 's' || previous == ')';
    const bool exponent = (previous == 'e' || previous == 'E') &&
                          ((before_previous >= '0' && before_previous <= '9') || before_previous == '.');
    if (depth == 0 && (c == '+' || c == '-') && operand && !exponent) return std::nullopt;
    before_previous = previous;
    previous = c;
  }
  if (slash == std::string_view::npos) return std::nullopt;
  const ParsedExpression a = ParseExpression(typed.substr(0, slash));
  const ParsedExpression b = ParseExpression(typed.substr(slash + 1));
  if (a.error || b.error || a.value.denominator.Degree() != 0 || b.value.denominator.Degree() != 0) return std::nullopt;
  if (a.value.numerator.IsZero() || b.value.numerator.IsZero()) return std::nullopt;
  const Polynomial g = Gcd(a.value.numerator, b.value.numerator);
  if (g.Degree() < 1) return std::nullopt;
  return g;
}

void AddFunction(Document& document, const Work& work, std::string_view typed) {
  document.AddHeading("1. La funzione");
  document.AddParagraph({Formula(Row({work.function, Operator(" = ")})), Typed(std::string(typed))});
  document.AddParagraph(
      {Formula(Row({work.function, Operator(" = "), RationalFunctionMath(work.f)}), AsReadLine(work.name, work.f))});
  if (const std::optional<Polynomial> factor = CommonFactor(typed)) {
    document.AddParagraph({Text("semplificato il fattore comune "), Formula(FactorMath(*factor))});
  }
  document.AddParagraph({Text("in termini minimi, con il denominatore monico: "),
                         Formula(Row({Identifier("N(S)"), Operator(" = "), PolynomialMath(work.f.numerator)})),
                         Text(", "),
                         Formula(Row({Identifier("D(S)"), Operator(" = "), PolynomialMath(work.f.denominator)}))});
}

}  // namespace

std::string WorkedSolution(std::string_view name, std::string_view typed, StepsFormat format) {
  const FormulaScope scope;
  const ParsedExpression parsed = ParseExpression(typed);
  Document document;
  const Work work = MakeWork(std::string(name), parsed.value);
  document.AddTitle({Text("Svolgimento di "), Formula(work.function)});
  AddFunction(document, work, typed);
  if (!parsed.error && !work.worked.error) AddSolution(document, work);
  return format == StepsFormat::MathMl ? MathMl(document) : PlainText(document);
}

}  // namespace expansion
