// The time grid and the sampled responses (response/sampling.cpp).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>
#include <tuple>
#include <vector>

#include "functions/function_store.hpp"
#include "functions/trinomials.hpp"
#include "response/sampling.hpp"
#include "tests/support/scripted_io.hpp"
#include "tests/support/store_terms.hpp"

namespace {

using testing_support::FreshConsole;

constexpr int Last = SampleCount - 1;

Real Sample(const SampleArray& a, int i) { return a[static_cast<std::size_t>(i)]; }

void SetCounts(int s, int realPoles, int trinomials) {
  FunctionStore.NumRealPoles[static_cast<std::size_t>(s)] = static_cast<std::int16_t>(realPoles);
  FunctionStore.NumTrinomials[static_cast<std::size_t>(s)] = static_cast<std::int16_t>(trinomials);
}

void SetRealPole(int j, int s, Real pole, Real residue, int mult) {
  FunctionStore.Pole(j, s) = pole;
  FunctionStore.Residue(j, s) = residue;
  FunctionStore.PoleMult(j, s) = static_cast<std::int16_t>(mult);
}

// A simple pair Amplitude e^(alpha t) sin(omega t + phase): the term
// (B S + C)/(S^2 + M S + N) with M = -2 alpha, N = alpha^2 + omega^2,
// B = amplitude sin(phase), C + alpha B = amplitude omega cos(phase) (in
// Real: the term means these Reals exactly). Such a term is sampled from its
// own values, computed from these.
void SetSineForm(int j, int s, Real alpha, Real omega, Real amplitude, Real phase) {
  const Real b = amplitude * std::sin(phase);
  FunctionStore.TrinM(j, s) = -2 * alpha;
  FunctionStore.TrinN(j, s) = alpha * alpha + omega * omega;
  FunctionStore.TrinB(j, s) = b;
  FunctionStore.TrinC(j, s) = amplitude * omega * std::cos(phase) - alpha * b;
  FunctionStore.TrinMult(j, s) = 1;
  AnalyseTrinomials(s);
}

// Any complex-pair term (B S + C)/(S^2 + M S + N)^k, analysed as the entry
// dialogue has it analysed.
struct Trinomial {
  Real m, n, b, c;
  int k;
};
void SetTrinomials(int s, const std::vector<Trinomial>& terms) {
  std::vector<testing_support::TypedTrinomial> typed;
  for (const Trinomial& t : terms) typed.push_back({t.m, t.n, t.k, t.b, t.c});
  testing_support::EnterTrinomials(s, typed);
}

void Sample(Real finalInstant) {
  TimeGrid[0] = 0;
  TimeGrid[Last] = finalInstant;
  SampleResponses();
}

TEST(TimeGrid, IsEquallySpacedAndEndsAtTheTypedInstant) {
  FreshConsole();
  FunctionStore.NumFunctions = 1;
  for (const Real tf : {2.0, 3.7, 0.001, 19.99, 9999999.0, 1.0 / 3.0}) {
    Sample(tf);
    EXPECT_EQ(Sample(TimeGrid, 0), 0);
    EXPECT_EQ(Sample(TimeGrid, 1), tf / 200) << tf;
    EXPECT_EQ(Sample(TimeGrid, Last), tf) << tf;
    for (int i = 1; i <= Last; ++i) ASSERT_LT(Sample(TimeGrid, i - 1), Sample(TimeGrid, i)) << tf << " " << i;
  }
  // Final instant 2: i x 2 is exact, so instant i is i / 100 rounded once.
  Sample(2);
  for (int i = 0; i < Last; ++i) ASSERT_EQ(Sample(TimeGrid, i), i / 100.0) << i;
  // Final instant 3.7: i x 3.7 first, then the quotient by 200, gives the
  // double nearest to the decimal; i x (3.7 / 200) or (i / 200) x 3.7 would
  // be one unit in the last place above it.
  Sample(3.7);
  EXPECT_EQ(Sample(TimeGrid, 5), 0.0925);
  EXPECT_EQ(Sample(TimeGrid, 10), 0.185);
  EXPECT_EQ(Sample(TimeGrid, 17), 0.3145);
  EXPECT_EQ(Sample(TimeGrid, 19), 0.3515);
}

TEST(TimeGrid, LastInstantIsNotRecomputed) {
  FreshConsole();
  FunctionStore.NumFunctions = 1;
  // For these instants (200 x tf) / 200 is not tf: element 200 must stay the
  // typed value, not what the grid formula would give.
  // Instant 100 is (100 x tf) / 200, not tf / 2.
  const std::pair<Real, Real> cases[] = {
      {0.007, 0.0035000000000000005},
      {0.013, 0.006500000000000001},
      {0.029, 0.014500000000000002},
      {0.054, 0.027000000000000003},
  };
  for (const auto& [tf, middle] : cases) {
    ASSERT_NE((200.0 * tf) / 200.0, tf);
    Sample(tf);
    EXPECT_EQ(Sample(TimeGrid, Last), tf);
    EXPECT_EQ(Sample(TimeGrid, 100), middle) << tf;
  }
}

TEST(SampleResponses, LeavesTheUnusedElementsAlone) {
  FreshConsole();
  FunctionStore.NumFunctions = 2;
  SetCounts(1, 1, 0);
  SetRealPole(1, 1, -1, 1, 1);
  TimeGrid[SampleCount] = 42;
  Response1[SampleCount] = 43;
  Response2[SampleCapacity - 1] = 44;
  Sample(2);
  EXPECT_EQ(Sample(TimeGrid, SampleCount), 42);
  EXPECT_EQ(Sample(Response1, SampleCount), 43);
  EXPECT_EQ(Sample(Response2, SampleCapacity - 1), 44);
}

TEST(SampleResponses, PoleAtMinusOneGivesExpMinusOneAtTheMiddle) {
  FreshConsole();
  FunctionStore.NumFunctions = 1;
  SetCounts(1, 1, 0);
  SetRealPole(1, 1, -1, 1, 1);
  Sample(2);
  EXPECT_EQ(Sample(TimeGrid, 100), 1);
  EXPECT_EQ(Sample(Response1, 100), std::exp(-1.0));
  EXPECT_EQ(Sample(Response1, 0), 1);
  EXPECT_EQ(Sample(Response1, Last), std::exp(-2.0));
}

TEST(SampleResponses, OneFunctionLeavesResponse2AtZero) {
  FreshConsole();
  FunctionStore.NumFunctions = 1;
  SetCounts(1, 1, 1);
  SetRealPole(1, 1, -1, 1, 1);
  SetSineForm(1, 1, -1, 2, 1, 0.5);
  // Terms of a function 2 left from an earlier cycle must not count.
  SetCounts(2, 1, 1);
  SetRealPole(1, 2, -3, 5, 1);
  SetSineForm(1, 2, -1, 2, 3, 0.5);
  Response2.fill(99);
  Sample(4);
  for (int i = 0; i <= Last; ++i) ASSERT_EQ(Sample(Response2, i), 0) << i;
  EXPECT_NE(Sample(Response1, 0), 0);
}

TEST(SampleResponses, FunctionWithoutTermsIsZero) {
  FreshConsole();
  FunctionStore.NumFunctions = 2;
  SetCounts(1, 0, 0);
  SetCounts(2, 1, 0);
  SetRealPole(1, 2, -1, 2, 1);
  Response1.fill(99);
  Sample(3);
  for (int i = 0; i <= Last; ++i) ASSERT_EQ(Sample(Response1, i), 0) << i;
  EXPECT_EQ(Sample(Response2, 0), 2);
}

TEST(SampleResponses, ValuesAtTimeZero) {
  FreshConsole();
  FunctionStore.NumFunctions = 2;
  // Function 1: multiplicity 1 of each kind.
  SetCounts(1, 1, 1);
  SetRealPole(1, 1, -2, 3.5, 1);
  SetSineForm(1, 1, -1, 2, 1.5, 0.75);
  // Function 2: every term of multiplicity 2 or more is 0 at t = 0.
  SetCounts(2, 2, 2);
  SetRealPole(1, 2, -2, 3.5, 2);
  SetRealPole(2, 2, -1, 7, 2);
  SetTrinomials(2, {{2, 5, 1, 3, 2}, {-1, 1.25, 4, 1.25, 2}});
  Sample(1);
  EXPECT_NEAR(Sample(Response1, 0), 4.522458140035001, 1e-15);  // 1.5 sin 0.75 + 3.5
  EXPECT_EQ(Sample(Response2, 0), 0);
  EXPECT_NE(Sample(Response2, 1), 0);
}

TEST(SampleResponses, EachTermFollowsItsOrderOfOperations) {
  FreshConsole();
  FunctionStore.NumFunctions = 2;
  SetCounts(1, 1, 0);
  SetRealPole(1, 1, -0.7, 3.3, 3);
  SetCounts(2, 0, 1);
  SetSineForm(1, 2, -0.3, 2.1, 1.7, 2.9);
  Sample(7.3);
  // Function 1 is 3.3 t^2 e^(-0.7 t) / 2, function 2 1.7 e^(-0.3 t) sin(2.1 t + 2.9).
  for (int i = 0; i <= Last; ++i) {
    const Real t = Sample(TimeGrid, i);
    ASSERT_NEAR(Sample(Response1, i), 1.65 * t * t * std::exp(-0.7 * t), 1e-15) << i;
    ASSERT_NEAR(Sample(Response2, i), 1.7 * std::exp(-0.3 * t) * std::sin(2.1 * t + 2.9), 2e-15) << i;
  }
  // At these instants ((3.3 x P) x e) / F is not 3.3 x (P x e) / F in the
  // last bit: the values are those of the order written. The pair's are its
  // true values, to a few units in the last place.
  struct At {
    int i;
    Real real, pair;
  };
  const At exact[] = {
      {11, 0.20081519870276282, -0.852901068893873},
      {13, 0.2665050639277181, -1.010263828271401},
      {28, 0.8427358388374491, -1.182045970931982},
      {37, 1.1692646844570624, -0.5897944019660526},
  };
  for (const At& a : exact) {
    EXPECT_EQ(Sample(Response1, a.i), a.real) << a.i;
    EXPECT_NEAR(Sample(Response2, a.i), a.pair, 2e-15) << a.i;
  }
}

TEST(SampleResponses, OtherTrinomialTermsAddInTurnAfterTheRealPoles) {
  // Terms of constant value, where the order of the sums decides the result
  // (1e16 + 1 rounds to 1e16): B S / S^2 = B/S, a double root at 0, is B at
  // every instant.
  FreshConsole();
  FunctionStore.NumFunctions = 2;
  // Function 1: the real pole 1e16, then -1e16 and 1: the sum is 1.
  SetCounts(1, 1, 0);
  SetRealPole(1, 1, 0, 1e16, 1);
  SetTrinomials(1, {{0, 0, -1e16, 0, 1}, {0, 0, 1, 0, 1}});
  // Function 2: 1, then 1e16 (which absorbs the 1 in Real), then -1e16:
  // the sum, 0 in Real, is computed again exactly: 1.
  SetCounts(2, 0, 0);
  SetTrinomials(2, {{0, 0, 1, 0, 1}, {0, 0, 1e16, 0, 1}, {0, 0, -1e16, 0, 1}});
  Sample(12);
  for (int i = 0; i <= Last; ++i) {
    ASSERT_EQ(Sample(Response1, i), 1) << i;
    ASSERT_EQ(Sample(Response2, i), 1) << i;
  }
}

TEST(SampleResponses, RepeatedPairRealRootsAndDoubleRootGiveTheirTransforms) {
  struct Case {
    const char* name;
    Trinomial term;
    Real (*f)(Real);
  };
  const std::vector<Case> cases = {
      {"1/(S^2+1)^2", {0, 1, 0, 1, 2}, [](Real t) { return (std::sin(t) - t * std::cos(t)) / 2; }},
      {"S/(S^2+1)^2", {0, 1, 1, 0, 2}, [](Real t) { return t * std::sin(t) / 2; }},
      {"(S+1)/(S^2+3S+2)", {3, 2, 1, 1, 1}, [](Real t) { return std::exp(-2 * t); }},
      {"1/(S^2+3S+2)^2", {3, 2, 0, 1, 2},
       [](Real t) { return (t - 2) * std::exp(-t) + (t + 2) * std::exp(-2 * t); }},
      {"(2S+1)/(S+1)^2", {2, 1, 2, 1, 1}, [](Real t) { return std::exp(-t) * (2 - t); }},
      {"(2S+1)/(S+1)^6", {2, 1, 2, 1, 3},
       [](Real t) { return std::exp(-t) * (2 * t * t * t * t / 24 - t * t * t * t * t / 120); }},
  };
  for (const Case& c : cases) {
    FreshConsole();
    FunctionStore.NumFunctions = 1;
    SetTrinomials(1, {c.term});
    Sample(15);
    Real largest = 0;
    for (int i = 0; i <= Last; ++i) largest = std::max(largest, std::fabs(c.f(Sample(TimeGrid, i))));
    for (int i = 0; i <= Last; ++i) {
      const Real t = Sample(TimeGrid, i);
      ASSERT_NEAR(Sample(Response1, i), c.f(t), 1e-12 * largest) << c.name << " at t = " << t;
    }
  }
}

TEST(SampleResponses, SimplePairWithNearlyCoincidentRootsStaysAccurate) {
  // (S - 2)/(S^2 + 2S + N) with N just above 1: roots -1 +- i Omega with
  // Omega from 1e-2 down to 1e-8. The sine form's amplitude grows as
  // 3/Omega, and so would the error of its phase.
  for (const Real excess : {4e-4, 4e-8, 1e-10, 1e-14, 0x1p-52}) {
    FreshConsole();
    FunctionStore.NumFunctions = 1;
    const Real n = 1 + excess;
    SetTrinomials(1, {{2, n, 1, -2, 1}});
    Sample(9);
    const Real omega = std::sqrt(n * 4 - 4) / 2;  // exact: 4n - 4 loses nothing
    auto f = [omega](Real t) { return std::exp(-t) * (std::cos(omega * t) - 3 * std::sin(omega * t) / omega); };
    Real largest = 0;
    for (int i = 0; i <= Last; ++i) largest = std::max(largest, std::fabs(f(Sample(TimeGrid, i))));
    for (int i = 0; i <= Last; ++i) {
      const Real t = Sample(TimeGrid, i);
      ASSERT_NEAR(Sample(Response1, i), f(t), 1e-9 * largest) << "N = 1 + " << excess << " at t = " << t;
    }
  }
}

TEST(SampleResponses, RealPolesComeFirstEachKindInIncreasingOrder) {
  // Sums in which the order decides the result: 1e16 + 1 rounds to 1e16.
  FreshConsole();
  FunctionStore.NumFunctions = 2;
  const Real halfPi = std::numbers::pi / 2;  // sin gives exactly 1
  // Function 1: real poles 1e16, then -1e16 (sum 0), then a pair worth 1.
  SetCounts(1, 2, 1);
  SetRealPole(1, 1, 0, 1e16, 1);
  SetRealPole(2, 1, 0, -1e16, 1);
  SetSineForm(1, 1, 0, 0, 1, halfPi);
  // Function 2: 1, then 1e16 (absorbs the 1 in Real), then -1e16: the
  // sum that Real makes 0 is computed again exactly.
  SetCounts(2, 3, 0);
  SetRealPole(1, 2, 0, 1, 1);
  SetRealPole(2, 2, 0, 1e16, 1);
  SetRealPole(3, 2, 0, -1e16, 1);
  Sample(5);
  for (int i = 0; i <= Last; ++i) {
    ASSERT_EQ(Sample(Response1, i), 1) << i;
    ASSERT_EQ(Sample(Response2, i), 1) << i;
  }
}

TEST(SampleResponses, ATermWithAZeroCoefficientIsZeroWhereItsExponentialOverflows) {
  // Beside e^(-0.1 t), a term whose exponential leaves the range of Real
  // after t = 7.1 but whose coefficient is 0: the sum stays e^(-0.1 t), in
  // [0.37, 1], up to t = 10; 0 x inf never turns it into NaN.
  struct Case {
    const char* what;
    Real pole, residue;
    int mult;
    std::vector<Trinomial> trinomials;
  };
  const Case cases[] = {
      {"real pole 100, residue 0", 100, 0, 1, {}},
      {"real pole 100, residue 0, multiplicity 3", 100, 0, 3, {}},
      {"real pole 100, residue -0", 100, -0.0, 1, {}},
      {"simple pair 100 +- 1000i, B = C = 0", 0, 0, 1, {{-200, 1e6, 0, 0, 1}}},
      {"repeated pair 100 +- 1000i, B = C = 0", 0, 0, 1, {{-200, 1e6, 0, 0, 2}}},
      {"real roots 100 and -1, B = C = 0", 0, 0, 1, {{-99, -100, 0, 0, 1}}},
      {"double root 100, B = C = 0", 0, 0, 1, {{-200, 1e4, 0, 0, 1}}},
      {"real roots 100 and -1, the root 100 cancelled: 1/(S + 1)", 0, 0, 1, {{-99, -100, 1, -100, 1}}},
  };
  for (const Case& c : cases) {
    FreshConsole();
    FunctionStore.NumFunctions = 1;
    SetCounts(1, 2, 0);
    SetRealPole(1, 1, c.pole, c.residue, c.mult);
    SetRealPole(2, 1, -0.1, 1, 1);
    SetTrinomials(1, c.trinomials);
    Sample(10);
    const bool cancelled = !c.trinomials.empty() && c.trinomials[0].b != 0;
    for (int i = 0; i <= Last; ++i) {
      const Real t = Sample(TimeGrid, i);
      const Real expected = std::exp(-0.1 * t) + (cancelled ? std::exp(-t) : 0.0);
      if (cancelled) {
        ASSERT_NEAR(Sample(Response1, i), expected, 1e-12) << c.what << " at t = " << t;
      } else {
        ASSERT_EQ(Sample(Response1, i), expected) << c.what << " at t = " << t;
      }
    }
  }
}

TEST(SampleResponses, ExponentsBeyondTheRangeGiveIeeeValues) {
  FreshConsole();
  FunctionStore.NumFunctions = 2;
  // e^(1000 t) overflows once t passes about 0.71; e^(-1000 t) underflows.
  SetCounts(1, 2, 0);
  SetRealPole(1, 1, 1000, 1, 1);
  SetRealPole(2, 1, -0.01, 1, 1);
  SetCounts(2, 2, 1);
  SetRealPole(1, 2, -1000, 1, 1);
  SetRealPole(2, 2, -1, 1, 1);
  SetSineForm(1, 2, 800, 1, 1, 0.5);
  Sample(999);
  const Real inf = std::numeric_limits<Real>::infinity();
  EXPECT_EQ(Sample(Response1, Last), inf);
  EXPECT_TRUE(std::isfinite(Sample(Response1, 0)));
  // The growing pair swings to +-inf (or NaN when its sine is 0).
  EXPECT_FALSE(std::isfinite(Sample(Response2, Last)));
  // Without the pair, the vanishing term (below e^(-45) from the first
  // instant after 0 on) is lost in the sum, which is e^(-t).
  SetCounts(2, 2, 0);
  Sample(9);
  for (int i = 1; i <= Last; ++i) {
    const Real t = Sample(TimeGrid, i);
    ASSERT_EQ(Sample(Response2, i), std::exp(-t)) << i;
  }
  EXPECT_EQ(Sample(Response2, Last), std::exp(-9.0));
}

// Terms of opposite signs that both leave the range would give inf - inf:
// the sample goes to the edge of the one that grows fastest, by its
// exponent, then by its power of t.
TEST(SampleResponses, OverflowingTermsOfOppositeSignsGiveTheEdgeOfTheFastest) {
  const Real inf = std::numeric_limits<Real>::infinity();
  struct Case {
    const char* what;
    std::vector<std::tuple<Real, Real, int>> poles;  // pole, residue, multiplicity
    std::vector<Trinomial> trinomials;
    Real final_instant;
    Real edge;
  };
  const std::vector<Case> cases = {
      {"e^(88 t) - e^(88.5 t) + e^(-t)", {{88, 1, 1}, {88.5, -1, 1}, {-1, 1, 1}}, {}, 9, -inf},
      {"the same, the other order", {{88.5, -1, 1}, {-1, 1, 1}, {88, 1, 1}}, {}, 9, -inf},
      {"t e^(100 t) - e^(100 t)", {{100, -1, 1}, {100, 1, 2}}, {}, 9, inf},
      {"-t e^(100 t) + e^(100 t)", {{100, 1, 1}, {100, -1, 2}}, {}, 9, -inf},
      // A repeated pair whose t e^(120 t) part dominates the pole at 110.
      {"a repeated pair at 120 and a pole at 110", {{110, 1, 1}}, {{-240, 14401, 0, 1, 2}}, 9, 0},
      // Two real roots 120 and -1 against a pole at 110.
      {"real roots 120 and -1, a pole at 110", {{110, 1, 1}}, {{-119, -120, 0, -1, 1}}, 9, -inf},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FreshConsole();
    FunctionStore.NumFunctions = 1;
    SetCounts(1, static_cast<int>(c.poles.size()), 0);
    for (std::size_t i = 0; i < c.poles.size(); ++i) {
      const auto [pole, residue, mult] = c.poles[i];
      SetRealPole(static_cast<int>(i) + 1, 1, pole, residue, mult);
    }
    SetTrinomials(1, c.trinomials);
    Sample(c.final_instant);
    EXPECT_TRUE(std::isinf(Sample(Response1, Last)));
    if (c.edge != 0) {
      EXPECT_EQ(Sample(Response1, Last), c.edge);
    }
    int beyond = 0;
    for (int i = 0; i <= Last; ++i) {
      ASSERT_FALSE(std::isnan(Sample(Response1, i))) << "at t = " << Sample(TimeGrid, i);
      if (std::isinf(Sample(Response1, i))) ++beyond;
    }
    EXPECT_GT(beyond, 1);
  }
  // The first case: finite up to t = 8.01, from 8.055 on at the lower edge
  // (e^(88.5 t) leaves the range after t = 8.02, e^(88 t) after 8.066).
  FreshConsole();
  FunctionStore.NumFunctions = 1;
  SetCounts(1, 3, 0);
  SetRealPole(1, 1, 88, 1, 1);
  SetRealPole(2, 1, 88.5, -1, 1);
  SetRealPole(3, 1, -1, 1, 1);
  Sample(9);
  for (int i = 0; i <= Last; ++i) {
    const Real t = Sample(TimeGrid, i);
    if (t <= 8.01) {
      ASSERT_TRUE(std::isfinite(Sample(Response1, i))) << t;
    } else {
      ASSERT_EQ(Sample(Response1, i), -inf) << t;
    }
  }
}

}  // namespace
