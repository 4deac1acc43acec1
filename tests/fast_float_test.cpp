// The 100-digit float on machine words against Boost's own: every sum,
// difference and product the same to the last bit, and the same signed
// zeros, over operands built to reach each of its paths (ties, carries
// into a new power of two, cancellations, operands a bit count apart).
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "expansion/fast_float.hpp"

namespace {

using expansion::Float;
namespace fast = expansion::fast;

// Boost's bits, exponent and sign, zero's sign included.
std::string Bits(const Float& x) {
  const auto& b = x.backend();
  std::string text = (b.sign() ? "-" : "+") + std::to_string(b.exponent()) + ":";
  for (unsigned i = 0; i < b.bits().size(); ++i) text += std::to_string(b.bits().limbs()[i]) + ",";
  return text;
}

// A mantissa of 334 bits in one of a few shapes, scaled by 2^exponent.
Float Operand(std::mt19937_64& random, int exponent) {
  const int shape = static_cast<int>(random() % 6);
  Float x = 0;
  if (shape == 0) {
    x = 1;  // a power of two
  } else if (shape == 1) {
    x = boost::multiprecision::ldexp(Float(1), 1) - boost::multiprecision::ldexp(Float(1), -333);  // all ones
  } else if (shape == 2) {
    x = 1 + boost::multiprecision::ldexp(Float(static_cast<double>(random() % 8)), -333);  // low bits only
  } else {
    for (int i = 0; i < 6; ++i) x = x * Float(18446744073709551616.0) + Float(static_cast<double>(random() >> 11));
    int ignored = 0;
    x = x == 0 ? Float(1) : Float(boost::multiprecision::frexp(x, &ignored));
  }
  x = boost::multiprecision::ldexp(x, exponent);
  return random() % 2 != 0 ? Float(-x) : x;
}

void ExpectSame(const Float& a, const Float& b) {
  fast::Range range;
  const fast::Wide wa = fast::FromFloat(a, range);
  const fast::Wide wb = fast::FromFloat(b, range);
  ASSERT_TRUE(range.ok);
  EXPECT_EQ(Bits(fast::ToFloat(fast::Add(wa, wb, range))), Bits(Float(a + b))) << a << " + " << b;
  EXPECT_EQ(Bits(fast::ToFloat(fast::Subtract(wa, wb, range))), Bits(Float(a - b))) << a << " - " << b;
  EXPECT_EQ(Bits(fast::ToFloat(fast::Multiply(wa, wb, range))), Bits(Float(a * b))) << a << " * " << b;
  EXPECT_TRUE(range.ok);
}

TEST(FastFloat, ConvertsBothWays) {
  if (!fast::OnWords) GTEST_SKIP() << "no machine words here";
  std::mt19937_64 random(7);
  for (int i = 0; i < 2000; ++i) {
    const Float x = Operand(random, static_cast<int>(random() % 2001) - 1000);
    fast::Range range;
    EXPECT_EQ(Bits(fast::ToFloat(fast::FromFloat(x, range))), Bits(x));
    EXPECT_TRUE(range.ok);
  }
}

TEST(FastFloat, SumsDifferencesAndProductsAreBoostsToTheLastBit) {
  if (!fast::OnWords) GTEST_SKIP() << "no machine words here";
  std::mt19937_64 random(1);
  for (int i = 0; i < 40000; ++i) {
    // Exponents apart by 0 … 340 bits, across the bit count.
    const int e = static_cast<int>(random() % 200) - 100;
    const int apart = i % 4 == 0 ? static_cast<int>(random() % 8) : static_cast<int>(random() % 341);
    const Float a = Operand(random, e);
    const Float b = Operand(random, e - apart);
    ExpectSame(a, b);
    ExpectSame(b, a);
  }
}

TEST(FastFloat, CancellationsAndNeighbours) {
  if (!fast::OnWords) GTEST_SKIP() << "no machine words here";
  std::mt19937_64 random(3);
  for (int i = 0; i < 5000; ++i) {
    const Float a = Operand(random, static_cast<int>(random() % 40) - 20);
    const Float ulp = boost::multiprecision::ldexp(Float(1), static_cast<int>(random() % 8) - 333);
    for (const Float& b : {a, Float(-a), Float(a + a * ulp), Float(a - a * ulp), Float(-(a + a * ulp))}) {
      ExpectSame(a, b);
      ExpectSame(b, a);
    }
  }
}

TEST(FastFloat, SignedZeros) {
  if (!fast::OnWords) GTEST_SKIP() << "no machine words here";
  const std::vector<Float> values = {Float(0), Float(-Float(0)), Float(1), Float(-1), Float("1e-50"), Float("-3e40")};
  for (const Float& a : values) {
    for (const Float& b : values) ExpectSame(a, b);
  }
}

TEST(FastFloat, RefusesWhatItDoesNotHold) {
  if (!fast::OnWords) GTEST_SKIP() << "no machine words here";
  fast::Range range;
  fast::FromFloat(std::numeric_limits<Float>::infinity(), range);
  EXPECT_FALSE(range.ok);
  fast::Range nan;
  fast::FromFloat(std::numeric_limits<Float>::quiet_NaN(), nan);
  EXPECT_FALSE(nan.ok);
  fast::Range huge;
  const fast::Wide big = fast::FromFloat(boost::multiprecision::ldexp(Float(1), (1 << 27) + 10), huge);
  EXPECT_TRUE(huge.ok);
  fast::Multiply(big, big, huge);
  EXPECT_FALSE(huge.ok);
}

}  // namespace
