/*
 * Holds the shared sample arrays; a reset zeroes all 501 entries, including those past
 * SampleCount.
 */
#include "numbers/sample_arrays.hpp"

SampleArray TimeGrid{};
SampleArray Response1{};
SampleArray Response2{};

void ResetSamples() {
  TimeGrid.fill(0);
  Response1.fill(0);
  Response2.fill(0);
}
