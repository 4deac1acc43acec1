// The 100-digit Float of roots.hpp on machine words, for the loop that
// costs most (the root iteration's products and sums): the same 334 bits,
// the same exponent and the same rounding as Boost's cpp_bin_float_100 (the
// exact result of + - * rounded to nearest, ties to even, with its own
// rules for signed zeros and for operands more than 334 bits apart), so
// that every result is Boost's to the last bit, some five times faster.
// Only zeros and finite values of moderate exponent: FromFloat refuses the
// rest, and so does every result that leaves that range, and the caller
// then computes in Float.
#pragma once

#include <cstdint>

#include "expansion/roots.hpp"

namespace expansion::fast {

// Where the words are worth it: a native build with 128-bit products. The
// browser edition (whose 64-bit products are emulated, and every byte of
// whose program travels) computes in Float: FromFloat there refuses all.
#if defined(__SIZEOF_INT128__) && !defined(__EMSCRIPTEN__)
inline constexpr bool OnWords = true;
#else
inline constexpr bool OnWords = false;
#endif

inline constexpr int Bits = 334;  // Float's bits (cpp_bin_float<100>)
inline constexpr int Limbs = 6;   // of 64 bits: 384

// Boost's layout: the mantissa an integer of exactly Bits bits (its top bit
// at Bits - 1), the exponent that of that top bit.
struct Wide {
  std::uint64_t m[Limbs] = {};
  std::int32_t exponent = 0;
  bool negative = false;
  bool zero = true;
};

// Whether a computation stayed where Wide is Float: cleared by any value
// FromFloat cannot take or any result beyond the exponents it keeps.
struct Range {
  bool ok = true;
};

Wide FromFloat(const Float& x, Range& range);
Float ToFloat(const Wide& x);

Wide Add(const Wide& a, const Wide& b, Range& range);
Wide Subtract(const Wide& a, const Wide& b, Range& range);
Wide Multiply(const Wide& a, const Wide& b, Range& range);

struct WideComplex {
  Wide re;
  Wide im;
};

// As roots.hpp's Complex operators, operation for operation.
inline WideComplex Add(const WideComplex& a, const WideComplex& b, Range& r) {
  return {Add(a.re, b.re, r), Add(a.im, b.im, r)};
}
inline WideComplex Subtract(const WideComplex& a, const WideComplex& b, Range& r) {
  return {Subtract(a.re, b.re, r), Subtract(a.im, b.im, r)};
}
inline WideComplex Multiply(const WideComplex& a, const WideComplex& b, Range& r) {
  return {Subtract(Multiply(a.re, b.re, r), Multiply(a.im, b.im, r), r),
          Add(Multiply(a.re, b.im, r), Multiply(a.im, b.re, r), r)};
}

}  // namespace expansion::fast
