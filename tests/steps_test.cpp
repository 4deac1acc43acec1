// The worked solution (--steps): for textbook exercises of every kind, the
// lines of each coefficient's working; that its coefficients are the
// expansion's own; the plain text of formulas; the MathML of the page.
#include "expansion/steps.hpp"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "expansion/function_text.hpp"
#include "expansion/partial_fractions.hpp"
#include "expansion/steps_document.hpp"
#include "expansion/steps_mathml.hpp"
#include "expansion/steps_text.hpp"
#include "expansion/steps_values.hpp"
#include "expansion/term_lines.hpp"

namespace {

using expansion::StepsFormat;
using expansion::WorkedSolution;

// Splits at newlines and drops them. A last line with no newline still counts, a newline at the
// very end adds no empty line, and empty text gives an empty list.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Compares whole lines for equality, not as substrings, so a leading "- " or an indent, as in "
// = 1/(S^3 + 6S^2 + 12S + 8)", has to stand in the expected text too.
bool HasLine(const std::string& text, const std::string& line) {
  for (const std::string& l : Lines(text)) {
    if (l == line) return true;
  }
  return false;
}

// The typed text goes to WorkedSolution as it stands and is also looked for again after "F1(S) =
// ", so its spacing matters. The lines are a selection from the output, not the whole of it.
struct Exercise {
  const char* typed;
  std::vector<std::string> lines;  // each a whole line of the steps
};

// The expected values can be checked by hand. In the first exercise the roots are numbered from
// the smallest up, so R1 belongs to -4: N(-4) = -1 and D'(-4) = 48 - 56 + 14 = 6 give -1/6. At -2
// it is 1/(12 - 28 + 14) = -1/2, and at -1 it is 2/(3 - 14 + 14) = 2/3.
TEST(Steps, WorksOutEachCoefficientOfTextbookExercises) {
  // Neighbouring string literals with no comma between them join into one expected line, which is
  // how the long ones are wrapped. A comma lost between two entries would therefore merge them
  // silently into a line that is never found, and one added inside a wrapped line would split it.
  const Exercise exercises[] = {
      // Simple real roots: the cover-up rule, exact.
      {"(S + 3)/((S + 1)(S + 2)(S + 4))",
       {"D(S) = (S + 1) (S + 2) (S + 4)", "F1(S) = R1/(S + 4) + R2/(S + 2) + R3/(S + 1)",
        "N(S) = S + 3, D'(S) = 3S^2 + 14S + 14",
        "polo semplice S = -4, regola dei residui R = N(p)/D'(p): R1 = N(-4)/D'(-4) = -1/6",
        "polo semplice S = -2, regola dei residui R = N(p)/D'(p): R2 = N(-2)/D'(-2) = 1/(-2) = -1/2",
        "polo semplice S = -1, regola dei residui R = N(p)/D'(p): R3 = N(-1)/D'(-1) = 2/3",
        "- L\u207b\u00b9[(-1/6)/(S + 4)] = -(1/6) e^(-4t)",
        "quindi, per t > 0: f1(t) = -(1/6) e^(-4t) - (1/2) e^(-2t) + (2/3) e^(-t)",
        "dalla formula, in t = 0 restano i coefficienti dei termini di grado 1: f1(0) = R1 + R2 + R3 = -1/6 - 1/2 + "
        "2/3 = 0: i due valori coincidono"}},
      // A repeated root and a complex pair.
      {"(S + 3)/((S + 1)^2 (S^2 + 2S + 5))",
       {"- S = -1: radice reale doppia",
        "- S^2 + 2S + 5: radici complesse coniugate semplici S = -1 \u00b1 j2, \u03b1 = -1, \u03c9 = 2",
        "F1(S) = R1/(S + 1) + R2/(S + 1)^2 + (B1 S + C1)/(S^2 + 2S + 5)",
        "- (S + 1)^2 F1(S) in S = -1 vale 2/4 = 1/2: R2 = 1/2",
        "- d/dS[(S + 1)^2 F1(S)] in S = -1 vale 1/4: R1 = (1/1!)\u00b7(1/4) = 1/4",
        "B1(-1 + j2) + C1 = N(-1 + j2)/Q(-1 + j2) = (2 + j2)/(-4) = -1/2 - j(1/2), con Q(S) = (S + 1)^2",
        "la parte immaginaria: 2\u00b7B1 = -1/2, quindi B1 = -1/4; la parte reale: (-1)\u00b7B1 + C1 = -1/2, quindi "
        "C1 = -3/4",
        "- 0.25/(S + 1)^1", "- 0.5/(S + 1)^2", "- (-0.25*S - 0.75)/(S^2 + 2*S + 5)^1",
        "- L\u207b\u00b9[(-(1/4) S - 3/4)/(S^2 + 2S + 5)] = -(1/4) e^(-t) cos(2t) - (1/4) e^(-t) sin(2t)"}},
      // A pair whose ω is a square root.
      {"(2S + 1)/(S^2 + S + 1)",
       {"- S^2 + S + 1: radici complesse coniugate semplici S = -1/2 \u00b1 j(\u221a3/2), \u03b1 = -1/2, "
        "\u03c9 = \u221a3/2",
        "B1(-1/2 + j(\u221a3/2)) + C1 = N(-1/2 + j(\u221a3/2)) = j\u221a3",
        "la parte immaginaria: (\u221a3/2)\u00b7B1 = \u221a3, quindi B1 = 2; la parte reale: (-1/2)\u00b7B1 + C1 = 0, "
        "quindi C1 = 1",
        "valore iniziale: f1(0\u207a) = lim S\u00b7F1(S) per S \u2192 \u221e: 2 (il grado di D supera di 1 quello di "
        "N: il rapporto dei coefficienti di grado pi\u00f9 alto)"}},
      // A repeated complex pair, its zero term and the multiplicity rule.
      {"768/(S^2 + 6S + 25)^2",
       {"- B2 S + C2 = 768: B2 = 0, C2 = 768", "- B1 S + C1 = 0: B1 = 0, C1 = 0",
        "(S^2 + 6S + 25)^2 vuole due trinomi, il primo con B = C = 0: la molteplicit\u00e0 di un termine non pu\u00f2 "
        "superare il numero dei termini del suo tipo",
        "- L\u207b\u00b9[768/(S^2 + 6S + 25)^2] = 6 e^(-3t) sin(4t) - 24 t e^(-3t) cos(4t)"}},
      // A repeated pair beside a real root: the remainders of P(S).
      {"(S^3 + 2S + 7)/((S^2 + 2S + 5)^2 (S + 2))",
       {"polo semplice S = -2, regola dei residui R = N(p)/D'(p): R1 = N(-2)/D'(-2) = -5/25 = -1/5",
        "- B2 S + C2 = -3S + 1: B2 = -3, C2 = 1", "- B1 S + C1 = (1/5)S + 1: B1 = 1/5, C1 = 1",
        "- L\u207b\u00b9[(-3 S + 1)/(S^2 + 2S + 5)^2] = 0.25 e^(-t) sin(2t) - 0.5 t e^(-t) cos(2t) - 0.75 t e^(-t) "
        "sin(2t)"}},
      // Irrational roots, in 12 digits.
      {"1/(S^2 - 2)",
       {"- S = -1.41421356237: radice reale semplice (irrazionale: 12 cifre significative)",
        "polo semplice S = 1.41421356237, regola dei residui R = N(p)/D'(p): R2 = N(1.41421356237)/D'(1.41421356237) "
        "= 1/2.82842712475 = 0.353553390593",
        "valore finale: il teorema non si applica, perch\u00e9 il polo S = 1.41421356237 ha parte reale positiva: "
        "f1(t) cresce senza limite"}},
      // A common factor, and a triple root.
      {"(S + 1)/((S + 1)(S + 2)^3)",
       {"semplificato il fattore comune (S + 1)", "      = 1/(S^3 + 6S^2 + 12S + 8)",
        "- d^2/dS^2[(S + 2)^3 F1(S)] in S = -2 vale 0: R1 = (1/2!)\u00b7(0) = 0",
        "(S + 2)^3 vuole tre termini di polo reale, il primo e il secondo con residuo 0: la molteplicit\u00e0 di un "
        "termine non pu\u00f2 superare il numero dei termini del suo tipo"}},
      // A pole at 0: the final value.
      {"10(S + 2)/(S^3 + 4S^2 + 5S)",
       {"polo semplice S = 0, regola dei residui R = N(p)/D'(p): R1 = N(0)/D'(0) = 20/5 = 4",
        "valore finale (un polo semplice in 0, gli altri a parte reale negativa): lim S\u00b7F1(S) per S \u2192 0: "
        "N(0)/D'(0) = 4; dalla formula, per t \u2192 \u221e ogni termine tende a 0 tranne quello del polo in 0, il "
        "suo residuo: 4"}},
      // Six real roots: the one left over goes into a trinomial with a
      // root that keeps its own term, its coefficient there 0.
      {"1/((S + 1)(S + 2)(S + 3)(S + 4)(S + 5)(S + 6))",
       {"la radice -6 va nel trinomio (S + 6) (S + 1) = S^2 + 7S + 6, che prende il fattore di S = -1 con "
        "coefficiente 0: i suoi termini, ridotti al denominatore comune, danno B1 S + C1 = R6(S + 1):",
        "- B1 = -1/120, C1 = -1/120",
        "le radici reali darebbero 6 termini di polo reale, pi\u00f9 dei 5 che il programma accetta: la radice -6 va "
        "nel trinomio S^2 + 7S + 6, con coefficiente 0 per S = -1",
        "- L\u207b\u00b9[(-(1/120) S - 1/120)/(S^2 + 7S + 6)] = -(1/120) e^(-6t)"}},
      // Seven: the two left over share a trinomial.
      {"1/((S + 1)(S + 2)(S + 3)(S + 4)(S + 5)(S + 6)(S + 7))",
       {"le radici -7 e -6 condividono il trinomio (S + 7) (S + 6) = S^2 + 13S + 42: i loro termini, ridotti al "
        "denominatore comune, danno B1 S + C1 = R6(S + 6) + R7(S + 7):",
        "le radici reali darebbero 7 termini di polo reale, pi\u00f9 dei 5 che il programma accetta: le radici -7 e -6 "
        "condividono il trinomio S^2 + 13S + 42",
        "- L\u207b\u00b9[(-(1/144) S - 1/20)/(S^2 + 13S + 42)] = (1/720) e^(-7t) - (1/120) e^(-6t)"}},
      // On the imaginary axis.
      {"1/(S(S^2 + 4))",
       {"valore finale: il teorema non si applica, perch\u00e9 il polo S = \u00b1j2 sta sull'asse immaginario: f1(t) "
        "oscilla senza smorzarsi"}},
  };
  // In the second exercise (S + 1)^2 F1(S) is g = (S + 3)/(S^2 + 2S + 5). At S = -1, g = 2/4 = 1/2
  // gives R2, and g' = (1·4 - 2·0)/16 = 1/4 gives R1. The pair's B1 = -1/4 cancels R1, as it must
  // when the denominator's degree exceeds the numerator's by more than one.
  for (const Exercise& e : exercises) {
    SCOPED_TRACE(e.typed);
    const std::string steps = WorkedSolution("F1(S)", e.typed, StepsFormat::Text);
    EXPECT_TRUE(HasLine(steps, std::string("F1(S) = ") + e.typed)) << steps;
    // Each line is looked for on its own, so neither the order of the lines nor extra ones are
    // checked. EXPECT lets the loop go on, so one run reports every line that is missing, with the
    // full steps beside it.
    for (const std::string& line : e.lines)
      EXPECT_TRUE(HasLine(steps, line)) << e.typed << "\n  " << line << "\n" << steps;
  }
}

// Holds the worked text against the parser and the expansion called directly, instead of against
// fixed strings, so a change in how terms are written has to reach both sides to pass.
TEST(Steps, ListsTheTermsThatExpandPrintsAndTheFunctionAsRead) {
  // A real root beside a complex pair; a cubic with no rational root, since ±1 give 4 and -2, so
  // its coefficients are not exact; and a repeated pair on the imaginary axis beside a positive
  // root.
  for (const char* typed : {"(S + 3)/((S + 1)(S^2 + 2S + 5))", "1/(S^3 + 2S + 1)", "1/((S^2 + 1)^2 (S - 3))"}) {
    // The name differs from the F1(S) used above, so a name fixed inside the steps would show up
    // here.
    const std::string steps = WorkedSolution("F2(S)", typed, StepsFormat::Text);
    const auto parsed = expansion::ParseExpression(typed);
    EXPECT_TRUE(HasLine(steps, expansion::AsReadLine("F2(S)", parsed.value))) << steps;
    // TermLines gives the bare terms and the steps list them as items, hence the "- " put in front
    // before comparing.
    for (const std::string& line : expansion::TermLines(expansion::ExpandFunction(parsed.value).terms)) {
      EXPECT_TRUE(HasLine(steps, "- " + line)) << line << "\n" << steps;
    }
  }
}

// The working's values are the expansion's: the same Reals, exact where
// they are.
TEST(Steps, TheWorkingIsTheExpansionsOwn) {
  // Between them these reach a double real root with a pair, irrational roots, a repeated pair
  // with a zero term, and six real roots, where the sixth has to be carried by a trinomial.
  for (const char* typed : {"(S + 3)/((S + 1)^2 (S^2 + 2S + 5))", "1/(S^3 + 2S + 1)", "768/(S^2 + 6S + 25)^2",
                            "1/((S + 1)(S + 2)(S + 3)(S + 4)(S + 5)(S + 6))"}) {
    const auto f = expansion::ParseExpression(typed).value;
    const expansion::WorkedExpansion w = expansion::ExpandWorked(f);
    const expansion::ExpansionResult e = expansion::ExpandFunction(f);
    // Stops the test here, since the roots and pairs read below mean nothing if the expansion
    // failed.
    ASSERT_FALSE(w.error);
    // The working groups residues by root while the expansion keeps one flat list, so i runs on
    // across the groups and both must follow the same order. For (S + 1)^2 the root -1 fills
    // places 0 and 1.
    std::size_t i = 0;
    for (const auto& g : w.real_roots) {
      for (const auto& r : g.residues) {
        // Must come before the access below: an index past the end of the vector would be
        // undefined behaviour, not a failed check.
        ASSERT_LT(i, e.terms.real_poles.size());
        // Equality, not a tolerance: both sides have to be the same value rounded to a double in
        // the same way. The exact fraction is used where there is one, the approximation only
        // where there is none.
        EXPECT_EQ(e.terms.real_poles[i].residue,
                  r.exact ? expansion::NearestReal(*r.exact) : r.approx.convert_to<double>())
            << typed;
        ++i;
      }
    }
    // The loop alone would miss terms that only the expansion has; the final count catches them.
    // The same holds for j and the trinomials.
    EXPECT_EQ(i, e.terms.real_poles.size());
    std::size_t j = 0;
    for (const auto& p : w.pairs) {
      // Here k counts within one pair and j over all the trinomials. Only b bounds the loop, so c
      // must be at least as long.
      for (std::size_t k = 0; k < p.b.size(); ++k, ++j) {
        ASSERT_LT(j, e.terms.trinomials.size());
        const Real b = p.b[k].exact ? expansion::NearestReal(*p.b[k].exact) : p.b[k].approx.convert_to<double>();
        const Real c = p.c[k].exact ? expansion::NearestReal(*p.c[k].exact) : p.c[k].approx.convert_to<double>();
        // Zero terms are compared too: 768/(S^2 + 6S + 25)^2 has B1 = C1 = 0 first, then B2 = 0
        // and C2 = 768.
        EXPECT_EQ(e.terms.trinomials[j].b, b) << typed;
        EXPECT_EQ(e.terms.trinomials[j].c, c) << typed;
      }
    }
    EXPECT_EQ(j, e.terms.trinomials.size());
  }
}

// Both texts come from the same parsed numerator, so the two writers are held to each other, not
// to the typed string. The inputs cover gaps in the degrees, a leading minus, coefficients of 1
// and -1, fractions and bare constants.
TEST(StepsText, WritesPolynomialsAsTheFunctionTextDoes) {
  for (const char* typed :
       {"S^3 + 3S^2 + (1/2)S - 5", "-S^2 + 1", "-(1/3)S", "S", "7", "-2/3", "S^4 - S", "-3S^2 - (5/2)S - 1/2"}) {
    const auto p = expansion::ParseExpression(typed).value.numerator;
    EXPECT_EQ(expansion::steps::PlainText(expansion::steps::PolynomialMath(p)), expansion::PolynomialText(p)) << typed;
  }
}

TEST(StepsText, PutsParenthesesOnlyWhereTheLineNeedsThem) {
  using namespace expansion::steps;
  struct Case {
    Math formula;
    const char* text;
  };
  // A minus needs parentheses below the bar but not above it: 3/(-1) but -3/4. A fraction followed
  // by a factor needs them as well, since 1/2t could be read as 1/(2t). A sum above the bar is
  // wrapped, while a product such as N(-2) is not.
  const Case cases[] = {
      {Fraction(Number("3"), Number("-1")), "3/(-1)"},
      {Fraction(Number("-3"), Number("4")), "-3/4"},
      {Fraction(Row({Identifier("S"), Operator(" + "), Number("3")}),
                Power(Parenthesised(Row({Identifier("S"), Operator(" + "), Number("1")})), Number("2"))),
       "(S + 3)/(S + 1)^2"},
      {Power(Identifier("e"), Row({Number("-2"), Identifier("t")})), "e^(-2t)"},
      {Row({Fraction(Number("1"), Number("2")), Identifier("t")}), "(1/2)t"},
      {Fraction(Fraction(Number("1"), Number("2")), Number("3")), "(1/2)/3"},
      {Fraction(Row({Identifier("N"), Parenthesised(Number("-2"))}),
                Row({Identifier("D'"), Parenthesised(Number("-2"))})),
       "N(-2)/D'(-2)"},
      {Row({Identifier("j"), Fraction(Root(Number("3")), Number("2"))}), "j(\u221a3/2)"},
  };
  for (const Case& c : cases) EXPECT_EQ(PlainText(c.formula), c.text);
}

TEST(StepsValues, WritesSquareRootsAndDigits) {
  using namespace expansion::steps;
  // Square factors leave the root: 27/16 is 9·3/16, so 3√3/4, and 8 is 4·2, so 2√2. A perfect
  // square such as 4 loses the root sign altogether.
  EXPECT_EQ(PlainText(ScalarMath(SquareRoot(expansion::Rational(3, 4)))), "\u221a3/2");
  EXPECT_EQ(PlainText(ScalarMath(SquareRoot(expansion::Rational(27, 16)))), "3\u221a3/4");
  EXPECT_EQ(PlainText(ScalarMath(SquareRoot(expansion::Rational(4)))), "2");
  EXPECT_EQ(PlainText(ScalarMath(SquareRoot(expansion::Rational(8)))), "2\u221a2");
  // Twelve significant digits: 1.414213562373… ends at …237.
  EXPECT_EQ(Digits(boost::multiprecision::sqrt(expansion::Float(2))), "1.41421356237");
  // The values are built from strings so that they do not pass through a double first. The
  // exponent is written without padding or a plus sign, unlike printf's e-07 and e+20.
  EXPECT_EQ(Digits(expansion::Float("-2.5e-7")), "-2.5e-7");
  EXPECT_EQ(Digits(expansion::Float("1e20")), "1e20");
}

TEST(StepsMathMl, IsOneSectionOfFormulasWithTheTypedTextEscaped) {
  // The term 0*S/(S + 2) adds nothing to the function, yet the page must show the text as typed,
  // not a simplified form.
  const std::string typed = "1/(S + 1) + 0*S/(S + 2)";
  const std::string page = WorkedSolution("F1(S)", typed, StepsFormat::MathMl);
  // With start position 0, rfind can match only at index 0, so this checks that the page begins
  // with the section.
  EXPECT_EQ(page.rfind("<section class=\"steps\">\n", 0), 0u);
  EXPECT_NE(page.find("</section>\n"), std::string::npos);
  EXPECT_NE(page.find("<h2>Svolgimento di <math>"), std::string::npos);
  EXPECT_NE(page.find("<h3>1. La funzione</h3>"), std::string::npos);
  EXPECT_NE(page.find("<code>1/(S + 1) + 0*S/(S + 2)</code>"), std::string::npos);
  EXPECT_NE(page.find("<mfrac><msub><mi>R</mi><mn>1</mn></msub><mrow><mi>S</mi><mo>+</mo><mn>1</mn></mrow></mfrac>"),
            std::string::npos)
      << page;
  // No attribute but the section's class.
  EXPECT_EQ(page.find("=\""), page.find("class=\"steps\"") + 5);
  // Each character is replaced once: the ampersands brought in by the other entities must not be
  // escaped again.
  EXPECT_EQ(expansion::steps::Escaped("a&b<c>d\"e'f"), "a&amp;b&lt;c&gt;d&quot;e&#39;f");
  // This text is no expression, so it takes the path where parsing fails; what was typed must be
  // escaped there too.
  const std::string hostile = WorkedSolution("F1(S)", "<b>&'\"", StepsFormat::MathMl);
  EXPECT_NE(hostile.find("<code>&lt;b&gt;&amp;&#39;&quot;</code>"), std::string::npos) << hostile;
}

TEST(StepsMathMl, LaysOutPowersRootsAndFractions) {
  using namespace expansion::steps;
  EXPECT_EQ(MathMl(Power(Identifier("S"), Number("2"))), "<math><msup><mi>S</mi><mn>2</mn></msup></math>");
  // The bar and the root's own element do the grouping, so no parentheses appear where the plain
  // text of the same fraction after j needs them.
  EXPECT_EQ(MathMl(Fraction(Root(Number("3")), Number("2"))),
            "<math><mfrac><msqrt><mn>3</mn></msqrt><mn>2</mn></mfrac></math>");
  // The sign is split from the digits and becomes an operator, the true minus U+2212 instead of a
  // hyphen, in a row of its own so that the fraction still has exactly two children.
  EXPECT_EQ(MathMl(Fraction(Number("3"), Number("-1"))),
            "<math><mfrac><mn>3</mn><mrow><mo>\u2212</mo><mn>1</mn></mrow></mfrac></math>");
}

}  // namespace
