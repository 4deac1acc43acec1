// The time-interval dialogue: the scan of the poles, the final instant, the
// graph, and the offer to change the interval.
#pragma once

#include "numbers/real.hpp"

// What the scan of the poles finds: whether some term grows without bound
// ('S': an exponent above 0, or a term of order 2 or more at 0 or on the
// imaginary axis, which grows like a power of t) or none does ('N'), and the smallest magnitude above 1e-6 among the
// real poles and the exponents of the complex-pair terms of all entered
// functions (Alpha, or both roots of a trinomial with two real roots; 1.0
// when none qualifies). The final instant stays below 10 / MinMagnitude.
struct PoleScan {
  char divergence = 'N';
  Real MinMagnitude = 1.0;
};

PoleScan ScanPoles();
// The graph of the sampled responses: one curve or two, by NumFunctions.
// Returns once the user has closed it.
void PlotResponses();
void RunIntervalDialogue();
