// The floating value of every coefficient, instant, sample and range end.
#pragma once

using Real = double;

// The magnitudes that a typed Real may have: above RealMax a conversion
// fails, below RealMin it gives 0. They are the limits of a real with a
// 40-bit mantissa and binary exponents from -128 to 126, the precision the
// number texts were made for: (2 - 2^-39) * 2^126 and 2^-128.
inline constexpr Real RealMax = 0x1.fffffffffep126;  // about 1.7014118346031e38
inline constexpr Real RealMin = 0x1p-128;            // about 2.9387358770557e-39
