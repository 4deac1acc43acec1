// The judgement of typed partial fractions. Typed terms are matched to the
// true ones in passes, so that a term fully right is never taken by one
// that only shares its pole: first the terms right in every value, then
// those whose pole (or M and N) and multiplicity are right where the true
// coefficients are not 0, then those whose multiplicity alone is wrong,
// then those whose pole and multiplicity are right; the rest match no true
// term left. Both kinds are matched by the same code (a real pole is a term
// with one value that names it and one coefficient, the second of each 0),
// so that the page carries it once.
#include "expansion/fraction_check.hpp"

#include <array>
#include <cmath>
#include <cstddef>

namespace expansion {

namespace {

using boost::multiprecision::abs;

// A term as the matching sees it: the values that name it (the pole; M and
// N), its multiplicity, its coefficients (the residue; B and C).
struct TrueTerm {
  std::array<Exact, 2> key;
  int multiplicity = 1;
  std::array<Exact, 2> coefficients;
};

bool KeyMatches(const TypedTerm& t, const TrueTerm& e) {
  return MatchesTyped(t.key[0], e.key[0]) && MatchesTyped(t.key[1], e.key[1]);
}

bool CoefficientsRight(const TypedTerm& t, const TrueTerm& e) {
  return MatchesTyped(t.coefficients[0], e.coefficients[0]) && MatchesTyped(t.coefficients[1], e.coefficients[1]);
}

bool TypedZero(const TypedTerm& t) {
  return t.coefficients[0].value.sign() == 0 && t.coefficients[1].value.sign() == 0;
}

bool TrueZero(const TrueTerm& e) { return e.coefficients[0].sign() == 0 && e.coefficients[1].sign() == 0; }

enum class Pass { Right, WrongWhereNotZero, OtherMultiplicity, Wrong };

bool Takes(Pass pass, const TypedTerm& t, const TrueTerm& e) {
  if (!KeyMatches(t, e)) return false;
  switch (pass) {
    case Pass::Right: return t.multiplicity == e.multiplicity && CoefficientsRight(t, e);
    case Pass::WrongWhereNotZero: return t.multiplicity == e.multiplicity && !TrueZero(e);
    // A term of 0 is right wherever it stands: it is judged with the rest.
    case Pass::OtherMultiplicity: return !TypedZero(t) && CoefficientsRight(t, e);
    case Pass::Wrong: return t.multiplicity == e.multiplicity;
  }
  return false;
}

// The true term each typed one stands for (-1 for none), in passes; `used`
// marks the true terms taken.
std::vector<int> Match(const std::vector<TypedTerm>& typed, const std::vector<TrueTerm>& truth,
                       std::vector<bool>& used) {
  std::vector<int> matched(typed.size(), -1);
  for (const Pass pass : {Pass::Right, Pass::WrongWhereNotZero, Pass::OtherMultiplicity, Pass::Wrong}) {
    for (std::size_t i = 0; i < typed.size(); ++i) {
      if (matched[i] >= 0) continue;
      // The nearest of the true terms left that the pass takes.
      Exact best_distance = 0;
      for (std::size_t e = 0; e < truth.size(); ++e) {
        if (used[e] || !Takes(pass, typed[i], truth[e])) continue;
        const Exact d = abs(typed[i].key[0].value - truth[e].key[0]) + abs(typed[i].key[1].value - truth[e].key[1]);
        if (matched[i] < 0 || d < best_distance) {
          if (matched[i] >= 0) used[static_cast<std::size_t>(matched[i])] = false;
          matched[i] = static_cast<int>(e);
          used[e] = true;
          best_distance = d;
        }
      }
    }
  }
  return matched;
}

// The verdict on a typed term, not 0, that stands for no true term left.
Verdict Unmatched(TermKind kind, const TypedTerm& t, const std::vector<TrueTerm>& poles,
                  const std::vector<TrueTerm>& pairs) {
  if (kind == TermKind::RealPole) {
    for (const TrueTerm& e : poles) {
      if (MatchesTyped(t.key[0], e.key[0])) return Verdict::WrongMultiplicity;
    }
    // A real root of one of the trinomials of F(S) (two real roots share
    // one when the real-pole terms would be too many); the double's root
    // is far nearer than any precision typed.
    for (const TrueTerm& e : pairs) {
      const double m = e.key[0].convert_to<double>();
      const double discriminant = m * m - 4 * e.key[1].convert_to<double>();
      if (discriminant < 0) continue;
      for (const double sign : {1.0, -1.0}) {
        if (MatchesTyped(t.key[0], Exact((-m + sign * std::sqrt(discriminant)) / 2))) return Verdict::PoleInTrinomial;
      }
    }
    return Verdict::NotAPole;
  }
  bool m_right = false;
  bool n_right = false;
  for (const TrueTerm& e : pairs) {
    if (KeyMatches(t, e)) return Verdict::WrongMultiplicity;
    m_right = m_right || MatchesTyped(t.key[0], e.key[0]);
    n_right = n_right || MatchesTyped(t.key[1], e.key[1]);
  }
  return m_right ? Verdict::WrongN : n_right ? Verdict::WrongM : Verdict::WrongMAndN;
}

// The rows of one kind: the typed terms, then the true ones not typed that
// are not 0.
void AddRows(TermKind kind, const std::vector<TypedTerm>& typed, const std::vector<TrueTerm>& poles,
             const std::vector<TrueTerm>& pairs, std::vector<CheckRow>& rows) {
  const std::vector<TrueTerm>& truth = kind == TermKind::RealPole ? poles : pairs;
  std::vector<bool> used(truth.size(), false);
  const std::vector<int> matched = Match(typed, truth, used);
  for (std::size_t i = 0; i < typed.size(); ++i) {
    CheckRow row{kind, static_cast<int>(i), matched[i], Verdict::Right};
    if (matched[i] < 0) {
      row.verdict = TypedZero(typed[i]) ? Verdict::Right : Unmatched(kind, typed[i], poles, pairs);
    } else {
      const TrueTerm& e = truth[static_cast<std::size_t>(matched[i])];
      const bool first = MatchesTyped(typed[i].coefficients[0], e.coefficients[0]);
      const bool second = MatchesTyped(typed[i].coefficients[1], e.coefficients[1]);
      if (typed[i].multiplicity != e.multiplicity) {
        row.verdict = Verdict::WrongMultiplicity;
      } else if (kind == TermKind::RealPole) {
        row.verdict = first ? Verdict::Right : Verdict::WrongResidue;
      } else {
        row.verdict = first && second ? Verdict::Right
                      : first         ? Verdict::WrongC
                      : second        ? Verdict::WrongB
                                      : Verdict::WrongBAndC;
      }
    }
    rows.push_back(row);
  }
  for (std::size_t e = 0; e < truth.size(); ++e) {
    if (!used[e] && !TrueZero(truth[e])) rows.push_back(CheckRow{kind, -1, static_cast<int>(e), Verdict::Missing});
  }
}

}  // namespace

TypedTerm TypedRealPole(const TypedNumber& pole, int multiplicity, const TypedNumber& residue) {
  // The second value and coefficient: 0, typed "0".
  return TypedTerm{{pole, TypedNumber{}}, multiplicity, {residue, TypedNumber{}}};
}

TypedTerm TypedTrinomial(const TypedNumber& m, const TypedNumber& n, int multiplicity, const TypedNumber& b,
                         const TypedNumber& c) {
  return TypedTerm{{m, n}, multiplicity, {b, c}};
}

bool MatchesTyped(const TypedNumber& typed, const Exact& truth) {
  const Exact difference = abs(typed.value - truth);
  // Half a unit of the last digit typed: 0.333 stands for 1/3, 0.33 does
  // not stand for 0.3333 … (twice the difference against the unit, in
  // units of the last digit, by multiplications alone) …
  // (Exact by Exact only: the page then carries no more of the exact
  // arithmetic than the expansion does.)
  const Exact ten = 10;
  Exact in_units = difference + difference;
  Exact unit = ten / ten;
  for (int i = 0; i > typed.last_digit; --i) in_units *= ten;
  for (int i = 0; i < typed.last_digit; ++i) unit *= ten;
  // … and 1 % of the value, so that few digits typed are not enough: 0.3 is
  // not 1/3, 0 is no small value, and only 0 is 0.
  return in_units <= unit && difference * (ten * ten) <= abs(truth);
}

std::vector<CheckRow> CheckFractions(const TypedFunction& typed, const Expansion& expected) {
  std::vector<CheckRow> rows;
  // (Each vector made at its size and filled in place: the page carries
  // no code to grow it.)
  std::vector<TrueTerm> true_poles(expected.real_poles.size());
  for (std::size_t i = 0; i < true_poles.size(); ++i) {
    const RealPoleTerm& e = expected.real_poles[i];
    true_poles[i] = {{e.exact_pole, Exact(0)}, e.multiplicity, {e.exact_residue, Exact(0)}};
  }
  std::vector<TrueTerm> true_pairs(expected.trinomials.size());
  for (std::size_t i = 0; i < true_pairs.size(); ++i) {
    const TrinomialTerm& e = expected.trinomials[i];
    true_pairs[i] = {{e.exact_m, e.exact_n}, e.multiplicity, {e.exact_b, e.exact_c}};
  }
  AddRows(TermKind::RealPole, typed.real_poles, true_poles, true_pairs, rows);
  AddRows(TermKind::Trinomial, typed.trinomials, true_poles, true_pairs, rows);
  return rows;
}

bool AllRight(const std::vector<CheckRow>& rows) {
  for (const CheckRow& row : rows) {
    if (row.verdict != Verdict::Right) return false;
  }
  return true;
}

}  // namespace expansion
