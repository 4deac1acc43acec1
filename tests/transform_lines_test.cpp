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
  for (int i = 0; i < text.LineCount; ++i) {
    Write(text.Lines[static_cast<std::size_t>(i)]);
    NewLine();
  }
  for (int row = 1; row <= text.LineCount; ++row) {
    for (int attr : RowAttributes(platform::Run().screen, row)) EXPECT_EQ(attr, 7);
  }
  return ScreenText(platform::Run().screen);
}

TEST(TransformLines, RepeatedComplexPairGivesOneComponentPerPowerOfT) {
  // 2/(S² + 4)² = (sin 2t − 2t·cos 2t)/8.
  EXPECT_EQ(ScreenOfTerm(0, 4, 0, 2, 2),
            "   0.0*S+  2.0                  1\n"
            "---------------------  --->  -------*t^(0)*  0.1*e^(  0.0*t)*sin(  2.0*t+  0.0)\n"
            "(S^2+  0.0*S+  4.0)^2         (1-1)!\n"
            "                                1\n"
            "                          +  -------*t^(1)*  0.3*e^(  0.0*t)*sin(  2.0*t-  1.6)\n"
            "                              (2-1)!");
}

TEST(TransformLines, RealRootsGiveOneComponentPerExponential) {
  // (S − 1)/(S² + S − 2)² = 1/((S − 1)(S + 2)²): e^t/9 − e^(−2t)/9 − t·e^(−2t)/3.
  EXPECT_EQ(ScreenOfTerm(1, -2, 1, -1, 2),
            "   1.0*S-  1.0                  1\n"
            "---------------------  --->  -------*t^(0)*  0.1*e^(  1.0*t)\n"
            "(S^2+  1.0*S-  2.0)^2         (1-1)!\n"
            "                                1\n"
            "                          +  -------*t^(0)* -0.1*e^( -2.0*t)\n"
            "                              (1-1)!\n"
            "                                1\n"
            "                          +  -------*t^(1)*  0.0*e^(  1.0*t)\n"
            "                              (2-1)!\n"
            "                                1\n"
            "                          +  -------*t^(1)* -0.3*e^( -2.0*t)\n"
            "                              (2-1)!");
}

TEST(TransformLines, DoubleRootGivesTwoComponents) {
  // (S + 2)/(S² + 2S + 1)² = (S + 2)/(S + 1)^4: e^(−t)·(t²/2! + t³/3!).
  EXPECT_EQ(ScreenOfTerm(2, 1, 1, 2, 2),
            "   1.0*S+  2.0                  1\n"
            "---------------------  --->  -------*t^(2)*  1.0*e^( -1.0*t)\n"
            "(S^2+  2.0*S+  1.0)^2         (3-1)!\n"
            "                                1\n"
            "                          +  -------*t^(3)*  1.0*e^( -1.0*t)\n"
            "                              (4-1)!");
  // A perfect square at 0 with k = 5: the factorials reach (10-1)!.
  const TrinomialTransformText text = TrinomialTransformLines(MakeTrinomialTerm(0, 0, -1, 0.5, 5));
  ASSERT_EQ(text.LineCount, 6);
  EXPECT_EQ(text.Lines[1], "---------------------  --->  -------*t^(8)* -1.0*e^(  0.0*t)");
  EXPECT_EQ(text.Lines[2], "(S^2+  0.0*S+  0.0)^5         (9-1)!");
  EXPECT_EQ(text.Lines[4], "                          +  -------*t^(9)*  0.5*e^(  0.0*t)");
  EXPECT_EQ(text.Lines[5], "                              (10-1)!");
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
      EXPECT_EQ(TrinomialTransformLines(MakeTrinomialTerm(c.M, c.N, 1, 1, k)).LineCount, c.lines[k - 1])
          << c.M << " " << c.N << " k=" << k;
    }
  }
}

TEST(TransformLines, NegativeValuesTakeTheirSignTexts) {
  // (−S − 4)/(S² − 2S + 10)³, a growing pair: B, C and M take their minus
  // sign texts, N its plus. The components' amplitudes are 0.00772, 0.0236
  // and 0.0540, their phases π, 1.768 and 0.540.
  EXPECT_EQ(ScreenOfTerm(-2, 10, -1, -4, 3),
            "  -1.0*S-  4.0                  1\n"
            "---------------------  --->  -------*t^(0)*  0.0*e^(  1.0*t)*sin(  3.0*t+  3.1)\n"
            "(S^2-  2.0*S+ 10.0)^3         (1-1)!\n"
            "                                1\n"
            "                          +  -------*t^(1)*  0.0*e^(  1.0*t)*sin(  3.0*t+  1.8)\n"
            "                              (2-1)!\n"
            "                                1\n"
            "                          +  -------*t^(2)*  0.1*e^(  1.0*t)*sin(  3.0*t+  0.5)\n"
            "                              (3-1)!");
}

}  // namespace
