// Exact inverse transforms of trinomial terms: the kinds, the components,
// the values against high-precision references, and the scan exponents.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <limits>
#include <map>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

#include "functions/function_store.hpp"
#include "functions/trinomial_transforms.hpp"
#include "functions/trinomials.hpp"
#include "numbers/exact.hpp"
#include "numbers/number_texts.hpp"
#include "tests/support/store_terms.hpp"

namespace {

// The exact value of x typed as its shortest decimal text.
Exact Typed(Real x) { return ExactOfTypedText(ShortestRealText(x)); }

constexpr Real Pi = std::numbers::pi;

// The instants of the time grid of a final instant tf.
Real GridInstant(int i, Real tf) { return ((static_cast<Real>(i) * (tf - 0.0)) / 200.0) + 0.0; }

struct ReferenceCase {
  std::string name;
  Real M = 0, N = 0, B = 0, C = 0, tf = 0, tolerance = 0;
  int k = 0;
  std::vector<Real> values;
};

// Reads tests/data/trinomial_reference.txt, written by
// tests/reference/trinomial_reference.py with mpmath.
std::vector<ReferenceCase> ReadReference() {
  std::ifstream in(std::string(ANTI_SOURCE_DIR) + "/tests/data/trinomial_reference.txt");
  std::vector<ReferenceCase> cases;
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    if (line.rfind("case ", 0) == 0) {
      const std::size_t bar = line.find('|');
      ReferenceCase c;
      c.name = line.substr(5, bar - 6);
      std::istringstream fields(line.substr(bar + 1));
      fields >> c.M >> c.N >> c.B >> c.C >> c.k >> c.tf >> c.tolerance;
      cases.push_back(c);
    } else {
      cases.back().values.push_back(std::stod(line));
    }
  }
  return cases;
}

TEST(TrinomialTransforms, AgreeWithTheHighPrecisionReference) {
  const std::vector<ReferenceCase> cases = ReadReference();
  ASSERT_EQ(cases.size(), 115u);
  std::map<std::pair<TrinomialKind, int>, int> covered;
  Real worst_separate = 0;
  Real worst_close = 0;
  for (const ReferenceCase& c : cases) {
    ASSERT_EQ(c.values.size(), 201u) << c.name;
    const TrinomialTerm term = MakeTrinomialTerm(c.M, c.N, c.B, c.C, c.k);
    ++covered[{term.kind, c.k}];
    Real largest = 0;
    for (Real v : c.values) largest = std::max(largest, std::fabs(v));
    Real error = 0;
    for (int i = 0; i <= 200; ++i) {
      const Real value = EvaluateTrinomialTerm(term, GridInstant(i, c.tf));
      ASSERT_TRUE(std::isfinite(value)) << c.name << " i=" << i;
      error = std::max(error, std::fabs(value - c.values[static_cast<std::size_t>(i)]));
    }
    const Real relative = error / largest;
    EXPECT_LE(relative, c.tolerance) << c.name;
    Real& worst = c.tolerance == 1e-9 ? worst_separate : worst_close;
    worst = std::max(worst, relative);
  }
  for (TrinomialKind kind : {TrinomialKind::ComplexRoots, TrinomialKind::RealRoots, TrinomialKind::DoubleRoot}) {
    for (int k = 1; k <= 5; ++k) {
      EXPECT_GE((covered[std::pair{kind, k}]), 3) << static_cast<int>(kind) << " k=" << k;
    }
  }
  RecordProperty("worst_relative_error", std::to_string(worst_separate));
  RecordProperty("worst_relative_error_close_roots", std::to_string(worst_close));
  std::printf("worst error / largest |value|: %.3g (roots apart), %.3g (roots within 1e-6)\n",
              worst_separate, worst_close);
}

TEST(TrinomialTransforms, RepeatedPairAndRealRootsGiveTheTableTransforms) {
  // 1/(S²+1)² is (sin t − t·cos t)/2.
  const TrinomialTerm squared = MakeTrinomialTerm(0, 1, 0, 1, 2);
  // (S + 1)/(S² + 3S + 2) = 1/(S + 2) is e^(−2t).
  const TrinomialTerm cancelled = MakeTrinomialTerm(3, 2, 1, 1, 1);
  for (int i = 0; i <= 200; ++i) {
    const Real t = GridInstant(i, 20.0);
    EXPECT_NEAR(EvaluateTrinomialTerm(squared, t), (std::sin(t) - t * std::cos(t)) / 2, 1e-13) << t;
    EXPECT_NEAR(EvaluateTrinomialTerm(cancelled, t), std::exp(-2 * t), 1e-15) << t;
  }
  ASSERT_EQ(squared.kind, TrinomialKind::ComplexRoots);
  ASSERT_EQ(squared.component_count, 2);
  EXPECT_DOUBLE_EQ(squared.components[0].coefficient, 0.5);  // sin t / 2
  EXPECT_EQ(squared.components[0].Phase, 0.0);
  EXPECT_DOUBLE_EQ(squared.components[1].coefficient, 0.5);  // −t·cos t / 2 = t·sin(t − π/2) / 2
  EXPECT_DOUBLE_EQ(squared.components[1].Phase, -Pi / 2);

  ASSERT_EQ(cancelled.kind, TrinomialKind::RealRoots);
  ASSERT_EQ(cancelled.component_count, 2);
  EXPECT_EQ(cancelled.root1, -1.0);
  EXPECT_EQ(cancelled.root2, -2.0);
  EXPECT_EQ(cancelled.components[0].coefficient, 0.0);
  EXPECT_EQ(cancelled.components[0].exponent, -1.0);
  EXPECT_EQ(cancelled.components[1].coefficient, 1.0);
  EXPECT_EQ(cancelled.components[1].exponent, -2.0);
}

TEST(TrinomialTransforms, KindsFollowTheSignOfTheDiscriminant) {
  struct Case {
    Real M, N;
    TrinomialKind kind;
  };
  const Case cases[] = {
      {2, 5, TrinomialKind::ComplexRoots}, {0, 1e-300, TrinomialKind::ComplexRoots},
      {3, 2, TrinomialKind::RealRoots},    {1, -2, TrinomialKind::RealRoots},
      {0, -1, TrinomialKind::RealRoots},   {2, 1, TrinomialKind::DoubleRoot},
      {0, 0, TrinomialKind::DoubleRoot},   {-3, 2.25, TrinomialKind::DoubleRoot},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ClassifyTrinomial(c.M, c.N), c.kind) << c.M << " " << c.N;
    EXPECT_EQ(MakeTrinomialTerm(c.M, c.N, 1, 1, 2).kind, c.kind);
  }
  // Only a simple pair of complex roots is the analysis's own sine form; one
  // whose roots nearly coincide is listed so but sampled exactly.
  struct FormCase {
    Real M, N, B, C;
    int k;
    TrinomialForm form;
  };
  const FormCase forms[] = {
      {2, 5, 1, 3, 1, TrinomialForm::SineForm},
      {0, 4, 0, 2, 1, TrinomialForm::SineForm},
      {2, 1.0004, 1, -2, 1, TrinomialForm::SineFormOfCloseRoots},
      {2, 5, 1, 3, 2, TrinomialForm::Components},
      {3, 2, 1, 0, 1, TrinomialForm::Components},
      {2, 1, 1, 0, 1, TrinomialForm::Components},
      // An Omega so small that D leaves the range of Real has no sine form.
      {0, 1e-300, 0, 1e30, 1, TrinomialForm::Components},
  };
  for (const FormCase& c : forms) {
    const TrinomialTerm term = MakeTrinomialTerm(c.M, c.N, c.B, c.C, c.k);
    EXPECT_EQ(term.form, c.form) << c.M << " " << c.N << " " << c.k;
    EXPECT_EQ(ListedAsSineForm(term), c.form != TrinomialForm::Components);
  }
}

// The listing, the pole scan and the sampling share one made term, made
// again as soon as a typed value changes.
TEST(TrinomialTerm, StoredTermIsMadeAgainWhenATypedValueChanges) {
  ResetFunctionStore();
  testing_support::EnterTrinomials(1, {{2, 5, 1, 1, 3}});
  const TrinomialTerm* first = &StoredTrinomialTerm(1, 1);
  EXPECT_EQ(first, &StoredTrinomialTerm(1, 1));
  EXPECT_EQ(first->mult, 1);
  FunctionStore.TrinMult(1, 1) = 2;
  EXPECT_EQ(StoredTrinomialTerm(1, 1).mult, 2);
  FunctionStore.TrinC(1, 1) = -0.0;
  EXPECT_EQ(std::signbit(StoredTrinomialTerm(1, 1).C), true);
  FunctionStore.TrinN(1, 1) = 1;
  EXPECT_EQ(StoredTrinomialTerm(1, 1).kind, TrinomialKind::DoubleRoot);
  ResetFunctionStore();
}

TEST(TrinomialTransforms, SimplePairKeepsTheAnalysisSineForm) {
  struct Case {
    Real M, N, B, C, alpha, omega, amplitude, phase;
  };
  // The analysis's worked values.
  const Case cases[] = {
      {2, 5, 1, 3, -1, 2, 1.41421356, 0.78539816},
      {2, 2, 1, 1, -1, 1, 1, 1.5707963267941523},
      {1, 1, 1, -1, -0.5, 0.8660254, 2, 2.6179939},
      {-2, -3, -1, -4, 1, 2, 2.6925824, 3.5220990},  // real roots, k = 1: not the sine form
      {0, 4, 0, 2, 0, 2, 1, 0},
      {0, 1, 0, 0, 0, 1, 0, 0},
  };
  for (const Case& c : cases) {
    const TrinomialTerm term = MakeTrinomialTerm(c.M, c.N, c.B, c.C, 1);
    EXPECT_EQ(term.Alpha, c.alpha);
    if (c.M == 0) {
      EXPECT_FALSE(std::signbit(term.Alpha));
    }
    EXPECT_NEAR(term.Omega, c.omega, 1e-7);
    if (term.kind != TrinomialKind::ComplexRoots) continue;
    ASSERT_EQ(term.component_count, 1);
    EXPECT_NEAR(term.components[0].coefficient, c.amplitude, 1e-7) << c.M << " " << c.N;
    EXPECT_NEAR(term.components[0].Phase, c.phase, 1e-7);
    EXPECT_EQ(term.components[0].exponent, term.Alpha);
    EXPECT_EQ(term.components[0].Omega, term.Omega);
    // The same phase to the bit as the analysis, with its 40-bit pi/2.
    if (c.M == 2 && c.N == 2) {
      EXPECT_EQ(term.components[0].Phase, 1.5707963267941523);
    }
    // The transform worked out by hand, without the sine form: with
    // a = -M / 2 and w = sqrt(N - M^2 / 4), (B S + C) / ((S - a)^2 + w^2)
    // is e^(a t) (B cos w t + (C + B a) / w sin w t).
    const Real a = -c.M / 2, w = std::sqrt(c.N - c.M * c.M / 4);
    for (Real t : {0.0, 0.3, 1.7, 4.0}) {
      const Real by_hand = std::exp(a * t) * (c.B * std::cos(w * t) + (c.C + c.B * a) / w * std::sin(w * t));
      EXPECT_NEAR(EvaluateTrinomialTerm(term, t), by_hand, 1e-11) << t;
    }
  }
}

TEST(TrinomialTransforms, ComponentsOfEveryKind) {
  // 2/(S²+4)² = (sin 2t − 2t·cos 2t)/8.
  const TrinomialTerm pair = MakeTrinomialTerm(0, 4, 0, 2, 2);
  ASSERT_EQ(pair.component_count, 2);
  EXPECT_EQ(pair.components[0].power, 0);
  EXPECT_EQ(pair.components[0].coefficient, 0.125);
  EXPECT_EQ(pair.components[0].Phase, 0.0);
  EXPECT_FALSE(std::signbit(pair.components[0].Phase));
  EXPECT_EQ(pair.components[1].power, 1);
  EXPECT_EQ(pair.components[1].coefficient, 0.25);
  EXPECT_EQ(pair.components[1].Phase, -Pi / 2);
  for (const TrinomialComponent& c : pair.components) {
    EXPECT_GE(c.coefficient, 0);
    EXPECT_GT(c.Phase, -Pi);
    EXPECT_LE(c.Phase, Pi);
  }

  // (S − 1)/(S² + S − 2)^2 with roots 1 and −2: 2k components, by power.
  const TrinomialTerm real = MakeTrinomialTerm(1, -2, 1, -1, 2);
  ASSERT_EQ(real.component_count, 4);
  EXPECT_EQ(real.root1, 1.0);
  EXPECT_EQ(real.root2, -2.0);
  const int powers[] = {0, 0, 1, 1};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(real.components[static_cast<std::size_t>(i)].power, powers[i]);
    EXPECT_EQ(real.components[static_cast<std::size_t>(i)].exponent, i % 2 == 0 ? 1.0 : -2.0);
  }
  // (S − 1)/((S − 1)²(S + 2)²) = 1/((S − 1)(S + 2)²):
  // e^t/9 − e^(−2t)/9 − t·e^(−2t)/3.
  EXPECT_NEAR(real.components[0].coefficient, 1.0 / 9, 1e-16);
  EXPECT_NEAR(real.components[1].coefficient, -1.0 / 9, 1e-16);
  EXPECT_NEAR(real.components[2].coefficient, 0.0, 1e-16);
  EXPECT_NEAR(real.components[3].coefficient, -1.0 / 3, 1e-16);

  // (2S + 1)/(S² + 2S + 1)^3: e^(−t)·(2·t^4/4! − t^5/5!).
  const TrinomialTerm square = MakeTrinomialTerm(2, 1, 2, 1, 3);
  ASSERT_EQ(square.component_count, 2);
  EXPECT_EQ(square.components[0].power, 4);
  EXPECT_EQ(square.components[0].coefficient, 2.0);
  EXPECT_EQ(square.components[1].power, 5);
  EXPECT_EQ(square.components[1].coefficient, -1.0);
  EXPECT_EQ(square.components[1].exponent, -1.0);
  const Real t = 1.5;
  EXPECT_NEAR(EvaluateTrinomialTerm(square, t),
              std::exp(-t) * (2 * std::pow(t, 4) / 24 - std::pow(t, 5) / 120), 1e-15);
}

TEST(TrinomialTransforms, ScanTakesBothRealRoots) {
  // S² + S − 2 has the root +1, while Alpha is −0.5.
  const TrinomialExponents real = ScanExponents(MakeTrinomialTerm(1, -2, 1, 0, 1));
  ASSERT_EQ(real.count, 2);
  EXPECT_EQ(real.values[0], 1.0);
  EXPECT_EQ(real.values[1], -2.0);

  const TrinomialExponents pair = ScanExponents(MakeTrinomialTerm(-2, 5, 1, 0, 2));
  ASSERT_EQ(pair.count, 1);
  EXPECT_EQ(pair.values[0], 1.0);
  const TrinomialExponents square = ScanExponents(MakeTrinomialTerm(4, 4, 1, 0, 1));
  ASSERT_EQ(square.count, 1);
  EXPECT_EQ(square.values[0], -2.0);

  // The root near zero comes without cancellation: roots of S² + 3S + 1e-8
  // are −3 and −3.3333333370370e-9.
  const TrinomialExponents slow = ScanExponents(MakeTrinomialTerm(3, 1e-8, 1, 0, 1));
  ASSERT_EQ(slow.count, 2);
  const Real small = -1e-8 / (1.5 + std::sqrt(2.25 - 1e-8));
  EXPECT_NEAR(slow.values[0], small, 1e-15 * std::fabs(small));
  EXPECT_NEAR(slow.values[1], -(1.5 + std::sqrt(2.25 - 1e-8)), 1e-15);
  // With N = 0 one root is a plain zero.
  const TrinomialExponents zero = ScanExponents(MakeTrinomialTerm(3, 0, 1, 0, 1));
  EXPECT_EQ(zero.values[0], 0.0);
  EXPECT_FALSE(std::signbit(zero.values[0]));
}

TEST(TrinomialTransforms, ExponentialsOutOfRangeGiveIeeeValues) {
  // Roots −1000 and −0.1: the fast exponential underflows, the slow one
  // still counts.
  const TrinomialTerm fast_and_slow = MakeTrinomialTerm(1000.1, 100, 0, 1, 2);
  for (Real t : {50.0, 99.0}) {
    const Real value = EvaluateTrinomialTerm(fast_and_slow, t);
    EXPECT_TRUE(std::isfinite(value));
    EXPECT_GT(value, 0);
  }
  // A growing term overflows to infinity.
  EXPECT_EQ(EvaluateTrinomialTerm(MakeTrinomialTerm(-2000, 1, 0, 1, 3), 1.0),
            std::numeric_limits<Real>::infinity());
  EXPECT_TRUE(std::isinf(EvaluateTrinomialTerm(MakeTrinomialTerm(-2000, 2e6, 1, 1, 2), 1.0)));
  EXPECT_TRUE(std::isinf(EvaluateTrinomialTerm(MakeTrinomialTerm(-2000, 1e6, 1, 1, 5), 1.0)));
  // Two growing real roots, 1000 and 2000, both beyond the range.
  EXPECT_EQ(EvaluateTrinomialTerm(MakeTrinomialTerm(-3000, 2e6, 0, 1, 1), 1.0),
            std::numeric_limits<Real>::infinity());
  EXPECT_TRUE(std::isinf(EvaluateTrinomialTerm(MakeTrinomialTerm(-3000, 2e6, 1, 1, 4), 1.0)));
  // A fast decaying term underflows to zero.
  for (int k = 1; k <= 5; ++k) {
    EXPECT_EQ(EvaluateTrinomialTerm(MakeTrinomialTerm(2000, 2e6, 1, 1, k), 10.0), 0.0);
    EXPECT_EQ(EvaluateTrinomialTerm(MakeTrinomialTerm(2000, 1e6, 1, 1, k), 10.0), 0.0);
    EXPECT_EQ(EvaluateTrinomialTerm(MakeTrinomialTerm(2000, 9e5, 1, 1, k), 10.0), 0.0);
  }
  // A term that is zero stays zero however its exponential grows.
  EXPECT_EQ(EvaluateTrinomialTerm(MakeTrinomialTerm(-2000, 1e6, 0, 0, 2), 1.0), 0.0);
}

TEST(TrinomialTransforms, TermsAreZeroAtTheStartFromMultiplicityTwo) {
  for (int k = 1; k <= 5; ++k) {
    for (const auto& [M, N] : {std::pair{2.0, 5.0}, {3.0, 2.0}, {2.0, 1.0}, {2.0, 1.0 + 1e-9}}) {
      const TrinomialTerm term = MakeTrinomialTerm(M, N, 1.5, -0.5, k);
      EXPECT_EQ(EvaluateTrinomialTerm(term, 0.0), k == 1 ? 1.5 : 0.0) << M << " " << N << " k=" << k;
    }
  }
}

// What is exactly 0 comes out as 0, and nothing else does.
TEST(TrinomialTransforms, ExactZerosAreZero) {
  struct Case {
    const char* what;
    Real M, N, B, C;
    int k;
    std::vector<int> zeros;  // the components whose coefficient is 0
  };
  const Case cases[] = {
      // (2S − 1)/((S − 2)(S + 1))^4: no t^0 part at either root.
      {"(2S-1)/(S^2-S-2)^4", -1, -2, 2, -1, 4, {0, 1}},
      // The numerator cancels the root 100: 1/(S + 1).
      {"(S-100)/(S^2-99S-100)", -99, -100, 1, -100, 1, {0}},
      // 3(S + 0.15)/(S + 0.15)^2: E = C + Alpha·B = 0, though 0.15·3 is
      // not 0.45 in binary.
      {"(3S+0.45)/(S^2+0.3S+0.0225)", 0.3, 0.0225, 3, 0.45, 1, {1}},
      {"(3S+0.45)/(S^2+0.3S+0.0225)^3", 0.3, 0.0225, 3, 0.45, 3, {1}},
      // Nothing cancels.
      {"(S+3)/(S^2+2S+5)^5", 2, 5, 1, 3, 5, {}},
      // (S − 1)/((S − 1)(S + 2))^2 has only a simple pole at 1: no t·e^t.
      {"(S-1)/(S^2+S-2)^2", 1, -2, 1, -1, 2, {2}},
      {"1/(S^2+3S+2)^3", 3, 2, 0, 1, 3, {}},
  };
  for (const Case& c : cases) {
    // As typed: the decimals of the values.
    const TrinomialTerm term = MakeTrinomialTerm(Typed(c.M), Typed(c.N), Typed(c.B), Typed(c.C), c.k);
    for (int i = 0; i < term.component_count; ++i) {
      const bool zero = std::find(c.zeros.begin(), c.zeros.end(), i) != c.zeros.end();
      const Real coefficient = term.components[static_cast<std::size_t>(i)].coefficient;
      if (zero) {
        EXPECT_EQ(coefficient, 0) << c.what << " component " << i;
        EXPECT_FALSE(std::signbit(coefficient)) << c.what << " component " << i;
      } else {
        EXPECT_GT(std::fabs(coefficient), 1e-6) << c.what << " component " << i;
      }
    }
  }
}

// Every exact component's phase lies in (−π, π], and a repeated pair's
// first one, whose cosine factor is the term's value at t = 0, is 0 or π.
TEST(TrinomialTransforms, PhasesLieWithinPi) {
  int seen_below = 0;
  for (const Real M : {-3.0, -0.7, 0.0, 0.4, 0.7, 2.0}) {
    for (const Real N : {1.1, 3.3, 4.0, 30.0}) {
      if (M * M >= 4 * N) continue;
      for (const Real B : {-2.5, 0.0, 0.5, 1.0}) {
        for (const Real C : {-1.0, 0.0, 1.1, 3.0}) {
          for (int k = 2; k <= MaxTrinomialMult; ++k) {
            const TrinomialTerm term = MakeTrinomialTerm(M, N, B, C, k);
            for (int i = 0; i < term.component_count; ++i) {
              const Real phase = term.components[static_cast<std::size_t>(i)].Phase;
              EXPECT_GT(phase, -Pi) << M << " " << N << " " << B << " " << C << " " << k << " " << i;
              EXPECT_LE(phase, Pi) << M << " " << N << " " << B << " " << C << " " << k << " " << i;
              if (phase < -Pi / 2) ++seen_below;
            }
            const Real first = term.components[0].Phase;
            EXPECT_TRUE(first == 0 || first == Pi) << M << " " << N << " " << B << " " << C << " " << k;
          }
        }
      }
    }
  }
  EXPECT_GT(seen_below, 0);  // the phases that lay above π
}

TEST(TrinomialTransforms, StoredTermsMatchTheAnalysis) {
  ResetFunctionStore();
  struct Case {
    Real M, N, B, C;
    std::int16_t k;
    bool exact;
  };
  const Case cases[] = {
      {2, 5, 1, 3, 1, true}, {0, 4, 0, 2, 2, false}, {3, 2, 1, 0, 1, false},
      {2, 1, 1, 1, 1, false}, {0, 1e-300, 0, 1e30, 1, false},
  };
  FunctionStore.NumFunctions = 1;
  FunctionStore.NumTrinomials[1] = 5;
  for (int j = 1; j <= 5; ++j) {
    const Case& c = cases[j - 1];
    FunctionStore.TrinM(j, 1) = c.M;
    FunctionStore.TrinN(j, 1) = c.N;
    FunctionStore.TrinB(j, 1) = c.B;
    FunctionStore.TrinC(j, 1) = c.C;
    FunctionStore.TrinMult(j, 1) = c.k;
  }
  AnalyseTrinomials(1);
  for (int j = 1; j <= 5; ++j) {
    const Case& c = cases[j - 1];
    const TrinomialTerm term = StoredTrinomialTerm(j, 1);
    EXPECT_EQ(term.mult, c.k);
    EXPECT_EQ(term.form == TrinomialForm::SineForm, c.exact) << j;
    // The analysis's Alpha and Omega to the bit.
    EXPECT_EQ(term.Alpha, FunctionStore.Alpha(j, 1));
    EXPECT_EQ(std::signbit(term.Alpha), std::signbit(FunctionStore.Alpha(j, 1)));
    EXPECT_EQ(term.Omega, FunctionStore.Omega(j, 1));
    if (term.kind != TrinomialKind::RealRoots) {
      EXPECT_EQ(ScanExponents(term).values[0], FunctionStore.Alpha(j, 1));
    }
    if (c.exact) {
      EXPECT_EQ(term.components[0].coefficient, FunctionStore.Amplitude(j, 1));
      EXPECT_EQ(term.components[0].Phase, FunctionStore.Phase(j, 1));
    }
  }
  ResetFunctionStore();
}

}  // namespace

namespace {

// A term as the student types it: the decimals' exact values.
TrinomialTerm TypedTerm(const char* M, const char* N, const char* B, const char* C, int k) {
  return MakeTrinomialTerm(ExactOfTypedText(M), ExactOfTypedText(N), ExactOfTypedText(B), ExactOfTypedText(C), k);
}

}  // namespace

// The form is decided by the exact discriminant of the decimals typed: a
// perfect square typed with decimals is a double root, though its binary
// Reals are not one; roots 1e-30 apart are two.
TEST(TrinomialTransforms, TheFormFollowsTheExactValuesTyped) {
  struct Case {
    const char *M, *N;
    TrinomialKind kind;
  };
  const Case cases[] = {
      {"0.2", "0.01", TrinomialKind::DoubleRoot},
      {"1.4", "0.49", TrinomialKind::DoubleRoot},
      {"0.3", "0.0225", TrinomialKind::DoubleRoot},
      {"2", "1.000000000000000000000000000001", TrinomialKind::ComplexRoots},
      {"2", "0.999999999999999999999999999999", TrinomialKind::RealRoots},
      {"2", "5", TrinomialKind::ComplexRoots},
  };
  for (const Case& c : cases) {
    const TrinomialTerm term = TypedTerm(c.M, c.N, "1", "1", 1);
    EXPECT_EQ(term.kind, c.kind) << c.M << " " << c.N;
    EXPECT_EQ(ClassifyTrinomial(ExactOfTypedText(c.M), ExactOfTypedText(c.N)), c.kind) << c.M << " " << c.N;
    if (c.kind == TrinomialKind::DoubleRoot) {
      EXPECT_EQ(term.form, TrinomialForm::Components) << c.M;
      EXPECT_EQ(term.discriminant, 0) << c.M;
      EXPECT_EQ(term.Omega, 0) << c.M;
    }
  }
  // The binary values of 0.2 and 0.01 make no perfect square: given as
  // Reals, they mean exactly those.
  EXPECT_EQ(MakeTrinomialTerm(0.2, 0.01, 1.0, 1.0, 1).kind, TrinomialKind::RealRoots);
}

// (S + 2.8)/((S + 2.8)(S + 2.8001)) = 1/(S + 2.8001): the component of the
// root -2.8 is exactly 0, the other exactly 1.
TEST(TrinomialTransforms, ANumeratorThatCancelsARootLeavesExactlyZero) {
  const TrinomialTerm term = TypedTerm("5.6001", "7.84028", "1", "2.8", 1);
  ASSERT_EQ(term.kind, TrinomialKind::RealRoots);
  ASSERT_EQ(term.component_count, 2);
  EXPECT_EQ(term.components[0].exponent, -2.8);
  EXPECT_EQ(term.components[0].coefficient, 0);
  EXPECT_FALSE(std::signbit(term.components[0].coefficient));
  EXPECT_EQ(term.components[1].exponent, -2.8001);
  EXPECT_EQ(term.components[1].coefficient, 1);
}

// S/(S^2 + 1e7 S + 1): the slow root's component is r1/(r1 - r2), about
// -1e-14 of the fast one's, and is printed, not taken for rounding noise.
// The values are mpmath's at 50 digits.
TEST(TrinomialTransforms, ATinyComponentIsItsValueNotNoise) {
  const TrinomialTerm term = TypedTerm("1e7", "1", "1", "0", 1);
  ASSERT_EQ(term.kind, TrinomialKind::RealRoots);
  ASSERT_EQ(term.component_count, 2);
  EXPECT_NEAR(term.components[0].exponent, -1.00000000000001e-7, 1e-22);
  EXPECT_NEAR(term.components[0].coefficient, -1.00000000000003e-14, 1e-28);
  EXPECT_EQ(ScientificText(term.components[0].coefficient), "-1.000E-14");
  EXPECT_NEAR(term.components[1].exponent, -9999999.9999999, 1e-8);
  EXPECT_NEAR(term.components[1].coefficient, 1.00000000000001, 1e-15);
}

// Every component is the exact value rounded once: a repeated pair whose
// factors cancel to a few parts in 1e16 in Real, against mpmath.
TEST(TrinomialTransforms, ComponentsAreTheExactValuesRoundedOnce) {
  // (S + 1)/(S^2 + 2S + 1.000001)^2: Omega = 0.0005, residue factors of
  // order 1/Omega^3.
  const TrinomialTerm term = TypedTerm("2", "1.000001", "1", "1", 2);
  ASSERT_EQ(term.kind, TrinomialKind::ComplexRoots);
  ASSERT_EQ(term.component_count, 2);
  // e^(-t) (t/(2 w) sin(w t)) for w = 0.001 (the derivative in N of the
  // simple pair's e^(-t) cos(w t)): 500 t e^(-t) sin(0.001 t); so no t^0
  // part and a t^1 part of amplitude 500 exactly.
  EXPECT_EQ(term.components[0].coefficient, 0);
  EXPECT_EQ(term.components[1].coefficient, 500);
  EXPECT_EQ(term.components[1].Omega, 0.001);
}
