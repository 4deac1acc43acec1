// The listing pages: page order, the term lines, sign texts, rows, the
// closing prompt and its colour, and lines too long for the screen.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "functions/function_store.hpp"
#include "functions/listing.hpp"
#include "functions/trinomials.hpp"
#include "platform/io.hpp"
#include "tests/support/scripted_io.hpp"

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
struct Trinomial {
  Real m, n;
  int k;
  Real b, c;
};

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
void SetTrinomials(int s, const std::vector<Trinomial>& terms) {
  FunctionStore.NumTrinomials[static_cast<std::size_t>(s)] = static_cast<std::int16_t>(terms.size());
  for (std::size_t i = 0; i < terms.size(); ++i) {
    const int j = static_cast<int>(i) + 1;
    FunctionStore.TrinM(j, s) = terms[i].m;
    FunctionStore.TrinN(j, s) = terms[i].n;
    FunctionStore.TrinMult(j, s) = static_cast<std::int16_t>(terms[i].k);
    FunctionStore.TrinB(j, s) = terms[i].b;
    FunctionStore.TrinC(j, s) = terms[i].c;
  }
  AnalyseTrinomials(s);
}

// Lists, pressing Enter at every page; gives the pages as they were shown.
std::vector<platform::Screen> List(ScriptedIo& io, int functions) {
  FunctionStore.NumFunctions = static_cast<std::int16_t>(functions);
  for (int i = 0; i < 8; ++i) io.TypeLine("");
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

TEST(Listing, OneRealPoleTerm) {
  auto& io = FreshConsole();
  SetPoles(1, {{-2, 1, 3}});
  const auto pages = List(io, 1);
  ASSERT_EQ(pages.size(), 1u);
  EXPECT_EQ(ScreenText(pages[0]),
            Text({"Poli reali della funzione 1 :",
                  "",
                  "     3.000E+00                 1",
                  "------------------   --->   ------- * t^(0) *  3.000E+00 * e^(-2.000E+00*t)",
                  " (S+ 2.000E+00)^1           (1-1)!",
                  "",
                  Prompt}));
  ExpectColours(pages[0], 7);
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
  SetTrinomials(2, {{2, 5, 1, 1, 3}, {-2, -3, 1, -1, -4}});
  const auto pages = List(io, 2);  // function 1 has no terms: no page
  ASSERT_EQ(pages.size(), 1u);
  EXPECT_EQ(ScreenText(pages[0]),
            Text({"Trinomi generanti poli immaginari della funzione 2 :",
                  "",
                  "   1.0*S+  3.0                  1",
                  "---------------------  --->  -------*t^(0)*  1.4*e^( -1.0*t)*sin(  2.0*t+  0.8)",
                  "(S^2+  2.0*S+  5.0)^1         (1-1)!",
                  "  -1.0*S-  4.0                  1",
                  "---------------------  --->  -------*t^(0)*  2.7*e^(  1.0*t)*sin(  2.0*t+  3.5)",
                  "(S^2-  2.0*S-  3.0)^1         (1-1)!",
                  "",
                  Prompt}));
  ExpectColours(pages[0], 10);
}

TEST(Listing, ComplexPairWithMZeroAndMultiplicityTwo) {
  auto& io = FreshConsole();
  SetTrinomials(1, {{0, 4, 2, 0, 2}});
  const auto pages = List(io, 1);
  ASSERT_EQ(pages.size(), 1u);
  EXPECT_EQ(RowString(pages[0], 3), "   0.0*S+  2.0                  1");
  EXPECT_EQ(RowString(pages[0], 4),
            "---------------------  --->  -------*t^(1)*  1.0*e^(  0.0*t)*sin(  2.0*t+  0.0)");
  EXPECT_EQ(RowString(pages[0], 5), "(S^2+  0.0*S+  4.0)^2         (2-1)!");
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
  SetTrinomials(1, {{2, 5, 1, 1, 3}, {2, 5, 2, 1, 3}, {2, 5, 3, 1, 3}, {2, 5, 4, 1, 3}, {2, 5, 5, 1, 3}});
  const auto pages = List(io, 1);
  ASSERT_EQ(pages.size(), 2u);
  ExpectColours(pages[0], 23);
  ExpectColours(pages[1], 19);
  for (int j = 1; j <= 5; ++j) {
    const std::string k = std::to_string(j);
    const std::string power = std::to_string(j - 1);
    const int real_row = 3 + (4 * (j - 1));
    EXPECT_EQ(RowString(pages[0], real_row + 2), " (S+ " + k + ".000E+00)^" + k + "           (" + k + "-1)!");
    EXPECT_EQ(RowString(pages[0], real_row + 3), "");
    const int trin_row = 3 + (3 * (j - 1));
    EXPECT_EQ(RowString(pages[1], trin_row + 1).substr(0, 48),
              "---------------------  --->  -------*t^(" + power + ")*  1.4");
    EXPECT_EQ(RowString(pages[1], trin_row + 2), "(S^2+  2.0*S+  5.0)^" + k + "         (" + k + "-1)!");
  }
  EXPECT_EQ(RowString(pages[1], 18), "");
}

TEST(Listing, SignTextsAtZeroAndBelow) {
  auto& io = FreshConsole();
  SetPoles(1, {{0, 1, 0}});
  // C = 0, M = 0, N = 0 take the plus; Phase = -0.3 (D = 1, B = tan(-0.3))
  SetTrinomials(1, {{0, 0, 1, 0, 0}, {2, -3, 1, -1, 5}});
  FunctionStore.LimitForm(1, 1) = false;  // list the first one as its sine form
  FunctionStore.Amplitude(1, 1) = 1;
  FunctionStore.Omega(1, 1) = 2;
  FunctionStore.Phase(1, 1) = -0.3;
  const auto pages = List(io, 1);
  ASSERT_EQ(pages.size(), 2u);
  EXPECT_EQ(RowString(pages[0], 3), "     0.000E+00                 1");
  EXPECT_EQ(RowString(pages[0], 5), " (S- 0.000E+00)^1           (1-1)!");
  EXPECT_EQ(RowString(pages[1], 3), "   0.0*S+  0.0                  1");
  EXPECT_EQ(RowString(pages[1], 4),
            "---------------------  --->  -------*t^(0)*  1.0*e^(  0.0*t)*sin(  2.0*t-  0.3)");
  EXPECT_EQ(RowString(pages[1], 5), "(S^2+  0.0*S+  0.0)^1         (1-1)!");
  // M > 0 with N < 0: each sign text stands before its own value.
  EXPECT_EQ(RowString(pages[1], 6), "  -1.0*S+  5.0                  1");
  EXPECT_EQ(RowString(pages[1], 8), "(S^2+  2.0*S-  3.0)^1         (1-1)!");
}

TEST(Listing, APerfectSquareIsListedInItsLimitForm) {
  auto& io = FreshConsole();
  // (S + 3) / (S + 1)^2 -> e^(-t) (1 + 2 t); (S - 3) / (S + 1)^2 -> e^(-t) (1 - 4 t)
  SetTrinomials(1, {{2, 1, 1, 1, 3}, {2, 1, 2, 1, -3}, {2, 5, 1, 1, 3}});
  const auto pages = List(io, 1);
  ASSERT_EQ(pages.size(), 1u);
  EXPECT_EQ(ScreenText(pages[0]),
            Text({"Trinomi generanti poli immaginari della funzione 1 :",
                  "",
                  "   1.0*S+  3.0                  1",
                  "---------------------  --->  -------*t^(0)*e^( -1.0*t)*(  1.0+  2.0*t)",
                  "(S^2+  2.0*S+  1.0)^1         (1-1)!",
                  "   1.0*S-  3.0                  1",
                  "---------------------  --->  -------*t^(1)*e^( -1.0*t)*(  1.0-  4.0*t)",
                  "(S^2+  2.0*S+  1.0)^2         (2-1)!",
                  "   1.0*S+  3.0                  1",
                  "---------------------  --->  -------*t^(0)*  1.4*e^( -1.0*t)*sin(  2.0*t+  0.8)",
                  "(S^2+  2.0*S+  5.0)^1         (1-1)!",
                  "",
                  Prompt}));
  ExpectColours(pages[0], 13);
}

TEST(Listing, AHugeDIsListedInItsLimitFormAndWraps) {
  auto& io = FreshConsole();
  SetTrinomials(1, {{0, 1e-38, 1, 1, 1e20}, {2, 5, 1, 1, 3}});
  ASSERT_TRUE(FunctionStore.LimitForm(1, 1));
  const auto pages = List(io, 1);
  ASSERT_EQ(pages.size(), 1u);
  const std::string line2 = "---------------------  --->  -------*t^(0)*e^(  0.0*t)*(  1.0+100000000000000000000.0*t)";
  ASSERT_GT(line2.size(), 80u);
  EXPECT_EQ(RowString(pages[0], 3), "   1.0*S+100000000000000000000.0                  1");
  EXPECT_EQ(RowString(pages[0], 4), line2.substr(0, 80));
  EXPECT_EQ(RowString(pages[0], 5), line2.substr(80));
  EXPECT_EQ(RowString(pages[0], 6), "(S^2+  0.0*S+  0.0)^1         (1-1)!");
  EXPECT_EQ(RowString(pages[0], 8),
            "---------------------  --->  -------*t^(0)*  1.4*e^( -1.0*t)*sin(  2.0*t+  0.8)");
  ExpectColours(pages[0], 11);
}

TEST(Listing, NeitherInfinityNorNotANumberReachesTheScreen) {
  auto& io = FreshConsole();
  SetTrinomials(1, {{2, 1, 1, 1, 3}, {0, 1e-38, 1, -1, 1e20}, {-4, 4, 1, 0, 0}, {0, 0, 1, 0, 0}});
  const auto pages = List(io, 1);
  ASSERT_EQ(pages.size(), 1u);
  const std::string text = ScreenText(pages[0]);
  for (const char* bad : {"inf", "INF", "nan", "NAN"}) EXPECT_EQ(text.find(bad), std::string::npos) << text;
}

TEST(Listing, LongLinesContinueOnTheNextRow) {
  auto& io = FreshConsole();
  // Values of 1000 and more take more than 5 characters: line 2 runs past
  // column 80 and goes on at column 1 of the next row.
  SetTrinomials(1, {{-2000, 123456, 1, 1000, 12345}, {2, 5, 1, 1, 3}});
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
  EXPECT_EQ(RowString(page, 6), "(S^2-2000.0*S+123456.0)^1         (1-1)!");
  EXPECT_EQ(RowString(page, 7), "   1.0*S+  3.0                  1");
  EXPECT_EQ(RowString(page, 10), "");
  EXPECT_EQ(RowString(page, 11), Prompt);
}

TEST(Listing, ManyLongLinesScrollWithoutHarm) {
  auto& io = FreshConsole();
  std::vector<Trinomial> terms(5, Trinomial{-1e30, 1e37, 1, 1e12, -1e13});
  SetTrinomials(1, terms);
  const auto pages = List(io, 1);
  ASSERT_EQ(pages.size(), 1u);
  // Six rows a term: the title has scrolled off.
  EXPECT_NE(RowString(pages[0], 1), "Trinomi generanti poli immaginari della funzione 1 :");
  EXPECT_EQ(RowString(pages[0], 24), "");
  // The prompt ends up on the last row, blinking white, after the screen
  // has scrolled.
  EXPECT_EQ(pages[0].row, 25);
  EXPECT_EQ(RowString(pages[0], 25), Prompt);
  EXPECT_EQ(RowAttributes(pages[0], 25)[0], 143);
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
