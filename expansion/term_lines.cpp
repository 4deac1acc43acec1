// The entry's terms as the lines --expand prints.
#include "expansion/term_lines.hpp"

#include <cmath>

#include "numbers/number_texts.hpp"

namespace expansion {

namespace {

// A signed value after an operator: " + 2" or " - 2".
std::string Folded(Real value) {
  // The test against zero lets a negative zero print as + 0.
  return (std::signbit(value) && value != 0 ? " - " : " + ") + PlainRealText(std::fabs(value));
}

}  // namespace

std::vector<std::string> TermLines(const Expansion& terms) {
  std::vector<std::string> lines;
  for (const RealPoleTerm& t : terms.real_poles) {
    // A zero pole takes the first branch and reads S - 0; a pole of -2 goes to Folded as 2 and
    // reads S + 2.
    const std::string pole = t.pole > 0 || t.pole == 0 ? " - " + PlainRealText(std::fabs(t.pole)) : Folded(-t.pole);
    lines.push_back(PlainRealText(t.residue) + "/(S" + pole + ")^" + std::to_string(t.multiplicity));
  }
  for (const TrinomialTerm& t : terms.trinomials) {
    // B opens the numerator, so it keeps its own sign.
    lines.push_back("(" + PlainRealText(t.b) + "*S" + Folded(t.c) + ")/(S^2" + Folded(t.m) + "*S" + Folded(t.n) +
                    ")^" + std::to_string(t.multiplicity));
  }
  return lines;
}

}  // namespace expansion
