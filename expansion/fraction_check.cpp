// The judgement of typed partial fractions. Typed terms are matched to the
// true ones in passes, so that a term fully right is never taken by one
// that only shares its pole: first the terms right in every value, then
// those whose pole (or M and N) and multiplicity are right, or whose
// multiplicity alone is wrong, then the rest, which match no true term
// left.
#include "expansion/fraction_check.hpp"

#include <cstddef>
#include <optional>

namespace expansion {

namespace {

using boost::multiprecision::abs;

bool TypedZero(const TypedNumber& typed) { return typed.value == 0; }

// The unused true term nearest to the typed one among those `fits` takes;
// none when it takes none. `distance` says how near.
template <typename Term, typename Fits, typename Distance>
std::optional<std::size_t> Nearest(const std::vector<Term>& terms, const std::vector<bool>& used, Fits fits,
                                   Distance distance) {
  std::optional<std::size_t> best;
  Exact best_distance = 0;
  for (std::size_t i = 0; i < terms.size(); ++i) {
    if (used[i] || !fits(terms[i])) continue;
    const Exact d = distance(terms[i]);
    if (!best || d < best_distance) {
      best = i;
      best_distance = d;
    }
  }
  return best;
}

// True when the real root typed is one of the real roots of a trinomial of
// F(S) (two real roots that share a trinomial when the real-pole terms
// would be more than the entry takes).
bool RootOfTrinomial(const TypedNumber& pole, const std::vector<TrinomialTerm>& trinomials) {
  for (const TrinomialTerm& t : trinomials) {
    const Exact discriminant = t.exact_m * t.exact_m - 4 * t.exact_n;
    if (discriminant < 0) continue;
    const Exact root = boost::multiprecision::sqrt(discriminant);
    if (MatchesTyped(pole, (-t.exact_m + root) / 2) || MatchesTyped(pole, (-t.exact_m - root) / 2)) return true;
  }
  return false;
}

void CheckRealPoles(const TypedFunction& typed, const Expansion& expected, std::vector<CheckRow>& rows) {
  const std::vector<RealPoleTerm>& truth = expected.real_poles;
  std::vector<bool> used(truth.size(), false);
  std::vector<std::optional<CheckRow>> verdicts(typed.real_poles.size());
  // A pass matches the terms not yet judged whose pole matches and whose
  // multiplicity is the same (or, `any_multiplicity`, another) to the true
  // terms not yet taken that `takes` also takes.
  const auto pass = [&](bool any_multiplicity, auto takes, Verdict verdict) {
    for (std::size_t i = 0; i < typed.real_poles.size(); ++i) {
      if (verdicts[i]) continue;
      const TypedRealPole& t = typed.real_poles[i];
      const auto match = Nearest(
          truth, used,
          [&](const RealPoleTerm& e) {
            return (any_multiplicity || e.multiplicity == t.multiplicity) && MatchesTyped(t.pole, e.exact_pole) &&
                   takes(t, e);
          },
          [&](const RealPoleTerm& e) { return abs(t.pole.value - e.exact_pole); });
      if (!match) continue;
      used[*match] = true;
      verdicts[i] = CheckRow{TermKind::RealPole, static_cast<int>(i), static_cast<int>(*match), verdict};
    }
  };
  const auto residue_right = [](const TypedRealPole& t, const RealPoleTerm& e) {
    return MatchesTyped(t.residue, e.exact_residue);
  };
  pass(false, residue_right, Verdict::Right);
  // A wrong residue where the true one is not 0; then a right residue of
  // another multiplicity (1/(S + 1) typed for 1/(S + 1)^2, whose term of
  // multiplicity 1 is 0); then a wrong residue where the true one is 0.
  pass(false, [](const TypedRealPole&, const RealPoleTerm& e) { return e.exact_residue != 0; },
       Verdict::WrongResidue);
  // (A term of 0 is right wherever it stands: it is judged with the rest.)
  pass(
      true, [&](const TypedRealPole& t, const RealPoleTerm& e) { return !TypedZero(t.residue) && residue_right(t, e); },
      Verdict::WrongMultiplicity);
  pass(false, [](const TypedRealPole&, const RealPoleTerm&) { return true; }, Verdict::WrongResidue);
  for (std::size_t i = 0; i < typed.real_poles.size(); ++i) {
    if (!verdicts[i]) {
      const TypedRealPole& t = typed.real_poles[i];
      Verdict verdict = Verdict::NotAPole;
      bool a_pole = false;
      for (const RealPoleTerm& e : truth) a_pole = a_pole || MatchesTyped(t.pole, e.exact_pole);
      if (TypedZero(t.residue)) {
        verdict = Verdict::Right;
      } else if (a_pole) {
        verdict = Verdict::WrongMultiplicity;
      } else if (RootOfTrinomial(t.pole, expected.trinomials)) {
        verdict = Verdict::PoleInTrinomial;
      }
      verdicts[i] = CheckRow{TermKind::RealPole, static_cast<int>(i), -1, verdict};
    }
    rows.push_back(*verdicts[i]);
  }
  for (std::size_t e = 0; e < truth.size(); ++e) {
    if (!used[e] && truth[e].exact_residue != 0) {
      rows.push_back(CheckRow{TermKind::RealPole, -1, static_cast<int>(e), Verdict::Missing});
    }
  }
}

void CheckTrinomials(const TypedFunction& typed, const Expansion& expected, std::vector<CheckRow>& rows) {
  const std::vector<TrinomialTerm>& truth = expected.trinomials;
  std::vector<bool> used(truth.size(), false);
  std::vector<std::optional<CheckRow>> verdicts(typed.trinomials.size());
  const auto same_factor = [](const TypedTrinomial& t, const TrinomialTerm& e) {
    return MatchesTyped(t.m, e.exact_m) && MatchesTyped(t.n, e.exact_n);
  };
  // As for the real poles: B and C right; wrong where the true ones are
  // not both 0; right but of another multiplicity; wrong.
  const auto pass = [&](bool any_multiplicity, auto takes) {
    for (std::size_t i = 0; i < typed.trinomials.size(); ++i) {
      if (verdicts[i]) continue;
      const TypedTrinomial& t = typed.trinomials[i];
      const auto match = Nearest(
          truth, used,
          [&](const TrinomialTerm& e) {
            return (any_multiplicity || e.multiplicity == t.multiplicity) && same_factor(t, e) && takes(t, e);
          },
          [&](const TrinomialTerm& e) { return abs(t.m.value - e.exact_m) + abs(t.n.value - e.exact_n); });
      if (!match) continue;
      used[*match] = true;
      const TrinomialTerm& e = truth[*match];
      const bool b_right = MatchesTyped(t.b, e.exact_b);
      const bool c_right = MatchesTyped(t.c, e.exact_c);
      const Verdict verdict = e.multiplicity != t.multiplicity ? Verdict::WrongMultiplicity
                              : b_right && c_right            ? Verdict::Right
                              : b_right                       ? Verdict::WrongC
                              : c_right                       ? Verdict::WrongB
                                                              : Verdict::WrongBAndC;
      verdicts[i] = CheckRow{TermKind::Trinomial, static_cast<int>(i), static_cast<int>(*match), verdict};
    }
  };
  const auto residue_right = [](const TypedTrinomial& t, const TrinomialTerm& e) {
    return MatchesTyped(t.b, e.exact_b) && MatchesTyped(t.c, e.exact_c);
  };
  pass(false, residue_right);
  pass(false, [](const TypedTrinomial&, const TrinomialTerm& e) { return e.exact_b != 0 || e.exact_c != 0; });
  pass(true, [&](const TypedTrinomial& t, const TrinomialTerm& e) {
    return !(TypedZero(t.b) && TypedZero(t.c)) && residue_right(t, e);
  });
  pass(false, [](const TypedTrinomial&, const TrinomialTerm&) { return true; });
  for (std::size_t i = 0; i < typed.trinomials.size(); ++i) {
    if (!verdicts[i]) {
      const TypedTrinomial& t = typed.trinomials[i];
      bool factor = false;
      bool m_right = false;
      bool n_right = false;
      for (const TrinomialTerm& e : truth) {
        factor = factor || same_factor(t, e);
        m_right = m_right || MatchesTyped(t.m, e.exact_m);
        n_right = n_right || MatchesTyped(t.n, e.exact_n);
      }
      Verdict verdict = Verdict::WrongMAndN;
      if (TypedZero(t.b) && TypedZero(t.c)) {
        verdict = Verdict::Right;
      } else if (factor) {
        verdict = Verdict::WrongMultiplicity;
      } else if (m_right) {
        verdict = Verdict::WrongN;
      } else if (n_right) {
        verdict = Verdict::WrongM;
      }
      verdicts[i] = CheckRow{TermKind::Trinomial, static_cast<int>(i), -1, verdict};
    }
    rows.push_back(*verdicts[i]);
  }
  for (std::size_t e = 0; e < truth.size(); ++e) {
    if (!used[e] && (truth[e].exact_b != 0 || truth[e].exact_c != 0)) {
      rows.push_back(CheckRow{TermKind::Trinomial, -1, static_cast<int>(e), Verdict::Missing});
    }
  }
}

}  // namespace

bool MatchesTyped(const TypedNumber& typed, const Exact& truth) {
  const Exact difference = abs(typed.value - truth);
  // Half a unit of the last digit typed: 0.333 stands for 1/3, 0.33 does
  // not stand for 0.3333 …
  const Exact half_unit = boost::multiprecision::pow(Exact(10), typed.last_digit) / 2;
  // … and 1 % of the value, so that few digits typed are not enough: 0.3 is
  // not 1/3, 0 is no small value, and only 0 is 0.
  return difference <= half_unit && difference * 100 <= abs(truth);
}

std::vector<CheckRow> CheckFractions(const TypedFunction& typed, const Expansion& expected) {
  std::vector<CheckRow> rows;
  CheckRealPoles(typed, expected, rows);
  CheckTrinomials(typed, expected, rows);
  return rows;
}

bool AllRight(const std::vector<CheckRow>& rows) {
  for (const CheckRow& row : rows) {
    if (row.verdict != Verdict::Right) return false;
  }
  return true;
}

}  // namespace expansion
