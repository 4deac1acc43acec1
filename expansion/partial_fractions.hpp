// F(S) as the entry's terms: the partial fractions of a ratio of
// polynomials, worked out exactly up to the roots and rounded once to Real.
//
// Lowest terms and the multiplicities are exact (a square-free
// decomposition); so is the part of N/D that belongs to each square-free
// factor f^m of D (N times the inverse of D/f^m modulo f^m). A factor of
// degree 2 with rational roots is split into its two factors of degree 1
// first. A factor of degree 1, or of degree 2 without real roots, gives its
// terms exactly; any other is split at its roots, found in 100 digits,
// with the Taylor coefficients at each root. A real root p of multiplicity
// m gives the
// terms R_k/(S-p)^k, a pair of complex roots the terms
// (B_k S + C_k)/(S^2 + M S + N)^k, k = 1 … m, every k kept (zero
// coefficients included) so that the entry takes them.
//
// When the real-pole terms are more than the entry takes, the terms take
// the textbook's shape. A real root keeps all its real-pole terms or none.
// The roots that keep them are chosen by the most real-pole terms that fit
// (at most 5), then in the keeping order: the root of highest multiplicity
// first, then the one nearest the imaginary axis (the slowest, the first a
// student looks at), then the lower; of two choices, the one that keeps the
// first root in which they differ. The choice needs trinomial terms that
// fit beside the function's own pairs (else the next choice; none fits: a
// refusal). The roots left over go to the fewest trinomial terms that take
// them: taken in the keeping order, each shares (S-a)(S-b), to the larger
// multiplicity, with the first later one it may share with (their roots
// must survive the rounding of M and N to Real) that still leads to the
// fewest, or has one alone only where that needs fewer. A root a alone
// borrows the factor of another root c, whose coefficient there is 0: the
// trinomial (S-a)(S-c), to a's multiplicity, gives exactly a's terms. c is
// the first root in the keeping order that keeps its terms and that a may
// share with, a rational one when a is rational; else 0 (for a not 0);
// else the first other root that a may share with.
// Rational roots give exact M, N, B and C.
#pragma once

#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "expansion/expression.hpp"
#include "numbers/exact.hpp"
#include "numbers/real.hpp"

namespace expansion {

// What the entry takes for one function.
inline constexpr int MaxRealPoleTerms = 5;
inline constexpr int MaxTrinomialTerms = 5;
inline constexpr int MaxMultiplicity = 5;

// Each value rounded once to Real, and beside it the exact value (the
// 100-digit one; 0 where the Real is 0) that the entry keeps with it.
struct RealPoleTerm {
  Real pole = 0;
  int multiplicity = 1;
  Real residue = 0;
  Exact exact_pole = 0;
  Exact exact_residue = 0;
};

struct TrinomialTerm {
  Real m = 0;
  Real n = 0;
  int multiplicity = 1;
  Real b = 0;
  Real c = 0;
  Exact exact_m = 0;
  Exact exact_n = 0;
  Exact exact_b = 0;
  Exact exact_c = 0;
};

// In the order the entry is to be given them.
struct Expansion {
  std::vector<RealPoleTerm> real_poles;
  std::vector<TrinomialTerm> trinomials;
};

struct ExpansionResult {
  Expansion terms;
  std::optional<ExpressionError> error;
  // ExpandExpression's: the function as read, N/D in lowest terms (0/1 when
  // the text was not read).
  RationalFunction read;
};

ExpansionResult ExpandFunction(const RationalFunction& f);
// Parsed and expanded.
ExpansionResult ExpandExpression(std::string_view text);

// The Real nearest to r (halves to even), exactly as a correctly rounded
// conversion of its decimal text would give it; beyond the double range,
// an infinity.
Real NearestReal(const Rational& r);

// ---- The working, for the worked solution ----
//
// ExpandFunction's own computation with the values it went through before
// the rounding to Real, so that a worked solution shows the same numbers:
// each exact where the expansion's is exact.

// A value of the expansion: its 100 digits, and the rational it is exactly
// when the expansion knows one.
struct WorkedValue {
  Exact approx = 0;
  std::optional<Rational> exact;
};

// A real root and the coefficients of 1/(S - root)^k, k = 1 … m.
struct WorkedRealRoot {
  WorkedValue root;
  int multiplicity = 1;
  std::vector<WorkedValue> residues;
};

// A trinomial S^2 + M S + N and the B_k, C_k of (B_k S + C_k)/(...)^k.
// `shared`: for a trinomial that two real roots share (the entry would
// take too many real-pole terms), the two roots, ascending, with the terms
// each had of its own; or a lone root and, second, the root that lends it
// its factor (multiplicity 0, no terms: its coefficient there is 0); empty
// for a pair of complex roots.
struct WorkedPair {
  WorkedValue m;
  WorkedValue n;
  int multiplicity = 1;
  std::vector<WorkedValue> b;
  std::vector<WorkedValue> c;
  std::vector<WorkedRealRoot> shared;
};

struct WorkedExpansion {
  // The denominator's factors with their multiplicities, as the expansion
  // worked them: square-free, split into rational factors where they split.
  std::vector<std::pair<Polynomial, int>> factors;
  // In the order of the entry's terms (terms.real_poles, terms.trinomials).
  std::vector<WorkedRealRoot> real_roots;
  std::vector<WorkedPair> pairs;
  Expansion terms;
  std::optional<ExpressionError> error;
};

WorkedExpansion ExpandWorked(const RationalFunction& f);

}  // namespace expansion
