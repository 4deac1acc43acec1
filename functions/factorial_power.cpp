#include "functions/factorial_power.hpp"

// The counters are wider than n, so that n = 32767 ends the loops too.
void Factorial(std::int16_t n, Real& result) {
  result = 1;
  for (int m = 1; m <= n; ++m) result = static_cast<Real>(m) * result;
}

void IntPower(Real x, std::int16_t n, Real& result) {
  result = 1;
  for (int m = 1; m <= n; ++m) result = result * x;
}
