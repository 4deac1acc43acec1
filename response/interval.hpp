// The time-interval dialogue: the scan of the poles, the final instant, the
// graph, and the offer to change the interval.
#pragma once

#include "dialogue/real.hpp"

struct PoleScan {
  char divergence = 'N';  // 'S' when a term grows without bound
  Real MinMagnitude = 1.0;
};

PoleScan ScanPoles();
void PlotResponses();
void RunIntervalDialogue();
