// The time grid and the sampled responses of both functions: the arrays
// that the interval dialogue and the sampling fill and the graph is handed
// copies of.
#pragma once

#include <array>

#include "numbers/real.hpp"

// The sample arrays: 501 values indexed from 0, of which SampleCount are used.
inline constexpr int SampleCapacity = 501;
inline constexpr int SampleCount = 201;
using SampleArray = std::array<Real, SampleCapacity>;

extern SampleArray TimeGrid;
extern SampleArray Response1;
extern SampleArray Response2;

// All three arrays back to 0, as at program start.
void ResetSamples();
