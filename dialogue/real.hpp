// The floating value of every coefficient, instant, sample and range end.
#pragma once

#include <array>
#include <cstdint>

using Real = double;

// The magnitudes that a typed Real may have: above RealMax a conversion
// fails, below RealMin it gives 0. They are the limits of the 6-byte real
// type that the program's number texts were made for.
inline constexpr Real RealMax = 1.7014118346046e38;
inline constexpr Real RealMin = 2.9387358770557e-39;

// The sample arrays: 501 values indexed from 0, of which SampleCount are used.
inline constexpr int SampleCapacity = 501;
inline constexpr int SampleCount = 201;
using SampleArray = std::array<Real, SampleCapacity>;
