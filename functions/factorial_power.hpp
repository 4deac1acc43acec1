// n! and x^n, the two factors t^(k-1) and (k-1)! of every term's time
// function, for the sampling and for the exact transforms alike.
#pragma once

#include <cstdint>

#include "numbers/real.hpp"

// n! for n >= 1, counted up as m x (the running result); 1 for n <= 0.
void Factorial(std::int16_t n, Real& result);
// x^n as (the running result) x x, n times; 1 for n = 0 (also for x = 0).
void IntPower(Real x, std::int16_t n, Real& result);

// The same, as values.
inline Real FactorialOf(int n) {
  Real result = 1;
  Factorial(static_cast<std::int16_t>(n), result);
  return result;
}
inline Real PowerOf(Real x, int n) {
  Real result = 1;
  IntPower(x, static_cast<std::int16_t>(n), result);
  return result;
}
