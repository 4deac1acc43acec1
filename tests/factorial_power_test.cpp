// n! and x^n as the time functions count them (functions/factorial_power.cpp):
// the running result's order of operations, and the ends of the 16-bit range.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "functions/factorial_power.hpp"

namespace {

TEST(Factorial, CountsUpFromOneAndIsOneForZeroAndBelow) {
  struct Case {
    std::int16_t n;
    Real expected;
  };
  for (const Case c : {Case{-32768, 1}, Case{-3, 1}, Case{-1, 1}, Case{0, 1}, Case{1, 1},
                       Case{2, 2}, Case{3, 6}, Case{4, 24}, Case{10, 3628800}}) {
    Real result = -7;
    Factorial(c.n, result);
    EXPECT_EQ(result, c.expected) << "n = " << c.n;
  }
}

// The largest 16-bit n ends the loops: n! leaves the range, 1^n and
// (-1)^n stay exact.
TEST(Factorial, TheLargestNEndsTheLoop) {
  Real result = 0;
  Factorial(32767, result);
  EXPECT_TRUE(std::isinf(result));
  EXPECT_GT(result, 0);
  IntPower(1.0, 32767, result);
  EXPECT_EQ(result, 1.0);
  IntPower(-1.0, 32767, result);
  EXPECT_EQ(result, -1.0);
}

TEST(IntPower, MultipliesTheRunningResultByXNTimes) {
  struct Case {
    Real x;
    std::int16_t n;
    Real expected;
  };
  for (const Case c : {Case{0, 0, 1}, Case{5, 0, 1}, Case{-3, 0, 1}, Case{0, 1, 0}, Case{0, 4, 0},
                       Case{2, 3, 8}, Case{-2, 3, -8}, Case{-2, 4, 16}, Case{0.5, 2, 0.25},
                       Case{7.25, 1, 7.25}}) {
    Real result = -7;
    IntPower(c.x, c.n, result);
    EXPECT_EQ(result, c.expected) << c.x << " ^ " << c.n;
  }
  // The running result times x, n times: (((1 x 1.1) x 1.1) x 1.1) x 1.1
  // ends in ...06; squaring twice, or the power correctly rounded, ends in
  // ...04.
  Real result = 0;
  IntPower(1.1, 4, result);
  EXPECT_EQ(result, 1.4641000000000006);
}

}  // namespace
