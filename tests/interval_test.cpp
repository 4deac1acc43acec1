// The scan of the poles, the bound of the final instant and the screens of
// the time-interval dialogue.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "functions/function_store.hpp"
#include "functions/trinomials.hpp"
#include "platform/run_state.hpp"
#include "response/interval.hpp"
#include "response/sampling.hpp"
#include "tests/support/resource_folder.hpp"
#include "tests/support/scripted_io.hpp"
#include "tests/support/store_terms.hpp"

namespace {

using testing_support::FreshConsole;
using testing_support::RowAttributes;
using testing_support::RowString;
using testing_support::ScreenText;
using testing_support::ScriptedIo;

constexpr int Last = SampleCount - 1;

const std::string Heading =
    "************ Introduzione dell'intervallo di tempo per i grafici ************";
const std::string Warning = "Attenzione, la antitrasformata tende ad infinito !";
const std::string Start = "Istante iniziale 0 [s].";
const std::string Question = "Vuoi modificare l'intervallo di tempo (S/N) ? : ";

std::string Prompt(const std::string& bound) {
  return "Istante finale ( > 0 [s] e < " + bound + " [s] ) : ";
}
std::string Trimmed(std::string text) {
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

// The poles of one function: real poles (residue 1, multiplicity 1) and the
// Alpha values of complex-pair terms: 1/(S^2 - 2 Alpha S + Alpha^2 + 1), with
// Omega 1, Amplitude 1 and Phase 0.
struct Terms {
  std::vector<Real> poles;
  std::vector<Real> alphas;
};

void Enter(int s, const Terms& terms) {
  const auto index = static_cast<std::size_t>(s);
  FunctionStore.NumRealPoles[index] = static_cast<std::int16_t>(terms.poles.size());
  FunctionStore.NumTrinomials[index] = static_cast<std::int16_t>(terms.alphas.size());
  int j = 1;
  for (const Real pole : terms.poles) {
    FunctionStore.Pole(j, s) = pole;
    FunctionStore.Residue(j, s) = 1;
    FunctionStore.PoleMult(j, s) = 1;
    ++j;
  }
  j = 1;
  for (const Real alpha : terms.alphas) {
    FunctionStore.TrinM(j, s) = -2 * alpha;
    FunctionStore.TrinN(j, s) = (alpha * alpha) + 1;
    FunctionStore.TrinB(j, s) = 0;
    FunctionStore.TrinC(j, s) = 1;
    FunctionStore.Alpha(j, s) = alpha;
    FunctionStore.Omega(j, s) = 1;
    FunctionStore.Amplitude(j, s) = 1;
    FunctionStore.TrinMult(j, s) = 1;
    ++j;
  }
}

void EnterOne(const Terms& f1) {
  FunctionStore.NumFunctions = 1;
  Enter(1, f1);
}
void EnterTwo(const Terms& f1, const Terms& f2) {
  FunctionStore.NumFunctions = 2;
  Enter(1, f1);
  Enter(2, f2);
}

TEST(ScanPoles, FlagAndSmallestMagnitude) {
  struct Case {
    const char* name;
    int functions;
    Terms f1;
    Terms f2;
    char divergence;
    Real min_magnitude;
  };
  const std::vector<Case> cases = {
      {"only negative values", 1, {{-1, -3}, {-0.5, -4}}, {}, 'N', 0.5},
      {"a pole at +0.5", 1, {{0.5}, {}}, {}, 'S', 0.5},
      {"a pole at exactly 0", 1, {{0}, {}}, {}, 'N', 1.0},
      {"a pole at -1e-6", 1, {{-1e-6}, {}}, {}, 'N', 1.0},
      {"just above 1e-6", 1, {{-1.0000001e-6}, {}}, {}, 'N', 1.0000001e-6},
      {"a pole at -2e6", 1, {{-2e6}, {}}, {}, 'N', 1.0},
      {"a pole at exactly -1e6", 1, {{-1e6}, {}}, {}, 'N', 1.0},
      {"a pole at -5e5", 1, {{-5e5}, {}}, {}, 'N', 5e5},
      {"poles at -2 and -0.5", 1, {{-2, -0.5}, {}}, {}, 'N', 0.5},
      {"both functions count", 2, {{-0.1}, {}}, {{-2}, {}}, 'N', 0.1},
      {"the smallest in function 2", 2, {{-3}, {-2}}, {{-4}, {-0.25}}, 'N', 0.25},
      {"a positive Alpha", 1, {{-1}, {0.25}}, {}, 'S', 0.25},
      {"a positive pole in function 2", 2, {{-1}, {}}, {{3}, {}}, 'S', 1.0},
      {"a huge positive pole warns only", 1, {{-2e6, 5e6}, {}}, {}, 'S', 1.0},
      {"no terms at all", 2, {}, {}, 'N', 1.0},
      {"an Alpha of exactly 0", 1, {{}, {0}}, {}, 'N', 1.0},
  };
  for (const Case& c : cases) {
    FreshConsole();
    if (c.functions == 1) {
      EnterOne(c.f1);
    } else {
      EnterTwo(c.f1, c.f2);
    }
    const PoleScan scan = ScanPoles();
    EXPECT_EQ(scan.divergence, c.divergence) << c.name;
    EXPECT_EQ(scan.MinMagnitude, c.min_magnitude) << c.name;
  }
}

TEST(ScanPoles, ReadsOnlyTheEnteredTerms) {
  FreshConsole();
  // Function 2 and the terms beyond the counts are left from earlier cycles.
  EnterTwo({{-2}, {-3}}, {{0.5}, {0.01}});
  FunctionStore.NumFunctions = 1;
  FunctionStore.Pole(2, 1) = 7;
  FunctionStore.Alpha(2, 1) = 0.001;
  const PoleScan scan = ScanPoles();
  EXPECT_EQ(scan.divergence, 'N');
  EXPECT_EQ(scan.MinMagnitude, 2);
}

// Complex-pair terms given by their coefficients, analysed as the entry
// dialogue has them analysed.
struct Trinomial {
  Real m, n;
  int k;
};

void EnterTrinomials(int s, const std::vector<Trinomial>& terms) {
  std::vector<testing_support::TypedTrinomial> typed;
  for (const Trinomial& t : terms) typed.push_back({t.m, t.n, t.k, 1, 1});
  testing_support::EnterTrinomials(s, typed);
}

TEST(ScanPoles, BothRootsOfATrinomialWithRealRootsCount) {
  struct Case {
    const char* name;
    std::vector<Real> poles;
    std::vector<Trinomial> trinomials;
    char divergence;
    Real min_magnitude;
  };
  const std::vector<Case> cases = {
      // Roots +1 and -2 while Alpha is -0.5.
      {"S^2 + S - 2 warns", {-3}, {{1, -2, 1}}, 'S', 1.0},
      {"and so at any multiplicity", {-3}, {{1, -2, 3}}, 'S', 1.0},
      // Roots +0.5 and -1, Alpha -0.25.
      {"the positive root is the smallest", {}, {{0.5, -0.5, 1}}, 'S', 0.5},
      // Roots -0.5 and -2, Alpha -1.25.
      {"two negative roots", {-3}, {{2.5, 1, 2}}, 'N', 0.5},
      // Roots -1e-3 (to rounding) and -1e3.
      {"roots far apart", {-3}, {{1000.001, 1, 1}}, 'N', 0.001},
      // Roots -1e-7 (negligible) and -1e7 (beyond the start value).
      {"neither root qualifies", {}, {{1e7, 1, 1}}, 'N', 1.0},
      // A double root and a repeated pair of complex roots: Alpha.
      {"a double root at +1", {-3}, {{-2, 1, 2}}, 'S', 1.0},
      {"a double root at -0.5", {-3}, {{1, 0.25, 1}}, 'N', 0.5},
      {"a repeated pair", {-3}, {{0.5, 1, 3}}, 'N', 0.25},
  };
  for (const Case& c : cases) {
    FreshConsole();
    EnterOne({c.poles, {}});
    EnterTrinomials(1, c.trinomials);
    const PoleScan scan = ScanPoles();
    EXPECT_EQ(scan.divergence, c.divergence) << c.name;
    EXPECT_NEAR(scan.MinMagnitude, c.min_magnitude, 1e-12 * c.min_magnitude) << c.name;
  }
}

// A term of order 2 or more on the imaginary axis grows like a power of t:
// it warns though no exponent lies above 0; a step and a sine do not.
TEST(ScanPoles, GrowthLikeAPowerOfTWarns) {
  struct RealPole {
    Real pole, residue;
    int k;
  };
  struct Case {
    const char* name;
    std::vector<RealPole> poles;
    std::vector<testing_support::TypedTrinomial> trinomials;  // M, N, k, B, C
    char divergence;
  };
  const std::vector<Case> cases = {
      {"1/S^2, the ramp t", {{0, 1, 2}}, {}, 'S'},
      {"-2/S^5", {{0, -2, 5}}, {}, 'S'},
      {"1/S, a step", {{0, 1, 1}}, {}, 'N'},
      {"0/S^2", {{0, 0, 2}}, {}, 'N'},
      {"1/(S + 1)^2", {{-1, 1, 2}}, {}, 'N'},
      {"S/(S^2 + 1)^2, t sin(t)/2", {}, {{0, 1, 2, 1, 0}}, 'S'},
      {"1/(S^2 + 4)^3", {}, {{0, 4, 3, 0, 1}}, 'S'},
      {"1/(S^2 + 1), a sine", {}, {{0, 1, 1, 0, 1}}, 'N'},
      {"0/(S^2 + 1)^2", {}, {{0, 1, 2, 0, 0}}, 'N'},
      {"1/(S^2 + 0.2 S + 1)^2, damped", {}, {{0.2, 1, 2, 0, 1}}, 'N'},
      // S² as a trinomial: 1/S² is the ramp, S/S² = 1/S the step.
      {"1/S^2 as a trinomial", {}, {{0, 0, 1, 0, 1}}, 'S'},
      {"S/S^2 as a trinomial", {}, {{0, 0, 1, 1, 0}}, 'N'},
      // S(S + 2): the root 0 of order 2 carries t·e^(0·t); (S + 2)/(S(S + 2))^2
      // keeps it, S/(S(S + 2))^2 = 1/(S (S + 2)^2) does not.
      {"(S + 2)/(S^2 + 2 S)^2", {}, {{2, 0, 2, 1, 2}}, 'S'},
      {"S/(S^2 + 2 S)^2", {}, {{2, 0, 2, 1, 0}}, 'N'},
  };
  for (const Case& c : cases) {
    FreshConsole();
    FunctionStore.NumFunctions = 1;
    FunctionStore.NumRealPoles[1] = static_cast<std::int16_t>(c.poles.size());
    for (std::size_t i = 0; i < c.poles.size(); ++i) {
      const int j = static_cast<int>(i) + 1;
      FunctionStore.Pole(j, 1) = c.poles[i].pole;
      FunctionStore.Residue(j, 1) = c.poles[i].residue;
      FunctionStore.PoleMult(j, 1) = static_cast<std::int16_t>(c.poles[i].k);
    }
    testing_support::EnterTrinomials(1, c.trinomials);
    EXPECT_EQ(ScanPoles().divergence, c.divergence) << c.name;
  }
}

// The graph reads its display driver and font from the current directory.
class IntervalDialogue : public ::testing::Test {
 private:
  testing_support::InResourceFolder folder_;
};

TEST_F(IntervalDialogue, ScreenWithoutWarning) {
  ScriptedIo& io = FreshConsole();
  EnterOne({{-2, -0.5}, {-1}});
  io.TypeLines({"20", "19.99", "", "n"});
  RunIntervalDialogue();
  ASSERT_FALSE(io.exhausted);
  ASSERT_EQ(io.prompts.size(), 4u);

  const platform::Screen& first = io.prompts[0];
  EXPECT_EQ(ScreenText(first), Heading + "\n\n" + Start + "\n" + Trimmed(Prompt(" 2.000E+01")));
  EXPECT_EQ(first.column, 49);
  EXPECT_EQ(first.row, 4);
  for (int row = 1; row <= platform::ScreenRows; ++row)
    EXPECT_EQ(RowAttributes(first, row), std::vector<int>(80, 7)) << row;

  // 20 is the bound itself: the prompt is written again on the same row.
  EXPECT_EQ(ScreenText(io.prompts[1]), ScreenText(first));
  EXPECT_EQ(io.prompts[1].row, 4);
  EXPECT_EQ(io.prompts[1].column, 49);
  EXPECT_EQ(TimeGrid[Last], 19.99);
  EXPECT_EQ(TimeGrid[0], 0);
}

TEST_F(IntervalDialogue, ScreenWithTheBlinkingWarning) {
  ScriptedIo& io = FreshConsole();
  EnterOne({{0.5}, {}});
  io.TypeLines({"10", "", "n"});
  RunIntervalDialogue();
  ASSERT_GE(io.prompts.size(), 1u);
  const platform::Screen& first = io.prompts[0];
  EXPECT_EQ(ScreenText(first), Heading + "\n\n" + Warning + "\n\n" + Start + "\n" +
                                   Trimmed(Prompt(" 2.000E+01")));
  EXPECT_EQ(first.row, 6);
  EXPECT_EQ(first.column, 49);
  std::vector<int> warningRow(80, 7);
  for (std::size_t c = 0; c < Warning.size(); ++c) warningRow[c] = 143;
  for (int row = 1; row <= platform::ScreenRows; ++row)
    EXPECT_EQ(RowAttributes(first, row), row == 3 ? warningRow : std::vector<int>(80, 7)) << row;
  EXPECT_EQ(first.attr, 7);
}

TEST_F(IntervalDialogue, RejectedAnswersLeaveThePromptInPlace) {
  ScriptedIo& io = FreshConsole();
  EnterOne({{-2, -0.5}, {}});
  io.TypeLines({"0", "-1", "abc", "", "1 ", "20", "25", "1e9", "19.99", "", "n"});
  RunIntervalDialogue();
  ASSERT_FALSE(io.exhausted);
  ASSERT_GE(io.prompts.size(), 9u);
  for (std::size_t i = 1; i < 9; ++i) {
    EXPECT_EQ(ScreenText(io.prompts[i]), ScreenText(io.prompts[0])) << i;
    EXPECT_EQ(io.prompts[i].row, 4) << i;
    EXPECT_EQ(io.prompts[i].column, 49) << i;
  }
  EXPECT_EQ(TimeGrid[Last], 19.99);
}

TEST_F(IntervalDialogue, RejectedLongAnswerVanishesWithAllItsRows) {
  // Answers typed from column 49 run on into the next rows after 32
  // characters; 126 characters reach two rows below the prompt.
  for (const std::size_t length : {31u, 32u, 33u, 112u, 113u, 126u}) {
    ScriptedIo& io = FreshConsole();
    EnterOne({{-2, -0.5}, {}});
    io.TypeLines({std::string(length, '7'), "1", "", "n"});
    RunIntervalDialogue();
    ASSERT_GE(io.prompts.size(), 2u) << length;
    EXPECT_EQ(ScreenText(io.prompts[1]), ScreenText(io.prompts[0])) << length;
    EXPECT_EQ(io.prompts[1].row, 4) << length;
    EXPECT_EQ(TimeGrid[Last], 1) << length;
  }
}

TEST_F(IntervalDialogue, BoundTexts) {
  struct Case {
    const char* name;
    int functions;
    Terms f1;
    Terms f2;
    std::string bound;
    std::string rejected;  // the bound itself, typed
    std::string accepted;  // just below it
    Real final_instant;
  };
  const std::vector<Case> cases = {
      {"a pole at 0", 1, {{0}, {}}, {}, " 1.000E+01", "10", "9.5", 9.5},
      {"a pole at -1e-6", 1, {{-1e-6}, {}}, {}, " 1.000E+01", "10", "9.99", 9.99},
      {"a pole at -2e6", 1, {{-2e6}, {}}, {}, " 1.000E+01", "10", "0.001", 0.001},
      {"a pole at -5e5", 1, {{-5e5}, {}}, {}, " 2.000E-05", "2e-5", "0.000019", 0.000019},
      {"two functions", 2, {{-0.1}, {}}, {{-2}, {}}, " 1.000E+02", "100", "99.9", 99.9},
      {"a positive Alpha", 1, {{-1}, {0.25}}, {}, " 4.000E+01", "40", "39", 39},
  };
  for (const Case& c : cases) {
    ScriptedIo& io = FreshConsole();
    if (c.functions == 1) {
      EnterOne(c.f1);
    } else {
      EnterTwo(c.f1, c.f2);
    }
    io.TypeLines({c.rejected, c.accepted, "", "n"});
    RunIntervalDialogue();
    ASSERT_GE(io.prompts.size(), 2u) << c.name;
    const platform::Screen& first = io.prompts[0];
    EXPECT_EQ(RowString(first, first.row), Trimmed(Prompt(c.bound))) << c.name;
    EXPECT_EQ(ScreenText(io.prompts[1]), ScreenText(first)) << c.name;
    EXPECT_EQ(TimeGrid[Last], c.final_instant) << c.name;
  }
}

TEST_F(IntervalDialogue, APositiveRealRootOfATrinomialWarns) {
  ScriptedIo& io = FreshConsole();
  // (S + 1)/(S^2 + S - 2) with a pole at -4: the root +1 warns, and the
  // smallest magnitude is that of the root, not of Alpha = -0.5.
  EnterOne({{-4}, {}});
  EnterTrinomials(1, {{1, -2, 1}});
  io.TypeLines({"10", "9", "", "n"});
  RunIntervalDialogue();
  ASSERT_FALSE(io.exhausted);
  ASSERT_EQ(io.prompts.size(), 4u);
  EXPECT_EQ(ScreenText(io.prompts[0]), Heading + "\n\n" + Warning + "\n\n" + Start + "\n" +
                                           Trimmed(Prompt(" 1.000E+01")));
  EXPECT_EQ(io.prompts[0].row, 6);
  EXPECT_EQ(TimeGrid[Last], 9);
  // The response grows as e^t.
  EXPECT_NEAR(Response1[Last], std::exp(9.0) * 2 / 3 + std::exp(-18.0) / 3 + std::exp(-36.0), 1e-9 * std::exp(9.0));
}

TEST_F(IntervalDialogue, AResponseGrowingLikeAPowerOfTWarns) {
  // S/(S^2 + 1)^2 = t·sin(t)/2, beside a pole at -2.
  ScriptedIo& io = FreshConsole();
  EnterOne({{-2}, {}});
  testing_support::EnterTrinomials(1, {{0, 1, 2, 1, 0}});
  io.TypeLines({"4", "", "n"});
  RunIntervalDialogue();
  ASSERT_FALSE(io.exhausted);
  EXPECT_EQ(ScreenText(io.prompts[0]), Heading + "\n\n" + Warning + "\n\n" + Start + "\n" +
                                           Trimmed(Prompt(" 5.000E+00")));
  EXPECT_EQ(RowAttributes(io.prompts[0], 3)[0], 143);
}

TEST_F(IntervalDialogue, WaitMessageGraphAndQuestion) {
  ScriptedIo& io = FreshConsole();
  EnterOne({{-1}, {}});
  io.TypeLines({"2", "", "n"});
  RunIntervalDialogue();
  ASSERT_FALSE(io.exhausted);
  ASSERT_EQ(io.prompts.size(), 3u);
  EXPECT_EQ(io.graphs.size(), 1u);

  // While the graph is shown the text screen holds the blinking message.
  const platform::Screen& waiting = io.prompts[1];
  const std::string message = "Attendi prego ...";
  EXPECT_EQ(RowString(waiting, 12), std::string(31, ' ') + message);
  const std::vector<int> attrs = RowAttributes(waiting, 12);
  for (int c = 1; c <= 80; ++c) {
    const bool inMessage = c >= 32 && c < 32 + static_cast<int>(message.size());
    EXPECT_EQ(attrs[static_cast<std::size_t>(c - 1)], inMessage ? 143 : 7) << c;
  }
  EXPECT_EQ(waiting.attr, 7);
  EXPECT_EQ(RowString(waiting, 4), Trimmed(Prompt(" 1.000E+01")) + " 2");
  // The message is shown at once, before the samples are computed, not
  // first at the graph's wait.
  ASSERT_EQ(io.shown.size(), 1u);
  EXPECT_EQ(ScreenText(io.shown[0]), ScreenText(waiting));
  EXPECT_FALSE(io.shown_with_picture[0]);

  const platform::Screen& question = io.prompts[2];
  EXPECT_EQ(ScreenText(question), Trimmed(Question));
  EXPECT_EQ(question.column, 49);
  EXPECT_EQ(question.row, 1);
  // The dialogue ends below its question, at column 1.
  EXPECT_EQ(platform::Run().screen.row, 2);
  EXPECT_EQ(platform::Run().screen.column, 1);
}

TEST_F(IntervalDialogue, AnswerSRepeatsTheWholeScreen) {
  for (const std::string yes : {"s", "S", "si"}) {
    ScriptedIo& io = FreshConsole();
    EnterTwo({{-0.1}, {}}, {{0.5, -2}, {}});
    io.TypeLines({"3", "", yes, "100", "50", "", "n"});
    RunIntervalDialogue();
    ASSERT_FALSE(io.exhausted) << yes;
    ASSERT_EQ(io.prompts.size(), 7u) << yes;
    EXPECT_EQ(io.graphs.size(), 2u) << yes;
    const std::string expected = Heading + "\n\n" + Warning + "\n\n" + Start + "\n" +
                                 Trimmed(Prompt(" 1.000E+02"));
    EXPECT_EQ(ScreenText(io.prompts[0]), expected) << yes;
    EXPECT_EQ(ScreenText(io.prompts[3]), expected) << yes;
    EXPECT_EQ(ScreenText(io.prompts[4]), expected) << yes;
    EXPECT_EQ(RowAttributes(io.prompts[3], 3), RowAttributes(io.prompts[0], 3)) << yes;
    EXPECT_EQ(TimeGrid[Last], 50) << yes;
    EXPECT_EQ(TimeGrid[100], 25) << yes;
  }
}

TEST_F(IntervalDialogue, AnyOtherAnswerEndsTheDialogue) {
  for (const std::string no : {"n", "N", "", " s", "x", "no"}) {
    ScriptedIo& io = FreshConsole();
    EnterOne({{-1}, {}});
    io.TypeLines({"2", "", no, "unread"});
    RunIntervalDialogue();
    EXPECT_EQ(io.prompts.size(), 3u) << '"' << no << '"';
    EXPECT_EQ(io.graphs.size(), 1u) << '"' << no << '"';
  }
}

TEST_F(IntervalDialogue, SamplesThatLeaveTheRangeStillGiveAGraph) {
  struct Case {
    const char* name;
    Terms f1;
    std::string final_instant;
    bool finite;
  };
  // e^(1000 t) overflows before t = 1; e^(-1000 t) underflows to 0.
  const std::vector<Case> cases = {
      {"overflow", {{1000, -0.01}, {}}, "999", false},
      {"underflow", {{-1, -1000}, {}}, "9", true},
      {"growing pair", {{-0.001}, {800}}, "5000", false},
  };
  for (const Case& c : cases) {
    ScriptedIo& io = FreshConsole();
    EnterOne(c.f1);
    io.TypeLines({c.final_instant, "", "n"});
    RunIntervalDialogue();
    ASSERT_FALSE(io.exhausted) << c.name;
    EXPECT_EQ(io.graphs.size(), 1u) << c.name;
    EXPECT_EQ(std::isfinite(Response1[Last]), c.finite) << c.name;
    EXPECT_EQ(Trimmed(platform::RowText(io.prompts.back(), 1)), Trimmed(Question)) << c.name;
  }
}

TEST_F(IntervalDialogue, AnOffScaleCurveOfInfinityMinusInfinityReachesTheRightEnd) {
  // e^(88 t) - e^(88.5 t) + e^(-t) up to 9 s: from about 8.07 s both
  // exponentials are beyond the range; the curve runs on along the lower
  // edge of the frame to its right end, under "valori fuori scala".
  ScriptedIo& io = FreshConsole();
  FunctionStore.NumFunctions = 1;
  FunctionStore.NumRealPoles[1] = 3;
  const Real poles[] = {88, 88.5, -1};
  const Real residues[] = {1, -1, 1};
  for (int j = 1; j <= 3; ++j) {
    FunctionStore.Pole(j, 1) = poles[j - 1];
    FunctionStore.Residue(j, 1) = residues[j - 1];
    FunctionStore.PoleMult(j, 1) = 1;
  }
  io.TypeLines({"9", "", "n"});
  RunIntervalDialogue();
  ASSERT_EQ(io.graphs.size(), 1u);
  const platform::Image& f = io.graphs[0];
  constexpr int Yellow = 14;
  // The plot area ends in column 635 and row 460.
  EXPECT_EQ(f.At(635, 460), Yellow);
  for (int x = 600; x <= 635; ++x) EXPECT_EQ(f.At(x, 460), Yellow) << x;
}

TEST_F(IntervalDialogue, PlotResponsesDrawsOneGraphAndLeavesTheArraysAlone) {
  for (const int functions : {1, 2}) {
    ScriptedIo& io = FreshConsole();
    if (functions == 1) {
      EnterOne({{-1}, {-0.5}});
    } else {
      EnterTwo({{-1}, {-0.5}}, {{-2}, {}});
    }
    TimeGrid[Last] = 4;
    SampleResponses();
    const SampleArray times = TimeGrid;
    const SampleArray r1 = Response1;
    const SampleArray r2 = Response2;
    io.TypeLines({""});
    PlotResponses();
    EXPECT_FALSE(io.exhausted);
    ASSERT_EQ(io.graphs.size(), 1u) << functions;
    EXPECT_EQ(testing_support::ShownPicture(), nullptr);
    EXPECT_EQ(TimeGrid, times);
    EXPECT_EQ(Response1, r1);
    EXPECT_EQ(Response2, r2);
    // The second curve is light blue (9): only the graph of two has it.
    const auto& pixels = io.graphs[0].pixels;
    const bool blue = std::find(pixels.begin(), pixels.end(), 9) != pixels.end();
    const bool yellow = std::find(pixels.begin(), pixels.end(), 14) != pixels.end();
    EXPECT_TRUE(yellow) << functions;
    EXPECT_EQ(blue, functions == 2) << functions;
  }
}

}  // namespace
