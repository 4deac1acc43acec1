#include "expansion/fast_float.hpp"

#include <climits>
#include <cstddef>
#include <type_traits>

namespace expansion::fast {

#if defined(__SIZEOF_INT128__) && !defined(__EMSCRIPTEN__)

namespace {

using Limb = std::uint64_t;
__extension__ typedef unsigned __int128 Twice;  // a product of two limbs

// An exact intermediate result: up to 2 * Bits bits.
constexpr int WorkLimbs = 11;
struct Work {
  Limb w[WorkLimbs + 1] = {};
};

// Far inside Boost's exponent range (about +-2^31), so that no result here
// comes near its overflow or underflow.
constexpr std::int32_t MostExponent = 1 << 28;

int TopBit(const Work& x) {
  for (int i = WorkLimbs; i-- > 0;) {
    if (x.w[i] != 0) return i * 64 + 63 - __builtin_clzll(x.w[i]);
  }
  return -1;
}

bool BitAt(const Work& x, int bit) { return ((x.w[bit / 64] >> (bit % 64)) & 1U) != 0; }

// Whether every bit below `bit` is 0.
bool NoneBelow(const Work& x, int bit) {
  const int whole = bit / 64;
  for (int i = 0; i < whole; ++i) {
    if (x.w[i] != 0) return false;
  }
  const int part = bit % 64;
  return part == 0 || (x.w[whole] & ((Limb(1) << part) - 1)) == 0;
}

void ShiftLeft(Work& x, int by) {
  if (by == 0) return;
  const int limbs = by / 64;
  const int bits = by % 64;
  for (int i = WorkLimbs; i-- > 0;) {
    Limb v = i - limbs >= 0 ? x.w[i - limbs] << bits : 0;
    if (bits != 0 && i - limbs - 1 >= 0) v |= x.w[i - limbs - 1] >> (64 - bits);
    x.w[i] = v;
  }
}

void ShiftRight(Work& x, int by) {
  if (by == 0) return;
  const int limbs = by / 64;
  const int bits = by % 64;
  for (int i = 0; i < WorkLimbs; ++i) {
    Limb v = i + limbs < WorkLimbs ? x.w[i + limbs] >> bits : 0;
    if (bits != 0 && i + limbs + 1 < WorkLimbs) v |= x.w[i + limbs + 1] << (64 - bits);
    x.w[i] = v;
  }
}

void AddInto(Work& x, const Limb* y, int count) {
  Limb carry = 0;
  for (int i = 0; i < WorkLimbs; ++i) {
    const Twice s = Twice(x.w[i]) + (i < count ? y[i] : 0) + carry;
    x.w[i] = static_cast<Limb>(s);
    carry = static_cast<Limb>(s >> 64);
    if (i >= count && carry == 0) break;
  }
}

void SubtractFrom(Work& x, const Limb* y, int count) {
  Limb borrow = 0;
  for (int i = 0; i < WorkLimbs; ++i) {
    const Limb yi = i < count ? y[i] : 0;
    const Limb d = x.w[i] - yi - borrow;
    borrow = (x.w[i] < yi || (x.w[i] == yi && borrow != 0)) ? 1 : 0;
    x.w[i] = d;
    if (i >= count && borrow == 0) break;
  }
}

Work FromMantissa(const Wide& a) {
  Work x;
  for (int i = 0; i < Limbs; ++i) x.w[i] = a.m[i];
  return x;
}

// Boost's copy_and_round: x (not 0) to Bits bits, to nearest, ties to
// even; `exponent` is that of x with its top bit at Bits - 1.
Wide Rounded(Work x, std::int32_t exponent, bool negative, Range& range) {
  Wide r;
  r.negative = negative;
  r.zero = false;
  const int top = TopBit(x);
  if (top < 0) {
    r.zero = true;
    r.negative = false;
    return r;
  }
  if (top + 1 < Bits) {
    ShiftLeft(x, Bits - 1 - top);
    exponent -= Bits - 1 - top;
  } else if (top + 1 > Bits) {
    const int cut = top - Bits + 1;  // bits shifted off
    bool up = BitAt(x, cut - 1);
    if (up && NoneBelow(x, cut - 1) && !BitAt(x, cut)) up = false;
    ShiftRight(x, cut);
    exponent += cut;
    if (up) {
      const Limb one = 1;
      AddInto(x, &one, 1);
      if (BitAt(x, Bits)) {
        ShiftRight(x, 1);
        ++exponent;
      }
    }
  }
  for (int i = 0; i < Limbs; ++i) r.m[i] = x.w[i];
  r.exponent = exponent;
  if (exponent > MostExponent || exponent < -MostExponent) range.ok = false;
  return r;
}

int CompareMantissas(const Wide& a, const Wide& b) {
  for (int i = Limbs; i-- > 0;) {
    if (a.m[i] != b.m[i]) return a.m[i] < b.m[i] ? -1 : 1;
  }
  return 0;
}

// The exact sum or difference of two mantissas d <= Bits bits apart, as
// Boost forms it (the larger shifted up by d, the smaller added), here
// scaled by 2^(64 - d): one limb below the larger's last bit, and below
// that only whether anything is left (`sticky`), which is all the rounding
// asks of the bits that far down.
constexpr int GuardLimbs = Limbs + 1;

struct Guarded {
  Limb w[GuardLimbs] = {};
  bool sticky = false;
};

// x's mantissa one limb up.
Guarded Raised(const Wide& x) {
  Guarded g;
  for (int i = 0; i < Limbs; ++i) g.w[i + 1] = x.m[i];
  return g;
}

// y's mantissa one limb up and d bits down.
Guarded Lowered(const Wide& y, int d) {
  Guarded g;
  if (d < 64) {
    // The usual case, operands of like size: nothing falls below the guard
    // limb.
    if (d == 0) {
      for (int i = 0; i < Limbs; ++i) g.w[i + 1] = y.m[i];
      return g;
    }
    g.w[0] = y.m[0] << (64 - d);
    for (int i = 1; i < Limbs; ++i) g.w[i] = (y.m[i - 1] >> d) | (y.m[i] << (64 - d));
    g.w[Limbs] = y.m[Limbs - 1] >> d;
    return g;
  }
  const int limbs = d / 64;
  const int bits = d % 64;
  Limb up[GuardLimbs + 1] = {};
  for (int i = 0; i < Limbs; ++i) up[i + 1] = y.m[i];
  for (int i = 0; i < limbs; ++i) g.sticky = g.sticky || up[i] != 0;
  if (bits != 0 && limbs < GuardLimbs) g.sticky = g.sticky || (up[limbs] & ((Limb(1) << bits) - 1)) != 0;
  for (int i = 0; i < GuardLimbs; ++i) {
    const int from = i + limbs;
    Limb v = from < GuardLimbs ? up[from] >> bits : 0;
    if (bits != 0 && from + 1 < GuardLimbs) v |= up[from + 1] << (64 - bits);
    g.w[i] = v;
  }
  return g;
}

int TopBit(const Guarded& x) {
  for (int i = GuardLimbs; i-- > 0;) {
    if (x.w[i] != 0) return i * 64 + 63 - __builtin_clzll(x.w[i]);
  }
  return -1;
}

// x (not 0, its top bit at `top`) rounded to Bits bits, to nearest, ties
// to even; x's bit Bits - 1 + 64 has the exponent `exponent`.
Wide RoundedGuarded(const Guarded& x, int top, std::int32_t exponent, bool negative, Range& range) {
  Wide r;
  r.zero = false;
  r.negative = negative;
  exponent += top - (Bits - 1 + 64);
  if (top < Bits - 1) {
    // Only after a cancellation, of operands at most a bit apart: exact.
    const int by = Bits - 1 - top;
    const int limbs = by / 64;
    const int bits = by % 64;
    for (int i = Limbs; i-- > 0;) {
      const int from = i - limbs;
      Limb v = from >= 0 ? x.w[from] << bits : 0;
      if (bits != 0 && from - 1 >= 0) v |= x.w[from - 1] >> (64 - bits);
      r.m[i] = v;
    }
  } else if (top == Bits - 1 + 64) {
    // The usual case: the guard limb is what is cut.
    for (int i = 0; i < Limbs; ++i) r.m[i] = x.w[i + 1];
    const bool half = (x.w[0] >> 63) != 0;
    const bool below = x.sticky || (x.w[0] << 1) != 0;
    if (half && (below || (r.m[0] & 1U) != 0)) {
      for (int k = 0; k < Limbs && ++r.m[k] == 0; ++k) {
      }
      if ((r.m[Limbs - 1] >> (Bits - 64 * (Limbs - 1))) != 0) {
        for (int k = 0; k < Limbs; ++k) r.m[k] = (r.m[k] >> 1) | (k + 1 < Limbs ? r.m[k + 1] << 63 : 0);
        ++exponent;
      }
    }
  } else {
    const int cut = top - (Bits - 1);
    const int limbs = cut / 64;
    const int bits = cut % 64;
    for (int i = 0; i < Limbs; ++i) {
      const int from = i + limbs;
      Limb v = from < GuardLimbs ? x.w[from] >> bits : 0;
      if (bits != 0 && from + 1 < GuardLimbs) v |= x.w[from + 1] << (64 - bits);
      r.m[i] = v;
    }
    if (cut > 0) {
      const int round = cut - 1;
      const bool half = ((x.w[round / 64] >> (round % 64)) & 1U) != 0;
      bool below = x.sticky;
      for (int i = 0; i < round / 64 && !below; ++i) below = x.w[i] != 0;
      if (!below && round % 64 != 0) below = (x.w[round / 64] & ((Limb(1) << (round % 64)) - 1)) != 0;
      if (half && (below || (r.m[0] & 1U) != 0)) {
        for (int k = 0; k < Limbs && ++r.m[k] == 0; ++k) {
        }
        if ((r.m[Limbs - 1] >> (Bits - 64 * (Limbs - 1))) != 0) {
          for (int k = 0; k < Limbs; ++k) r.m[k] = (r.m[k] >> 1) | (k + 1 < Limbs ? r.m[k + 1] << 63 : 0);
          ++exponent;
        }
      }
    }
  }
  r.exponent = exponent;
  if (exponent > MostExponent || exponent < -MostExponent) range.ok = false;
  return r;
}

// Boost's do_eval_add: |a| + |b| with the sign of a.
Wide AddMagnitudes(const Wide& a, const Wide& b, Range& range) {
  if (a.zero || b.zero) {
    Wide r = a.zero ? b : a;
    r.negative = a.negative;
    return r;
  }
  const Wide& big = a.exponent >= b.exponent ? a : b;
  const Wide& small = a.exponent >= b.exponent ? b : a;
  if (big.exponent > Bits + small.exponent) {
    Wide r = big;
    r.negative = a.negative;
    return r;
  }
  Guarded x = Raised(big);
  const Guarded y = Lowered(small, big.exponent - small.exponent);
  Limb carry = 0;
  for (int i = 0; i < GuardLimbs; ++i) {
    const Twice t = Twice(x.w[i]) + y.w[i] + carry;
    x.w[i] = static_cast<Limb>(t);
    carry = static_cast<Limb>(t >> 64);
  }
  x.sticky = y.sticky;
  return RoundedGuarded(x, TopBit(x), big.exponent, a.negative, range);
}

// Boost's do_eval_subtract: |a| - |b|, with the sign of a when |a| is the
// larger, else the other; an exact 0 is +0.
Wide SubtractMagnitudes(const Wide& a, const Wide& b, Range& range) {
  if (a.zero) {
    Wide r = b;
    if (r.zero) {
      r.negative = false;
    } else if (r.negative == a.negative) {
      r.negative = !r.negative;
    }
    return r;
  }
  if (b.zero) return a;
  const bool a_larger = a.exponent > b.exponent || (a.exponent == b.exponent && CompareMantissas(a, b) >= 0);
  const Wide& big = a_larger ? a : b;
  const Wide& small = a_larger ? b : a;
  const bool negative = a_larger ? a.negative : !a.negative;
  if (big.exponent <= Bits + small.exponent) {
    // (big - small) as big - (what small has down to the guard limb) - 1
    // + (1 - the rest), when there is a rest.
    Guarded x = Raised(big);
    const Guarded y = Lowered(small, big.exponent - small.exponent);
    Limb borrow = y.sticky ? 1 : 0;
    for (int i = 0; i < GuardLimbs; ++i) {
      const Limb yi = y.w[i];
      const Limb d = x.w[i] - yi - borrow;
      borrow = (x.w[i] < yi || (x.w[i] == yi && borrow != 0)) ? 1 : 0;
      x.w[i] = d;
    }
    x.sticky = y.sticky;
    const int top = TopBit(x);
    if (top < 0) return Wide{};  // an exact 0: +0
    return RoundedGuarded(x, top, big.exponent, negative, range);
  }
  // Further apart, Boost's own rule for a difference just beyond the bits:
  // the larger less half a unit of its last bit, unless the smaller is a
  // power of 2; else the larger.
  Work x = FromMantissa(big);
  std::int32_t exponent = big.exponent;
  if (big.exponent == Bits + small.exponent + 1 && !NoneBelow(FromMantissa(small), Bits - 1)) {
    ShiftLeft(x, 1);
    const Limb one = 1;
    SubtractFrom(x, &one, 1);
    exponent = big.exponent - 1;
  }
  return Rounded(x, exponent, negative, range);
}

}  // namespace

Wide FromFloat(const Float& x, Range& range) {
  using Backend = Float::backend_type;
  const Backend& b = x.backend();
  Wide r;
  if (b.exponent() == Backend::exponent_zero) {
    r.negative = b.sign();
    return r;
  }
  if (b.exponent() == Backend::exponent_infinity || b.exponent() == Backend::exponent_nan ||
      b.exponent() > MostExponent || b.exponent() < -MostExponent) {
    range.ok = false;
    return r;
  }
  r.zero = false;
  r.negative = b.sign();
  r.exponent = static_cast<std::int32_t>(b.exponent());
  const auto* limbs = b.bits().limbs();
  constexpr int limb_bits = static_cast<int>(sizeof(*limbs) * CHAR_BIT);
  for (unsigned i = 0; i < b.bits().size(); ++i) {
    const int at = static_cast<int>(i) * limb_bits;
    r.m[at / 64] |= static_cast<Limb>(limbs[i]) << (at % 64);
  }
  return r;
}

Float ToFloat(const Wide& x) {
  Float f;
  if (x.zero) {
    // Boost's zero: a zero exponent and mantissa, with its sign.
    f.backend().sign() = x.negative;
    return f;
  }
  using Backend = Float::backend_type;
  Backend& b = f.backend();
  auto& bits = b.bits();
  using LimbType = std::remove_reference_t<decltype(*bits.limbs())>;
  constexpr int limb_bits = static_cast<int>(sizeof(LimbType) * CHAR_BIT);
  constexpr int count = (Bits + limb_bits - 1) / limb_bits;
  bits.resize(count, count);
  for (int i = 0; i < count; ++i) {
    const int at = i * limb_bits;
    bits.limbs()[i] = static_cast<LimbType>(x.m[at / 64] >> (at % 64));
  }
  bits.normalize();
  b.exponent() = x.exponent;
  b.sign() = x.negative;
  return f;
}

Wide Add(const Wide& a, const Wide& b, Range& range) {
  return a.negative == b.negative ? AddMagnitudes(a, b, range) : SubtractMagnitudes(a, b, range);
}

Wide Subtract(const Wide& a, const Wide& b, Range& range) {
  return a.negative != b.negative ? AddMagnitudes(a, b, range) : SubtractMagnitudes(a, b, range);
}

Wide Multiply(const Wide& a, const Wide& b, Range& range) {
  if (a.zero || b.zero) {
    Wide r;
    r.negative = a.negative != b.negative;
    return r;
  }
  Limb p[2 * Limbs] = {};
  for (int i = 0; i < Limbs; ++i) {
    Limb carry = 0;
    for (int j = 0; j < Limbs; ++j) {
      const Twice t = Twice(a.m[i]) * b.m[j] + p[i + j] + carry;
      p[i + j] = static_cast<Limb>(t);
      carry = static_cast<Limb>(t >> 64);
    }
    p[i + Limbs] = carry;
  }
  // The product of two mantissas of Bits bits has 2 * Bits - 1 or 2 * Bits:
  // its top bit 666 or 667, 26 or 27 of limb 10; cut the 333 or 334 below.
  const int shift = (p[10] >> 27) != 0 ? 14 : 13;  // cut = 320 + shift
  Wide r;
  r.zero = false;
  r.negative = a.negative != b.negative;
  for (int k = 0; k < Limbs; ++k) r.m[k] = (p[5 + k] >> shift) | (p[6 + k] << (64 - shift));
  const bool half = ((p[5] >> (shift - 1)) & 1U) != 0;
  const bool below = (p[5] & ((Limb(1) << (shift - 1)) - 1)) != 0 || (p[0] | p[1] | p[2] | p[3] | p[4]) != 0;
  std::int32_t exponent = a.exponent + b.exponent - Bits + 1 + 320 + shift;
  if (half && (below || (r.m[0] & 1U) != 0)) {
    for (int k = 0; k < Limbs && ++r.m[k] == 0; ++k) {
    }
    if ((r.m[Limbs - 1] >> (Bits - 1 - 64 * (Limbs - 1) + 1)) != 0) {
      // All ones rounded up: 2^Bits, which is 2^(Bits-1) a power higher.
      for (int k = 0; k < Limbs; ++k) r.m[k] = (r.m[k] >> 1) | (k + 1 < Limbs ? r.m[k + 1] << 63 : 0);
      ++exponent;
    }
  }
  r.exponent = exponent;
  if (exponent > MostExponent || exponent < -MostExponent) range.ok = false;
  return r;
}

#else

Wide FromFloat(const Float&, Range& range) {
  range.ok = false;
  return {};
}
Float ToFloat(const Wide&) { return 0; }
Wide Add(const Wide&, const Wide&, Range& range) {
  range.ok = false;
  return {};
}
Wide Subtract(const Wide&, const Wide&, Range& range) {
  range.ok = false;
  return {};
}
Wide Multiply(const Wide&, const Wide&, Range& range) {
  range.ok = false;
  return {};
}

#endif

}  // namespace expansion::fast
