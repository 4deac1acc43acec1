// The entry dialogue: prompts at their columns and rows, the silent re-ask in
// place of every rejected answer, the ranges, and the analysis of each
// function before the next one is asked for.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "dialogue/console.hpp"
#include "functions/entry.hpp"
#include "functions/function_store.hpp"
#include "numbers/exact.hpp"
#include "platform/io.hpp"
#include "platform/run_state.hpp"
#include "tests/support/scripted_io.hpp"

namespace {

using testing_support::FreshConsole;
using testing_support::RowAttributes;
using testing_support::RowString;
using testing_support::ScriptedIo;

// Runs the dialogue on the given answers; a script that runs out stops it
// at the next prompt.
ScriptedIo& Enter(const std::vector<std::string>& answers) {
  // Every test starts from a console of its own, and the reference returned lets it look at the
  // prompts recorded on the way as well as at the final state.
  auto& io = FreshConsole();
  // The whole script is typed ahead, so the dialogue consumes it without the test having to react
  // to a prompt.
  for (const auto& answer : answers) io.TypeLine(answer);
  // Two endings are accepted: a return once all the answers are in, or a ProgramExit with code 255
  // when the script runs dry. Both pass here, so a test that needs its script to be complete must
  // check io.exhausted itself.
  try {
    EnterFunctions();
  } catch (const platform::ProgramExit& exit) {
    EXPECT_EQ(exit.code, 255);
    EXPECT_TRUE(io.exhausted);
  }
  return io;
}

// One screen row made of texts placed at their columns, trailing blanks cut.
std::string Row(const std::vector<std::pair<int, std::string>>& fields) {
  std::string row;
  for (const auto& [column, text] : fields) {
    // Columns count from 1, so a text for column 34 needs a row of 33 characters first. The same
    // resize cuts a text that runs into the next field, as the later prompt does on the screen.
    // The fields must therefore come in ascending order of column.
    row.resize(static_cast<std::size_t>(column - 1), ' ');
    row += text;
  }
  return row;
}

const std::string Header = "*********************** Introduzione della funzione 1 ************************";

TEST(EntryScreen, FunctionWithTwoRealPolesAndOneTrinomial) {
  // The answers in order: 1 function; 2 real poles, -1 with multiplicity 1 and residue 2, then -3
  // with multiplicity 2 and residue 0.5; 1 trinomial with M = 2, N = 5, multiplicity 1, B = 1 and
  // C = 3.
  auto& io = Enter({"1", "2", "-1", "1", "2", "-3", "2", "0.5", "1", "2", "5", "1", "1", "3"});
  EXPECT_FALSE(io.exhausted);
  const platform::Screen& screen = platform::Run().screen;
  // The texts are code page 437 bytes: \xF8 is the degree sign and \x85 the accented a. A hex
  // escape takes in every hex digit after it, so the blank that follows each one also ends it.
  const std::vector<std::string> expected = {
      Header,
      "Quanti poli reali sono presenti ? ( < 6 ) : 2",
      Row({{1, "Valore 1\xF8 polo reale : -1"}, {34, "Molteplicit\x85 : 1"}, {59, "Residuo : 2"}}),
      Row({{1, "Valore 2\xF8 polo reale : -3"}, {34, "Molteplicit\x85 : 2"}, {59, "Residuo : 0.5"}}),
      "",
      "Quanti trinomi originanti poli complessi sono presenti ? ( < 6 ) : 1",
      Row({{1, "Valore M 1\xF8 trin. : 2"}, {34, "Valore N 1\xF8 trin. : 5"}, {65, "Molt. : 1"}}),
      Row({{1, "Valore residuo B  : 1"}, {34, "Valore residuo C  : 3"}}),
  };
  // The loop covers the whole screen, not just the eight rows written: the rows below must be
  // empty, and the attribute must be 7 in every cell, blanks included.
  for (int row = 1; row <= platform::ScreenRows; ++row) {
    const std::string want = row <= 8 ? expected[static_cast<std::size_t>(row - 1)] : "";
    EXPECT_EQ(RowString(screen, row), want) << "row " << row;
    EXPECT_EQ(RowAttributes(screen, row), std::vector<int>(platform::ScreenColumns, 7)) << "row " << row;
  }
  EXPECT_EQ(screen.At(78, 1).ch, '*');  // the header ends in column 78
  EXPECT_EQ(screen.At(79, 1).ch, ' ');

  EXPECT_EQ(FunctionStore.NumFunctions, 1);
  EXPECT_EQ(FunctionStore.NumRealPoles[1], 2);
  // The tables count from 1 and take the term first, then the function: Pole(2, 1) is the second
  // pole of function 1.
  EXPECT_EQ(FunctionStore.Pole(1, 1), -1);
  EXPECT_EQ(FunctionStore.PoleMult(1, 1), 1);
  EXPECT_EQ(FunctionStore.Residue(1, 1), 2);
  EXPECT_EQ(FunctionStore.Pole(2, 1), -3);
  EXPECT_EQ(FunctionStore.PoleMult(2, 1), 2);
  EXPECT_EQ(FunctionStore.Residue(2, 1), 0.5);
  EXPECT_EQ(FunctionStore.NumTrinomials[1], 1);
  EXPECT_EQ(FunctionStore.TrinM(1, 1), 2);
  EXPECT_EQ(FunctionStore.TrinN(1, 1), 5);
  EXPECT_EQ(FunctionStore.TrinMult(1, 1), 1);
  EXPECT_EQ(FunctionStore.TrinB(1, 1), 1);
  EXPECT_EQ(FunctionStore.TrinC(1, 1), 3);
  // Analysed before the dialogue returns.
  EXPECT_EQ(FunctionStore.Alpha(1, 1), -1);
  // S^2 + 2S + 5 has the roots -1 +- 2i: Alpha is -M/2 = -1 and Omega is sqrt(N - M^2/4) = sqrt(5
  // - 1) = 2.
  EXPECT_EQ(FunctionStore.Omega(1, 1), 2);
}

// Where each prompt stands when it is asked: the cursor right after it.
TEST(EntryScreen, EveryPromptAtItsColumnAndRow) {
  auto& io = Enter({"1", "2", "-1", "1", "2", "-3", "2", "0.5", "1", "2", "5", "1", "1", "3"});
  struct Place {
    int column;
    int row;
  };
  // One entry for each of the 14 answers. The cursor stands one blank after the colon: the first
  // question is 45 characters long, so its answer starts in column 47.
  const std::vector<Place> cursor_at = {
      {47, 1},                     // Quante funzioni
      {45, 2},                     // Quanti poli reali
      {24, 3}, {49, 3}, {69, 3},   // pole 1: value, multiplicity, residue
      {24, 4}, {49, 4}, {69, 4},   // pole 2
      {68, 6},                     // Quanti trinomi
      {21, 7}, {54, 7}, {73, 7},   // M, N, Molt.
      {21, 8}, {54, 8},            // B, C
  };
  // This must be an ASSERT, since the loop below indexes io.prompts by the length of cursor_at.
  ASSERT_EQ(io.prompts.size(), cursor_at.size());
  for (std::size_t i = 0; i < cursor_at.size(); ++i) {
    EXPECT_EQ(io.prompts[i].column, cursor_at[i].column) << "prompt " << i;
    EXPECT_EQ(io.prompts[i].row, cursor_at[i].row) << "prompt " << i;
  }
  // The first screen holds the question alone.
  EXPECT_EQ(testing_support::ScreenText(io.prompts[0]), "Quante funzioni vuoi graficizzare ? (1 o 2) :");
}

TEST(EntryScreen, WithoutRealPolesTheTrinomialsStartOnRow4) {
  // M and B are 0 here, which a trinomial may have: the one entered is 2/(S^2 + 4).
  auto& io = Enter({"1", "0", "1", "0", "4", "1", "0", "2"});
  EXPECT_FALSE(io.exhausted);
  const platform::Screen& screen = platform::Run().screen;
  EXPECT_EQ(RowString(screen, 2), "Quanti poli reali sono presenti ? ( < 6 ) : 0");
  EXPECT_EQ(RowString(screen, 3), "");
  // The question stands four rows below the number of poles: row 4 for none, row 6 for two, row 9
  // for five. Without poles, row 3 stays blank.
  EXPECT_EQ(RowString(screen, 4), "Quanti trinomi originanti poli complessi sono presenti ? ( < 6 ) : 1");
  EXPECT_EQ(RowString(screen, 5), Row({{1, "Valore M 1\xF8 trin. : 0"}, {34, "Valore N 1\xF8 trin. : 4"}, {65, "Molt. : 1"}}));
  EXPECT_EQ(RowString(screen, 6), Row({{1, "Valore residuo B  : 0"}, {34, "Valore residuo C  : 2"}}));
  EXPECT_EQ(RowString(screen, 7), "");
}

TEST(EntryScreen, FiveTermsOfEachKindEndOnRow19) {
  std::vector<std::string> answers = {"1", "5"};
  // Pole j is -j with multiplicity j, so that each row shows different numbers and a row written
  // twice or swapped is noticed.
  for (int j = 1; j <= 5; ++j) answers.insert(answers.end(), {std::to_string(-j), std::to_string(j), "1"});
  answers.push_back("5");
  // The multiplicities fall from 5 to 1. The first trinomial already takes 5, which shows that the
  // limit is the count of trinomials and not the position of the term.
  for (int j = 1; j <= 5; ++j) answers.insert(answers.end(), {"2", "5", std::to_string(6 - j), "1", "3"});
  auto& io = Enter(answers);
  EXPECT_FALSE(io.exhausted);
  const platform::Screen& screen = platform::Run().screen;
  for (int j = 1; j <= 5; ++j) {
    const std::string n = std::to_string(j);
    EXPECT_EQ(RowString(screen, j + 2), Row({{1, "Valore " + n + "\xF8 polo reale : -" + n},
                                             {34, "Molteplicit\x85 : " + n},
                                             {59, "Residuo : 1"}}));
    // Each trinomial takes two rows, the first pair starting on row 10: j = 1 gives 5 + 2 + 3 = 10
    // and j = 5 gives 18, whose second row is 19.
    const int r = 5 + (2 * j) + 3;
    EXPECT_EQ(RowString(screen, r), Row({{1, "Valore M " + n + "\xF8 trin. : 2"},
                                         {34, "Valore N " + n + "\xF8 trin. : 5"},
                                         {65, "Molt. : " + std::to_string(6 - j)}}));
    EXPECT_EQ(RowString(screen, r + 1), Row({{1, "Valore residuo B  : 1"}, {34, "Valore residuo C  : 3"}}));
  }
  EXPECT_EQ(RowString(screen, 8), "");
  EXPECT_EQ(RowString(screen, 9), "Quanti trinomi originanti poli complessi sono presenti ? ( < 6 ) : 5");
  EXPECT_NE(RowString(screen, 19), "");
  EXPECT_EQ(RowString(screen, 20), "");
  EXPECT_EQ(FunctionStore.NumRealPoles[1], 5);
  EXPECT_EQ(FunctionStore.NumTrinomials[1], 5);
  EXPECT_EQ(FunctionStore.TrinMult(5, 1), 1);
  EXPECT_EQ(FunctionStore.PoleMult(5, 1), 5);
}

// A rejected answer: the screen at the prompt asked again is the screen at
// the prompt before the answer was typed, cell for cell, cursor included.
struct Rejection {
  // Only names the case in a failure's trace; the field really tested follows from the answers in
  // before.
  const char* field;
  std::vector<std::string> before;  // the answers up to the field
  std::string answer;
};

std::vector<Rejection> Rejections() {
  // Each list stops just short of its field. The counts in them fix the limits tested below: with
  // 2 poles the first multiplicity refused is 3, with 1 trinomial it is 2.
  const std::vector<std::string> to_pole = {"1", "2"};
  const std::vector<std::string> to_pole_mult = {"1", "2", "-1"};
  const std::vector<std::string> to_residue = {"1", "2", "-1", "2"};
  const std::vector<std::string> to_trinomials = {"1", "1", "-1", "1", "4"};
  const std::vector<std::string> to_m = {"1", "1", "-1", "1", "4", "1"};
  const std::vector<std::string> to_n = {"1", "1", "-1", "1", "4", "1", "2"};
  const std::vector<std::string> to_trin_mult = {"1", "1", "-1", "1", "4", "1", "2", "5"};
  const std::vector<std::string> to_b = {"1", "1", "-1", "1", "4", "1", "2", "5", "1"};
  const std::vector<std::string> to_c = {"1", "1", "-1", "1", "4", "1", "2", "5", "1", "1"};
  std::vector<Rejection> cases;
  // 65537 is 2^16 + 1, which would pass as 1 if it were cut to 16 bits. A blank after the number
  // is refused, while blanks before it are accepted (see AcceptedForms).
  for (const char* answer : {"0", "3", "-1", "1.0", "65537", "2 ", "", "x"})
    cases.push_back({"number of functions", {}, answer});
  // The count of trinomials is tried both without poles and after one, because its question then
  // stands on a different row.
  for (const char* answer : {"6", "-1", ""}) {
    cases.push_back({"count of real poles", {"1"}, answer});
    cases.push_back({"count of trinomials", {"1", "0"}, answer});
    cases.push_back({"count of trinomials after a pole", to_trinomials, answer});
  }
  for (const char* answer : {"0", "-1", "3"}) cases.push_back({"pole multiplicity", to_pole_mult, answer});
  for (const char* answer : {"0", "-2", "2"}) cases.push_back({"trinomial multiplicity", to_trin_mult, answer});
  // The fields that take a Real refuse a decimal comma, an empty line and a trailing blank.
  for (const char* answer : {"1,5", "", "2 "}) {
    cases.push_back({"pole", to_pole, answer});
    cases.push_back({"residue", to_residue, answer});
    cases.push_back({"M", to_m, answer});
    cases.push_back({"N", to_n, answer});
    cases.push_back({"B", to_b, answer});
    cases.push_back({"C", to_c, answer});
  }
  return cases;
}

TEST(EntryRejections, EachIsAskedAgainInPlace) {
  for (const Rejection& rejection : Rejections()) {
    SCOPED_TRACE(std::string(rejection.field) + ", answer \"" + rejection.answer + "\"");
    std::vector<std::string> answers = rejection.before;
    answers.push_back(rejection.answer);
    // A rejected answer of the longest kind runs on past column 80 into the
    // rows below: it must vanish from them too.
    answers.push_back(std::string(platform::ScreenColumns + 46, '9'));
    auto& io = Enter(answers);
    // Prompts are numbered from 0, so after n good answers prompt n is the first one of the field.
    // Two rejected answers ask it twice more, which makes n + 3 prompts: for the pole, n = 2 and
    // the prompts are 2, 3 and 4. The script ends at the last of them.
    const std::size_t at = rejection.before.size();
    ASSERT_EQ(io.prompts.size(), at + 3);
    for (std::size_t again : {at + 1, at + 2}) {
      EXPECT_EQ(io.prompts[again].cells, io.prompts[at].cells);
      EXPECT_EQ(io.prompts[again].column, io.prompts[at].column);
      EXPECT_EQ(io.prompts[again].row, io.prompts[at].row);
    }
  }
}

TEST(EntryRejections, ARejectedResidueWipesOnlyFromColumn59) {
  // The count of 2 poles is what lets the multiplicity 2 through. Prompt 4 asks for the residue,
  // prompt 5 asks again after "abc", and prompt 6 is the second pole, where the script ends.
  auto& io = Enter({"1", "2", "-1.5", "2", "abc", "7"});
  ASSERT_EQ(io.prompts.size(), 7u);
  const std::string standing = Row({{1, "Valore 1\xF8 polo reale : -1.5"}, {34, "Molteplicit\x85 : 2"}});
  EXPECT_EQ(RowString(io.prompts[4], 3), Row({{1, standing}, {59, "Residuo :"}}));
  EXPECT_EQ(RowString(io.prompts[5], 3), RowString(io.prompts[4], 3));
  EXPECT_EQ(FunctionStore.Residue(1, 1), 7);
}

TEST(EntryScreen, ALongAnswerIsOverwrittenByTheNextFieldButKept) {
  auto& io = Enter({"1", "1", "-1.23456789012345", "1"});
  ASSERT_EQ(io.prompts.size(), 5u);
  // The pole value ran from column 24 to 40; the multiplicity prompt wipes
  // it from column 34 on.
  EXPECT_EQ(RowString(io.prompts[3], 3), Row({{1, "Valore 1\xF8 polo reale : -1.2345678"}, {34, "Molteplicit\x85 :"}}));
  // All the digits are stored, including those no longer on the screen: the value comes from the
  // line typed, not from the cells.
  EXPECT_EQ(FunctionStore.Pole(1, 1), -1.23456789012345);
}

TEST(EntryRejections, TheStoredValueIsTheAcceptedAnswer) {
  // Field by field, the last answer being the accepted one: functions 0, 3, 1; poles 6, 1; pole x,
  // -2; multiplicity 0, 2, 1; residue empty, 1; trinomials 1; M 1,5 then 7; N 4; multiplicity 1; B
  // empty, 2. The script ends at the prompt for C, so C is not checked.
  Enter({"0", "3", "1", "6", "1", "x", "-2", "0", "2", "1", "", "1", "1", "1,5", "7", "4", "1", "", "2"});
  EXPECT_EQ(FunctionStore.NumFunctions, 1);
  EXPECT_EQ(FunctionStore.NumRealPoles[1], 1);
  EXPECT_EQ(FunctionStore.Pole(1, 1), -2);
  EXPECT_EQ(FunctionStore.PoleMult(1, 1), 1);
  EXPECT_EQ(FunctionStore.Residue(1, 1), 1);
  EXPECT_EQ(FunctionStore.NumTrinomials[1], 1);
  EXPECT_EQ(FunctionStore.TrinM(1, 1), 7);
  EXPECT_EQ(FunctionStore.TrinN(1, 1), 4);
  EXPECT_EQ(FunctionStore.TrinMult(1, 1), 1);
  EXPECT_EQ(FunctionStore.TrinB(1, 1), 2);
}

TEST(EntryAnswers, AcceptedForms) {
  struct Case {
    std::string answer;
    Real value;
  };
  // The script ends at the multiplicity prompt, so the pole must be in the store as soon as it is
  // accepted, not only when the function is complete.
  for (const Case& c : std::vector<Case>{{"-2", -2}, {"0", 0}, {".5", 0.5}, {"3.", 3}, {"1e-3", 1e-3}, {"1E3", 1000}}) {
    SCOPED_TRACE(c.answer);
    Enter({"1", "1", c.answer});
    EXPECT_EQ(FunctionStore.Pole(1, 1), c.value);
  }
  for (const char* answer : {"1", " 1", "  2"}) {
    SCOPED_TRACE(answer);
    auto& io = Enter({answer});
    EXPECT_EQ(io.prompts.size(), 2u);  // on to the count of real poles
  }
}

TEST(EntryRanges, CountsFrom0To5AndMultiplicitiesUpToTheCount) {
  Enter({"1", "5", "0", "5"});
  EXPECT_EQ(FunctionStore.PoleMult(1, 1), 5);
  // With three poles 4 is refused, although it is below the 5 just accepted with five: the limit
  // follows the count entered.
  Enter({"1", "3", "0", "4", "3"});
  EXPECT_EQ(FunctionStore.PoleMult(1, 1), 3);
  Enter({"1", "0", "5", "1", "1", "6", "5"});
  EXPECT_EQ(FunctionStore.TrinMult(1, 1), 5);
}

TEST(EntryFunctions, BothCountsZeroGoStraightToTheNextFunction) {
  // The prompts are the number of functions, the two counts of function 1 and then, as prompt 3,
  // the count of poles of function 2.
  auto& io = Enter({"2", "0", "0"});
  ASSERT_EQ(io.prompts.size(), 4u);
  EXPECT_EQ(RowString(io.prompts[3], 1),
            "*********************** Introduzione della funzione 2 ************************");
  EXPECT_EQ(RowString(io.prompts[3], 2), "Quanti poli reali sono presenti ? ( < 6 ) :");
  EXPECT_EQ(RowString(io.prompts[3], 3), "");
}

TEST(EntryFunctions, FunctionOneIsAnalysedBeforeFunctionTwoIsAskedFor) {
  // The script ends at the first prompt of function 2.
  auto& io = Enter({"2", "0", "1", "2", "5", "1", "1", "3"});
  EXPECT_TRUE(io.exhausted);
  EXPECT_EQ(FunctionStore.Alpha(1, 1), -1);
  EXPECT_EQ(FunctionStore.Omega(1, 1), 2);
  EXPECT_EQ(FunctionStore.NumTrinomials[2], 0);
  EXPECT_EQ(RowString(platform::Run().screen, 1),
            "*********************** Introduzione della funzione 2 ************************");
}

TEST(EntryFunctions, TwoFunctionsAreBothStoredAndAnalysed) {
  // Function 1 is 3/(S + 2) alone. Function 2 has no poles and two trinomials: M = 2, N = 5,
  // multiplicity 1, B = 1, C = 3, and M = -2, N = -3, multiplicity 2, B = -1, C = -4.
  auto& io = Enter({"2", "1", "-2", "1", "3", "0", "0", "2", "2", "5", "1", "1", "3", "-2", "-3", "2", "-1", "-4"});
  EXPECT_FALSE(io.exhausted);
  EXPECT_EQ(FunctionStore.NumFunctions, 2);
  EXPECT_EQ(FunctionStore.Pole(1, 1), -2);
  EXPECT_EQ(FunctionStore.NumTrinomials[1], 0);
  EXPECT_EQ(FunctionStore.NumRealPoles[2], 0);
  EXPECT_EQ(FunctionStore.NumTrinomials[2], 2);
  EXPECT_EQ(FunctionStore.TrinMult(2, 2), 2);
  EXPECT_EQ(FunctionStore.Alpha(2, 2), 1);
  // The second trinomial has real roots, 3 and -1, since N - M^2/4 = -4 is negative. The number
  // expected is pi + atan(2/5), the angle of the point (-5, -2): B * Alpha + C = -1 - 4 = -5, and
  // B times sqrt(4) = -2. It is written to seven decimals, hence the tolerance.
  EXPECT_NEAR(FunctionStore.Phase(2, 2), 3.5220990, 1e-7);
}

}  // namespace

namespace {

// The exact value of a decimal text, built here from its digits.
Exact Decimal(const char* digits, int power) {
  // The digits form a whole number, which is held exactly. A negative power divides by a power of
  // ten, itself exact, so only the division rounds; multiplying by an already rounded 10^-n could
  // round twice.
  Exact value(digits);
  return power >= 0 ? Exact(value * pow(Exact(10), power)) : Exact(value / pow(Exact(10), -power));
}

}  // namespace

// Beside every Real the entry keeps the decimal typed, exactly (to 100
// digits): 0.1 is not the binary 0.1; a magnitude below the range of Real
// means 0 in both.
TEST(EntryExactValues, TheDecimalTypedIsKeptBesideTheReal) {
  struct Case {
    const char* answer;
    Exact exact;
  };
  const Case cases[] = {
      {"0.1", Decimal("1", -1)},
      {"-2.8001", Decimal("-28001", -4)},
      {"1.000000000000000000000000000001", Decimal("1000000000000000000000000000001", -30)},
      {".5", Decimal("5", -1)},
      {"3.", Decimal("3", 0)},
      {"1E3", Decimal("1", 3)},
      {" -7.84028e-2", Decimal("-784028", -7)},
      {"1e-40", 0},
      {"0", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    // The answer is used for the pole and again for the residue, there after a rejected "x", so
    // the exact value is also checked for a field asked twice.
    Enter({"1", "1", c.answer, "1", "x", c.answer});
    EXPECT_EQ(FunctionStore.ExactPole(1, 1), c.exact);
    EXPECT_EQ(FunctionStore.Pole(1, 1), c.exact.convert_to<Real>());
    EXPECT_EQ(FunctionStore.ExactResidue(1, 1), c.exact);
  }
  // Shows that the comparisons above can tell the two apart: Exact(0.1) takes over the binary
  // value of the double.
  EXPECT_NE(Decimal("1", -1), Exact(0.1));
}

// A queued line's own exact value is the one kept; a rejected line's is not.
TEST(EntryExactValues, AQueuedLineBringsItsExactValue) {
  const Exact third = Exact(1) / 3;
  FreshConsole();
  // Reals just above 2 are 2^-51 apart, so 2^-60 is lost in rounding and only the exact value can
  // show the difference.
  const Exact two = Exact(2) + ldexp(Exact(1), -60);  // 2 is its rounding
  // The pole and the residue bring exact values that their texts do not spell out, so reading the
  // text again could not give them. The "x" is refused together with its 5. The final 0 trinomials
  // completes the function, so no ProgramExit is expected and none is caught.
  QueueTypedLines({"1", "1", {"0.3333333333333333", third}, "1", {"x", Exact(5)}, {"2", two}, "0"});
  EnterFunctions();
  EXPECT_EQ(FunctionStore.Pole(1, 1), 0.3333333333333333);
  EXPECT_EQ(FunctionStore.ExactPole(1, 1), third);
  EXPECT_EQ(FunctionStore.Residue(1, 1), 2);
  EXPECT_EQ(FunctionStore.ExactResidue(1, 1), two);
  EXPECT_EQ(ExactOf(FunctionStore.ExactResidue, FunctionStore.Residue, 1, 1), two);
  // The last line, queued without one, has none.
  EXPECT_FALSE(ExactOfLastLine().has_value());
}

// Beside every Real the entry keeps the power of ten of the last digit
// typed, for the check of the fractions: how precisely it was given.
TEST(EntryTypedDigits, ThePowerOfTheLastDigitTypedIsKept) {
  struct Case {
    const char* answer;
    int last_digit;
  };
  // The power is the exponent minus the number of decimals: 2.5e3 gives 3 - 1 = 2, and 1.50E-2
  // gives -2 - 2 = -4. Zeros typed at the end count as digits, so 0.000 gives -3 and 120 gives 0,
  // not 1.
  const Case cases[] = {
      {"0.333", -3}, {"-1", 0},       {"3.", 0},        {".5", -1},  {"2.5e3", 2},   {"1e-3", -3},
      {"1.50E-2", -4}, {" -7.84028e-2", -7}, {"0", 0}, {"0.000", -3}, {"+25", 0}, {"120", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    // One pole and one trinomial, each of multiplicity 1, with the same answer in all six Real
    // fields: pole, residue, M, N, B and C.
    Enter({"1", "1", c.answer, "1", c.answer, "1", c.answer, c.answer, "1", c.answer, c.answer});
    EXPECT_EQ(FunctionStore.LastDigitPole(1, 1), c.last_digit);
    EXPECT_EQ(FunctionStore.LastDigitResidue(1, 1), c.last_digit);
    EXPECT_EQ(FunctionStore.LastDigitTrinM(1, 1), c.last_digit);
    EXPECT_EQ(FunctionStore.LastDigitTrinN(1, 1), c.last_digit);
    EXPECT_EQ(FunctionStore.LastDigitTrinB(1, 1), c.last_digit);
    EXPECT_EQ(FunctionStore.LastDigitTrinC(1, 1), c.last_digit);
  }
  // A rejected answer leaves nothing behind: the accepted one counts.
  Enter({"1", "1", "-1.25", "1", "x", "2", "0"});
  EXPECT_EQ(FunctionStore.LastDigitPole(1, 1), -2);
  EXPECT_EQ(FunctionStore.LastDigitResidue(1, 1), 0);
}
