// The exact count of real roots (the Sturm sequence on integers): a table
// of square-free polynomials of degree 1 … 15 whose counts are known,
// negative leading coefficients and fractions among them, where a sign
// lost in a pseudo-remainder would change the count.
#include <gtest/gtest.h>

#include <vector>

#include "expansion/roots.hpp"

namespace {

using expansion::Polynomial;
using expansion::Rational;

struct Case {
  std::vector<Rational> coefficients;  // of S^0, S^1, …
  int real_roots;
};

Polynomial Product(int from, int to) {
  Polynomial p = Polynomial::Constant(1);
  for (int i = from; i <= to; ++i) p = p * Polynomial({Rational(i), Rational(1)});
  return p;
}

TEST(CountRealRoots, CountsTheRealRootsExactly) {
  const Case cases[] = {
      {{-3, 1}, 1},                                      // S - 3
      {{3, 0, -2}, 2},                                   // -2S^2 + 3
      {{1, 0, 1}, 0},                                    // S^2 + 1
      {{-2, 0, 0, 1}, 1},                                // S^3 - 2
      {{42, 0, -29, 0, 2, 0, 1}, 4},                     // (S^2-2)(S^2-3)(S^2+7)
      {{1, 4, 0, -5, 0, 1}, 5},                          // S^5 - 5S^3 + 4S + 1
      {{1, -11, 0, 55, 0, -77, 0, 44, 0, -11, 0, 1}, 11},
      {{-1, 0, 10, 0, -1}, 4},                           // -(S^4 - 10S^2 + 1)
      {{Rational(1, 7), Rational(-1, 2), 0, Rational(1, 3)}, 3},
      {{2, 0, 0, 0, 0, 0, 0, -1, 0, 0, 0, 0, 0, 0, 0, 1}, 1},  // S^15 - S^7 + 2
      {{2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1}, 0},            // S^10 + 2
      {{-1, 0, 3, 0, 0, 0, 0, -1}, 3},                   // -S^7 + 3S^2 - 1
      {{-13, 1, -11, -2, 7, -3}, 1},                     // -3S^5 + 7S^4 - 2S^3 - 11S^2 + S - 13
      {{1, 1, 0, 1000000}, 1},                           // 1e6 S^3 + S + 1
  };
  for (const Case& c : cases) {
    const Polynomial p(c.coefficients);
    EXPECT_EQ(expansion::CountRealRoots(p), c.real_roots) << "degree " << p.Degree();
    EXPECT_EQ(expansion::CountRealRoots(Rational(-5, 3) * p), c.real_roots) << "degree " << p.Degree();
  }
  EXPECT_EQ(expansion::CountRealRoots(Product(1, 15)), 15);
  EXPECT_EQ(expansion::CountRealRoots(Product(-7, 7)), 15);
}

}  // namespace
