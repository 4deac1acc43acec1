#include "response/sampling.hpp"

SampleArray TimeGrid{};
SampleArray Response1{};
SampleArray Response2{};

void ResetSamples() {
  TimeGrid.fill(0);
  Response1.fill(0);
  Response2.fill(0);
}

// Placeholders until the sampling lands.
void SampleResponses() {}
void Factorial(std::int16_t, Real& result) { result = 1; }
void IntPower(Real, std::int16_t, Real& result) { result = 1; }
