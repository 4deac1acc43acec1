// The judgement of typed partial fractions: the precision rule, and a table
// of typed answers against functions whose terms are worked out by hand.
#include "expansion/fraction_check.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "numbers/exact.hpp"

namespace {

using expansion::CheckFractions;
using expansion::CheckRow;
using expansion::Expansion;
using expansion::MatchesTyped;
using expansion::TermKind;
using expansion::TypedFunction;
using expansion::TypedNumber;
using expansion::Verdict;

// A number as the entry keeps it: its decimal and the power of ten of its
// last digit, read here from the text by hand ("0.333" is 333e-3).
TypedNumber N(const char* digits, int last_digit) {
  // The value and the power of ten of its last digit are both kept, because the value alone loses
  // the typed precision: N("0", 0) and N("0", -3) are equal in value but have different units in
  // the last digit. N("25", 2) is 25 x 10^2 = 2500, with a unit of 100. The digits go to Exact as
  // text, so no double rounds them on the way.
  return TypedNumber{Exact(digits) * boost::multiprecision::pow(Exact(10), last_digit), last_digit};
}

// Takes the pole, its multiplicity and the residue, in that order: Pole(N("-1", 0), 1, N("5", -1))
// stands for 0.5/(S + 1).
constexpr auto Pole = expansion::TypedRealPole;
// Takes M, N, the multiplicity, B and C, in that order, for (B S + C)/(S^2 + M S + N)^k. The
// multiplicity sits between the two pairs of coefficients, as in Trinomial below.
constexpr auto Pair = expansion::TypedTrinomial;

// Third and Sqrt5 must stay above the expansions that use them: constants at namespace scope that
// need run-time initialisation get it in the order of their definitions within a file.
const Exact Third = Exact(1) / 3;
const Exact Sqrt5 = boost::multiprecision::sqrt(Exact(5));

// A typed number has to pass two limits at once, half a unit of its last digit and 1 % of the
// truth. For 1/3, 0.334 is only 0.2 % off but misses by 0.00067, more than 0.0005; 0.3 misses by
// 0.033, inside 0.05, but that is 10 %. When the truth is 0 the relative limit shrinks to 0, so
// just a typed zero passes, however small the other number is.
TEST(MatchesTyped, HalfAUnitOfTheLastDigitAndOnePerCent) {
  struct Case {
    TypedNumber typed;
    Exact truth;
    bool right;
    const char* why;
  };
  const Case cases[] = {
      {N("333", -3), Third, true, "0.333 for 1/3"},
      {N("3333", -4), Third, true, "0.3333 for 1/3"},
      {N("334", -3), Third, false, "0.334 is more than half a unit off"},
      {N("3", -1), Third, false, "0.3: within half a unit, not within 1 %"},
      {N("0", 0), Third, false, "0 for 1/3"},
      {N("-1", 0), Exact(-1), true, "-1 for -1"},
      {N("-1", 0), Exact("-1.004"), true, "-1 for -1.004: within half a unit and 1 %"},
      {N("-1", 0), Exact("-1.02"), false, "-1 for -1.02: 2 %"},
      {N("0", 0), Exact(0), true, "0 for 0"},
      {N("0", -3), Exact(0), true, "0.000 for 0"},
      {N("1", -3), Exact(0), false, "0.001 for 0"},
      {N("1", -9), Exact(0), false, "1e-9 for 0"},
      {N("-382", -3), (-3 + Sqrt5) / 2, true, "-0.382 for -0.381966..."},
      {N("-38", -2), (-3 + Sqrt5) / 2, true, "-0.38 for -0.381966...: half a unit is 0.005, 1 % 0.0038"},
      {N("-37", -2), (-3 + Sqrt5) / 2, false, "-0.37 for -0.381966...: more than half a unit off"},
      {N("25", 2), Exact(2500), true, "25e2 for 2500"},
      {N("25", 2), Exact(2520), true, "25e2 for 2520: within 50 and 1 %"},
      {N("25", 2), Exact(2560), false, "25e2 for 2560: beyond 50"},
  };
  for (const Case& c : cases) EXPECT_EQ(MatchesTyped(c.typed, c.truth), c.right) << c.why;
}

// The double and the Exact form of each number come from the same argument, so they differ by no
// more than the rounding to double. A residue such as 1/3 keeps its further digits only in the
// exact fields.
expansion::RealPoleTerm Real(Exact pole, int k, Exact residue) {
  expansion::RealPoleTerm t;
  t.pole = pole.convert_to<double>();
  t.multiplicity = k;
  t.residue = residue.convert_to<double>();
  t.exact_pole = pole;
  t.exact_residue = residue;
  return t;
}

// Builds the true term (B S + C)/(S^2 + M S + N)^k, again with each coefficient in both forms.
expansion::TrinomialTerm Trinomial(Exact m, Exact n, int k, Exact b, Exact c) {
  expansion::TrinomialTerm t;
  t.m = m.convert_to<double>();
  t.n = n.convert_to<double>();
  t.multiplicity = k;
  t.b = b.convert_to<double>();
  t.c = c.convert_to<double>();
  t.exact_m = m;
  t.exact_n = n;
  t.exact_b = b;
  t.exact_c = c;
  return t;
}

// (S + 3)/((S + 1)(S^2 + 2S + 5)) = 0.5/(S + 1) + (-0.5 S + 0.5)/(S^2 + 2S + 5):
// the residue at -1 is (-1 + 3)/(1 - 2 + 5) = 0.5; then S + 3 - 0.5 (S^2 +
// 2S + 5) = (S + 1)(-0.5 S + 0.5).
const Expansion PoleAndPair{{Real(-1, 1, Exact("0.5"))}, {Trinomial(2, 5, 1, Exact("-0.5"), Exact("0.5"))}};
// 1/(S (S + 3)) = (1/3)/S - (1/3)/(S + 3).
const Expansion Thirds{{Real(0, 1, Third), Real(-3, 1, -Third)}, {}};
// 1/((S + 1)(S + 2)) = 1/(S + 1) - 1/(S + 2).
const Expansion TwoPoles{{Real(-1, 1, 1), Real(-2, 1, -1)}, {}};
// 1/(S + 1)^2: the term of multiplicity 1 is 0.
const Expansion DoublePole{{Real(-1, 1, 0), Real(-1, 2, 1)}, {}};
// 1/(S^2 + 3S + 1): roots (-3 ± √5)/2, residues ±1/√5.
const Expansion IrrationalPoles{{Real((-3 + Sqrt5) / 2, 1, 1 / Sqrt5), Real((-3 - Sqrt5) / 2, 1, -1 / Sqrt5)}, {}};
// 1/(S^2 + 1)^2: the term of multiplicity 1 is 0.
const Expansion DoublePair{{}, {Trinomial(0, 1, 1, 0, 0), Trinomial(0, 1, 2, 0, 1)}};

// An expected row of the judgement. The two indices count from 0 within the list of their own
// kind, so the first trinomial is 0 even after real poles. A typed index of -1 marks a true term
// that nobody typed; an expected index of -1 marks a typed term with no true term to pair with.
struct Row {
  TermKind kind;
  int typed;
  int expected;
  Verdict verdict;
};

bool operator==(const CheckRow& a, const Row& b) {
  return a.kind == b.kind && a.typed == b.typed && a.expected == b.expected && a.verdict == b.verdict;
}

// Writes out the whole result for the failure messages; the verdict appears as the number of its
// enumerator.
std::string Describe(const std::vector<CheckRow>& rows) {
  std::string text;
  for (const CheckRow& r : rows) {
    text += "{" + std::string(r.kind == TermKind::RealPole ? "pole" : "trinomial") + " typed " +
            std::to_string(r.typed) + " expected " + std::to_string(r.expected) + " verdict " +
            std::to_string(static_cast<int>(r.verdict)) + "} ";
  }
  return text;
}

constexpr TermKind P = TermKind::RealPole;
constexpr TermKind T = TermKind::Trinomial;

// The order of the rows is part of what is tested: typed real poles as typed, then the missing
// real poles, then typed trinomials, then the missing trinomials.
TEST(CheckFractions, TypedAnswersAgainstTheTrueTerms) {
  struct Case {
    const char* what;
    TypedFunction typed;
    // Points at one of the constants above, which several cases share; the loop dereferences it,
    // so each case must set it.
    const Expansion* truth;
    std::vector<Row> rows;
  };
  // A wrong residue, B, C or multiplicity still pairs the typed term with a true one, which is
  // then not listed as missing: 1/(S + 1) against DoublePole gives the single row {0, 1,
  // WrongMultiplicity}. A wrong pole, M or N leaves the typed term unpaired, so the true term gets
  // a Missing row too. Zero terms are lenient: typed at a place that is no pole they are Right
  // with expected -1, and left out they give no row.
  const Case cases[] = {
      {"right answers",
       {{Pole(N("-1", 0), 1, N("5", -1))}, {Pair(N("2", 0), N("5", 0), 1, N("-5", -1), N("5", -1))}},
       &PoleAndPair,
       {{P, 0, 0, Verdict::Right}, {T, 0, 0, Verdict::Right}}},
      {"right to three digits",
       {{Pole(N("0", 0), 1, N("333", -3)), Pole(N("-3", 0), 1, N("-333", -3))}, {}},
       &Thirds,
       {{P, 0, 0, Verdict::Right}, {P, 1, 1, Verdict::Right}}},
      {"residues 0.3 and 0: too few digits",
       {{Pole(N("0", 0), 1, N("3", -1)), Pole(N("-3", 0), 1, N("0", 0))}, {}},
       &Thirds,
       {{P, 0, 0, Verdict::WrongResidue}, {P, 1, 1, Verdict::WrongResidue}}},
      {"one wrong residue",
       {{Pole(N("-1", 0), 1, N("-5", -1))}, {Pair(N("2", 0), N("5", 0), 1, N("-5", -1), N("5", -1))}},
       &PoleAndPair,
       {{P, 0, 0, Verdict::WrongResidue}, {T, 0, 0, Verdict::Right}}},
      {"1/(S + 1) for 1/(S + 1)^2: the multiplicity",
       {{Pole(N("-1", 0), 1, N("1", 0))}, {}},
       &DoublePole,
       {{P, 0, 1, Verdict::WrongMultiplicity}}},
      {"a pole of multiplicity 2 where F(S) has a simple one",
       {{Pole(N("-1", 0), 2, N("1", 0)), Pole(N("-2", 0), 1, N("-1", 0))}, {}},
       &TwoPoles,
       {{P, 0, 0, Verdict::WrongMultiplicity}, {P, 1, 1, Verdict::Right}}},
      {"a missing term",
       {{Pole(N("-1", 0), 1, N("5", -1))}, {}},
       &PoleAndPair,
       {{P, 0, 0, Verdict::Right}, {T, -1, 0, Verdict::Missing}}},
      {"a pole that is no pole, and the true one missing",
       {{Pole(N("-2", 0), 1, N("5", -1))}, {Pair(N("2", 0), N("5", 0), 1, N("-5", -1), N("5", -1))}},
       &PoleAndPair,
       {{P, 0, -1, Verdict::NotAPole}, {P, -1, 0, Verdict::Missing}, {T, 0, 0, Verdict::Right}}},
      {"terms typed in another order",
       {{Pole(N("-2", 0), 1, N("-1", 0)), Pole(N("-1", 0), 1, N("1", 0))}, {}},
       &TwoPoles,
       {{P, 0, 1, Verdict::Right}, {P, 1, 0, Verdict::Right}}},
      {"a zero term the multiplicity needs, typed second",
       {{Pole(N("-1", 0), 2, N("1", 0)), Pole(N("-1", 0), 1, N("0", 0))}, {}},
       &DoublePole,
       {{P, 0, 1, Verdict::Right}, {P, 1, 0, Verdict::Right}}},
      {"a zero term elsewhere changes nothing",
       {{Pole(N("-1", 0), 2, N("1", 0)), Pole(N("-7", 0), 1, N("0", 0))}, {}},
       &DoublePole,
       {{P, 0, 1, Verdict::Right}, {P, 1, -1, Verdict::Right}}},
      {"the zero term left out is not missing",
       {{Pole(N("-1", 0), 2, N("1", 0))}, {}},
       &DoublePole,
       {{P, 0, 1, Verdict::Right}}},
      {"poles and residues to three digits",
       {{Pole(N("-2618", -3), 1, N("-447", -3)), Pole(N("-382", -3), 1, N("447", -3))}, {}},
       &IrrationalPoles,
       {{P, 0, 1, Verdict::Right}, {P, 1, 0, Verdict::Right}}},
      {"a pole more than half a unit off is no pole",
       {{Pole(N("-37", -2), 1, N("447", -3))}, {}},
       &IrrationalPoles,
       {{P, 0, -1, Verdict::NotAPole}, {P, -1, 0, Verdict::Missing}, {P, -1, 1, Verdict::Missing}}},
      {"B wrong (and the real pole left out)",
       {{}, {Pair(N("2", 0), N("5", 0), 1, N("5", -1), N("5", -1))}},
       &PoleAndPair,
       {{P, -1, 0, Verdict::Missing}, {T, 0, 0, Verdict::WrongB}}},
      {"C wrong",
       {{Pole(N("-1", 0), 1, N("5", -1))}, {Pair(N("2", 0), N("5", 0), 1, N("-5", -1), N("-5", -1))}},
       &PoleAndPair,
       {{P, 0, 0, Verdict::Right}, {T, 0, 0, Verdict::WrongC}}},
      {"B and C wrong",
       {{Pole(N("-1", 0), 1, N("5", -1))}, {Pair(N("2", 0), N("5", 0), 1, N("1", 0), N("1", 0))}},
       &PoleAndPair,
       {{P, 0, 0, Verdict::Right}, {T, 0, 0, Verdict::WrongBAndC}}},
      {"M wrong, N wrong, both wrong",
       {{Pole(N("-1", 0), 1, N("5", -1))},
        {Pair(N("3", 0), N("5", 0), 1, N("-5", -1), N("5", -1)),
         Pair(N("2", 0), N("4", 0), 1, N("-5", -1), N("5", -1)),
         Pair(N("1", 0), N("1", 0), 1, N("-5", -1), N("5", -1))}},
       &PoleAndPair,
       {{P, 0, 0, Verdict::Right},
        {T, 0, -1, Verdict::WrongM},
        {T, 1, -1, Verdict::WrongN},
        {T, 2, -1, Verdict::WrongMAndN},
        {T, -1, 0, Verdict::Missing}}},
      {"a trinomial of multiplicity 1 for a double pair",
       {{}, {Pair(N("0", 0), N("1", 0), 1, N("0", 0), N("1", 0))}},
       &DoublePair,
       {{T, 0, 1, Verdict::WrongMultiplicity}}},
      {"a double pair with its zero term",
       {{}, {Pair(N("0", 0), N("1", 0), 2, N("0", 0), N("1", 0)), Pair(N("0", 0), N("1", 0), 1, N("0", 0), N("0", 0))}},
       &DoublePair,
       {{T, 0, 1, Verdict::Right}, {T, 1, 0, Verdict::Right}}},
      {"nothing typed",
       {{}, {}},
       &PoleAndPair,
       {{P, -1, 0, Verdict::Missing}, {T, -1, 0, Verdict::Missing}}},
  };
  for (const Case& c : cases) {
    const std::vector<CheckRow> rows = CheckFractions(c.typed, *c.truth);
    // The sizes must agree before the next loop, which indexes c.rows by the length of rows. A
    // mismatch ends the whole test, so the later cases do not run.
    ASSERT_EQ(rows.size(), c.rows.size()) << c.what << ": " << Describe(rows);
    for (std::size_t i = 0; i < rows.size(); ++i) EXPECT_TRUE(rows[i] == c.rows[i]) << c.what << ": " << Describe(rows);
    // The expected overall judgement is derived from the table: one row that is not Right, a
    // Missing one included, makes it false.
    bool all_right = true;
    for (const Row& r : c.rows) all_right = all_right && r.verdict == Verdict::Right;
    EXPECT_EQ(expansion::AllRight(rows), all_right) << c.what;
  }
}

// Each function is judged against its own terms: the answers right for one
// are wrong for the other.
TEST(CheckFractions, TwoFunctionsEachAgainstItsOwnTerms) {
  // Right for TwoPoles, whose poles are -1 and -2; the second answer is right for Thirds, whose
  // poles are 0 and -3. The two share no pole, so after the swap nothing can pair.
  const TypedFunction first{{Pole(N("-1", 0), 1, N("1", 0)), Pole(N("-2", 0), 1, N("-1", 0))}, {}};
  const TypedFunction second{{Pole(N("0", 0), 1, N("333", -3)), Pole(N("-3", 0), 1, N("-333", -3))}, {}};
  EXPECT_TRUE(expansion::AllRight(CheckFractions(first, TwoPoles)));
  EXPECT_TRUE(expansion::AllRight(CheckFractions(second, Thirds)));
  const std::vector<CheckRow> swapped = CheckFractions(first, Thirds);
  // Two typed poles that match nothing plus two true poles left over make four rows; the assertion
  // also guards the indexing below.
  ASSERT_EQ(swapped.size(), 4u) << Describe(swapped);
  EXPECT_TRUE(swapped[0] == (Row{P, 0, -1, Verdict::NotAPole})) << Describe(swapped);
  EXPECT_TRUE(swapped[1] == (Row{P, 1, -1, Verdict::NotAPole})) << Describe(swapped);
  EXPECT_TRUE(swapped[2] == (Row{P, -1, 0, Verdict::Missing})) << Describe(swapped);
  EXPECT_TRUE(swapped[3] == (Row{P, -1, 1, Verdict::Missing})) << Describe(swapped);
  const std::vector<CheckRow> other = CheckFractions(second, TwoPoles);
  EXPECT_FALSE(expansion::AllRight(other)) << Describe(other);
}

// A real root typed alone that F(S) keeps in a trinomial (two real roots
// share one when the real-pole terms would be too many): (S + 1)(S + 2) =
// S^2 + 3S + 2.
TEST(CheckFractions, ARealRootOfATrinomialOfF) {
  // This is 1/(S^2 + 3S + 2) = 1/(S + 1) - 1/(S + 2), held as one trinomial with no real-pole
  // terms. The typed -1/(S + 2) is thus a true part of the function, and -2 is a root of the
  // trinomial: 4 - 6 + 2 = 0.
  const Expansion shared{{}, {Trinomial(3, 2, 1, 0, 1)}};
  const std::vector<CheckRow> rows = CheckFractions({{Pole(N("-2", 0), 1, N("-1", 0))}, {}}, shared);
  ASSERT_EQ(rows.size(), 2u) << Describe(rows);
  // The root gets a verdict of its own instead of NotAPole, but it pairs with no real-pole term,
  // hence -1. It does not stand in for the trinomial either, which the next row still lists as
  // missing.
  EXPECT_TRUE(rows[0] == (Row{P, 0, -1, Verdict::PoleInTrinomial})) << Describe(rows);
  EXPECT_TRUE(rows[1] == (Row{T, -1, 0, Verdict::Missing})) << Describe(rows);
}

}  // namespace
