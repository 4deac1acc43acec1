// The number texts (11 significant digits, then the digits of each form,
// both roundings half away from zero) and the conversions of typed answers.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "numbers/number_texts.hpp"

namespace {

constexpr double Inf = std::numeric_limits<double>::infinity();
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

struct TextCase {
  double value;
  const char* text;
};

TEST(NumberTexts, ScientificText) {
  const std::vector<TextCase> cases = {
      // the examples of the form
      {1, " 1.000E+00"},
      {-0.5, "-5.000E-01"},
      {123456, " 1.235E+05"},
      {0, " 0.000E+00"},
      // a carry into the exponent
      {9.9996, " 1.000E+01"},
      {9.9994, " 9.999E+00"},
      {-9.99951, "-1.000E+01"},
      {0.99996, " 1.000E+00"},
      // halves, exact in binary and not: 1.0005 is 1.000499999… in binary,
      // but its 12 digits round to 1.0005000000 before the form rounds
      {1234.5, " 1.235E+03"},
      {-1234.5, "-1.235E+03"},
      {1.0005, " 1.001E+00"},
      {-1.0005, "-1.001E+00"},
      {1.2345, " 1.235E+00"},
      {1.00015, " 1.000E+00"},
      // 11 and 12 digits: the 12th digit rounds the 11th first
      {1.00049999999, " 1.001E+00"},   // 12 digits 1.00049999999|9 -> 1.0005000000
      {1.0004999999, " 1.000E+00"},    // 11 digits stay 1.0004999999
      {1.000499999949, " 1.000E+00"},  // 12th digit 4: stays 1.0004999999
      // exponents
      {0.1, " 1.000E-01"},
      {1e-10, " 1.000E-10"},
      {-2.5e-7, "-2.500E-07"},
      {1e38, " 1.000E+38"},
      {RealMax, " 1.701E+38"},
      {-RealMax, "-1.701E+38"},
      {RealMin, " 2.939E-39"},
      {-RealMin, "-2.939E-39"},
      // -0 is not negative
      {-0.0, " 0.000E+00"},
      // values outside the Real range are written as they are, with a third
      // exponent digit when they need it (the double 1e39 is
      // 9.99999999999999993e38 and rounds up to it)
      {2.4041630560342614e38, " 2.404E+38"},
      {1e39, " 1.000E+39"},
      {-1e300, "-1.000E+300"},
      {9.9996e99, " 1.000E+100"},
      {std::numeric_limits<double>::max(), " 1.798E+308"},
      {1e-39, " 1.000E-39"},
      {-1e-300, "-1.000E-300"},
      {std::numeric_limits<double>::denorm_min(), " 4.941E-324"},  // 4.9406564584e-324
      // values that are not finite are words, right-aligned in 10 columns
      {Inf, "  infinito"},
      {-Inf, " -infinito"},
      {NaN, "indefinito"},
      {-NaN, "indefinito"},
  };
  for (const auto& c : cases) EXPECT_EQ(ScientificText(c.value), c.text) << c.value;
}

TEST(NumberTexts, FixedText) {
  const std::vector<TextCase> cases = {
      // the examples of the form
      {3, "  3.0"},
      {-12.25, "-12.3"},
      {12345.6, "12345.6"},
      {-0.04, " -0.0"},
      // widths: blanks up to 5 characters, never cut
      {0, "  0.0"},
      {1, "  1.0"},
      {-1, " -1.0"},
      {10, " 10.0"},
      {100, "100.0"},
      {-100, "-100.0"},
      {1e20, "100000000000000000000.0"},
      // halves: 0.15 and 0.05 are just below their halves in binary, their
      // 11-digit decimals are not
      {0.15, "  0.2"},
      {0.25, "  0.3"},
      {-0.25, " -0.3"},
      {0.05, "  0.1"},
      {-0.05, " -0.1"},
      {9.95, " 10.0"},
      {99999.95, "100000.0"},
      {-123.45, "-123.5"},
      {0.049, "  0.0"},
      // 11 and 12 digits
      {0.0499999999999, "  0.1"},  // 12 digits 0.0499999999999 -> 0.050000000000
      {0.049999999999, "  0.0"},   // 11 digits 0.049999999999 stay
      {1234567890.15, "1234567890.2"},
      {1234567890.149, "1234567890.1"},
      {12345678901.25, "12345678901.0"},
      {-12345678901.75, "-12345678902.0"},
      // negative values that round to zero keep their sign; -0 has none
      {-0.0001, " -0.0"},
      {-0.0, "  0.0"},
      {-1e-38, " -0.0"},
      // large values: digits past the 11th become 0
      {123456789012345.6, "123456789010000.0"},
      {-123456789016345.6, "-123456789020000.0"},
      {1e38, "100000000000000000000000000000000000000.0"},
      // outside the Real range: as they are, up to 39 integer digits, from
      // 1e39 on in the scientific form
      {2.4041630560342614e38, "240416305600000000000000000000000000000.0"},
      {-1.7014118346046923e38, "-170141183460000000000000000000000000000.0"},
      {9.99999999994e38, "999999999990000000000000000000000000000.0"},
      {1e39, " 1.000E+39"},
      {-1e300, "-1.000E+300"},
      {-1e-40, " -0.0"},
      {std::numeric_limits<double>::denorm_min(), "  0.0"},
      // values that are not finite are words
      {Inf, "infinito"},
      {-Inf, "-infinito"},
      {NaN, "indefinito"},
  };
  for (const auto& c : cases) EXPECT_EQ(FixedText(c.value), c.text) << c.value;
}

TEST(NumberTexts, IntegerText) {
  const std::vector<std::pair<long, const char*>> cases = {
      {0, "0"}, {5, "5"}, {-5, "-5"}, {32767, "32767"}, {-32768, "-32768"}, {201, "201"},
  };
  for (const auto& [value, text] : cases) EXPECT_EQ(IntegerText(value), text);
  EXPECT_EQ(IntegerText(LONG_MIN), "-9223372036854775808");
  EXPECT_EQ(IntegerText(LONG_MAX), "9223372036854775807");
}

struct IntegerCase {
  std::string text;
  bool ok;
  int value;
};

TEST(Conversions, ParseInteger) {
  const std::vector<IntegerCase> cases = {
      {"0", true, 0},
      {"12", true, 12},
      {"   12", true, 12},
      {"+12", true, 12},
      {"-12", true, -12},
      {"  -7", true, -7},
      {"007", true, 7},
      {std::string(300, '0') + "12", true, 12},
      // 16-bit limits
      {"32767", true, 32767},
      {"32768", false, 0},
      {"-32768", true, -32768},
      {"-32769", false, 0},
      {"65537", false, 0},
      {std::string(500, '9'), false, 0},
      {"-" + std::string(500, '9'), false, 0},
      // hexadecimal: a 16-bit pattern, no sign
      {"$0", true, 0},
      {"$1f", true, 31},
      {"$7FFF", true, 32767},
      {"$8000", true, -32768},
      {"$FFFF", true, -1},
      {"$ffff", true, -1},
      {"  $A", true, 10},
      {"$0000000000FFFF", true, -1},
      {"$10000", false, 0},
      {"$" + std::string(400, 'F'), false, 0},
      {"$", false, 0},
      {"$G", false, 0},
      {"$ 1", false, 0},
      {"-$1", false, 0},
      {"+$1", false, 0},
      {"$-1", false, 0},
      // nothing, or anything after the number
      {"", false, 0},
      {"   ", false, 0},
      {"+", false, 0},
      {"-", false, 0},
      {"12 ", false, 0},
      {"1 2", false, 0},
      {"12a", false, 0},
      {"--1", false, 0},
      {"+-1", false, 0},
      {"1.0", false, 0},
      {"1e2", false, 0},
      {"0x10", false, 0},
      {"\t1", false, 0},
      {"\x85", false, 0},
  };
  for (const auto& c : cases) {
    std::int16_t value = 0;
    const bool ok = ParseInteger(c.text, value);
    EXPECT_EQ(ok, c.ok) << '"' << c.text << '"';
    if (ok && c.ok) {
      EXPECT_EQ(value, c.value) << '"' << c.text << '"';
    }
  }
}

struct RealCase {
  std::string text;
  bool ok;
  double value;
};

TEST(Conversions, ParseReal) {
  const std::string zeros30(30, '0');
  const std::vector<RealCase> cases = {
      {"1", true, 1},
      {"  1", true, 1},
      {"-1.5", true, -1.5},
      {"+2.5", true, 2.5},
      {"0.1", true, 0.1},
      {"123.456", true, 123.456},
      {"007.50", true, 7.5},
      // points
      {".5", true, 0.5},
      {"-.5", true, -0.5},
      {"3.", true, 3},
      {".", true, 0},
      {"-.", true, 0},
      {"+.", true, 0},
      {"1..2", false, 0},
      {"1.2.3", false, 0},
      {"..", false, 0},
      // exponents in the integer form, -63 … 63
      {"1e5", true, 1e5},
      {"1E5", true, 1e5},
      {"1e+5", true, 1e5},
      {"1e-5", true, 1e-5},
      {"2.5E-3", true, 2.5e-3},
      {"1e0005", true, 1e5},
      {"1e$A", true, 1e10},
      {"1e$FFFF", true, 0.1},
      {".e5", true, 0},
      {"3.e2", true, 300},
      {"0." + zeros30 + "1E63", true, 1e32},
      {"1" + zeros30 + "E-63", true, 1e-33},
      {"0." + zeros30 + "1E64", false, 0},
      {"1" + zeros30 + "E-64", false, 0},
      {"0." + zeros30 + "1E$40", false, 0},
      {"1E99999", false, 0},
      {"1e", false, 0},
      {"1e+", false, 0},
      {"1e-", false, 0},
      {"1e$", false, 0},
      {"1e 5", false, 0},
      {"1e-$1", false, 0},
      {"1e5.0", false, 0},
      {"1ee5", false, 0},
      {"e5", false, 0},
      {"E", false, 0},
      // the Real range
      {"1.7E38", true, 1.7e38},
      {"-1.7E38", true, -1.7e38},
      {"1.7014118346031449E38", true, RealMax},
      {"1.7014118346032E38", false, 0},
      {"1.7014118346046E38", false, 0},
      {"-1.8e38", false, 0},
      {"1E63", false, 0},
      {"1E39", false, 0},
      {"2.938735877055719E-39", true, RealMin},
      {"2.9387358770557E-39", true, 0},
      {"3E-39", true, 3e-39},
      {"2.9E-39", true, 0},
      {"-2.9E-39", true, 0},
      {"1E-63", true, 0},
      {"123456789012345678901234567890123456789", true, 123456789012345678901234567890123456789.0},
      {"1234567890123456789012345678901234567890", false, 0},
      // very long digit strings
      {"1" + std::string(499, '0'), false, 0},
      {"0." + std::string(499, '0') + "1", true, 0},
      {"1." + std::string(500, '0'), true, 1},
      {std::string(500, '0') + "2.5", true, 2.5},
      {"1" + std::string(499, '0') + "E-63", false, 0},
      {std::string(100, '1') + "E-63", true, 1.11111111111111111111111111111111111e36},
      // correctly rounded, not accumulated digit by digit
      {"9007199254740993", true, 9007199254740992.0},
      {"9007199254740993.00000000000000000000001", true, 9007199254740994.0},
      {"0.3", true, 0.3},
      {"1.0005", true, 1.0005},
      // nothing, or anything after the number
      {"", false, 0},
      {"    ", false, 0},
      {"-", false, 0},
      {"+", false, 0},
      {"1 ", false, 0},
      {"1 .5", false, 0},
      {"- 1", false, 0},
      {"1,5", false, 0},
      {"1/2", false, 0},
      {"$10", false, 0},
      {"inf", false, 0},
      {"nan", false, 0},
      {"0x10", false, 0},
      {"\t1", false, 0},
  };
  for (const auto& c : cases) {
    Real value = -123;
    const bool ok = ParseReal(c.text, value);
    EXPECT_EQ(ok, c.ok) << '"' << c.text << '"';
    if (ok && c.ok) {
      EXPECT_EQ(value, c.value) << '"' << c.text << '"';
      EXPECT_FALSE(std::signbit(value) && value == 0) << '"' << c.text << "\" gave -0";
    }
  }
}

TEST(Conversions, TextsOfTypedNumbersReadBack) {
  // What the program writes, the program reads: both texts convert back to
  // values whose texts are the same.
  for (double v : {0.0, 1.0, -0.5, 123456.0, 9.9996, 1e-10, -3.25e30, RealMax, -RealMax, RealMin}) {
    for (const std::string& text : {ScientificText(v), FixedText(v)}) {
      Real back = 0;
      ASSERT_TRUE(ParseReal(text, back)) << '"' << text << '"';
      EXPECT_EQ(ScientificText(v).size(), 10u);
      if (text.size() == 10 && text[6] == 'E') {
        EXPECT_EQ(ScientificText(back), text);
      } else {
        EXPECT_EQ(FixedText(back), text);
      }
    }
  }
}

}  // namespace
