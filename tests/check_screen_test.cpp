// The check of the fractions typed, on the 80 x 25 screen: its rows, its
// pages and their prompts, the count of the functions, the solution, and
// its place in the cycle, between the entry and the listing, every cycle.
#include "app/check_screen.hpp"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

#include "app/main_loop.hpp"
#include "dialogue/console.hpp"
#include "expansion/partial_fractions.hpp"
#include "functions/entry.hpp"
#include "platform/io.hpp"
#include "platform/run_state.hpp"
#include "tests/support/resource_folder.hpp"
#include "tests/support/scripted_io.hpp"

namespace {

using testing_support::FreshConsole;
using testing_support::RowAttributes;
using testing_support::RowString;
using testing_support::ScreenText;
using testing_support::ScriptedIo;

const std::string Title = "Verifica delle frazioni parziali";
// The trailing space belongs to the text: it puts the cursor one cell past the colon. At 35
// characters, the question leaves the cursor in column 36.
const std::string Question = "Vuoi vedere la soluzione (S/N) ? : ";
const std::string Prompt = "Premi il tasto INVIO per continuare ...";
// Its expansion is 0.5/(S+1) + (-0.5S+0.5)/(S^2+2S+5): at S = -1 the residue is 2/4 = 0.5, and
// matching the S^2 and constant terms gives B = -0.5 and C = 3 - 2.5 = 0.5.
const char* const PoleAndPair = "(S+3)/((S+1)(S^2+2S+5))";

// The right terms come from the program's own expansion, not from values written here, so the
// tests pin how the check judges and shows them. Each text and its terms are pushed together,
// because the two vectors are matched by position. The error test is an EXPECT since a gtest
// ASSERT cannot stand in a function that returns a value.
CheckedFunctions Given(const std::vector<std::string>& texts) {
  CheckedFunctions check;
  for (const std::string& text : texts) {
    const expansion::ExpansionResult result = expansion::ExpandExpression(text);
    EXPECT_FALSE(result.error) << text;
    check.texts.push_back(text);
    check.terms.push_back(result.terms);
  }
  return check;
}

// The entry typed, then the check with these answers; the screens the check
// showed, each as it waited for a line.
std::vector<platform::Screen> Check(const std::vector<std::string>& entry, const std::vector<std::string>& answers,
                                    const CheckedFunctions& check) {
  ScriptedIo& io = FreshConsole();
  // Both groups of lines go into one queue before anything runs. An entry with a line too many or
  // too few would therefore shift the check's answers, so the entry must match the dialogue
  // exactly.
  for (const std::string& line : entry) io.TypeLine(line);
  for (const std::string& line : answers) io.TypeLine(line);
  EnterFunctions();
  // Taken after the entry has read its lines, so that the slice returned below begins at the
  // check's first screen.
  const std::size_t before = io.prompts.size();
  ShowFractionCheck(check);
  // One wait for each answer: this fails when the check asks again, shows an extra page or stops
  // before the last answer.
  EXPECT_EQ(io.prompts.size(), before + answers.size());
  // The screens are copied out, so the caller's pages do not depend on the console, which the next
  // call of Check sets up anew.
  return {io.prompts.begin() + static_cast<std::ptrdiff_t>(before), io.prompts.end()};
}

// No newline follows the last row, and the expected rows stop at the last one in use, written
// without trailing blanks, to match what ScreenText gives.
std::string Text(const std::vector<std::string>& rows) {
  std::string text;
  for (std::size_t i = 0; i < rows.size(); ++i) text += (i > 0 ? "\n" : "") + rows[i];
  return text;
}

// Every cell in colour 7 but the closing prompt's, blinking white; the
// cursor after the prompt on its row.
void ExpectPrompt(const platform::Screen& page, int row, const std::string& prompt, int colour) {
  for (int r = 1; r <= platform::ScreenRows; ++r) {
    // Starting from a whole row of 7 means that a colour spilling past the prompt's end, or onto
    // another row, fails too.
    std::vector<int> want(platform::ScreenColumns, 7);
    if (r == row)
      for (std::size_t c = 0; c < prompt.size(); ++c) want[c] = colour;
    EXPECT_EQ(RowAttributes(page, r), want) << "row " << r;
  }
  // RowString gives the row without its trailing blanks, so a prompt ending in a space gets that
  // one space back before the comparison.
  EXPECT_EQ(RowString(page, row) + (prompt.back() == ' ' ? " " : ""), prompt);
  EXPECT_EQ(page.row, row);
  // Columns count from 1: the 39 characters of the continue prompt leave the cursor in column 40.
  EXPECT_EQ(page.column, static_cast<int>(prompt.size()) + 1);
}

// The entry's answers for F(S) = (S+3)/((S+1)(S^2+2S+5)): one function, the
// real pole -1 with its residue, the trinomial S^2 + 2S + 5 with B and C.
std::vector<std::string> PoleAndPairTyped(const char* residue, const char* b, const char* c) {
  // In order: number of functions, number of real poles, then pole, multiplicity and residue;
  // number of trinomials, then the coefficient of S, the constant, multiplicity, B and C.
  return {"1", "1", "-1", "1", residue, "1", "2", "5", "1", b, c};
}

TEST(CheckScreen, RightAnswersOnOnePageThenTheQuestion) {
  // C is typed as ".5" but expected as "0.5": the page shows the value read, not the characters
  // typed.
  const auto pages = Check(PoleAndPairTyped("0.5", "-0.5", ".5"), {"n"}, Given({PoleAndPair}));
  ASSERT_EQ(pages.size(), 1u);
  EXPECT_EQ(ScreenText(pages[0]), Text({Title,
                                        "",
                                        "F1(S) = (S+3)/((S+1)(S^2+2S+5))",
                                        "  0.5/(S + 1)^1                        giusto",
                                        "  (-0.5*S + 0.5)/(S^2 + 2*S + 5)^1     giusto",
                                        "I termini introdotti danno F1(S).",
                                        "",
                                        "Vuoi vedere la soluzione (S/N) ? :"}));
  ExpectPrompt(pages[0], 8, Question, 7);
}

TEST(CheckScreen, WrongAnswersSayWhatIsWrongAndTheSolutionShowsTheTerms) {
  // The pole -2 replaces -1, which gives two rows: one for the term that matches nothing and one
  // for the true pole left without a term. That extra row moves the question from row 8 to row 9.
  // Only B has the wrong sign, so C is not named. The empty answer closes the solution page.
  const auto pages = Check({"1", "1", "-2", "1", "0.5", "1", "2", "5", "1", "0.5", "0.5"}, {"s", ""},
                           Given({PoleAndPair}));
  ASSERT_EQ(pages.size(), 2u);
  EXPECT_EQ(ScreenText(pages[0]), Text({Title,
                                        "",
                                        "F1(S) = (S+3)/((S+1)(S^2+2S+5))",
                                        "  0.5/(S + 2)^1                        sbagliato: il polo non \x8A un polo di F(S)",
                                        "  polo reale, molteplicit\x85 1           manca",
                                        "  (0.5*S + 0.5)/(S^2 + 2*S + 5)^1      sbagliato: B",
                                        "I termini introdotti non danno F1(S).",
                                        "",
                                        "Vuoi vedere la soluzione (S/N) ? :"}));
  ExpectPrompt(pages[0], 9, Question, 7);
  EXPECT_EQ(ScreenText(pages[1]), Text({"Le frazioni parziali giuste",
                                        "",
                                        "F1(S) = (S+3)/((S+1)(S^2+2S+5))",
                                        "  0.5/(S + 1)^1",
                                        "  (-0.5*S + 0.5)/(S^2 + 2*S + 5)^1",
                                        "",
                                        Prompt}));
  ExpectPrompt(pages[1], 7, Prompt, 143);
}

// Any answer but S goes on without the solution.
TEST(CheckScreen, OnlySShowsTheSolution) {
  // The first character decides, in either case: "si" counts as S, while " s" below does not, as
  // its leading space is not skipped. Each yes needs a second, empty answer for the solution page.
  for (const char* answer : {"S", "s", "si"}) {
    EXPECT_EQ(Check(PoleAndPairTyped("0.5", "-0.5", "0.5"), {answer, ""}, Given({PoleAndPair})).size(), 2u);
  }
  for (const char* answer : {"n", "", "x", " s"}) {
    EXPECT_EQ(Check(PoleAndPairTyped("0.5", "-0.5", "0.5"), {answer}, Given({PoleAndPair})).size(), 1u);
  }
}

TEST(CheckScreen, OneFunctionTypedWhereTwoWereGiven) {
  const auto pages = Check(PoleAndPairTyped("0.5", "-0.5", "0.5"), {"n"}, Given({PoleAndPair, "1/S"}));
  ASSERT_EQ(pages.size(), 1u);
  EXPECT_EQ(RowString(pages[0], 7), "");
  // A hex escape takes in every hex digit that follows it, so the space after \x8A is what ends
  // it; a letter from a to f there would change the character.
  EXPECT_EQ(RowString(pages[0], 8), "Hai introdotto una funzione sola, ma ne sono date due: F2(S) non \x8A verificata.");
  ExpectPrompt(pages[0], 10, Question, 7);
}

TEST(CheckScreen, TwoFunctionsTypedWhereOneWasGiven) {
  std::vector<std::string> entry = PoleAndPairTyped("0.5", "-0.5", "0.5");
  // The first answer is the number of functions. The lines appended next are the second function,
  // 1/S: one real pole at 0, multiplicity 1, residue 1, no trinomial.
  entry[0] = "2";
  for (const char* line : {"1", "0", "1", "1", "0"}) entry.emplace_back(line);
  const auto pages = Check(entry, {"n"}, Given({PoleAndPair}));
  ASSERT_EQ(pages.size(), 1u);
  EXPECT_EQ(RowString(pages[0], 6), "I termini introdotti danno F1(S).");
  EXPECT_EQ(RowString(pages[0], 8), "Hai introdotto due funzioni, ma ne \x8A data una sola: la seconda non si verifica.");
}

TEST(CheckScreen, TwoFunctionsAndATermTooWideForItsVerdict) {
  // The trinomial typed takes 78 columns: it is cut after its numerator,
  // and its verdict stands on a row of its own.
  const std::vector<std::string> entry = {"2",  "1",  "0",          "1",           "0.333",
                                          "1",  "-123456789.0078125", "987654321.0625", "1", "-234567891.25",
                                          "876543219.5", "1", "-1", "1", "1", "0"};
  // 0.333 is accepted for the exact residue 1/3, so the comparison allows for rounded answers.
  // Each function has its own conclusion: the missing pole -3 and the extra trinomial fail F1 and
  // leave F2 right.
  const auto pages = Check(entry, {"n"}, Given({"1/(S(S+3))", "1/(S+1)"}));
  ASSERT_EQ(pages.size(), 1u);
  EXPECT_EQ(ScreenText(pages[0]), Text({Title,
                                        "",
                                        "F1(S) = 1/(S(S+3))",
                                        "  0.333/(S - 0)^1                      giusto",
                                        "  polo reale, molteplicit\x85 1           manca",
                                        "  (-234567891.25*S + 876543219.5)/",
                                        "  (S^2 - 123456789.0078125*S + 987654321.0625)^1",
                                        "    sbagliato: M e N",
                                        "I termini introdotti non danno F1(S).",
                                        "",
                                        "F2(S) = 1/(S+1)",
                                        "  1/(S + 1)^1                          giusto",
                                        "I termini introdotti danno F2(S).",
                                        "",
                                        "Vuoi vedere la soluzione (S/N) ? :"}));
}

// Five wrong poles for each of two functions: 25 rows, over two pages. Each
// page holds at most 19 rows under its title, and ends with an empty row
// and its prompt on row 23 at the latest; no row reaches column 80.
TEST(CheckScreen, ALongCheckGoesOnOverPages) {
  std::vector<std::string> entry = {"2"};
  for (int s = 1; s <= 2; ++s) {
    entry.emplace_back("5");
    for (int j = 1; j <= 5; ++j) {
      // The poles 11 to 15 are positive and the given ones are -1 to -5, so none can match: each
      // function gets five wrong rows and five missing ones.
      for (const std::string& line : {std::to_string(10 + j), std::string("1"), std::string("1")}) entry.push_back(line);
    }
    entry.emplace_back("0");
  }
  const char* const five = "1/((S+1)(S+2)(S+3)(S+4)(S+5))";
  // The empty answer turns the first page; the question comes only on the last.
  const auto pages = Check(entry, {"", "n"}, Given({five, five}));
  ASSERT_EQ(pages.size(), 2u);
  for (const platform::Screen& page : pages) {
    EXPECT_EQ(RowString(page, 1), Title);
    EXPECT_EQ(RowString(page, 2), "");
    for (int row = 1; row <= platform::ScreenRows; ++row) EXPECT_LE(RowString(page, row).size(), 79u) << row;
  }
  // Heading, five wrong poles, five missing, the conclusion; an empty row;
  // the second function's first six rows.
  EXPECT_EQ(RowString(pages[0], 3), std::string("F1(S) = ") + five);
  EXPECT_EQ(RowString(pages[0], 4), "  1/(S - 11)^1                         sbagliato: il polo non \x8A un polo di F(S)");
  EXPECT_EQ(RowString(pages[0], 14), "I termini introdotti non danno F1(S).");
  EXPECT_EQ(RowString(pages[0], 16), std::string("F2(S) = ") + five);
  EXPECT_EQ(RowString(pages[0], 21), "  1/(S - 15)^1                         sbagliato: il polo non \x8A un polo di F(S)");
  EXPECT_EQ(RowString(pages[0], 22), "");
  ExpectPrompt(pages[0], 23, Prompt, 143);
  // A page that continues a function repeats the title but not the function's heading. The six
  // rows left are five missing poles and the conclusion.
  EXPECT_EQ(ScreenText(pages[1]), Text({Title,
                                        "",
                                        "  polo reale, molteplicit\x85 1           manca",
                                        "  polo reale, molteplicit\x85 1           manca",
                                        "  polo reale, molteplicit\x85 1           manca",
                                        "  polo reale, molteplicit\x85 1           manca",
                                        "  polo reale, molteplicit\x85 1           manca",
                                        "I termini introdotti non danno F2(S).",
                                        "",
                                        "Vuoi vedere la soluzione (S/N) ? :"}));
}

// In the cycle: after the entry, before the listing; and every cycle again
// against the same function.
TEST(CheckScreen, EveryCycleIsCheckedAgainstTheSameFunctions) {
  testing_support::InResourceFolder folder;
  ScriptedIo& io = FreshConsole();
  // In order: no to the solution, past the listing, final instant 1, close the graph, no to a new
  // interval. The instant must lie below 10 divided by the pole's magnitude, which is 10 for the
  // pole -1 and 5 for -2, so 1 serves both cycles.
  const std::vector<std::string> cycle_end = {"n", "", "1", "", "n"};
  for (const char* pole : {"-1", "-2"}) {
    for (const std::string& line : {std::string(""), std::string("1"), std::string("1"), std::string(pole),
                                    std::string("1"), std::string("1"), std::string("0")})
      io.TypeLine(line);
    for (const std::string& line : cycle_end) io.TypeLine(line);
    // The std::string makes this compare the characters; two const char* would compare addresses.
    // "s" asks for the second cycle and "n" ends the run.
    io.TypeLine(pole == std::string("-1") ? "s" : "n");
  }
  // The given function is passed once for both cycles. The second types the pole -2 and must be
  // judged wrong, which shows that the first cycle's entry did not take the given function's
  // place.
  RunMainLoop({}, Given({"1/(S+1)"}));
  std::vector<std::size_t> checks;
  for (std::size_t i = 0; i < io.prompts.size(); ++i) {
    if (RowString(io.prompts[i], 1) == Title) checks.push_back(i);
  }
  // An ASSERT, because the lines below index both entries.
  ASSERT_EQ(checks.size(), 2u);
  EXPECT_EQ(RowString(io.prompts[checks[0]], 4), "  1/(S + 1)^1                          giusto");
  EXPECT_EQ(RowString(io.prompts[checks[1]], 4), "  1/(S + 2)^1                          sbagliato: il polo non \x8A un polo di F(S)");
  for (std::size_t i : checks) {
    EXPECT_EQ(RowString(io.prompts[i - 1], 1).substr(0, 10), "**********");  // the entry
    EXPECT_EQ(RowString(io.prompts[i + 1], 1), "Poli reali della funzione 1 :");  // the listing
  }
  // Both cycles must find an answer for each line they read.
  EXPECT_FALSE(io.exhausted);
}

}  // namespace
