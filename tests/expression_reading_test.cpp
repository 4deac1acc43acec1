// How a typed F(S) is read, rule by rule: what each text is read as (the
// function in lowest terms, as --expand shows it), what is refused and
// where (the column in characters as typed), and which improper reading
// gets the hint of the parentheses the student meant.
#include <gtest/gtest.h>

#include <cstddef>
#include <string>

#include "expansion/expression.hpp"
#include "expansion/function_text.hpp"
#include "expansion/partial_fractions.hpp"

namespace {

using expansion::ParseExpression;
using expansion::RationalFunctionText;

struct ReadCase {
  const char* typed;
  const char* read;  // RationalFunctionText of the value
};

TEST(ExpressionReading, WhatEachTextIsReadAs) {
  const ReadCase cases[] = {
      // As always: a product without "*", also after "/" when it leaves
      // the fraction proper.
      {"S(S+2)", "S^2 + 2S"},
      {"3(S+1)", "3S + 3"},
      {"2S", "2S"},
      {"2 S", "2S"},
      {"2.5S", "(5/2)S"},
      {"(S+1)(S+2)", "S^2 + 3S + 2"},
      {"(S+1)/(S(S+2))", "(S + 1)/(S^2 + 2S)"},
      {"2/S(S+1)/(S+3)", "(2S + 2)/(S^2 + 3S)"},
      {"-2/(S+1)", "(-2)/(S + 1)"},
      {"-s/(s^2+1)", "(-S)/(S^2 + 1)"},
      // Whole exponents, negative ones too.
      {"(S+1)^-1", "1/(S + 1)"},
      {"S^-2", "1/S^2"},
      {"S^ - 2", "1/S^2"},
      {"(S+1)^(-1)", "1/(S + 1)"},
      {"(S+1)^( -2 )", "1/(S^2 + 2S + 1)"},
      {"S^(2)", "S^2"},
      {"S^+2", "S^2"},
      {"S^-0", "1"},
      {"(2/S)^-1", "(1/2)S"},
      {"(S^2+1)^-1*(S+1)^-1", "1/(S^3 + S^2 + S + 1)"},
      {"0^2", "0"},
      // "**" is "^".
      {"S**2", "S^2"},
      {"S**-1", "1/S"},
      {"1/(S+1)**2", "1/(S^2 + 2S + 1)"},
      // The minus and the dashes of a copied text.
      {"1/(S\u22121)", "1/(S - 1)"},
      {"1/(S\u20131)", "1/(S - 1)"},
      {"\u2212S/(S\u00b2+1)", "(-S)/(S^2 + 1)"},
      {"S^\u22121", "1/S"},
      // Its signs of a product and of a division.
      {"2\u00b7S", "2S"},
      {"2\u22c5S", "2S"},
      {"2\u00d7S", "2S"},
      {"1\u00f7(S+1)", "1/(S + 1)"},
      // Superscripts: an exponent.
      {"S\u00b2", "S^2"},
      {"S\u00b3+S\u00b9", "S^3 + S"},
      {"S\u00b9\u2070", "S^10"},
      {"S\u00b9\u2074", "S^14"},
      {"S\u207b\u00b9", "1/S"},
      {"S\u2070", "1"},
      {"(S+1)\u00b2", "S^2 + 2S + 1"},
      {"2S\u00b2 S", "2S^3"},
      // Unicode blanks are blanks; zero-width characters nothing.
      {"1/(S\u00a0+\u202f1)", "1/(S + 1)"},
      {"1/(S\u2003+\u20091)", "1/(S + 1)"},
      {"1/(S\u3000+\u20061)", "1/(S + 1)"},
      {"\ufeff1/(S\u200b+1)", "1/(S + 1)"},
      // A line end after the text.
      {"1/(S+1)\r", "1/(S + 1)"},
      {"1/(S+1)\n", "1/(S + 1)"},
      {"1/(S+1)\r\n", "1/(S + 1)"},
      {"1/(S+1) \r\n\r\n", "1/(S + 1)"},
  };
  for (const ReadCase& c : cases) {
    const auto parsed = ParseExpression(c.typed);
    ASSERT_FALSE(parsed.error) << c.typed << ": " << parsed.error->message;
    EXPECT_EQ(RationalFunctionText(parsed.value), c.read) << c.typed;
    EXPECT_EQ(parsed.hint, "") << c.typed;
  }
}

struct RefusedCase {
  const char* typed;
  const char* message;  // the whole message
  std::size_t column;
};

const char* const Exponent =
    "non \u00e8 un rapporto di polinomi in S: l'esponente dopo \"^\" deve essere un numero intero scritto con le "
    "sole cifre, anche negativo (S^2, (S+1)^-1)";

TEST(ExpressionReading, WhatIsRefusedAndWhere) {
  const std::string exponent = Exponent;
  const std::string operators = "manca un + o un * prima di questo numero?";
  const RefusedCase cases[] = {
      // A number right after S or ")": an exponent without its "^", or a
      // product written backwards.
      {"S2", "numero subito dopo S: forse S^2 o 2S?", 2},
      {"1/(S2+2S+5)", "numero subito dopo S: forse S^2 o 2S?", 5},
      {"1/(s3+1)", "numero subito dopo s: forse s^3 o 3s?", 5},
      {"1/(S10+1)", "numero subito dopo S: forse S^10 o 10S?", 5},
      {"(S+1)2", "numero subito dopo \")\": forse (S+1)^2 o 2(S+1)?", 6},
      {"1/((S + 1)3)", "numero subito dopo \")\": forse (S + 1)^3 o 3(S + 1)?", 11},
      {"1/(S\u22121)2", "numero subito dopo \")\": forse (S\u22121)^2 o 2(S\u22121)?", 8},
      {"-S2/(S^3+1)", "numero subito dopo S: forse S^2 o 2S?", 3},
      // Not a whole number, after a blank, after a power: an operator
      // left out.
      {"1/(S.5+1)", operators.c_str(), 5},
      {"1/(S2.5+1)", operators.c_str(), 5},
      {"1/(S2e3+1)", operators.c_str(), 5},
      {"1/(S+1) 2", operators.c_str(), 9},
      {"1/(S^2 2S+5)", operators.c_str(), 8},
      {"1/(S 2)", operators.c_str(), 6},
      {"1/((S+1) 2)", operators.c_str(), 10},
      {"1/(S^2 .5)", operators.c_str(), 8},
      {"1/(S^(2)3)", operators.c_str(), 9},
      {"1/(S\u00b2 3)", operators.c_str(), 7},
      {"1/(S\u00b23)", operators.c_str(), 6},
      {"1/(S\u00b2.5)", operators.c_str(), 6},
      {"1/(S\u00a02)", operators.c_str(), 6},
      // Two numbers side by side, after a sign too.
      {"2 3/S", "manca un operatore tra due numeri", 3},
      {"-2 3/S", "manca un operatore tra due numeri", 4},
      // Exponents.
      {"S^-", exponent.c_str(), 3},
      {"S^-1.5", exponent.c_str(), 3},
      {"S^(-1", exponent.c_str(), 3},
      {"S^(1+1)", exponent.c_str(), 3},
      {"S^--1", exponent.c_str(), 3},
      {"S^\u207b", exponent.c_str(), 3},
      {"S*^2", "manca un numero, S o \"(\" prima di \"^\"", 3},
      {"S^-61", "esponente troppo grande: al pi\u00f9 60 (colonna 3)", 3},
      {"1/(S+1)^-31", "grado troppo alto: i polinomi possono arrivare al grado 30 (colonna 8)", 8},
      // A zero function to a negative power.
      {"0^-1", "denominatore nullo: divisione per zero (colonna 2)", 2},
      {"1/(S-S)^-2", "denominatore nullo: divisione per zero (colonna 8)", 8},
      {"(S-S)\u207b\u00b9", "denominatore nullo: divisione per zero (colonna 6)", 6},
      // What is not read stays refused where it was typed.
      {"1/(S\u2014 1)", "carattere non ammesso", 5},
      {"\u00b2\u00b3x", "manca un numero, S o \"(\" prima di \"^\"", 1},
      {"1/(S\u00b2+x)", "carattere non ammesso", 7},
      {"1/(S+1)\r+1", "carattere non ammesso", 8},
      {"1/(S+1)\n ", "carattere non ammesso", 8},
      {"\r\n", "espressione vuota", 1},
  };
  for (const RefusedCase& c : cases) {
    const auto parsed = ParseExpression(c.typed);
    ASSERT_TRUE(parsed.error) << c.typed;
    const std::string message = parsed.error->message;
    const std::string syntax = "errore di sintassi alla colonna " + std::to_string(c.column) + ": " + c.message;
    EXPECT_TRUE(message == syntax || message == c.message ||
                message == std::string(c.message) + " (colonna " + std::to_string(c.column) + ")")
        << c.typed << ": " << message;
    EXPECT_EQ(parsed.error->column, c.column) << c.typed << ": " << message;
    EXPECT_TRUE(parsed.error->caret) << c.typed;
  }
}

struct HintCase {
  const char* typed;
  const char* hint;  // "" for none
};

// A product right after "/" ends the divisor, as everywhere; when that
// reading is improper and the product as the whole divisor is not, the
// text is refused with the parentheses put in.
TEST(ExpressionReading, AnImproperReadingOfAProductAfterASlashIsHinted) {
  const HintCase cases[] = {
      {"1/S(S+1)", "forse 1/(S(S+1))?"},
      {"1/(S+1)(S+2)", "forse 1/((S+1)(S+2))?"},
      {"1/S(S+1)^2", "forse 1/(S(S+1)^2)?"},
      {"(S+1)/S(S+2)", "forse (S+1)/(S(S+2))?"},
      {"1/2S", "forse 1/(2S)?"},
      {"3/S (S+1)", "forse 3/(S (S+1))?"},
      {"1/S(S+1) + 1/S(S+2)", "forse 1/(S(S+1)) + 1/(S(S+2))?"},
      {"(1/S(S+1))", "forse (1/(S(S+1)))?"},
      {"1/s(s\u22121)", "forse 1/(s(s\u22121))?"},
      {"S/S\u00b2(S+1)", "forse S/(S\u00b2(S+1))?"},
      {"1/S(S+1)\r\n", "forse 1/(S(S+1))?"},
      {"1/-S(S+1)", "forse 1/(-S(S+1))?"},
      // An explicit "*" is read as written.
      {"1/S*(S+1)", ""},
      {"1/S\u00b7(S+1)", ""},
      // Improper both ways: nothing the parentheses would mend.
      {"S^2/S(S+1)", ""},
      {"1/(S+1)(S+2) + S", ""},
      // No product after "/".
      {"S^2/(S+1)", ""},
      {"(S+1)(S+2)/S", ""},
  };
  for (const HintCase& c : cases) {
    const auto parsed = ParseExpression(c.typed);
    ASSERT_FALSE(parsed.error) << c.typed << ": " << parsed.error->message;
    EXPECT_EQ(parsed.hint, c.hint) << c.typed;
    // Read as written: improper.
    EXPECT_GE(parsed.value.numerator.Degree(), parsed.value.denominator.Degree()) << c.typed;
  }
  // The refusal of the improper fraction ends with the hint.
  const auto refused = expansion::ExpandExpression("1/S(S+1)");
  ASSERT_TRUE(refused.error);
  EXPECT_EQ(refused.error->message,
            "il grado del numeratore (1) non \u00e8 minore di quello del denominatore (1): F(S) avrebbe una parte "
            "polinomiale, cio\u00e8 impulsi in t = 0, che il grafico non pu\u00f2 mostrare; forse 1/(S(S+1))?");
  EXPECT_EQ(expansion::ExpandExpression("S^2/(S+1)").error->message.find("forse"), std::string::npos);
}

}  // namespace
