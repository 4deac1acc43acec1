#include "expansion/polynomial.hpp"

#include <algorithm>
#include <cstdint>
#include <utility>

namespace expansion {

namespace {

void Trim(std::vector<Rational>& c) {
  while (!c.empty() && c.back().is_zero()) c.pop_back();
}

}  // namespace

Polynomial::Polynomial(std::vector<Rational> c) : coefficients(std::move(c)) { Trim(coefficients); }

Polynomial Polynomial::Constant(const Rational& c) { return Polynomial({c}); }

Polynomial Polynomial::S() { return Polynomial({Rational(0), Rational(1)}); }

Rational Polynomial::At(std::size_t i) const { return i < coefficients.size() ? coefficients[i] : Rational(0); }

Polynomial operator+(const Polynomial& a, const Polynomial& b) {
  std::vector<Rational> c(std::max(a.coefficients.size(), b.coefficients.size()));
  for (std::size_t i = 0; i < c.size(); ++i) c[i] = a.At(i) + b.At(i);
  return Polynomial(std::move(c));
}

Polynomial operator-(const Polynomial& a) {
  std::vector<Rational> c = a.coefficients;
  for (Rational& x : c) x = -x;
  return Polynomial(std::move(c));
}

Polynomial operator-(const Polynomial& a, const Polynomial& b) { return a + (-b); }

Polynomial operator*(const Polynomial& a, const Polynomial& b) {
  if (a.IsZero() || b.IsZero()) return {};
  std::vector<Rational> c(a.coefficients.size() + b.coefficients.size() - 1);
  // The zero coefficients skipped on both sides (typed powers such as S^15
  // are mostly zeros): the same sums. is_zero, not == 0, which compares
  // the fractions the long way.
  for (std::size_t i = 0; i < a.coefficients.size(); ++i) {
    const Rational& x = a.coefficients[i];
    if (x.is_zero()) continue;
    for (std::size_t j = 0; j < b.coefficients.size(); ++j) {
      const Rational& y = b.coefficients[j];
      if (!y.is_zero()) c[i + j] += x * y;
    }
  }
  return Polynomial(std::move(c));
}

Polynomial operator*(const Rational& k, const Polynomial& a) {
  if (k.is_zero()) return {};
  std::vector<Rational> c = a.coefficients;
  for (Rational& x : c) x *= k;
  return Polynomial(std::move(c));
}

Division Divide(const Polynomial& a, const Polynomial& b) {
  if (a.Degree() < b.Degree()) return {Polynomial{}, a};
  std::vector<Rational> r = a.coefficients;
  const std::size_t db = b.coefficients.size() - 1;
  std::vector<Rational> q(r.size() - db);
  const Rational& lead = b.Leading();
  const bool monic = lead == 1;
  for (std::size_t i = q.size(); i-- > 0;) {
    const Rational factor = monic ? r[i + db] : Rational(r[i + db] / lead);
    q[i] = factor;
    if (factor.is_zero()) continue;
    // The zero coefficients of b change nothing; the leading one leaves 0.
    for (std::size_t j = 0; j < db; ++j) {
      if (!b.coefficients[j].is_zero()) r[i + j] -= factor * b.coefficients[j];
    }
    r[i + db] = 0;
  }
  r.resize(db);
  return {Polynomial(std::move(q)), Polynomial(std::move(r))};
}

Polynomial Monic(const Polynomial& a) {
  if (a.IsZero()) return a;
  return (1 / a.Leading()) * a;
}

Polynomial Primitive(const Polynomial& a) {
  if (a.IsZero()) return a;
  Integer multiple = 1;  // of the denominators
  for (const Rational& c : a.coefficients) {
    const Integer d = boost::multiprecision::denominator(c);
    // Least common multiple, dividing before multiplying to keep the intermediate number small.
    multiple = multiple / boost::multiprecision::gcd(multiple, d) * d;
  }
  // Starting at 0 works because gcd(0, x) is |x|. For 2/3 and 4/5, multiple is 15, whole is 10, 12
  // and divisor 2, giving 5, 6.
  Integer divisor = 0;  // of the numerators, once whole
  std::vector<Integer> whole;
  for (const Rational& c : a.coefficients) {
    whole.push_back(boost::multiprecision::numerator(c) * (multiple / boost::multiprecision::denominator(c)));
    divisor = boost::multiprecision::gcd(divisor, whole.back());
  }
  std::vector<Rational> c;
  for (const Integer& w : whole) c.emplace_back(w / divisor);
  return Polynomial(std::move(c));
}

namespace {

// Arithmetic modulo a prime below 2^31, on machine words.
constexpr std::uint64_t Prime = 2147483629;

// Square and multiply. Both factors stay below 2^31, so no product overflows 64 bits.
std::uint64_t PowerModulo(std::uint64_t x, std::uint64_t n) {
  std::uint64_t r = 1;
  for (x %= Prime; n > 0; n >>= 1) {
    if ((n & 1) != 0) r = r * x % Prime;
    x = x * x % Prime;
  }
  return r;
}

// The integer coefficients of a (primitive) modulo the prime.
std::vector<std::uint64_t> Reduce(const Polynomial& a) {
  std::vector<std::uint64_t> r;
  const Integer p(Prime);
  for (const Rational& c : a.coefficients) {
    // Only the numerator is read, so the denominators must already be 1, as Primitive leaves them.
    Integer v = boost::multiprecision::numerator(c) % p;
    // The remainder takes the sign of the numerator, so a negative one is moved into 0 … p - 1.
    if (v < 0) v += p;
    r.push_back(v.convert_to<std::uint64_t>());
  }
  while (!r.empty() && r.back() == 0) r.pop_back();
  return r;
}

// True when the primitive a and b are certainly coprime: their images
// modulo the prime, of the same degrees, are. (Coprime images of the same
// degrees mean coprime polynomials; anything else proves nothing, and the
// exact algorithm decides.)
bool SurelyCoprime(const Polynomial& a, const Polynomial& b) {
  std::vector<std::uint64_t> x = Reduce(a);
  std::vector<std::uint64_t> y = Reduce(b);
  // A leading coefficient divisible by the prime vanishes in the image and lowers its degree.
  if (static_cast<int>(x.size()) - 1 != a.Degree() || static_cast<int>(y.size()) - 1 != b.Degree()) return false;
  while (!y.empty()) {
    // x := x mod y
    const std::uint64_t inverse = PowerModulo(y.back(), Prime - 2);
    while (x.size() >= y.size()) {
      // The inverse comes from Fermat's little theorem, x^(p-2), so this factor cancels the top
      // entry of x and x gets shorter on each pass.
      const std::uint64_t factor = x.back() * inverse % Prime;
      const std::size_t shift = x.size() - y.size();
      for (std::size_t i = 0; i < y.size(); ++i) {
        // Prime is added before subtracting so that the unsigned value cannot wrap below zero.
        x[shift + i] = (x[shift + i] + Prime - factor * y[i] % Prime) % Prime;
      }
      while (!x.empty() && x.back() == 0) x.pop_back();
    }
    std::swap(x, y);
  }
  return x.size() == 1;
}

// The number of factors S that a (not zero) holds.
std::size_t PowerOfS(const Polynomial& a) {
  std::size_t k = 0;
  while (a.coefficients[k].is_zero()) ++k;
  return k;
}

Polynomial WithoutPowerOfS(const Polynomial& a, std::size_t k) {
  return Polynomial(std::vector<Rational>(a.coefficients.begin() + static_cast<std::ptrdiff_t>(k), a.coefficients.end()));
}

}  // namespace

Polynomial Gcd(Polynomial a, Polynomial b) {
  if (a.IsZero() || b.IsZero()) return Monic(a.IsZero() ? b : a);
  // The power of S they share is found by counting (the denominators of
  // typed fractions hold many), the rest by the algorithm.
  const std::size_t shared = std::min(PowerOfS(a), PowerOfS(b));
  if (PowerOfS(a) > 0 || PowerOfS(b) > 0) {
    // Both arguments now have a nonzero constant term, so the recursion goes one level deep. For
    // S^3 + S^2 and S^2 + S, shared is 1 and rest is S + 1, giving S^2 + S.
    const Polynomial rest = Gcd(WithoutPowerOfS(a, PowerOfS(a)), WithoutPowerOfS(b, PowerOfS(b)));
    std::vector<Rational> c(shared, Rational(0));
    c.insert(c.end(), rest.coefficients.begin(), rest.coefficients.end());
    return Polynomial(std::move(c));
  }
  a = Primitive(a);
  b = Primitive(b);
  if (a.Degree() > 0 && b.Degree() > 0 && SurelyCoprime(a, b)) return Polynomial::Constant(1);
  // Rescaling a remainder by a nonzero constant leaves the divisor unchanged up to a factor, which
  // Monic removes at the end. If a has the lower degree, the first pass merely swaps the two.
  while (!b.IsZero()) {
    Polynomial r = Primitive(Divide(a, b).remainder);
    a = std::move(b);
    b = std::move(r);
  }
  return Monic(a);
}

Polynomial Derivative(const Polynomial& a) {
  // This also keeps the size below from wrapping for the zero polynomial.
  if (a.coefficients.size() <= 1) return {};
  std::vector<Rational> c(a.coefficients.size() - 1);
  for (std::size_t i = 1; i < a.coefficients.size(); ++i) c[i - 1] = a.coefficients[i] * static_cast<long>(i);
  return Polynomial(std::move(c));
}

// For n = 5, binary 101, result takes a, then a^4. The square after the last bit is skipped, as it
// would be the largest product and go unused.
Polynomial Power(const Polynomial& a, int n) {
  Polynomial result = Polynomial::Constant(1);
  Polynomial base = a;
  while (n > 0) {
    if ((n & 1) != 0) result = result * base;
    n >>= 1;
    if (n > 0) base = base * base;
  }
  return result;
}

Polynomial InverseModulo(const Polynomial& a, const Polynomial& m) {
  // Invariants: r0 = s0 * a (mod m), r1 = s1 * a (mod m).
  Polynomial r0 = m;
  Polynomial r1 = Divide(a, m).remainder;
  Polynomial s0;
  Polynomial s1 = Polynomial::Constant(1);
  while (r1.Degree() > 0) {
    Division d = Divide(r0, r1);
    // Subtracting quotient times the second invariant from the first gives the new remainder's
    // multiplier.
    Polynomial s2 = s0 - d.quotient * s1;
    r0 = std::move(r1);
    r1 = std::move(d.remainder);
    s0 = std::move(s1);
    // Reducing modulo m keeps the invariant and stops the degree of the multipliers from growing.
    s1 = Divide(s2, m).remainder;
  }
  // r1 is now a nonzero constant (a and m are coprime).
  return Divide((1 / r1.Leading()) * s1, m).remainder;
}

std::size_t CoefficientBits(const Polynomial& a) {
  std::size_t bits = 0;
  for (const Rational& c : a.coefficients) {
    const Integer n = abs(boost::multiprecision::numerator(c));
    const Integer d = boost::multiprecision::denominator(c);
    // msb is undefined for zero and needs a positive argument, hence this test and the abs above.
    // For -5/8 the numerator has 3 bits and the denominator 4, so the result is 4.
    if (n != 0) bits = std::max<std::size_t>(bits, boost::multiprecision::msb(n) + 1);
    bits = std::max<std::size_t>(bits, boost::multiprecision::msb(d) + 1);
  }
  return bits;
}

}  // namespace expansion
