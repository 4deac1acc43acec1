// The time grid and the sampled responses of both functions.
#pragma once

#include <array>
#include <cstdint>

#include "dialogue/real.hpp"
#include "functions/factorial_power.hpp"

// The sample arrays: 501 values indexed from 0, of which SampleCount are used.
inline constexpr int SampleCapacity = 501;
inline constexpr int SampleCount = 201;
using SampleArray = std::array<Real, SampleCapacity>;

extern SampleArray TimeGrid;
extern SampleArray Response1;
extern SampleArray Response2;

// All three arrays back to 0, as at program start.
void ResetSamples();

// Fills TimeGrid[1 … 199] from TimeGrid[0] and TimeGrid[200], and elements
// 0 … 200 of both responses from the function store.
void SampleResponses();

