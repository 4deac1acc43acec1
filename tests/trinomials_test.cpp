// The complex-pair analysis: the worked table, the phase rules, plain zeros,
// and the terms that have no sine form.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "functions/function_store.hpp"
#include "functions/trinomials.hpp"
#include "tests/support/store_terms.hpp"

namespace {

struct Term {
  Real m, n, b, c;
};

// Enters the terms as function s and analyses it.
void Analyse(const std::vector<Term>& terms, int s = 1) {
  ResetFunctionStore();
  std::vector<testing_support::TypedTrinomial> typed;
  for (const Term& t : terms) typed.push_back({t.m, t.n, 1, t.b, t.c});
  testing_support::EnterTrinomials(s, typed);
}

constexpr Real HalfPi = 1.5707963267941523;

TEST(AnalyseTrinomials, WorkedTable) {
  struct Row {
    Term term;
    Real alpha, omega, amplitude, phase;
  };
  const std::vector<Row> table = {
      {{2, 5, 1, 3}, -1, 2, 1.41421356, 0.78539816},
      {{2, 2, 1, 1}, -1, 1, 1, HalfPi},
      {{1, 1, 1, -1}, -0.5, 0.8660254, 2, 2.6179939},
      {{-2, -3, -1, -4}, 1, 2, 2.6925824, 3.5220990},
      {{0, 4, 0, 2}, 0, 2, 1, 0},
      {{3, 2, 1, 0}, -1.5, 0.5, 3.1622777, 2.8198421},
      {{0, 1, 0, 0}, 0, 1, 0, 0},
  };
  for (int s = 1; s <= 2; ++s) {
    for (std::size_t i = 0; i < table.size(); ++i) {
      SCOPED_TRACE(testing::Message() << "row " << i + 1 << ", function " << s);
      const Row& row = table[i];
      Analyse({row.term}, s);
      EXPECT_NEAR(FunctionStore.Alpha(1, s), row.alpha, 5e-8);
      EXPECT_NEAR(FunctionStore.Omega(1, s), row.omega, 5e-8);
      EXPECT_NEAR(FunctionStore.Amplitude(1, s), row.amplitude, 5e-8);
      EXPECT_NEAR(FunctionStore.Phase(1, s), row.phase, 5e-8);
      EXPECT_FALSE(std::signbit(FunctionStore.Alpha(1, s)) && FunctionStore.Alpha(1, s) == 0);
    }
  }
}

TEST(AnalyseTrinomials, AllTermsOfTheFunctionInOnePass) {
  Analyse({{2, 5, 1, 3}, {-2, -3, -1, -4}, {0, 1, 0, 0}}, 2);
  EXPECT_EQ(FunctionStore.Alpha(1, 2), -1);
  EXPECT_EQ(FunctionStore.Alpha(2, 2), 1);
  EXPECT_EQ(FunctionStore.Omega(3, 2), 1);
  EXPECT_EQ(FunctionStore.Alpha(1, 1), 0);  // function 1 untouched
}

TEST(AnalyseTrinomials, ExactValuesOfTheOperationOrder) {
  Analyse({{2, 5, 1, 3}});
  EXPECT_EQ(FunctionStore.Alpha(1, 1), -1.0);
  EXPECT_EQ(FunctionStore.Omega(1, 1), 2.0);
  EXPECT_EQ(FunctionStore.Amplitude(1, 1), 1.4142135623730951);  // the square root of 2
  EXPECT_EQ(FunctionStore.Phase(1, 1), 0.7853981633974483);      // atan 1
  // S^2 + S + 1 with B = 1, C = -1: Omega = sqrt 3 / 2; D = (-1 - 0.5) / Omega
  // comes out one unit in the last place beyond -sqrt 3, the amplitude
  // sqrt(D^2 + 1) as exactly 2, and the phase atan(1 / D) plus the 40-bit pi
  // just short of 5 pi / 6.
  Analyse({{1, 1, 1, -1}});
  EXPECT_EQ(FunctionStore.Omega(1, 1), 0.8660254037844386);
  EXPECT_EQ(FunctionStore.Amplitude(1, 1), 2.0);
  EXPECT_EQ(FunctionStore.Phase(1, 1), 2.617993877990006);
}

TEST(AnalyseTrinomials, PhaseRules) {
  struct Case {
    Term term;  // with M = 0, N = 4: Omega = 2 and D = C / 2
    Real phase;
  };
  const std::vector<Case> cases = {
      {{0, 4, 0, 0}, 0},                                        // a: D = 0, B = 0
      {{0, 4, 3, 0}, HalfPi},                                   // b: D = 0, B > 0
      {{0, 4, -3, 0}, -HalfPi},                                 // c: D = 0, B < 0
      {{0, 4, -1, 2}, -0.7853981633974483},  // d: D > 0: atan(-1)
      {{0, 4, -1, -2}, 3.926990816985753},   // e: D < 0, B < 0: atan 1 + pi (40-bit), above pi
      {{0, 4, 1, -2}, 2.3561944901908562},   // e: D < 0, B > 0: atan(-1) + pi (40-bit)
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "B " << c.term.b << ", C " << c.term.c);
    Analyse({c.term});
    EXPECT_EQ(FunctionStore.Phase(1, 1), c.phase);
  }
  Analyse({{0, 4, -1, -2}});
  EXPECT_NEAR(FunctionStore.Phase(1, 1), 3.927, 1e-3);  // 5 pi / 4, not -3 pi / 4
}

TEST(AnalyseTrinomials, AlphaIsAPlainZeroForEitherZero) {
  for (Real m : {0.0, -0.0}) {
    Analyse({{m, 4, 1, 2}});
    EXPECT_EQ(FunctionStore.Alpha(1, 1), 0);
    EXPECT_FALSE(std::signbit(FunctionStore.Alpha(1, 1)));
  }
}

TEST(AnalyseTrinomials, RealRootsAndNegativeNStillGetASineForm) {
  Analyse({{3, 2, 1, 0}, {1, -2, 1, 1}});
  EXPECT_EQ(FunctionStore.Omega(1, 1), 0.5);
  EXPECT_EQ(FunctionStore.Omega(2, 1), 1.5);  // the square root of |1 - 4 (-2)|, halved
  EXPECT_NEAR(FunctionStore.Amplitude(1, 1), 3.1622777, 5e-8);
}

TEST(AnalyseTrinomials, APerfectSquareHasNoSineForm) {
  // S^2 + 2 S + 1 = (S + 1)^2: Omega = 0, and Amplitude and Phase are 0.
  Analyse({{2, 1, 1, 3}, {2, 5, 1, 3}});
  EXPECT_EQ(FunctionStore.Alpha(1, 1), -1);
  EXPECT_EQ(FunctionStore.Omega(1, 1), 0);
  EXPECT_EQ(FunctionStore.Amplitude(1, 1), 0);
  EXPECT_EQ(FunctionStore.Phase(1, 1), 0);
  // The term after it is analysed as usual.
  EXPECT_EQ(FunctionStore.Omega(2, 1), 2);
  EXPECT_NEAR(FunctionStore.Amplitude(2, 1), 1.41421356, 5e-8);
  // M = 0, N = 0: Alpha is a plain zero.
  Analyse({{2, 1, 1, -3}, {0, 0, 0, 5}});
  EXPECT_EQ(FunctionStore.Omega(2, 1), 0);
  EXPECT_EQ(FunctionStore.Amplitude(2, 1), 0);
  EXPECT_FALSE(std::signbit(FunctionStore.Alpha(2, 1)));
}

TEST(AnalyseTrinomials, AHugeDHasNoSineForm) {
  // Omega = 1e-19 beside C = 1e20: D = 1e39 leaves the range of Real.
  Analyse({{0, 1e-38, 1, 1e20}});
  EXPECT_EQ(FunctionStore.Alpha(1, 1), 0);
  EXPECT_EQ(FunctionStore.Amplitude(1, 1), 0);
  EXPECT_EQ(FunctionStore.Phase(1, 1), 0);
  EXPECT_TRUE(std::isfinite(FunctionStore.Omega(1, 1)));
  // Just inside the range the sine form stays.
  Analyse({{0, 1e-38, 1, 1e18}});
  EXPECT_NEAR(FunctionStore.Amplitude(1, 1), 1e37, 1e25);
}

TEST(AnalyseTrinomials, ASineFormReturnsWhenTheTermIsEnteredAgain) {
  Analyse({{2, 1, 1, 3}});
  ASSERT_EQ(FunctionStore.Amplitude(1, 1), 0);
  FunctionStore.TrinN(1, 1) = 5;
  AnalyseTrinomials(1);
  EXPECT_EQ(FunctionStore.Omega(1, 1), 2);
  EXPECT_NEAR(FunctionStore.Amplitude(1, 1), 1.41421356, 5e-8);
}

TEST(AnalyseTrinomials, NoTermsChangeNothing) {
  ResetFunctionStore();
  FunctionStore.TrinM(1, 1) = 2;
  FunctionStore.TrinN(1, 1) = 5;
  FunctionStore.Alpha(1, 1) = 42;
  FunctionStore.Omega(1, 1) = 43;
  const FunctionStoreRecord before = FunctionStore;
  AnalyseTrinomials(1);
  EXPECT_EQ(FunctionStore.Alpha(1, 1), 42);
  EXPECT_EQ(FunctionStore.Omega(1, 1), 43);
  EXPECT_EQ(FunctionStore.Amplitude.entries, before.Amplitude.entries);
  EXPECT_EQ(FunctionStore.Phase.entries, before.Phase.entries);
}

TEST(AnalyseTrinomials, TermsBeyondTheCountAreLeftAsTheyWere) {
  Analyse({{2, 5, 1, 3}, {2, 2, 1, 1}});
  FunctionStore.NumTrinomials[1] = 1;
  FunctionStore.TrinM(1, 1) = -2;
  FunctionStore.TrinM(2, 1) = 100;
  AnalyseTrinomials(1);
  EXPECT_EQ(FunctionStore.Alpha(1, 1), 1);
  EXPECT_EQ(FunctionStore.Alpha(2, 1), -1);
}

}  // namespace
