// The listing pages: page order, the term lines, sign texts, rows, the
// closing prompt and its colour, and lines too long for the screen.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <numbers>
#include <string>
#include <vector>

#include "dialogue/console.hpp"
#include "functions/function_store.hpp"
#include "functions/listing.hpp"
#include "functions/trinomial_transforms.hpp"
#include "functions/trinomials.hpp"
#include "platform/io.hpp"
#include "tests/support/scripted_io.hpp"
#include "tests/support/store_terms.hpp"

namespace {

using testing_support::FreshConsole;
using testing_support::RowAttributes;
using testing_support::RowString;
using testing_support::ScreenText;
using testing_support::ScriptedIo;

const std::string Prompt = "Premi il tasto INVIO per continuare ...";

struct Pole {
  Real p;
  int k;
  Real r;
};
using Trinomial = testing_support::TypedTrinomial;

void SetPoles(int s, const std::vector<Pole>& poles) {
  FunctionStore.NumRealPoles[static_cast<std::size_t>(s)] = static_cast<std::int16_t>(poles.size());
  for (std::size_t i = 0; i < poles.size(); ++i) {
    const int j = static_cast<int>(i) + 1;
    FunctionStore.Pole(j, s) = poles[i].p;
    FunctionStore.PoleMult(j, s) = static_cast<std::int16_t>(poles[i].k);
    FunctionStore.Residue(j, s) = poles[i].r;
  }
}

// The terms are analysed as the entry dialogue would have them analysed.
void SetTrinomials(int s, const std::vector<Trinomial>& terms) { testing_support::EnterTrinomials(s, terms); }

// Lists, pressing Enter at every page; gives the pages as they were shown.
std::vector<platform::Screen> List(ScriptedIo& io, int functions) {
  FunctionStore.NumFunctions = static_cast<std::int16_t>(functions);
  for (int i = 0; i < 20; ++i) io.TypeLine("");
  ListInverseTransforms();
  return io.prompts;
}

std::string Text(const std::vector<std::string>& rows) {
  std::string text;
  for (std::size_t i = 0; i < rows.size(); ++i) text += (i > 0 ? "\n" : "") + rows[i];
  return text;
}

// Every cell in colour 7 except the prompt on its row, blinking white.
void ExpectColours(const platform::Screen& page, int prompt_row) {
  for (int row = 1; row <= platform::ScreenRows; ++row) {
    std::vector<int> want(platform::ScreenColumns, 7);
    if (row == prompt_row)
      for (std::size_t c = 0; c < Prompt.size(); ++c) want[c] = 143;
    EXPECT_EQ(RowAttributes(page, row), want) << "row " << row;
  }
  EXPECT_EQ(page.attr, 7);
  EXPECT_EQ(page.row, prompt_row);
  EXPECT_EQ(page.column, static_cast<int>(Prompt.size()) + 1);
}

// The listing gave exactly one page: these rows, the prompt on the last.
void ExpectOnePage(const std::vector<platform::Screen>& pages, const std::vector<std::string>& rows) {
  ASSERT_EQ(pages.size(), 1u);
  EXPECT_EQ(ScreenText(pages[0]), Text(rows));
  ExpectColours(pages[0], static_cast<int>(rows.size()));
}

TEST(Listing, OneRealPoleTerm) {
  auto& io = FreshConsole();
  SetPoles(1, {{-2, 1, 3}});
  const auto pages = List(io, 1);
  ExpectOnePage(pages, {"Poli reali della funzione 1 :",
                         "",
                         "     3.000E+00                 1",
                         "------------------   --->   ------- * t^(0) *  3.000E+00 * e^(-2.000E+00*t)",
                         " (S+ 2.000E+00)^1           (1-1)!",
                         "",
                         Prompt});
}

TEST(Listing, RealPoleOfMultiplicityTwo) {
  auto& io = FreshConsole();
  SetPoles(1, {{0.5, 2, -1.25}});
  const auto pages = List(io, 1);
  ASSERT_EQ(pages.size(), 1u);
  EXPECT_EQ(RowString(pages[0], 3), "    -1.250E+00                 1");
  EXPECT_EQ(RowString(pages[0], 4),
            "------------------   --->   ------- * t^(1) * -1.250E+00 * e^( 5.000E-01*t)");
  EXPECT_EQ(RowString(pages[0], 5), " (S- 5.000E-01)^2           (2-1)!");
}

TEST(Listing, TwoComplexPairTermsOfFunctionTwo) {
  auto& io = FreshConsole();
  // A simple pair keeps its sine form. S^2 - 2S - 3 = (S - 3)(S + 1) has two
  // real roots: (-S - 4)/((S - 3)(S + 1)) = -1.75/(S - 3) + 0.75/(S + 1).
  SetTrinomials(2, {{2, 5, 1, 1, 3}, {-2, -3, 1, -1, -4}});
  const auto pages = List(io, 2);  // function 1 has no terms: no page
  ExpectOnePage(pages, {"Trinomi generanti poli immaginari della funzione 2 :",
                         "",
                         "   1.0*S+  3.0                  1",
                         "---------------------  --->  -------*t^(0)*  1.4*e^( -1.0*t)*sin(  2.0*t+  0.8)",
                         "(S^2+  2.0*S+  5.0)^1         (1-1)!",
                         "  -1.0*S-  4.0                  1",
                         "---------------------  --->  -------*t^(0)*-1.750E+00*e^( 3.000E+00*t)",
                         "(S^2-  2.0*S-  3.0)^1         (1-1)!",
                         "                                1",
                         "                          +  -------*t^(0)* 7.500E-01*e^(-1.000E+00*t)",
                         "                              (1-1)!",
                         "",
                         Prompt});
}

TEST(Listing, SimplePairsKeepTheirSineFormLines) {
  auto& io = FreshConsole();
  // Complex roots, multiplicity 1: Alpha -1, Omega 2, Amplitude 1.414,
  // Phase 0.785; and Alpha 1, Omega 2, D = -2.5, Amplitude 2.693, Phase 3.522.
  SetTrinomials(2, {{2, 5, 1, 1, 3}, {-2, 5, 1, -1, -4}});
  const auto pages = List(io, 2);
  ExpectOnePage(pages, {"Trinomi generanti poli immaginari della funzione 2 :",
                         "",
                         "   1.0*S+  3.0                  1",
                         "---------------------  --->  -------*t^(0)*  1.4*e^( -1.0*t)*sin(  2.0*t+  0.8)",
                         "(S^2+  2.0*S+  5.0)^1         (1-1)!",
                         "  -1.0*S-  4.0                  1",
                         "---------------------  --->  -------*t^(0)*  2.7*e^(  1.0*t)*sin(  2.0*t+  3.5)",
                         "(S^2-  2.0*S+  5.0)^1         (1-1)!",
                         "",
                         Prompt});
}

TEST(Listing, PageOrderWithTwoFunctionsAndBothKinds) {
  auto& io = FreshConsole();
  SetPoles(1, {{-1, 1, 1}});
  SetTrinomials(1, {{2, 5, 1, 1, 3}});
  SetPoles(2, {{-3, 1, 2}});
  SetTrinomials(2, {{2, 2, 1, 1, 1}});
  const auto pages = List(io, 2);
  ASSERT_EQ(pages.size(), 4u);
  EXPECT_EQ(RowString(pages[0], 1), "Poli reali della funzione 1 :");
  EXPECT_EQ(RowString(pages[1], 1), "Trinomi generanti poli immaginari della funzione 1 :");
  EXPECT_EQ(RowString(pages[2], 1), "Poli reali della funzione 2 :");
  EXPECT_EQ(RowString(pages[3], 1), "Trinomi generanti poli immaginari della funzione 2 :");
  EXPECT_EQ(RowString(pages[2], 4), "------------------   --->   ------- * t^(0) *  2.000E+00 * e^(-3.000E+00*t)");
  // Each page starts from a cleared screen.
  EXPECT_EQ(RowString(pages[2], 6), "");
  EXPECT_EQ(RowString(pages[2], 7), Prompt);
  EXPECT_EQ(RowString(pages[2], 8), "");
}

TEST(Listing, NoPagesForAFunctionWithoutTerms) {
  auto& io = FreshConsole();
  SetPoles(2, {{-1, 1, 1}});
  EXPECT_EQ(List(io, 1).size(), 0u);  // only function 1 is listed, and it has no terms
  auto& second = FreshConsole();
  SetPoles(1, {{-1, 1, 1}});
  const auto pages = List(second, 2);
  ASSERT_EQ(pages.size(), 1u);
  EXPECT_EQ(RowString(pages[0], 1), "Poli reali della funzione 1 :");
}

TEST(Listing, FiveTermsPutThePromptOnRows23And19) {
  auto& io = FreshConsole();
  SetPoles(1, {{-1, 1, 1}, {-2, 2, 1}, {-3, 3, 1}, {-4, 4, 1}, {-5, 5, 1}});
  SetTrinomials(1, {{2, 5, 1, 1, 1}, {2, 5, 1, 1, 2}, {2, 5, 1, 1, 3}, {2, 5, 1, 1, 4}, {2, 5, 1, 1, 5}});
  const auto pages = List(io, 1);
  ASSERT_EQ(pages.size(), 2u);
  ExpectColours(pages[0], 23);
  ExpectColours(pages[1], 19);
  for (int j = 1; j <= 5; ++j) {
    const std::string k = std::to_string(j);
    const int real_row = 3 + (4 * (j - 1));
    EXPECT_EQ(RowString(pages[0], real_row + 2), " (S+ " + k + ".000E+00)^" + k + "           (" + k + "-1)!");
    EXPECT_EQ(RowString(pages[0], real_row + 3), "");
    const int trin_row = 3 + (3 * (j - 1));
    EXPECT_EQ(RowString(pages[1], trin_row), "   1.0*S+  " + k + ".0                  1");
    EXPECT_EQ(RowString(pages[1], trin_row + 1).substr(0, 45), "---------------------  --->  -------*t^(0)*  ");
    EXPECT_EQ(RowString(pages[1], trin_row + 2), "(S^2+  2.0*S+  5.0)^1         (1-1)!");
  }
  EXPECT_EQ(RowString(pages[1], 18), "");
}

TEST(Listing, SignTextsAtZeroAndBelow) {
  auto& io = FreshConsole();
  SetPoles(1, {{0, 1, 0}});
  // C = 0, M = 0 and N = 0 take the plus; Phase = -0.3 (D = 1, B = tan(-0.3)).
  SetTrinomials(1, {{0, 4, 1, 1, 0}, {0, 1, 1, std::tan(-0.3), 1}, {2, -3, 1, -1, 5}, {0, 0, 1, 1, 0}});
  const auto pages = List(io, 1);
  ASSERT_EQ(pages.size(), 2u);
  EXPECT_EQ(RowString(pages[0], 3), "     0.000E+00                 1");
  EXPECT_EQ(RowString(pages[0], 5), " (S- 0.000E+00)^1           (1-1)!");
  EXPECT_EQ(RowString(pages[1], 3), "   1.0*S+  0.0                  1");
  EXPECT_EQ(RowString(pages[1], 5), "(S^2+  0.0*S+  4.0)^1         (1-1)!");
  EXPECT_EQ(RowString(pages[1], 7),
            "---------------------  --->  -------*t^(0)*  1.0*e^(  0.0*t)*sin(  1.0*t-  0.3)");
  // M > 0 with N < 0: each sign text stands before its own value.
  EXPECT_EQ(RowString(pages[1], 9), "  -1.0*S+  5.0                  1");
  EXPECT_EQ(RowString(pages[1], 11), "(S^2+  2.0*S-  3.0)^1         (1-1)!");
  // M = 0 and N = 0 of a double root.
  EXPECT_EQ(RowString(pages[1], 17), "(S^2+  0.0*S+  0.0)^1         (1-1)!");
}

TEST(Listing, RepeatedComplexPairTakesAComponentForEveryPowerOfT) {
  auto& io = FreshConsole();
  // 2/(S² + 4)² = (sin 2t − 2t·cos 2t)/8 = 0.125·sin 2t + t·0.25·sin(2t − π/2):
  // each component's sine on its factorial's line.
  SetTrinomials(1, {{0, 4, 2, 0, 2}});
  const auto pages = List(io, 1);
  ExpectOnePage(pages, {"Trinomi generanti poli immaginari della funzione 1 :",
                         "",
                         "   0.0*S+  2.0                  1",
                         "---------------------  --->  -------*t^(0)* 1.250E-01*e^( 0.000E+00*t)",
                         "(S^2+  0.0*S+  4.0)^2         (1-1)!      *sin( 2.000E+00*t+ 0.000E+00)",
                         "                                1",
                         "                          +  -------*t^(1)* 2.500E-01*e^( 0.000E+00*t)",
                         "                              (2-1)!      *sin( 2.000E+00*t- 1.571E+00)",
                         "",
                         Prompt});
}

TEST(Listing, AFivefoldComplexPairShowsEveryComponentsNumbers) {
  auto& io = FreshConsole();
  // (S + 3)/(S² + 2S + 5)^5, poles −1 ± 2i: amplitudes 0.001068 … 0.005694,
  // which one decimal would show as 0.0, and phases 0, −1.429, −2.820,
  // 2.111 and π/4 (worked out with mpmath from the residues at −1 + 2i).
  SetTrinomials(1, {{2, 5, 5, 1, 3}});
  const auto pages = List(io, 1);
  ExpectOnePage(pages, {"Trinomi generanti poli immaginari della funzione 1 :",
                         "",
                         "   1.0*S+  3.0                  1",
                         "---------------------  --->  -------*t^(0)* 1.068E-03*e^(-1.000E+00*t)",
                         "(S^2+  2.0*S+  5.0)^5         (1-1)!      *sin( 2.000E+00*t+ 0.000E+00)",
                         "                                1",
                         "                          +  -------*t^(1)* 2.158E-03*e^(-1.000E+00*t)",
                         "                              (2-1)!      *sin( 2.000E+00*t- 1.429E+00)",
                         "                                1",
                         "                          +  -------*t^(2)* 3.860E-03*e^(-1.000E+00*t)",
                         "                              (3-1)!      *sin( 2.000E+00*t- 2.820E+00)",
                         "                                1",
                         "                          +  -------*t^(3)* 5.694E-03*e^(-1.000E+00*t)",
                         "                              (4-1)!      *sin( 2.000E+00*t+ 2.111E+00)",
                         "                                1",
                         "                          +  -------*t^(4)* 5.524E-03*e^(-1.000E+00*t)",
                         "                              (5-1)!      *sin( 2.000E+00*t+ 7.854E-01)",
                         "",
                         Prompt});
  ASSERT_EQ(pages.size(), 1u);
  for (int row = 3; row <= 17; ++row) EXPECT_LE(RowString(pages[0], row).size(), 80u) << row;
}

TEST(Listing, RealRootsTakeAComponentForEveryExponential) {
  auto& io = FreshConsole();
  // (S + 1)/(S² + 3S + 2) = 1/(S + 2): 0·e^(−t) + 1·e^(−2t), the zero as 0.
  // (S + 3)/(S² + S − 2)² = (S + 3)/((S − 1)²(S + 2)²):
  //   e^t·(−5/27 + t·4/9) + e^(−2t)·(5/27 + t·1/9).
  SetTrinomials(1, {{3, 2, 1, 1, 1}, {1, -2, 2, 1, 3}});
  const auto pages = List(io, 1);
  ExpectOnePage(pages, {"Trinomi generanti poli immaginari della funzione 1 :",
                         "",
                         "   1.0*S+  1.0                  1",
                         "---------------------  --->  -------*t^(0)* 0.000E+00*e^(-1.000E+00*t)",
                         "(S^2+  3.0*S+  2.0)^1         (1-1)!",
                         "                                1",
                         "                          +  -------*t^(0)* 1.000E+00*e^(-2.000E+00*t)",
                         "                              (1-1)!",
                         "   1.0*S+  3.0                  1",
                         "---------------------  --->  -------*t^(0)*-1.852E-01*e^( 1.000E+00*t)",
                         "(S^2+  1.0*S-  2.0)^2         (1-1)!",
                         "                                1",
                         "                          +  -------*t^(0)* 1.852E-01*e^(-2.000E+00*t)",
                         "                              (1-1)!",
                         "                                1",
                         "                          +  -------*t^(1)* 4.444E-01*e^( 1.000E+00*t)",
                         "                              (2-1)!",
                         "                                1",
                         "                          +  -------*t^(1)* 1.111E-01*e^(-2.000E+00*t)",
                         "                              (2-1)!",
                         "",
                         Prompt});
}

TEST(Listing, RealRootsOfMultiplicityThree) {
  auto& io = FreshConsole();
  // (S + 3)/(S² + 5S + 4)³ = (S + 3)/((S + 1)³(S + 4)³):
  //   e^(−t)·(1/81 − t·1/27 + t²/2!·2/27) + e^(−4t)·(−1/81 + t·0 + t²/2!·1/27),
  // residues worked out with mpmath; one decimal would show 0.0 or 0.1.
  SetTrinomials(1, {{5, 4, 3, 1, 3}});
  const auto pages = List(io, 1);
  ExpectOnePage(pages, {"Trinomi generanti poli immaginari della funzione 1 :",
                         "",
                         "   1.0*S+  3.0                  1",
                         "---------------------  --->  -------*t^(0)* 1.235E-02*e^(-1.000E+00*t)",
                         "(S^2+  5.0*S+  4.0)^3         (1-1)!",
                         "                                1",
                         "                          +  -------*t^(0)*-1.235E-02*e^(-4.000E+00*t)",
                         "                              (1-1)!",
                         "                                1",
                         "                          +  -------*t^(1)*-3.704E-02*e^(-1.000E+00*t)",
                         "                              (2-1)!",
                         "                                1",
                         "                          +  -------*t^(1)* 0.000E+00*e^(-4.000E+00*t)",
                         "                              (2-1)!",
                         "                                1",
                         "                          +  -------*t^(2)* 7.407E-02*e^(-1.000E+00*t)",
                         "                              (3-1)!",
                         "                                1",
                         "                          +  -------*t^(2)* 3.704E-02*e^(-4.000E+00*t)",
                         "                              (3-1)!",
                         "",
                         Prompt});
}

TEST(Listing, ADoubleRootTakesTwoPowersOfT) {
  auto& io = FreshConsole();
  // (S + 3)/(S + 1)² = e^(−t)·(1 + 2t); (0.5·S + 1.02)/(S + 2)⁴ =
  // e^(−2t)·(0.5·t²/2! + 0.02·t³/3!), where one decimal would show 0.02 as
  // 0.0; then a simple pair, in its sine form.
  SetTrinomials(1, {{2, 1, 1, 1, 3}, {4, 4, 2, 0.5, 1.02}, {2, 5, 1, 1, 3}});
  const auto pages = List(io, 1);
  ExpectOnePage(pages, {"Trinomi generanti poli immaginari della funzione 1 :",
                         "",
                         "   1.0*S+  3.0                  1",
                         "---------------------  --->  -------*t^(0)* 1.000E+00*e^(-1.000E+00*t)",
                         "(S^2+  2.0*S+  1.0)^1         (1-1)!",
                         "                                1",
                         "                          +  -------*t^(1)* 2.000E+00*e^(-1.000E+00*t)",
                         "                              (2-1)!",
                         "   0.5*S+  1.0                  1",
                         "---------------------  --->  -------*t^(2)* 5.000E-01*e^(-2.000E+00*t)",
                         "(S^2+  4.0*S+  4.0)^2         (3-1)!",
                         "                                1",
                         "                          +  -------*t^(3)* 2.000E-02*e^(-2.000E+00*t)",
                         "                              (4-1)!",
                         "   1.0*S+  3.0                  1",
                         "---------------------  --->  -------*t^(0)*  1.4*e^( -1.0*t)*sin(  2.0*t+  0.8)",
                         "(S^2+  2.0*S+  5.0)^1         (1-1)!",
                         "",
                         Prompt});
}

// The numbers of every exact component as they stand on the pages, read
// back in the order they are listed: t's power, the coefficient, the
// exponent, and for complex roots the frequency and the phase (NaN for the
// other kinds).
struct ShownComponent {
  int power = 0;
  double coefficient = 0, exponent = 0, omega = NAN, phase = NAN;
};

std::vector<ShownComponent> ReadComponents(const std::vector<platform::Screen>& pages) {
  std::vector<ShownComponent> shown;
  for (const platform::Screen& page : pages) {
    for (int row = 3; row < platform::ScreenRows; ++row) {
      const std::string line = RowString(page, row);
      const std::size_t at = line.find("-------*t^(");
      if (at == std::string::npos) continue;
      ShownComponent c;
      EXPECT_EQ(std::sscanf(line.c_str() + at + 7, "*t^(%d)*%lf*e^(%lf*t)", &c.power, &c.coefficient, &c.exponent), 3)
          << line;
      const std::string below = RowString(page, row + 1);
      const std::size_t sine = below.find("*sin(");
      if (sine != std::string::npos) {
        char sign = 0;
        EXPECT_EQ(std::sscanf(below.c_str() + sine, "*sin(%lf*t%c%lf)", &c.omega, &sign, &c.phase), 3) << below;
        if (sign == '-') c.phase = -c.phase;
      }
      shown.push_back(c);
    }
  }
  return shown;
}

// Within 0.1 % of what the sampling uses; a value of exactly 0 reads 0.
void ExpectClose(double shown, double used, const std::string& what) {
  if (used == 0) {
    EXPECT_EQ(shown, 0) << what;
  } else {
    EXPECT_LE(std::fabs(shown - used), 1e-3 * std::fabs(used)) << what << ": shown " << shown << ", used " << used;
  }
}

TEST(Listing, EveryShownComponentValueIsTheOneTheSamplingUses) {
  // The sampling evaluates a term from its factors: for complex roots
  // t^m/m!·e^(Alpha·t)·(sine_factor[m]·sin(Omega·t) + cosine_factor[m]·cos(Omega·t)),
  // that is the amplitude hypot(sine_factor, cosine_factor) and the phase
  // atan2(cosine_factor, sine_factor); for real roots root1_factor[m]·e^(r1·t)
  // and root2_factor[m]·e^(r2·t); for a double root B·t^(2k−2)/(2k−2)! and
  // E·t^(2k−1)/(2k−1)!, both with e^(Alpha·t).
  const Trinomial cases[] = {
      {2, 5, 2, 1, 3},           {2, 5, 5, 1, 3},          {0, 4, 3, 0, 2},          {-2, 10, 4, -1, -4},
      {0.02, 1e-4, 5, 1e-3, 0},  {200, 1e6, 2, 1, 1000},   {0.1, 30, 5, 7, -2},      {3, 2, 1, 1, 1},
      {5, 4, 3, 1, 3},           {1, -2, 5, 2, -1},        {1000.1, 100, 4, 0, 1},   {0, -1e-6, 3, 1, 0},
      {-0.3, -0.04, 2, 1e-5, 1}, {2, 1, 1, 1, 3},          {4, 4, 2, 0.5, 1.02},     {0, 0, 5, -1, 0.5},
      {-1e3, 2.5e5, 3, 1, 1e-3}, {0.5, 0.0625, 4, 2, 0},      {0, 1e-38, 1, 1, 1e20},   {0, -3e-39, 5, 1.7e38, 1.7e38},
      {0, 3e-39, 5, 1.7e38, 1.7e38},
  };
  for (const Trinomial& typed : cases) {
    SCOPED_TRACE(testing::Message() << "M " << typed.m << ", N " << typed.n << ", k " << typed.k << ", B "
                                    << typed.b << ", C " << typed.c);
    auto& io = FreshConsole();
    SetTrinomials(1, {typed});
    const std::vector<ShownComponent> shown = ReadComponents(List(io, 1));
    const TrinomialTerm term = StoredTrinomialTerm(1, 1);
    ASSERT_FALSE(ListedAsSineForm(term));
    ASSERT_EQ(static_cast<int>(shown.size()), term.component_count);
    for (std::size_t i = 0; i < shown.size(); ++i) {
      const ShownComponent& c = shown[i];
      const std::string at = "component " + std::to_string(i);
      const int m = static_cast<int>(i) / (term.kind == TrinomialKind::RealRoots ? 2 : 1);
      const auto mi = static_cast<std::size_t>(m);
      switch (term.kind) {
        case TrinomialKind::ComplexRoots: {
          EXPECT_EQ(c.power, m) << at;
          const double sine = term.sine_factor[mi];
          const double cosine = term.cosine_factor[mi];
          ExpectClose(c.coefficient, std::hypot(sine, cosine), at + " amplitude");
          ExpectClose(c.exponent, term.Alpha, at + " exponent");
          ExpectClose(c.omega, term.Omega, at + " frequency");
          ExpectClose(c.phase, std::atan2(cosine, sine), at + " phase");
          break;
        }
        case TrinomialKind::RealRoots: {
          EXPECT_EQ(c.power, m) << at;
          const bool first = i % 2 == 0;
          ExpectClose(c.coefficient, first ? term.root1_factor[mi] : term.root2_factor[mi], at + " coefficient");
          ExpectClose(c.exponent, first ? term.root1 : term.root2, at + " root");
          EXPECT_TRUE(std::isnan(c.omega)) << at;
          break;
        }
        case TrinomialKind::DoubleRoot:
          EXPECT_EQ(c.power, 2 * term.mult - 2 + static_cast<int>(i)) << at;
          ExpectClose(c.coefficient, i == 0 ? term.B : term.e, at + " coefficient");
          ExpectClose(c.exponent, term.Alpha, at + " exponent");
          EXPECT_TRUE(std::isnan(c.omega)) << at;
          break;
      }
    }
  }
}

// Every page of a listing: the heading on row 1, row 2 empty, the prompt in
// blinking white on row 23 at the latest after an empty row, nothing below
// it; the page never scrolled.
void ExpectWellFormedPages(const std::vector<platform::Screen>& pages, const std::string& heading) {
  for (std::size_t i = 0; i < pages.size(); ++i) {
    const platform::Screen& page = pages[i];
    SCOPED_TRACE(testing::Message() << "page " << i + 1);
    EXPECT_EQ(RowString(page, 1), heading);
    EXPECT_EQ(RowString(page, 2), "");
    ASSERT_LE(page.row, 23);
    EXPECT_EQ(RowString(page, page.row), Prompt);
    EXPECT_EQ(RowString(page, page.row - 1), "");
    EXPECT_NE(RowString(page, page.row - 2), "");
    for (int row = page.row + 1; row <= platform::ScreenRows; ++row) EXPECT_EQ(RowString(page, row), "") << row;
    ExpectColours(page, page.row);
  }
}

TEST(Listing, TermsTallerThanAPageBreakBetweenComponents) {
  auto& io = FreshConsole();
  // Five terms with two real roots, multiplicity 5: ten components, 30 lines
  // each. A page holds six components (rows 3 to 20), so every term takes
  // two pages, six components and four.
  std::vector<Trinomial> terms;
  for (int j = 1; j <= 5; ++j) terms.push_back({3.0 * j, 2.0 * j * j, 5, 1, 1});
  SetTrinomials(1, terms);
  const auto pages = List(io, 1);
  ASSERT_EQ(pages.size(), 10u);
  ExpectWellFormedPages(pages, "Trinomi generanti poli immaginari della funzione 1 :");
  const char* denominators[] = {
      "(S^2+  3.0*S+  2.0)^5", "(S^2+  6.0*S+  8.0)^5", "(S^2+  9.0*S+ 18.0)^5", "(S^2+ 12.0*S+ 32.0)^5",
      "(S^2+ 15.0*S+ 50.0)^5",
  };
  for (int j = 1; j <= 5; ++j) {
    SCOPED_TRACE(testing::Message() << "term " << j);
    const platform::Screen& head = pages[static_cast<std::size_t>(2 * (j - 1))];
    const platform::Screen& tail = pages[static_cast<std::size_t>(2 * (j - 1) + 1)];
    // The term begins with its fraction, its components by increasing power.
    EXPECT_EQ(RowString(head, 3), "   1.0*S+  1.0                  1");
    EXPECT_EQ(RowString(head, 5), std::string(denominators[j - 1]) + "         (1-1)!");
    EXPECT_EQ(head.row, 22);
    EXPECT_EQ(RowString(head, 20), "                              (3-1)!");
    // The next page goes on with the seventh component, t^3 for r1, and
    // the term's fraction again; the further components as on any page.
    EXPECT_EQ(RowString(tail, 3), "   1.0*S+  1.0                  1");
    EXPECT_EQ(RowString(tail, 4).substr(0, 43), "---------------------     +  -------*t^(3)*");
    EXPECT_EQ(RowString(tail, 5), std::string(denominators[j - 1]) + "         (4-1)!");
    EXPECT_EQ(RowString(tail, 6), "                                1");
    EXPECT_EQ(RowString(tail, 7).substr(0, 43), "                          +  -------*t^(3)*");
    EXPECT_EQ(RowString(tail, 8), "                              (4-1)!");
    EXPECT_EQ(RowString(tail, 13).substr(0, 43), "                          +  -------*t^(4)*");
    EXPECT_EQ(RowString(tail, 14), "                              (5-1)!");
    EXPECT_EQ(tail.row, 16);
  }
}

TEST(Listing, ATermGoingOnOnANewPageShowsItsFractionAgain) {
  auto& io = FreshConsole();
  // Three terms that are 0 fill rows 3 to 20; (2S − 1)/(S² − S − 2)^4, 24
  // lines, starts a page of its own and takes its last two components, the
  // t^3 ones, to a third page.
  SetTrinomials(1, {{0, 1, 1, 0, 0}, {0, 1, 2, 0, 0}, {0, 1, 3, 0, 0}, {-1, -2, 4, 2, -1}});
  const auto pages = List(io, 1);
  ASSERT_EQ(pages.size(), 3u);
  EXPECT_EQ(RowString(pages[1], 3), "   2.0*S-  1.0                  1");
  EXPECT_EQ(RowString(pages[1], 4), "---------------------  --->  -------*t^(0)* 0.000E+00*e^( 2.000E+00*t)");
  EXPECT_EQ(ScreenText(pages[2]),
            Text({"Trinomi generanti poli immaginari della funzione 1 :",
                  "",
                  "   2.0*S-  1.0                  1",
                  "---------------------     +  -------*t^(3)* 3.704E-02*e^( 2.000E+00*t)",
                  "(S^2-  1.0*S-  2.0)^4         (4-1)!",
                  "                                1",
                  "                          +  -------*t^(3)*-3.704E-02*e^(-1.000E+00*t)",
                  "                              (4-1)!",
                  "",
                  Prompt}));
  ExpectWellFormedPages(pages, "Trinomi generanti poli immaginari della funzione 1 :");
}

TEST(Listing, APageEndsBeforeATermThatDoesNotFit) {
  auto& io = FreshConsole();
  // Two simple pairs on rows 3 to 8; a repeated pair of 15 lines would end
  // on row 23, so it starts a new page, and the last simple pair follows it.
  SetTrinomials(1, {{2, 5, 1, 1, 3}, {2, 5, 1, 1, 3}, {2, 5, 5, 1, 3}, {2, 5, 1, 1, 3}});
  const auto pages = List(io, 1);
  ASSERT_EQ(pages.size(), 2u);
  ExpectWellFormedPages(pages, "Trinomi generanti poli immaginari della funzione 1 :");
  EXPECT_EQ(pages[0].row, 10);
  EXPECT_EQ(RowString(pages[0], 8), "(S^2+  2.0*S+  5.0)^1         (1-1)!");
  EXPECT_EQ(pages[1].row, 22);
  EXPECT_EQ(RowString(pages[1], 3), "   1.0*S+  3.0                  1");
  EXPECT_EQ(RowString(pages[1], 5), "(S^2+  2.0*S+  5.0)^5         (1-1)!      *sin( 2.000E+00*t+ 0.000E+00)");
  EXPECT_EQ(RowString(pages[1], 17), "                              (5-1)!      *sin( 2.000E+00*t+ 7.854E-01)");
  EXPECT_EQ(RowString(pages[1], 19),
            "---------------------  --->  -------*t^(0)*  1.4*e^( -1.0*t)*sin(  2.0*t+  0.8)");
}

TEST(Listing, ALineOfExactly80CharactersTakesOneRow) {
  auto& io = FreshConsole();
  // (0 S + 1000)/(S^2 + 200 S + 1000000): the middle line ends in column 80
  // and the denominator follows on the next row. Five such terms take three
  // rows each and share one page.
  SetTrinomials(1, std::vector<Trinomial>(5, Trinomial{200, 1000000, 1, 0, 1000}));
  const auto pages = List(io, 1);
  ASSERT_EQ(pages.size(), 1u);
  ExpectWellFormedPages(pages, "Trinomi generanti poli immaginari della funzione 1 :");
  const std::string middle = "---------------------  --->  -------*t^(0)*  1.0*e^(-100.0*t)*sin(995.0*t+  0.0)";
  for (int row = 3; row <= 15; row += 3) {
    EXPECT_EQ(pages[0].At(80, row + 1).ch, ')') << row;  // the middle line ends in column 80
    EXPECT_EQ(RowString(pages[0], row), "   0.0*S+1000.0                  1") << row;
    EXPECT_EQ(RowString(pages[0], row + 1), middle) << row;
    EXPECT_EQ(RowString(pages[0], row + 2), "(S^2+200.0*S+1000000.0)^1         (1-1)!") << row;
  }
  EXPECT_EQ(pages[0].row, 19);
}

TEST(Listing, LongLinesCountAsTheRowsTheyTake) {
  auto& io = FreshConsole();
  // Simple pairs whose second and third lines run past column 80: five rows
  // a term. Three terms fill rows 3 to 17, a fourth would end on row 22.
  std::vector<Trinomial> terms(5, Trinomial{-1e18, 1e37, 1, 1e12, -1e13});
  SetTrinomials(1, terms);
  const auto pages = List(io, 1);
  ASSERT_EQ(pages.size(), 2u);
  ExpectWellFormedPages(pages, "Trinomi generanti poli immaginari della funzione 1 :");
  EXPECT_EQ(pages[0].row, 19);
  EXPECT_EQ(pages[1].row, 14);
  for (const int row : {3, 8, 13}) EXPECT_EQ(RowString(pages[0], row), RowString(pages[0], 3)) << row;
  EXPECT_EQ(RowString(pages[1], 3), RowString(pages[0], 3));
  EXPECT_EQ(RowString(pages[1], 8), RowString(pages[0], 3));
  // The second and the third line take two rows each.
  EXPECT_EQ(RowString(pages[0], 4).size(), 80u);
  EXPECT_EQ(RowString(pages[0], 5).substr(0, 7), ".0*t)*s");
  EXPECT_EQ(RowString(pages[0], 6).substr(0, 26), "(S^2-1000000000000000000.0");
  EXPECT_EQ(RowString(pages[0], 7), " (1-1)!");
}

TEST(Listing, AHugeDIsListedByItsExactTransform) {
  auto& io = FreshConsole();
  // Omega = 1e-19 beside C = 1e20: the sine form's D = 1e39 leaves the range
  // of Real, so the term is listed by its exact transform, whose amplitude
  // is written as it is.
  SetTrinomials(1, {{0, 1e-38, 1, 1, 1e20}, {2, 5, 1, 1, 3}});
  const auto pages = List(io, 1);
  ASSERT_EQ(pages.size(), 1u);
  ExpectWellFormedPages(pages, "Trinomi generanti poli immaginari della funzione 1 :");
  EXPECT_EQ(RowString(pages[0], 3), "   1.0*S+100000000000000000000.0                  1");
  EXPECT_EQ(RowString(pages[0], 4), "---------------------  --->  -------*t^(0)* 1.000E+39*e^( 0.000E+00*t)");
  EXPECT_EQ(RowString(pages[0], 5), "(S^2+  0.0*S+  0.0)^1         (1-1)!      *sin( 1.000E-19*t+ 1.000E-39)");
}

// All rows of a page one after the other, blanks kept, so that a line that
// ran on past column 80 reads as one.
std::string Rows(const platform::Screen& page) {
  std::string rows;
  for (int row = 1; row <= platform::ScreenRows; ++row) rows += platform::RowText(page, row);
  return rows;
}

// A value that is exactly 0 reads 0.000E+00, never the few units in the
// last place that the arithmetic leaves; the phases of the exact components
// lie in (−π, π], and the first of a repeated term's is 0 or π.
TEST(Listing, ExactZerosReadZeroAndPhasesLieWithinPi) {
  struct Case {
    const char* what;
    std::vector<Trinomial> terms;
    std::vector<std::string> shown;
  };
  const Trinomial zero{0, 1, 1, 0, 0};
  const std::vector<Case> cases = {
      // (2S − 1)/((S − 2)(S + 1))^4 has no t^0 part at either root, after
      // three terms that are 0.
      {"two real roots",
       {zero, {0, 1, 2, 0, 0}, {0, 1, 3, 0, 0}, {-1, -2, 4, 2, -1}},
       {"-------*t^(0)* 0.000E+00*e^( 2.000E+00*t)", "-------*t^(0)* 0.000E+00*e^(-1.000E+00*t)",
        "-------*t^(3)* 3.704E-02*e^( 2.000E+00*t)", "-------*t^(3)*-3.704E-02*e^(-1.000E+00*t)"}},
      {"a repeated pair", {zero, {0.4, 4, 2, 0.5, 1}}, {"*sin( 1.990E+00*t+ 0.000E+00)", "*sin( 1.990E+00*t- 7.353E-01)"}},
      // Phases 4.068 and 1.988 in the analysis's (−π/2, 3π/2): 4.068 − 2π.
      {"a threefold pair",
       {zero, zero, {0.7, 3.3, 3, -2.5, 1.1}},
       {"*sin( 1.783E+00*t+ 0.000E+00)", "*sin( 1.783E+00*t- 2.216E+00)", "*sin( 1.783E+00*t+ 1.988E+00)"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto& io = FreshConsole();
    SetTrinomials(1, c.terms);
    const auto pages = List(io, 1);
    ExpectWellFormedPages(pages, "Trinomi generanti poli immaginari della funzione 1 :");
    std::string all;
    for (const auto& page : pages) all += Rows(page);
    for (const std::string& text : c.shown) EXPECT_NE(all.find(text), std::string::npos) << text;
    // Nothing below 1e-9 but 0.
    for (std::size_t at = all.find("E-"); at != std::string::npos; at = all.find("E-", at + 1))
      EXPECT_LT(std::stoi(all.substr(at + 2, 2)), 10) << all.substr(at - 7, 11);
  }
}

TEST(Listing, ValuesBeyondTheRangeOfRealAreListedAsTheyAre) {
  // The sampling works in double, beyond the range of Real: the listing
  // writes the values it works with, never the largest Real in their place.
  struct Case {
    Trinomial term;
    std::vector<std::string> shown;
  };
  const std::vector<Case> cases = {
      // (1.7e38 S + 1.7e38)/(S² + 1): D = 1.7e38, Amplitude 1.7e38·√2.
      {{0, 1, 1, 1.7e38, 1.7e38},
       {"-------*t^(0)*240416305600000000000000000000000000000.0*e^(  0.0*t)*sin(  1.0*t+  0.8)"}},
      // S² − 3e-39 has the roots ±5.477e-20, so close that the coefficients
      // of the fivefold term grow to 5.2e210.
      {{0, -3e-39, 5, 1.7e38, 1.7e38},
       {"-------*t^(0)* 5.239E+210*e^( 5.477E-20*t)", "-------*t^(0)*-5.239E+210*e^(-5.477E-20*t)",
        "-------*t^(4)*-1.078E+133*e^(-5.477E-20*t)"}},
      // and the pair ±5.477e-20·i likewise.
      {{0, 3e-39, 5, 1.7e38, 1.7e38},
       {"-------*t^(0)* 1.048E+211*e^( 0.000E+00*t)", "*sin( 5.477E-20*t+ 0.000E+00)",
        "-------*t^(4)* 2.155E+133*e^( 0.000E+00*t)"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "M " << c.term.m << ", N " << c.term.n << ", k " << c.term.k);
    auto& io = FreshConsole();
    SetTrinomials(1, {c.term});
    const auto pages = List(io, 1);
    ExpectWellFormedPages(pages, "Trinomi generanti poli immaginari della funzione 1 :");
    std::string all;
    for (const auto& page : pages) all += Rows(page);
    for (const std::string& text : c.shown) EXPECT_NE(all.find(text), std::string::npos) << text;
    EXPECT_EQ(all.find("170141183460"), std::string::npos);  // the largest Real
    EXPECT_EQ(all.find("1.701E+38"), std::string::npos);
  }
  // The sampling evaluates the sine form with the amplitude the listing
  // shows, 1.7e38·√2 = 2.40416305603426e38.
  FreshConsole();
  SetTrinomials(1, {cases[0].term});
  EXPECT_NEAR(FunctionStore.Amplitude(1, 1), 2.40416305603426e38, 1e25);
}

TEST(Listing, NeitherInfinityNorNotANumberReachesTheScreen) {
  auto& io = FreshConsole();
  SetTrinomials(1, {{2, 1, 1, 1, 3}, {0, 1e-38, 1, -1, 1e20}, {-4, 4, 1, 0, 0}, {0, 0, 1, 0, 0},
                    {1.7e38, 1.7e38, 5, 1.7e38, -1.7e38}});
  const auto pages = List(io, 1);
  ExpectWellFormedPages(pages, "Trinomi generanti poli immaginari della funzione 1 :");
  for (const auto& page : pages) {
    const std::string text = ScreenText(page);
    for (const char* bad : {"inf", "INF", "nan", "NAN"}) EXPECT_EQ(text.find(bad), std::string::npos) << text;
  }
}

TEST(Listing, LongLinesContinueOnTheNextRow) {
  auto& io = FreshConsole();
  // Values of 1000 and more take more than 5 characters: line 2 runs past
  // column 80 and goes on at column 1 of the next row.
  SetTrinomials(1, {{-2000, 1234567, 1, 1000, 12345}, {2, 5, 1, 1, 3}});
  const auto pages = List(io, 1);
  ASSERT_EQ(pages.size(), 1u);
  const platform::Screen& page = pages[0];
  const std::string top = " 1000.0*S+12345.0                  1";
  EXPECT_EQ(RowString(page, 3), top);
  const std::string middle = RowString(page, 4) + RowString(page, 5);
  EXPECT_EQ(RowString(page, 4).size(), 80u);
  EXPECT_EQ(middle.substr(0, 43), "---------------------  --->  -------*t^(0)*");
  EXPECT_NE(middle.find("*e^(1000.0*t)*sin("), std::string::npos) << middle;
  EXPECT_EQ(middle.substr(middle.size() - 1), ")");
  EXPECT_EQ(RowString(page, 6), "(S^2-2000.0*S+1234567.0)^1         (1-1)!");
  EXPECT_EQ(RowString(page, 7), "   1.0*S+  3.0                  1");
  EXPECT_EQ(RowString(page, 10), "");
  EXPECT_EQ(RowString(page, 11), Prompt);
}

TEST(Listing, TermsOfBothFunctionsAndKindsBreakTheirOwnPages) {
  auto& io = FreshConsole();
  SetPoles(1, {{-1, 1, 1}, {-2, 2, 1}, {-3, 3, 1}, {-4, 4, 1}, {-5, 5, 1}});
  SetTrinomials(1, {{2, 1, 3, 1, 1}, {2, 1, 3, 1, 1}, {2, 1, 3, 1, 1}, {2, 1, 3, 1, 1}});
  SetTrinomials(2, {{0, 1, 4, 0, 1}, {0, 1, 4, 0, 1}});
  const auto pages = List(io, 2);
  // Function 1: its real poles; four double roots of six lines, three to a
  // page. Function 2: two repeated pairs of twelve lines, one to a page.
  ASSERT_EQ(pages.size(), 5u);
  EXPECT_EQ(RowString(pages[0], 1), "Poli reali della funzione 1 :");
  EXPECT_EQ(pages[0].row, 23);
  ExpectWellFormedPages({pages[1], pages[2]}, "Trinomi generanti poli immaginari della funzione 1 :");
  EXPECT_EQ(pages[1].row, 22);
  EXPECT_EQ(pages[2].row, 10);
  ExpectWellFormedPages({pages[3], pages[4]}, "Trinomi generanti poli immaginari della funzione 2 :");
  EXPECT_EQ(pages[3].row, 16);
  EXPECT_EQ(pages[4].row, 16);
}

TEST(Listing, TextTypedAtAPageIsIgnored) {
  auto& io = FreshConsole();
  SetPoles(1, {{-1, 1, 1}});
  SetTrinomials(1, {{2, 5, 1, 1, 3}});
  FunctionStore.NumFunctions = 1;
  io.TypeLines({"S", "anything"});
  ListInverseTransforms();
  EXPECT_EQ(io.prompts.size(), 2u);
  EXPECT_FALSE(io.exhausted);
}

}  // namespace
