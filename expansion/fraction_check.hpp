// The judgement of the partial fractions a student typed for an F(S) whose
// terms are known: a verdict for every term typed, and a row for every term
// of F(S) left out that is not 0.
//
// A value typed is right when it lies within half a unit of its last digit
// typed and within 1 % of the true value: 0.333 is right for 1/3, 0.3 and 0
// are not; only 0 is right for 0. Typed terms are matched to the true ones
// by pole and multiplicity (a trinomial by M, N and multiplicity), to that
// precision, in any order. A term typed with every coefficient 0 changes
// nothing and is right wherever it stands: the entry may need it, since a
// term's multiplicity may not exceed the count of terms of its kind.
#pragma once

#include <array>
#include <vector>

#include "expansion/partial_fractions.hpp"
#include "numbers/exact.hpp"

namespace expansion {

// A number as typed: its exact value and the power of ten of its last
// digit ("0.333": -3, "-1": 0).
struct TypedNumber {
  Exact value = 0;
  int last_digit = 0;
};

// A term as typed, of either kind: the values that name it (a real pole:
// the pole, and 0; a trinomial: M and N), its multiplicity, and its
// coefficients (the residue, and 0; B and C). One shape for both kinds, so
// that one code matches them.
struct TypedTerm {
  std::array<TypedNumber, 2> key;
  int multiplicity = 1;
  std::array<TypedNumber, 2> coefficients;
};

// Residue/(S - pole)^multiplicity and (B*S + C)/(S^2 + M*S + N)^multiplicity.
TypedTerm TypedRealPole(const TypedNumber& pole, int multiplicity, const TypedNumber& residue);
TypedTerm TypedTrinomial(const TypedNumber& m, const TypedNumber& n, int multiplicity, const TypedNumber& b,
                         const TypedNumber& c);

// The terms typed for one function, in the order typed.
struct TypedFunction {
  std::vector<TypedTerm> real_poles;
  std::vector<TypedTerm> trinomials;
};

enum class TermKind { RealPole, Trinomial };

enum class Verdict {
  Right,
  WrongResidue,       // pole and multiplicity right, the residue not
  WrongMultiplicity,  // a pole (or trinomial) of F(S), but no term of that multiplicity left
  NotAPole,           // the pole is no pole of F(S)
  PoleInTrinomial,    // a real root of one of F(S)'s trinomials, which the entry takes whole
  WrongB,
  WrongC,
  WrongBAndC,
  WrongM,        // N is that of a trinomial of F(S), M is not
  WrongN,        // M is that of a trinomial of F(S), N is not
  WrongMAndN,    // neither is
  Missing,       // a term of F(S), not 0, not typed
};

struct CheckRow {
  TermKind kind = TermKind::RealPole;
  // The term typed, from 0 in its kind's order; -1 for a missing one.
  int typed = -1;
  // The true term it stands for, from 0 in the expansion's order; -1 for
  // none (no term of F(S) matched, or a term of 0 typed where F(S) has
  // none).
  int expected = -1;
  Verdict verdict = Verdict::Right;
};

// True when `typed` is right for `truth`, to the precision typed.
bool MatchesTyped(const TypedNumber& typed, const Exact& truth);

// The rows for one function: the real-pole terms typed, in order, then the
// real-pole terms missing; then the trinomials typed and those missing.
std::vector<CheckRow> CheckFractions(const TypedFunction& typed, const Expansion& expected);

// True when every row says Right: the terms typed make up F(S).
bool AllRight(const std::vector<CheckRow>& rows);

}  // namespace expansion
