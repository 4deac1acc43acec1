// The listing lines of the components of a trinomial term, on the screen.
#include <gtest/gtest.h>

#include <string>

#include "dialogue/console.hpp"
#include "functions/transform_lines.hpp"
#include "functions/trinomial_transforms.hpp"
#include "platform/io.hpp"
#include "platform/run_state.hpp"
#include "tests/support/scripted_io.hpp"

namespace {

using testing_support::FreshConsole;
using testing_support::RowAttributes;
using testing_support::ScreenText;

// The term's lines written from row 1 as a page writes them, and the screen.
std::string ScreenOfTerm(Real M, Real N, Real B, Real C, int k) {
  FreshConsole();
  const TrinomialTransformText text = TrinomialTransformLines(MakeTrinomialTerm(M, N, B, C, k));
  for (int i = 0; i < text.line_count; ++i) {
    Write(text.lines[static_cast<std::size_t>(i)]);
    NewLine();
  }
  for (int row = 1; row <= text.line_count; ++row) {
    for (int attr : RowAttributes(platform::Run().screen, row)) EXPECT_EQ(attr, 7);
  }
  return ScreenText(platform::Run().screen);
}

// The screens of every kind of term are the listing's (listing_test); here
// the parts of the lines that depend on the term's numbers.

TEST(TransformLines, APerfectSquareOfMultiplicityFiveReachesTheFactorialOfNine) {
  // (−S + 0.5)/S^10 = −t^8/8! + 0.5·t^9/9!.
  const TrinomialTransformText text = TrinomialTransformLines(MakeTrinomialTerm(0, 0, -1, 0.5, 5));
  ASSERT_EQ(text.line_count, 6);
  EXPECT_EQ(text.lines[1], "---------------------  --->  -------*t^(8)*-1.000E+00*e^( 0.000E+00*t)");
  EXPECT_EQ(text.lines[2], "(S^2+  0.0*S+  0.0)^5         (9-1)!");
  EXPECT_EQ(text.lines[4], "                          +  -------*t^(9)* 5.000E-01*e^( 0.000E+00*t)");
  EXPECT_EQ(text.lines[5], "                              (10-1)!");
}

TEST(TransformLines, ALongDenominatorPushesTheSineOneBlankAfterTheFactorial) {
  // (1000·S + 12345)/(S² − 2000·S + 1234567)²: poles 1000 ± 484.3i. The
  // first component's denominator reaches past column 42, so its sine
  // follows the factorial after one blank; the second's stands in column 43.
  const TrinomialTransformText text = TrinomialTransformLines(MakeTrinomialTerm(-2000, 1234567, 1000, 12345, 2));
  ASSERT_EQ(text.line_count, 6);
  EXPECT_EQ(text.lines[0], " 1000.0*S+12345.0                  1");
  EXPECT_EQ(text.lines[1], "---------------------  --->  -------*t^(0)* 4.456E-03*e^( 1.000E+03*t)");
  EXPECT_EQ(text.lines[2], "(S^2-2000.0*S+1234567.0)^2         (1-1)! *sin( 4.843E+02*t+ 0.000E+00)");
  EXPECT_EQ(text.lines[5], "                              (2-1)!      *sin( 4.843E+02*t- 1.125E+00)");
}

TEST(TransformLines, SimplePairTakesTheSineFormLines) {
  EXPECT_EQ(ScreenOfTerm(2, 5, 1, 3, 1),
            "   1.0*S+  3.0                  1\n"
            "---------------------  --->  -------*t^(0)*  1.4*e^( -1.0*t)*sin(  2.0*t+  0.8)\n"
            "(S^2+  2.0*S+  5.0)^1         (1-1)!");
  EXPECT_EQ(ScreenOfTerm(1, 1, 1, -1, 1),
            "   1.0*S-  1.0                  1\n"
            "---------------------  --->  -------*t^(0)*  2.0*e^( -0.5*t)*sin(  0.9*t+  2.6)\n"
            "(S^2+  1.0*S+  1.0)^1         (1-1)!");
}

TEST(TransformLines, LineCountsOfEveryKind) {
  struct Case {
    Real M, N;
    int lines[5];  // for k = 1 … 5
  };
  const Case cases[] = {
      {2, 5, {3, 6, 9, 12, 15}},    // complex roots: one component per power of t
      {3, 2, {6, 12, 18, 24, 30}},  // real roots: two per power of t
      {2, 1, {6, 6, 6, 6, 6}},      // double root: always two
  };
  for (const Case& c : cases) {
    for (int k = 1; k <= 5; ++k) {
      EXPECT_EQ(TrinomialTransformLines(MakeTrinomialTerm(c.M, c.N, 1, 1, k)).line_count, c.lines[k - 1])
          << c.M << " " << c.N << " k=" << k;
    }
  }
}

TEST(TransformLines, NegativeValuesTakeTheirSignTexts) {
  // (−S − 4)/(S² − 2S + 10)³, a growing pair: B, C and M take their minus
  // sign texts, N its plus. The components' amplitudes are 0.007716,
  // 0.02361 and 0.05399, their phases π, 1.768 and 0.5404 (worked out with
  // mpmath from the residues at 1 + 3i).
  EXPECT_EQ(ScreenOfTerm(-2, 10, -1, -4, 3),
            "  -1.0*S-  4.0                  1\n"
            "---------------------  --->  -------*t^(0)* 7.716E-03*e^( 1.000E+00*t)\n"
            "(S^2-  2.0*S+ 10.0)^3         (1-1)!      *sin( 3.000E+00*t+ 3.142E+00)\n"
            "                                1\n"
            "                          +  -------*t^(1)* 2.361E-02*e^( 1.000E+00*t)\n"
            "                              (2-1)!      *sin( 3.000E+00*t+ 1.768E+00)\n"
            "                                1\n"
            "                          +  -------*t^(2)* 5.399E-02*e^( 1.000E+00*t)\n"
            "                              (3-1)!      *sin( 3.000E+00*t+ 5.404E-01)");
}

}  // namespace
