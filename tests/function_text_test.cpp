// The exact texts of rationals, polynomials and ratios of polynomials, and
// that each reads back to the same value.
#include "expansion/function_text.hpp"

#include <gtest/gtest.h>

#include <string>

#include "expansion/expression.hpp"

namespace {

using expansion::ParseExpression;
using expansion::RationalFunctionText;

struct Case {
  const char* typed;
  const char* shown;
};

// The decimal digits of integers across the nineteen-digit chunks: the
// zeros inside a number, and the powers of ten at each edge.
TEST(FunctionText, IntegersInDecimalDigits) {
  const char* const cases[] = {"0", "1", "-1", "9", "10", "-10", "1000000000000000000", "9999999999999999999",
                               "10000000000000000000", "-10000000000000000000", "10000000000000000001",
                               "18446744073709551615", "18446744073709551616", "-1234567890123456789012345678901234567890",
                               "100000000000000000000000000000000000000", "100000000000000000000000000000000000001",
                               "20000000000000000000000000000000000000000000000000000000000"};
  for (const char* text : cases) {
    const expansion::Integer n(text);
    EXPECT_EQ(expansion::IntegerText(n), n.str()) << text;
    EXPECT_EQ(expansion::IntegerText(n), text);
  }
}

TEST(FunctionText, ReadsAsTheFunctionInLowestTerms) {
  const Case cases[] = {
      {"0", "0"},
      {"3", "3"},
      {"-0.5", "-1/2"},
      {"S", "S"},
      {"-S^2 + 1", "-S^2 + 1"},
      {"1/S", "1/S"},
      {"(S+3)/((S+1)(S^2+2S+5))", "(S + 3)/(S^3 + 3S^2 + 7S + 5)"},
      {"1/(2S+1)", "(1/2)/(S + 1/2)"},
      {"(S/3 - 1)/(S^2 - 2S + 1)", "((1/3)S - 1)/(S^2 - 2S + 1)"},
      {"-2/(S+1)", "(-2)/(S + 1)"},
      {"(S+1)/((S+1)(S+2))", "1/(S + 2)"},
      {"1e-3/(S-1.5)", "(1/1000)/(S - 3/2)"},
  };
  for (const Case& c : cases) {
    const auto parsed = ParseExpression(c.typed);
    ASSERT_FALSE(parsed.error) << c.typed;
    const std::string shown = RationalFunctionText(parsed.value);
    EXPECT_EQ(shown, c.shown) << c.typed;
    const auto again = ParseExpression(shown);
    ASSERT_FALSE(again.error) << shown;
    EXPECT_EQ(again.value.numerator, parsed.value.numerator) << shown;
    EXPECT_EQ(again.value.denominator, parsed.value.denominator) << shown;
  }
}

}  // namespace
