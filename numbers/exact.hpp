// The exact value that travels beside a Real: the decimal a student typed,
// or the value the expansion of an F(S) computed, of which the typed line is
// only the shortest rounding.
//
// A 100-digit binary float (332 bits). A typed line has at most 126
// characters, so a decimal of up to 100 significant digits is held to within
// 1e-100 of its value, and the expansion's roots and residues are 100-digit
// values to begin with. The sums that cancel worst (residues up to the
// largest Real, 1.7e38, whose sum is of order 1e-39 at least to show in a
// graph) still keep some 20 digits, far more than the 1e-12 the samples are
// held to. Exact zeros of a computation on these values come out within a
// few units of 2^-332 of the operands; the computations that must decide
// them say so (ExactZeroTolerance).
#pragma once

#include <boost/multiprecision/cpp_bin_float.hpp>
#include <cmath>
#include <string_view>

#include "numbers/real.hpp"

using Exact = boost::multiprecision::cpp_bin_float_100;

#ifdef __EMSCRIPTEN__
// The browser build's handlers of Boost.Math's rounding errors
// (numbers/rounding_error.cpp), found for these values by their namespace
// in place of the library's, which would write the value with the C++
// streams.
namespace boost::multiprecision {
long long user_rounding_error(const char* function, const char* message, const Exact& value, const long long&);
long user_rounding_error(const char* function, const char* message, const Exact& value, const long&);
int user_rounding_error(const char* function, const char* message, const Exact& value, const int&);
}  // namespace boost::multiprecision
#endif

// A value of an exact computation this close to 0, relative to the
// magnitudes it was made from, is exactly 0: 2^-300, some 10 digits above
// the rounding of the operands, far below any difference typed values can
// make.
inline const Exact ExactZeroTolerance = boost::multiprecision::ldexp(Exact(1), -300);

// The value of a text that ParseReal accepts, as typed: the decimal itself
// to 100 digits; 0 where ParseReal gives 0 (a magnitude below RealMin).
// For a text ParseReal refuses, 0.
Exact ExactOfTypedText(std::string_view text);

// The exact value that belongs with a Real: exact, when the Real is its
// rounding (they differ by at most half a unit in the Real's last place),
// else the Real itself, exactly. So a value set as a Real alone, with no
// exact value beside it, means exactly that Real.
inline Exact ExactBeside(const Exact& exact, Real real) {
  const Exact own(real);
  if (real == 0) return exact == 0 ? exact : own;
  return boost::multiprecision::abs(exact - own) <= Exact(std::fabs(real)) * 0x1p-52 ? exact : own;
}
