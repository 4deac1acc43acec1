// Filling the time grid and the sampled responses of both functions.
#pragma once

#include "numbers/sample_arrays.hpp"

// Fills TimeGrid[1 … 199] from TimeGrid[0] and TimeGrid[200], and elements
// 0 … 200 of both responses from the function store.
void SampleResponses();

