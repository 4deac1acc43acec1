// The partial fractions of a typed F(S): the terms against a table worked
// out independently (sympy and mpmath, tests/reference/expansion_reference.py),
// the same F written three ways, the messages of what cannot be drawn, the
// exact rounding to Real, and random expressions that must never crash.
//
// A small group: the files of expansion/ (the expression, its polynomials,
// their roots and the partial fractions) are tested together, mostly through
// ExpandExpression, the one call the program makes, as a typed F(S) goes in
// and its terms come out.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "expansion/partial_fractions.hpp"
#include "expansion/roots.hpp"

namespace {

using expansion::ExpandExpression;
using expansion::Expansion;
using expansion::ExpansionResult;

// One case of the reference file: expression goes to ExpandExpression, and terms is what must come
// back, in the same order.
struct ReferenceCase {
  std::string name;
  std::string expression;
  Expansion terms;  // the reference values, rounded to double
};

// Each line starts with a word of four letters and a blank, which substr(5) drops. A case line
// opens a record, and the expr, real and trin lines after it fill the last one opened, so a case
// line must come before them. Lines with another start are skipped.
std::vector<ReferenceCase> ReadReference() {
  std::ifstream in(std::string(ANTI_SOURCE_DIR) + "/tests/data/expansion_reference.txt");
  std::vector<ReferenceCase> cases;
  std::string line;
  while (std::getline(in, line)) {
    if (line.starts_with("case ")) {
      cases.push_back({line.substr(5), "", {}});
    } else if (line.starts_with("expr ")) {
      cases.back().expression = line.substr(5);
    } else if (line.starts_with("real ")) {
      std::istringstream fields(line.substr(5));
      expansion::RealPoleTerm t;
      // The multiplicity stands between the two reals: "real -1 2 0.5" is pole -1, multiplicity 2,
      // residue 0.5.
      fields >> t.pole >> t.multiplicity >> t.residue;
      cases.back().terms.real_poles.push_back(t);
    } else if (line.starts_with("trin ")) {
      std::istringstream fields(line.substr(5));
      expansion::TrinomialTerm t;
      fields >> t.m >> t.n >> t.multiplicity >> t.b >> t.c;
      cases.back().terms.trinomials.push_back(t);
    }
  }
  return cases;
}

// Within a few units of the last place of the reference (the program rounds
// a value computed in 50 digits once); a reference zero must be exactly 0.
void ExpectClose(Real actual, Real expected, const std::string& what) {
  // The tolerance is relative and would shrink to nothing at 0, hence the separate case. For -3 it
  // is 3e-14 either way; fabs keeps it from turning negative.
  if (expected == 0) {
    EXPECT_EQ(actual, 0) << what;
  } else {
    EXPECT_NEAR(actual, expected, std::fabs(expected) * 1e-14) << what;
  }
}

TEST(Expansion, MatchesTheIndependentReference) {
  const std::vector<ReferenceCase> cases = ReadReference();
  // A file that cannot be opened reads as no cases at all, and the loop below would then pass
  // without checking anything.
  ASSERT_GE(cases.size(), 25u);
  for (const ReferenceCase& c : cases) {
    SCOPED_TRACE(c.name + ": " + c.expression);
    const ExpansionResult result = ExpandExpression(c.expression);
    ASSERT_FALSE(result.error) << result.error->message;
    const Expansion& got = result.terms;
    // Terms are matched by position. The lengths must agree before the loops index both lists, and
    // the right terms in another order fail.
    ASSERT_EQ(got.real_poles.size(), c.terms.real_poles.size());
    ASSERT_EQ(got.trinomials.size(), c.terms.trinomials.size());
    for (std::size_t i = 0; i < got.real_poles.size(); ++i) {
      const auto& g = got.real_poles[i];
      const auto& e = c.terms.real_poles[i];
      const std::string term = "real-pole term " + std::to_string(i + 1);
      EXPECT_EQ(g.multiplicity, e.multiplicity) << term;
      ExpectClose(g.pole, e.pole, term + " pole");
      ExpectClose(g.residue, e.residue, term + " residue");
    }
    for (std::size_t i = 0; i < got.trinomials.size(); ++i) {
      const auto& g = got.trinomials[i];
      const auto& e = c.terms.trinomials[i];
      const std::string term = "trinomial " + std::to_string(i + 1);
      EXPECT_EQ(g.multiplicity, e.multiplicity) << term;
      ExpectClose(g.m, e.m, term + " M");
      ExpectClose(g.n, e.n, term + " N");
      ExpectClose(g.b, e.b, term + " B");
      ExpectClose(g.c, e.c, term + " C");
    }
  }
}

bool SameTerms(const Expansion& a, const Expansion& b) {
  // The lengths come first, since the loops index b up to the size of a.
  if (a.real_poles.size() != b.real_poles.size() || a.trinomials.size() != b.trinomials.size()) return false;
  for (std::size_t i = 0; i < a.real_poles.size(); ++i) {
    const auto& x = a.real_poles[i];
    const auto& y = b.real_poles[i];
    // Compared without a tolerance: spellings of one function must lead to the same exact fraction
    // before anything is rounded, and so to the same Real.
    if (x.pole != y.pole || x.multiplicity != y.multiplicity || x.residue != y.residue) return false;
  }
  for (std::size_t i = 0; i < a.trinomials.size(); ++i) {
    const auto& x = a.trinomials[i];
    const auto& y = b.trinomials[i];
    if (x.m != y.m || x.n != y.n || x.multiplicity != y.multiplicity || x.b != y.b || x.c != y.c) return false;
  }
  return true;
}

// One F written factored, expanded, as a sum of fractions, with the
// implicit products of textbooks, in lower case: the very same Reals.
TEST(Expansion, OneFunctionWrittenManyWaysGivesTheSameTerms) {
  // In the first group the residue at -1 is (-1 + 3)/(1 - 2 + 5) = 0.5, and the rest is (-0.5S +
  // 0.5)/(S^2 + 2S + 5). The third group has poles 0.000001 apart with residues of 1e12 that
  // nearly cancel, where rounding on the way would show. In the hexadecimal exponents $A is 10 and
  // $FFFE is -2, so 1e$FFFE is 0.01.
  const std::vector<std::vector<std::string>> groups = {
      {"(S + 3)/((S + 1)(S^2 + 2S + 5))", "(S + 3)/(S^3 + 3S^2 + 7S + 5)",
       "0.5/(S + 1) + (-0.5S + 0.5)/(S^2 + 2S + 5)", "(s+3)/((s+1)*(s*s+2*s+5))", "2(S + 3)/(2S^3 + 6S^2 + 14S + 10)",
       "1/(2(S+1)) - (S - 1)/(2 (S^2+2S+5))"},
      {"768/(S^2 + 6S + 25)^2", "768/(S^4 + 12S^3 + 86S^2 + 300S + 625)", "7.68e2/((S+3)^2+16)^2"},
      {"1/((S + 1)^2 (S + 1.000001))", "1e12/(S + 1.000001) - 1e12/(S + 1) + 1e6/(S + 1)^2"},
      {"10(S + 2)/(S^3 + 4S^2 + 5S)", "4/S - (4S + 6)/(S^2 + 4S + 5)", "10(S+2)/S/(S^2+4S+5)"},
      // An exponent also in hexadecimal, a 16-bit pattern as the entry reads it.
      {"1/(S + 1e10) + 2/(S - 0.01)", "1/(S + 1E$A) + 2/(S - 1e$FFFE)", "1/(S+1e+10) + 2/(S-1e$fffe)"},
      // Degree 15 multiplied out with exact decimals: longer than a line.
      {"(0.7S^3 - 3S^2 + 0.001S + 2)/((S + 1)^2(S + 123.457)(S - 1.000001)^2(S^2 + 0.0173S + 456.789)^3"
       "(S^2 - 1.3S + 12.37)^2)",
       "(0.7S^3 - 3S^2 + 0.001S + 2)/(1S^15 + 120.908898S^14 + 1080.081932352201S^13 + 168639.6664716902775689S^12 "
       "+ 222232.84686009956068436217S^11 + 79758039.638486906847619635074307S^10 "
       "- 93288881.473656003418478142826446531S^9 + 13403983548.2226172596362401338753315186S^8 "
       "- 30242828815.23077458812335791813599093813S^7 + 292670114108.218426289779237367827129291162S^6 "
       "- 302894608669.8133273288824118251758216118999S^5 + 1174664981912.0571784759623540949091949453132S^4 "
       "+ 696886262221.2750030279620596255736537538941S^3 - 3281359522660.686641106812542006952899430841S^2 "
       "- 363655759165.20659910782813822788241904093S + 1800540516295.4540009357808797489899123077)"},
  };
  for (const auto& group : groups) {
    // The first spelling is the measure for its group. The loop compares it with itself too, which
    // shows that a second call gives the same terms.
    const ExpansionResult first = ExpandExpression(group.front());
    ASSERT_FALSE(first.error) << group.front();
    for (const std::string& text : group) {
      const ExpansionResult other = ExpandExpression(text);
      ASSERT_FALSE(other.error) << text << ": " << other.error->message;
      EXPECT_TRUE(SameTerms(first.terms, other.terms)) << text << " differs from " << group.front();
    }
  }
}

TEST(Expansion, ZeroAndConstantsOverPolynomials) {
  // Zero is accepted with no terms, whether typed as such or left after cancelling. Other
  // constants are not: 5 is among the refusals below, because its numerator has no lower degree
  // than its denominator.
  for (const char* zero : {"0", "0/(S+1)", "(S-S)/(S^2+1)", "1/(S+1) - 1/(S+1)", "0^2", ".0"}) {
    const ExpansionResult r = ExpandExpression(zero);
    ASSERT_FALSE(r.error) << zero;
    EXPECT_TRUE(r.terms.real_poles.empty() && r.terms.trinomials.empty()) << zero;
  }
  // Lowest terms first: (S+1)/(S+1)^2 is one simple pole.
  const ExpansionResult r = ExpandExpression("(S+1)/((S+1)^2 (S+2)^0)");
  // (S+2)^0 is 1 and adds no pole, and one S+1 cancels, which leaves 1/(S+1): pole -1, residue 1.
  ASSERT_FALSE(r.error);
  ASSERT_EQ(r.terms.real_poles.size(), 1u);
  EXPECT_EQ(r.terms.real_poles[0].multiplicity, 1);
  EXPECT_EQ(r.terms.real_poles[0].pole, -1);
  EXPECT_EQ(r.terms.real_poles[0].residue, 1);
}

// The entry takes a term's multiplicity only up to the count of its kind:
// every lower power is there, in order, also with a zero coefficient.
TEST(Expansion, EveryLowerPowerIsListedSoThatTheEntryTakesIt) {
  const ExpansionResult r = ExpandExpression("1/((S+2)^3 (S^2+1)^2 S^2)");
  ASSERT_FALSE(r.error);
  // The triple pole gives powers 1 to 3 and the double one 1 and 2. The first check is the
  // stricter: a term of multiplicity 3 cannot stand before the third place, so its lower powers
  // have room ahead of it.
  for (std::size_t i = 0; i < r.terms.real_poles.size(); ++i) {
    EXPECT_LE(r.terms.real_poles[i].multiplicity, static_cast<int>(i) + 1);
    EXPECT_LE(r.terms.real_poles[i].multiplicity, static_cast<int>(r.terms.real_poles.size()));
  }
  // Three terms for S+2 and two for S make 5, the most real-pole terms the entry takes.
  ASSERT_EQ(r.terms.real_poles.size(), 5u);
  ASSERT_EQ(r.terms.trinomials.size(), 2u);
  EXPECT_EQ(r.terms.trinomials[0].multiplicity, 1);
  EXPECT_EQ(r.terms.trinomials[1].multiplicity, 2);
}

// More real-pole terms than the entry takes: the textbook's shape. A root
// keeps all its real-pole terms or none; the roots that keep them are the
// most terms that fit, of the highest multiplicity, then the slowest; the
// others share trinomials (S-a)(S-b) two by two, and one left alone takes
// the factor of a root that keeps its terms (or of 0) with the coefficient 0
// there.
struct Group {
  double root;  // or M
  double n;     // trinomials only
  int multiplicity;
};

struct Shape {
  const char* expression;
  std::vector<Group> real_roots;  // ascending
  std::vector<Group> trinomials;  // in the entry's order
};

// The distinct roots (or trinomials) of the terms and the highest power of
// each, in the order of the terms.
std::vector<Group> RealGroups(const Expansion& e) {
  std::vector<Group> groups;
  for (const auto& t : e.real_poles) {
    if (groups.empty() || groups.back().root != t.pole) groups.push_back({t.pole, 0, 0});
    EXPECT_EQ(t.multiplicity, groups.back().multiplicity + 1) << "pole " << t.pole;
    groups.back().multiplicity = t.multiplicity;
  }
  return groups;
}

std::vector<Group> TrinomialGroups(const Expansion& e) {
  std::vector<Group> groups;
  for (const auto& t : e.trinomials) {
    if (groups.empty() || groups.back().root != t.m || groups.back().n != t.n) groups.push_back({t.m, t.n, 0});
    EXPECT_EQ(t.multiplicity, groups.back().multiplicity + 1) << "trinomial " << t.m << " " << t.n;
    groups.back().multiplicity = t.multiplicity;
  }
  return groups;
}

void ExpectNear(double actual, double expected, const std::string& what) {
  EXPECT_NEAR(actual, expected, 1e-12 * std::max(1.0, std::fabs(expected))) << what;
}

// F(s) exactly, and the sum of the terms at s from their exact values and
// from their Reals, with the largest of the terms' magnitudes.
struct Sums {
  Exact f = 0;
  Exact exact = 0;
  Exact largest = 0;
  double real = 0;
};

Sums SumsAt(const expansion::RationalFunction& f, const Expansion& e, const expansion::Rational& s) {
  using expansion::Rational;
  const auto at = [&](const expansion::Polynomial& p) {
    Rational v = 0;
    for (std::size_t i = p.coefficients.size(); i-- > 0;) v = v * s + p.coefficients[i];
    return v;
  };
  Sums sums;
  sums.f = expansion::ToFloat(at(f.numerator) / at(f.denominator));
  const Exact x = expansion::ToFloat(s);
  const double xr = x.convert_to<double>();
  const auto add = [&](const Exact& term, double real_term) {
    sums.exact += term;
    sums.real += real_term;
    sums.largest = std::max(sums.largest, Exact(abs(term)));
  };
  for (const auto& t : e.real_poles)
    add(t.exact_residue / pow(x - t.exact_pole, t.multiplicity), t.residue / std::pow(xr - t.pole, t.multiplicity));
  for (const auto& t : e.trinomials) {
    add((t.exact_b * x + t.exact_c) / pow(x * x + t.exact_m * x + t.exact_n, t.multiplicity),
        (t.b * xr + t.c) / std::pow(xr * xr + t.m * xr + t.n, t.multiplicity));
  }
  return sums;
}

TEST(Expansion, MoreRealPoleTermsThanTheEntryTakesGiveTheTextbooksShape) {
  const double r2 = std::sqrt(2.0), r3 = std::sqrt(3.0), r5 = std::sqrt(5.0);
  const Shape cases[] = {
      // The five terms of (S + 1), one trinomial for S + 2 (with S + 1).
      {"1/((S+1)^5 (S+2))", {{-1, 0, 5}}, {{3, 2, 1}}},
      // Six simple rational roots: the sixth borrows the slowest one's factor.
      {"1/((S+1)(S+2)(S+3)(S+4)(S+5)(S+6))", {{-5, 0, 1}, {-4, 0, 1}, {-3, 0, 1}, {-2, 0, 1}, {-1, 0, 1}},
       {{7, 6, 1}}},
      // Seven: the two fastest share one.
      {"(S^2+1)/((S+1)(S+2)(S+3)(S+4)(S+5)(S+6)(S+7))",
       {{-5, 0, 1}, {-4, 0, 1}, {-3, 0, 1}, {-2, 0, 1}, {-1, 0, 1}},
       {{13, 42, 1}}},
      // Eight of both signs: -1, 1, -2, 2, -3 keep theirs; 3 and -4 share, 4 borrows -1's.
      {"1/((S^2-1)(S^2-4)(S^2-9)(S^2-16))", {{-3, 0, 1}, {-2, 0, 1}, {-1, 0, 1}, {1, 0, 1}, {2, 0, 1}},
       {{1, -12, 1}, {-3, -4, 1}}},
      // A double root and four simple ones: the double keeps its two terms.
      {"(S+7)/((S+1)^2 (S+2)(S+3)(S+4)(S+5))", {{-4, 0, 1}, {-3, 0, 1}, {-2, 0, 1}, {-1, 0, 2}}, {{6, 5, 1}}},
      // The fastest double root left alone: twice the trinomial with the root at 0.
      {"(S^2+1)/(S^3 (S+1)^2 (S+2)^2)", {{-1, 0, 2}, {0, 0, 3}}, {{2, 0, 2}}},
      // A root at 0 among simple ones: the fastest borrows its factor S.
      {"1/(S(S+1)(S+2)(S+3)(S+4)(S+5))", {{-4, 0, 1}, {-3, 0, 1}, {-2, 0, 1}, {-1, 0, 1}, {0, 0, 1}}, {{5, 0, 1}}},
      // The root at 0 left alone: it cannot borrow from 0, so from -1.
      {"1/(S (S+1)^3 (S+2)^2)", {{-2, 0, 2}, {-1, 0, 3}}, {{1, 0, 1}}},
      // Irrational roots: sqrt(5) borrows the factor of -sqrt(2).
      {"1/((S^2-2)(S^2-3)(S^2-5))", {{-r5, 0, 1}, {-r3, 0, 1}, {-r2, 0, 1}, {r2, 0, 1}, {r3, 0, 1}},
       {{r2 - r5, -r2 * r5, 1}}},
      // A rational root alone beside irrational ones borrows the factor S,
      // so that its trinomial stays exact.
      {"1/((S^2-2)(S^2-3)(S^3-5)(S+4))",
       {{-r3, 0, 1}, {-r2, 0, 1}, {r2, 0, 1}, {std::cbrt(5.0), 0, 1}, {r3, 0, 1}},
       {{4, 0, 1}, {std::cbrt(5.0), std::cbrt(25.0), 1}}},
      // Two irrational roots of opposite sign share one: M is 0.
      {"1/((S^2-50)(S+1)(S+2)(S+3)(S+4)(S+5))", {{-5, 0, 1}, {-4, 0, 1}, {-3, 0, 1}, {-2, 0, 1}, {-1, 0, 1}},
       {{0, -50, 1}}},
      // Two fivefold roots: one keeps its terms, the other borrows its factor.
      {"1/(S^2 + 2.001S + 1.001)^5", {{-1, 0, 5}}, {{2.001, 1.001, 5}}},
      // Beside the function's own pair.
      {"1/((S+1)(S+2)(S+3)(S+4)(S+5)(S+6)(S^2+1))",
       {{-5, 0, 1}, {-4, 0, 1}, {-3, 0, 1}, {-2, 0, 1}, {-1, 0, 1}},
       {{7, 6, 1}, {0, 1, 1}}},
      // Roots too close to share with any root that keeps its terms: the
      // last one borrows the factor S.
      {"1/((S+1)(S+1.00001)(S+1.00002)(S+1.00003)(S+1.00004)(S+1.00005))",
       {{-1.00004, 0, 1}, {-1.00003, 0, 1}, {-1.00002, 0, 1}, {-1.00001, 0, 1}, {-1, 0, 1}},
       {{1.00005, 0, 1}}},
      // Fifteen poles: five keep theirs, ten share five trinomials.
      {"1/((S+1)(S+2)(S+3)(S+4)(S+5)(S+6)(S+7)(S+8)(S+9)(S+10)(S+11)(S+12)(S+13)(S+14)(S+15))",
       {{-5, 0, 1}, {-4, 0, 1}, {-3, 0, 1}, {-2, 0, 1}, {-1, 0, 1}},
       {{29, 210, 1}, {25, 156, 1}, {21, 110, 1}, {17, 72, 1}, {13, 42, 1}}},
  };
  const expansion::Rational points[] = {expansion::Rational(37, 100), expansion::Rational(19, 10),
                                        expansion::Rational(-11, 20), expansion::Rational(-15, 2)};
  for (const Shape& c : cases) {
    SCOPED_TRACE(c.expression);
    const ExpansionResult r = ExpandExpression(c.expression);
    ASSERT_FALSE(r.error) << r.error->message;
    const std::vector<Group> reals = RealGroups(r.terms);
    const std::vector<Group> trinomials = TrinomialGroups(r.terms);
    ASSERT_EQ(reals.size(), c.real_roots.size());
    ASSERT_EQ(trinomials.size(), c.trinomials.size());
    for (std::size_t i = 0; i < reals.size(); ++i) {
      ExpectNear(reals[i].root, c.real_roots[i].root, "root " + std::to_string(i + 1));
      EXPECT_EQ(reals[i].multiplicity, c.real_roots[i].multiplicity) << "root " << i + 1;
    }
    for (std::size_t i = 0; i < trinomials.size(); ++i) {
      ExpectNear(trinomials[i].root, c.trinomials[i].root, "M of trinomial " + std::to_string(i + 1));
      ExpectNear(trinomials[i].n, c.trinomials[i].n, "N of trinomial " + std::to_string(i + 1));
      EXPECT_EQ(trinomials[i].multiplicity, c.trinomials[i].multiplicity) << "trinomial " << i + 1;
    }
    // Each Real is its exact value rounded.
    for (const auto& t : r.terms.real_poles) {
      EXPECT_EQ(t.pole, t.exact_pole.convert_to<double>());
      EXPECT_EQ(t.residue, t.exact_residue.convert_to<double>());
    }
    for (const auto& t : r.terms.trinomials) {
      EXPECT_EQ(t.m, t.exact_m.convert_to<double>());
      EXPECT_EQ(t.n, t.exact_n.convert_to<double>());
      EXPECT_EQ(t.b, t.exact_b.convert_to<double>());
      EXPECT_EQ(t.c, t.exact_c.convert_to<double>());
    }
    // The terms sum to F: from the exact values to their 100 digits, from
    // the Reals to 1e-12 of the largest term.
    const expansion::RationalFunction f = expansion::ParseExpression(c.expression).value;
    for (const expansion::Rational& s : points) {
      const Sums sums = SumsAt(f, r.terms, s);
      EXPECT_LE(abs(sums.exact - sums.f), sums.largest * Exact("1e-80")) << "at " << s;
      EXPECT_LE(std::fabs(sums.real - sums.f.convert_to<double>()), 1e-12 * sums.largest.convert_to<double>())
          << "at " << s;
    }
  }
}

// Rational roots give exact coefficients: the trinomial's B and C are the
// rationals themselves, and the entry's terms of the lone root are exactly
// its own.
TEST(Expansion, TrinomialsOfRationalRootsAreExact) {
  ExpansionResult r = ExpandExpression("1/((S+1)^5 (S+2))");
  ASSERT_FALSE(r.error);
  ASSERT_EQ(r.terms.trinomials.size(), 1u);
  EXPECT_EQ(r.terms.trinomials[0].exact_b, -1);
  EXPECT_EQ(r.terms.trinomials[0].exact_c, -1);
  const double residues[] = {1, -1, 1, -1, 1};
  for (std::size_t k = 0; k < 5; ++k) EXPECT_EQ(r.terms.real_poles.at(k).exact_residue, residues[k]);
  r = ExpandExpression("1/((S+1)(S+2)(S+3)(S+4)(S+5)(S+6))");
  ASSERT_FALSE(r.error);
  ASSERT_EQ(r.terms.trinomials.size(), 1u);
  const Exact b = expansion::ToFloat(expansion::Rational(-1, 120));
  EXPECT_EQ(r.terms.trinomials[0].exact_b, b);
  EXPECT_EQ(r.terms.trinomials[0].exact_c, b);
  // Seven simple roots a third apart: the two fastest share a trinomial
  // whose M and N are thirds, exact beside their Reals.
  r = ExpandExpression("1/((3S+1)(3S+2)(S+1)(3S+4)(3S+5)(S+2)(3S+7))");
  ASSERT_FALSE(r.error);
  ASSERT_EQ(r.terms.trinomials.size(), 1u);
  const auto& t = r.terms.trinomials[0];
  // -2 and -7/3: M = 13/3, N = 14/3.
  EXPECT_EQ(t.exact_m, expansion::ToFloat(expansion::Rational(13, 3)));
  EXPECT_EQ(t.exact_n, expansion::ToFloat(expansion::Rational(14, 3)));
  // -4 alone beside irrational roots: B is its residue -1/12558, C is 0.
  r = ExpandExpression("1/((S^2-2)(S^2-3)(S^3-5)(S+4))");
  ASSERT_FALSE(r.error);
  ASSERT_EQ(r.terms.trinomials.size(), 2u);
  EXPECT_EQ(r.terms.trinomials[0].exact_m, 4);
  EXPECT_EQ(r.terms.trinomials[0].exact_n, 0);
  EXPECT_EQ(r.terms.trinomials[0].exact_b, expansion::ToFloat(expansion::Rational(1, 12558)) * -1);
  EXPECT_EQ(r.terms.trinomials[0].exact_c, 0);
}

struct Refusal {
  const char* expression;
  // Searched for inside the message, so the words around it may change without failing the test.
  const char* message;  // a part of the message
  // Counts from 1; with 0 the loop does not look at the column.
  std::size_t column;   // 0: none
};

TEST(Expansion, WhatCannotBeDrawnIsRefusedWithItsReason) {
  const Refusal cases[] = {
      {"(S+1", "manca la \")\" che chiude la \"(\" della colonna 1", 5},
      {"(S+1))", "\")\" senza la sua \"(\"", 6},
      {"S+", "manca un numero, S o \"(\" alla fine", 3},
      {"2+*S", "manca un numero, S o \"(\" prima di \"*\"", 3},
      {"1/(S+x)", "carattere non ammesso", 6},
      {"1,5/S", "la virgola non \u00e8 ammessa", 2},
      {"2 3/S", "manca un operatore tra due numeri", 3},
      {"", "espressione vuota", 1},
      {"()", "parentesi vuote", 2},
      {"1.2.3/S", "numero con due punti", 4},
      {"1e/S", "mancano le cifre dell'esponente", 3},
      {"1e64/S", "esponente del numero fuori dai limiti", 3},
      {"1E$40/S", "esponente del numero fuori dai limiti", 4},
      {"1E$FFC0/S", "esponente del numero fuori dai limiti", 4},
      {"1e$/S", "mancano le cifre dell'esponente", 4},
      {"1e+$A/S", "mancano le cifre dell'esponente", 4},
      {"S^1.5", "l'esponente dopo \"^\" deve essere un numero intero scritto con le sole cifre", 3},
      {"S^S", "l'esponente dopo \"^\" deve essere un numero intero scritto con le sole cifre", 3},
      {"1/S^-1.5", "l'esponente dopo \"^\" deve essere un numero intero scritto con le sole cifre", 5},
      {"1/(S+1)^99999", "esponente troppo grande", 9},
      {"1/(S+1)^61", "esponente troppo grande", 9},
      {"1/((S+1)^20 (S+2)^11)", "grado troppo alto", 13},
      {"1/(S+1)^31", "grado troppo alto", 8},
      {"1/0", "denominatore nullo", 2},
      {"1/(S-S)", "denominatore nullo", 2},
      {"S^2/(S+1)", "il grado del numeratore (2) non \u00e8 minore di quello del denominatore (1)", 0},
      {"S/(S+1)", "impulsi in t = 0, che il grafico non pu\u00f2 mostrare", 0},
      {"5", "il grado del numeratore (0) non \u00e8 minore di quello del denominatore (0)", 0},
      {"1/S^6", "molteplicit\u00e0 6", 0},
      {"1/(S^2+1)^6", "molteplicit\u00e0 6", 0},
      {"1/((S+1)(S+2)(S+3)(S+4)(S+5)(S+6)(S+7)(S+8)(S+9)(S+10)(S+11)(S+12)(S+13)(S+14)(S+15)(S+16))",
       "il denominatore ha grado 16", 0},
      // Six roots 1e-8 apart: residues beyond the range, whatever the shape.
      {"1/((S+1)(S+1.00000001)(S+1.00000002)(S+1.00000003)(S+1.00000004)(S+1.00000005))",
       "il residuo di grado 1 del polo -1.000E+00 vale circa 4.167E+38, oltre il campo", 0},
      // The triple root left over needs three trinomial terms beside three.
      {"1/(S^3 (S+1)^3 (S^2+1)^3)",
       "servono 6 termini di poli reali e 3 trinomi, e ogni funzione ne accetta al pi\u00f9 5 di ciascun tipo "
       "(nemmeno riunendo due poli reali in un trinomio)",
       0},
      {"1/((S^2+1)(S^2+2)(S^2+3)(S^2+4)(S^2+5)(S^2+6))", "servono 0 termini di poli reali e 6 trinomi", 0},
      {"1/((S+1)^3 (S+2)^3 (S^2+1)^3)", "troppi termini", 0},
      {"2e38/(S+1)", "il residuo di grado 1 del polo", 0},
      {"1/((S+1e-20)(S+2e-20)(S+3e-20))", "oltre il campo dei numeri del programma", 0},
      {"1/((S+1e-10)^2 (S+2e-10)^3)", "oltre il campo dei numeri del programma", 0},
      {"1/(S+1e39)", "il polo vale", 0},
      {"1/(S-2e38)", "il polo vale", 0},
      // Not 0, below the smallest Real: refused, not taken as 0.
      {"1e-40/(S+1)", "il residuo di grado 1 del polo -1.000E+00 vale circa 1.000E-40, sotto il campo dei numeri", 0},
      {"1/(S+1e-63)", "il polo vale circa -1.000E-63, sotto il campo dei numeri del programma", 0},
      {"1/((S+1)(S+2)(S-2e-39))", "il polo vale circa 2.000E-39, sotto il campo", 0},
      {"1/((S+1e-45)(S+1))", "il polo vale circa -1.000E-45, sotto il campo", 0},
      {"1/(S^2+1e-40S+1)", "il coefficiente M di un trinomio vale circa 1.000E-40, sotto il campo", 0},
      {"1/((S^2+1e-40S+1)(S^2+2S+4)(S+1))", "il coefficiente M di un trinomio vale circa 1.000E-40, sotto", 0},
      {"1/(S^2+1e-20S+1e-40)", "il coefficiente N di un trinomio vale circa 1.000E-40, sotto il campo", 0},
      {"(1e-40S+1)/(S^2+S+1)", "il coefficiente B del trinomio di grado 1 vale circa 1.000E-40, sotto", 0},
      {"1e-40/(S^2+S+1)^2", "il coefficiente C del trinomio di grado 2 vale circa 1.000E-40, sotto", 0},
      {"1/(S+1.4e-39)", "sotto il campo dei numeri del programma (in modulo almeno 2.939E-39, oppure 0)", 0},
  };
  for (const Refusal& c : cases) {
    const ExpansionResult r = ExpandExpression(c.expression);
    ASSERT_TRUE(r.error) << c.expression;
    EXPECT_NE(r.error->message.find(c.message), std::string::npos) << c.expression << ": " << r.error->message;
    if (c.column != 0) {
      EXPECT_EQ(r.error->column, c.column) << c.expression << ": " << r.error->message;
    }
  }
}

// The smallest Real is kept; a 0 found only to the last of 100 digits (a
// root at 0, the real part of a pair on the imaginary axis, two real roots
// of opposite sign sharing a trinomial) is 0, not a value below the range.
TEST(Expansion, TheSmallestRealAndZerosFoundApproximatelyAreKept) {
  ExpansionResult r = ExpandExpression("2.9387358770557188e-39/(S+1)");
  ASSERT_FALSE(r.error);
  EXPECT_EQ(r.terms.real_poles.at(0).residue, RealMin);
  r = ExpandExpression("1/(S+2.9387358770557188e-39)");
  ASSERT_FALSE(r.error);
  EXPECT_EQ(r.terms.real_poles.at(0).pole, -RealMin);
  struct Case {
    const char* expression;
    int real_poles;
    int trinomials;
  };
  const Case cases[] = {
      {"1/(S (S+1)(S+2))", 3, 0},
      {"1/(S^2 (S^2+1)(S^2+2)(S^2+3))", 2, 3},
      {"1/((S^2+1)(S^2+4))", 0, 2},
      {"(S^3+1)/((S^2+1)(S^2+4)(S+3))", 1, 2},
      {"1/((S^2-1)(S^2-4)(S^2-9)(S^2-16))", 5, 2},
      {"1/((S^2-50)(S+1)(S+2)(S+3)(S+4)(S+5))", 5, 1},
  };
  for (const Case& c : cases) {
    r = ExpandExpression(c.expression);
    ASSERT_FALSE(r.error) << c.expression << ": " << r.error->message;
    EXPECT_EQ(static_cast<int>(r.terms.real_poles.size()), c.real_poles) << c.expression;
    EXPECT_EQ(static_cast<int>(r.terms.trinomials.size()), c.trinomials) << c.expression;
  }
}

// Input that would take long or much memory is refused at once.
TEST(Expansion, HugeInputIsRefused) {
  // Without its blanks this is 1/(S+1), so the limit applies to the text as typed, blanks
  // included. It comes to 7 characters more than MaxExpressionLength.
  const std::string long_text = "1/(S" + std::string(expansion::MaxExpressionLength, ' ') + "+1)";
  EXPECT_NE(ExpandExpression(long_text).error->message.find("espressione troppo lunga"), std::string::npos);
  // The 45 brackets are balanced and hold a plain S: the depth alone is refused.
  const std::string deep = std::string(45, '(') + "S" + std::string(45, ')');
  EXPECT_NE(ExpandExpression("1/" + deep).error->message.find("troppi livelli annidati"), std::string::npos);
  // Signs in a row count as levels like brackets do, so they cannot get round the depth limit.
  const std::string minus = "1/(" + std::string(45, '-') + "S)";
  EXPECT_NE(ExpandExpression(minus).error->message.find("troppi livelli annidati"), std::string::npos);
  // Digits of 1e63 raised again and again.
  std::string big = "1/(1e63S+1)^10";
  // Degree 10 is no obstacle, but the leading coefficient would be 1e63^10 = 1e630.
  EXPECT_NE(ExpandExpression(big).error->message.find("numeri troppo grandi"), std::string::npos);
  // The same growth in two steps: 1e315 after the inner power, 1e1575 after the outer one. Any
  // refusal will do here.
  big = "1/((1e63S+1)^5)^5";
  EXPECT_TRUE(ExpandExpression(big).error);
}

TEST(Expansion, TheNearestRealOfARational) {
  using expansion::NearestReal;
  using expansion::Rational;
  using expansion::Integer;
  // From 2^53 on, neighbouring doubles are 2 apart, so odd integers lie exactly halfway between
  // two of them.
  const Integer two53 = Integer(1) << 53;
  EXPECT_EQ(NearestReal(Rational(1, 3)), 1.0 / 3);
  // The sign must not change the rounding: the result is the negative of the double nearest to
  // 1/10.
  EXPECT_EQ(NearestReal(Rational(-1, 10)), -0.1);
  EXPECT_EQ(NearestReal(Rational(1000001, 1000000)), 1.000001);
  EXPECT_EQ(NearestReal(Rational(0)), 0);
  // Halfway cases go to the even neighbour.
  EXPECT_EQ(NearestReal(Rational(two53 + 1)), 0x1p53);
  // 2^53 + 3 lies between 2^53 + 2 and 2^53 + 4. The case above rounds down and this one up, so a
  // fixed direction would fail one of them.
  EXPECT_EQ(NearestReal(Rational(two53 + 3)), 0x1p53 + 4);
  // Just above halfway goes up.
  EXPECT_EQ(NearestReal(Rational(two53 + 1) + Rational(1, two53)), 0x1p53 + 2);
  // Powers of two are exact in a double, so the far ends, about 8.5e37 here and 2.9e-39 below,
  // must come back unchanged.
  EXPECT_EQ(NearestReal(Rational(Integer(1) << 126)), 0x1p126);
  EXPECT_EQ(NearestReal(Rational(1, Integer(1) << 128)), 0x1p-128);
}

// Random texts over the grammar's alphabet: never a crash, and anything
// accepted fits the entry.
TEST(Expansion, RandomExpressionsNeverCrash) {
  // The fixed seed gives the same 3000 texts on every run, so a failure can be repeated. The
  // standard fixes the output of mt19937, and the plain remainders below keep the texts
  // independent of the library.
  std::mt19937 random(12345);
  const std::string alphabet = "S s0123456789.+-*/^()eE";
  // Whole factors and operators, mixed with single characters. Characters alone would rarely form
  // an expression that gets past the parser to the expansion.
  const std::vector<std::string> pieces = {"S", "(S+1)", "(S^2+2S+5)", "/", "*", "+", "-", "^2", "^3",
                                           "1",  "2.5",   "1e-3",       "(", ")", "S", "/(S+1)", "^5"};
  for (int i = 0; i < 3000; ++i) {
    std::string text;
    // Counts picks, not characters: 0 to 23 of them, each one character or one piece. With 0 the
    // text is empty, which is refused like any other error.
    const int length = static_cast<int>(random() % 24);
    for (int j = 0; j < length; ++j) {
      if (random() % 2 == 0) {
        text += alphabet[random() % alphabet.size()];
      } else {
        text += pieces[random() % pieces.size()];
      }
    }
    const ExpansionResult r = ExpandExpression(text);
    // A refusal is a good outcome as long as it gives a reason; there are then no terms to check.
    if (r.error) {
      EXPECT_FALSE(r.error->message.empty()) << text;
      continue;
    }
    // Five of each kind is the most the entry takes. No terms at all is fine too, as for S-S.
    EXPECT_LE(r.terms.real_poles.size(), 5u) << text;
    EXPECT_LE(r.terms.trinomials.size(), 5u) << text;
    for (const auto& t : r.terms.real_poles) {
      EXPECT_TRUE(std::isfinite(t.pole) && std::isfinite(t.residue)) << text;
      // The entry refuses a multiplicity above the count of its kind, so a pole of power 3 needs
      // at least three real-pole terms.
      EXPECT_LE(t.multiplicity, static_cast<int>(r.terms.real_poles.size())) << text;
    }
    for (const auto& t : r.terms.trinomials) {
      EXPECT_TRUE(std::isfinite(t.m) && std::isfinite(t.n) && std::isfinite(t.b) && std::isfinite(t.c)) << text;
      EXPECT_LE(t.multiplicity, static_cast<int>(r.terms.trinomials.size())) << text;
    }
  }
}

}  // namespace
