#include "expansion/roots.hpp"

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstddef>
#include <utility>

#include "expansion/fast_float.hpp"

namespace expansion {

Complex operator+(const Complex& a, const Complex& b) { return {a.re + b.re, a.im + b.im}; }
Complex operator-(const Complex& a, const Complex& b) { return {a.re - b.re, a.im - b.im}; }
Complex operator*(const Complex& a, const Complex& b) { return {a.re * b.re - a.im * b.im, a.re * b.im + a.im * b.re}; }
Complex operator/(const Complex& a, const Complex& b) {
  const Float d = b.re * b.re + b.im * b.im;
  return {(a.re * b.re + a.im * b.im) / d, (a.im * b.re - a.re * b.im) / d};
}
Complex Conjugate(const Complex& a) { return {a.re, -a.im}; }
Float Magnitude(const Complex& a) { return boost::multiprecision::sqrt(a.re * a.re + a.im * a.im); }

Float ToFloat(const Rational& r) {
  // A whole number is its own quotient by 1: no division.
  if (boost::multiprecision::denominator(r) == 1) return Float(boost::multiprecision::numerator(r));
  return Float(boost::multiprecision::numerator(r)) / Float(boost::multiprecision::denominator(r));
}

namespace {

int SignChanges(const std::vector<int>& signs) {
  int changes = 0;
  int last = 0;
  for (int s : signs) {
    if (s == 0) continue;
    if (last != 0 && s != last) ++changes;
    last = s;
  }
  return changes;
}

// f (monic) as Floats; as doubles for the first rough roots.
std::vector<Float> FloatCoefficients(const Polynomial& f) {
  std::vector<Float> c;
  c.reserve(f.coefficients.size());
  for (const Rational& r : f.coefficients) c.push_back(ToFloat(r));
  return c;
}

Complex Evaluate(const std::vector<Float>& c, const Complex& z) {
  Complex v{Float(0), Float(0)};
  for (std::size_t i = c.size(); i-- > 0;) v = v * z + Complex{c[i], Float(0)};
  return v;
}

// Rough roots by the Weierstrass (Durand-Kerner) iteration in double;
// empty when the coefficients leave the double range or it does not settle.
std::vector<std::complex<double>> RoughRoots(const std::vector<Float>& c) {
  const std::size_t n = c.size() - 1;
  std::vector<double> d;
  double bound = 0;
  for (const Float& x : c) {
    d.push_back(x.convert_to<double>());
    if (!std::isfinite(d.back())) return {};
  }
  // Every root lies within twice the largest |a_(n-k)|^(1/k) (f monic:
  // Fujiwara's bound), which is near the largest root whatever the spread
  // of the coefficients.
  for (std::size_t k = 1; k <= n; ++k) bound = std::max(bound, std::pow(std::abs(d[n - k]), 1.0 / static_cast<double>(k)));
  const double radius = bound > 0 ? 2 * bound : 1;
  std::vector<std::complex<double>> z(n);
  const std::complex<double> seed(0.4, 0.9);
  std::complex<double> w = 1;
  for (std::size_t i = 0; i < n; ++i) {
    w *= seed;
    z[i] = w * (radius / std::abs(w)) * (0.5 + 0.5 * static_cast<double>(i + 1) / static_cast<double>(n));
  }
  double last_change = -1;
  for (int iteration = 0; iteration < 2000; ++iteration) {
    double change = 0;
    for (std::size_t i = 0; i < n; ++i) {
      std::complex<double> value = 0;
      for (std::size_t k = n + 1; k-- > 0;) value = value * z[i] + d[k];
      std::complex<double> denominator = 1;
      for (std::size_t j = 0; j < n; ++j) {
        if (j != i) denominator *= z[i] - z[j];
      }
      if (denominator == 0.0) denominator = 1e-300;
      const std::complex<double> step = value / denominator;
      z[i] -= step;
      change = std::max(change, std::abs(step) / std::max(std::abs(z[i]), 1e-300));
    }
    if (!std::isfinite(change)) return {};
    if (change < 1e-13) break;
    // Near the last digits of a double the steps stop shrinking (from
    // degree 12 on they never reach 1e-13): the 100-digit iteration goes
    // on from there.
    if (change < 1e-8 && last_change >= 0 && change >= last_change) break;
    last_change = change;
  }
  // The fine iteration goes on from here, unless a root went astray.
  for (const std::complex<double>& root : z) {
    if (!std::isfinite(root.real()) || !std::isfinite(root.imag())) return {};
  }
  return z;
}

// RoughRoots, of the last coefficients asked again: the search for
// rational factors asks first (RoughRootsInDouble), then Roots, of the
// same monic polynomial.
std::vector<std::complex<double>> RememberedRoughRoots(const std::vector<Float>& c) {
  thread_local std::vector<Float> last_c;
  thread_local std::vector<std::complex<double>> last_roots;
  if (c != last_c) {
    last_roots = RoughRoots(c);
    last_c = c;
  }
  return last_roots;
}

// c's coefficients on machine words, for Evaluate's products and sums
// (the same bits); Evaluate in Float where the words do not hold them.
struct WordPolynomial {
  std::vector<fast::Wide> c;
  bool ok = true;

  explicit WordPolynomial(const std::vector<Float>& coefficients) {
    if (!fast::OnWords) {
      ok = false;
      return;
    }
    fast::Range range;
    for (const Float& x : coefficients) c.push_back(fast::FromFloat(x, range));
    ok = range.ok;
  }

  Complex Evaluate(const std::vector<Float>& coefficients, const Complex& z) const {
    if (fast::OnWords && ok) {
      fast::Range range;
      const fast::Wide zero;
      const fast::WideComplex w{fast::FromFloat(z.re, range), fast::FromFloat(z.im, range)};
      fast::WideComplex v{zero, zero};
      for (std::size_t i = c.size(); i-- > 0;) v = fast::Add(fast::Multiply(v, w, range), {c[i], zero}, range);
      if (range.ok) return {fast::ToFloat(v.re), fast::ToFloat(v.im)};
    }
    return expansion::Evaluate(coefficients, z);
  }
};

// The 100-digit iteration of Roots with its products and sums on machine
// words (fast_float.hpp), the same operations on the same bits; the
// divisions and the measures of the steps in Float. False, and z as it
// was, when a value leaves what the words hold: Roots then iterates in
// Float from the start.
bool IterateOnWords(const std::vector<Float>& c, int iterations, const Float& settled, const Float& tiny_squared,
                    const Float& settled_squared, const Float& stalled_squared, std::vector<Complex>& z_out) {
  if (!fast::OnWords) return false;
  using fast::WideComplex;
  fast::Range range;
  const std::size_t n = z_out.size();
  std::vector<fast::Wide> wc;
  wc.reserve(c.size());
  for (const Float& x : c) wc.push_back(fast::FromFloat(x, range));
  std::vector<WideComplex> z;
  z.reserve(n);
  for (const Complex& x : z_out) z.push_back({fast::FromFloat(x.re, range), fast::FromFloat(x.im, range)});
  const fast::Wide zero = fast::FromFloat(Float(0), range);
  const WideComplex one{fast::FromFloat(Float(1), range), zero};
  const fast::Wide settled_words = fast::FromFloat(settled, range);
  if (!range.ok) return false;
  Float last_change = -1;
  for (int iteration = 0; iteration < iterations; ++iteration) {
    Float change = 0;
    for (std::size_t i = 0; i < n; ++i) {
      WideComplex denominator = one;
      for (std::size_t j = 0; j < n; ++j) {
        if (j != i) denominator = fast::Multiply(denominator, fast::Subtract(z[i], z[j], range), range);
      }
      WideComplex value{zero, zero};
      for (std::size_t k = wc.size(); k-- > 0;) {
        value = fast::Add(fast::Multiply(value, z[i], range), WideComplex{wc[k], zero}, range);
      }
      if (denominator.re.zero && denominator.im.zero) denominator.re = settled_words;
      // value / denominator as Complex's operator/ divides, the two
      // divisions in Float.
      const WideComplex& b = denominator;
      const Float d = fast::ToFloat(fast::Add(fast::Multiply(b.re, b.re, range), fast::Multiply(b.im, b.im, range), range));
      const fast::Wide re = fast::Add(fast::Multiply(value.re, b.re, range), fast::Multiply(value.im, b.im, range), range);
      const fast::Wide im =
          fast::Subtract(fast::Multiply(value.im, b.re, range), fast::Multiply(value.re, b.im, range), range);
      if (!range.ok) return false;
      const Complex step{fast::ToFloat(re) / d, fast::ToFloat(im) / d};
      const WideComplex step_words{fast::FromFloat(step.re, range), fast::FromFloat(step.im, range)};
      z[i] = fast::Subtract(z[i], step_words, range);
      const Float size = std::max(fast::ToFloat(fast::Add(fast::Multiply(z[i].re, z[i].re, range),
                                                          fast::Multiply(z[i].im, z[i].im, range), range)),
                                  tiny_squared);
      const Float relative = fast::ToFloat(fast::Add(fast::Multiply(step_words.re, step_words.re, range),
                                                     fast::Multiply(step_words.im, step_words.im, range), range)) /
                             size;
      if (!range.ok) return false;
      if (!(relative <= change)) change = relative;
    }
    if (boost::multiprecision::isnan(change)) break;
    if (change <= settled_squared || (change < stalled_squared && last_change >= 0 && change >= last_change)) break;
    last_change = change;
  }
  for (std::size_t i = 0; i < n; ++i) z_out[i] = {fast::ToFloat(z[i].re), fast::ToFloat(z[i].im)};
  return true;
}

// p (not zero) times the positive rational that makes its coefficients
// coprime integers.
std::vector<Integer> WholeCoefficients(const Polynomial& p) {
  std::vector<Integer> c;
  for (const Rational& r : Primitive(p).coefficients) c.push_back(boost::multiprecision::numerator(r));
  return c;
}

// -(a mod b) times a positive number, with coprime integer coefficients;
// empty for 0. a and b integer coefficients, deg a >= deg b >= 1.
std::vector<Integer> NegatedRemainder(const std::vector<Integer>& a, const std::vector<Integer>& b) {
  std::vector<Integer> r = a;
  const std::size_t db = b.size() - 1;
  const Integer& lead = b.back();
  // Each step multiplies r by lead: r ends as lead^(steps) (a mod b).
  std::size_t steps = 0;
  for (std::size_t i = r.size() - 1;; --i) {
    const Integer top = r[i];
    for (std::size_t k = 0; k < i; ++k) r[k] *= lead;
    for (std::size_t j = 0; j < db; ++j) r[i - db + j] -= top * b[j];
    r[i] = 0;
    ++steps;
    if (i == db) break;
  }
  r.resize(db);
  while (!r.empty() && r.back() == 0) r.pop_back();
  if (r.empty()) return r;
  const bool flip = !(lead < 0 && steps % 2 == 1);  // negated, unless lead^steps < 0 negated it
  Integer divisor = 0;
  for (const Integer& x : r) divisor = boost::multiprecision::gcd(divisor, x);
  divisor = abs(divisor);
  for (Integer& x : r) {
    x /= divisor;
    if (flip) x = -x;
  }
  return r;
}

// Whether the `count` roots nearest the real axis (as Roots measures it:
// |im| / max(|z|, tiny)) are plain from the same measure in double, and if
// so z with them first. True at once for a count of 0 or all.
bool RealOnesClear(std::vector<Complex>& z, std::size_t count, const Float& tiny) {
  const std::size_t n = z.size();
  if (count == 0 || count == n) return true;
  const double tiny_double = tiny.convert_to<double>();
  if (!(tiny_double > 1e-250) || !std::isfinite(tiny_double)) return false;
  std::vector<std::pair<double, std::size_t>> closeness;
  closeness.reserve(n);
  for (std::size_t i = 0; i < n; ++i) {
    const double re = z[i].re.convert_to<double>();
    const double im = z[i].im.convert_to<double>();
    const double size = std::hypot(re, im);
    if (!std::isfinite(size) || size > 1e250) return false;
    closeness.emplace_back(std::abs(im) / std::max(size, tiny_double), i);
  }
  std::sort(closeness.begin(), closeness.end());
  // The double measures are within a few parts in 1e16 of the 100-digit
  // ones (or below 1e-300 beside a tiny of more than 1e-250): a factor of
  // two between the last real and the first other one is no doubt.
  const double last_real = closeness[count - 1].first;
  const double first_other = closeness[count].first;
  if (!(first_other > 1e-200 && last_real < 0.5 * first_other)) return false;
  std::vector<Complex> sorted;
  sorted.reserve(n);
  for (const auto& entry : closeness) sorted.push_back(z[entry.second]);
  z = std::move(sorted);
  return true;
}

}  // namespace

int CountRealRoots(const Polynomial& f) {
  // Each member scaled by a positive number, which changes no sign: on
  // integers, each remainder a pseudo-remainder with the sign of the true
  // one, divided by the gcd of its coefficients.
  std::vector<std::vector<Integer>> chain{WholeCoefficients(f), WholeCoefficients(Derivative(f))};
  while (chain.back().size() > 1) {
    std::vector<Integer> r = NegatedRemainder(chain[chain.size() - 2], chain.back());
    if (r.empty()) break;
    chain.push_back(std::move(r));
  }
  std::vector<int> at_minus;
  std::vector<int> at_plus;
  for (const std::vector<Integer>& p : chain) {
    const int lead = p.back() > 0 ? 1 : -1;
    at_plus.push_back(lead);
    at_minus.push_back((p.size() - 1) % 2 == 0 ? lead : -lead);
  }
  return SignChanges(at_minus) - SignChanges(at_plus);
}

std::vector<std::complex<double>> RoughRootsInDouble(const Polynomial& f) {
  const std::vector<Float> c = FloatCoefficients(Monic(f));
  if (c.size() == 2) return {std::complex<double>(-c[0].convert_to<double>(), 0)};
  return RememberedRoughRoots(c);
}

std::vector<Complex> Roots(const Polynomial& monic_or_not, int* real_count_out) {
  const Polynomial f = Monic(monic_or_not);
  const std::vector<Float> c = FloatCoefficients(f);
  const std::size_t n = c.size() - 1;
  std::vector<Complex> z(n);
  if (n == 1) {
    z[0] = {-c[0], Float(0)};
    if (real_count_out != nullptr) *real_count_out = 1;
    return z;
  }
  const std::vector<std::complex<double>> rough = RememberedRoughRoots(c);
  // Twice a power of two at least max |a_(n-k)|^(1/k): only a scale (where
  // the roots start without rough ones, and what is small beside them),
  // so taken from the exponents alone.
  const Float radius = [&] {
    bool any = false;
    int most = 0;
    for (std::size_t k = 1; k <= n; ++k) {
      if (c[n - k] == 0) continue;
      int e = 0;
      boost::multiprecision::frexp(c[n - k], &e);
      const int k_int = static_cast<int>(k);
      const int shift = e >= 0 ? (e + k_int - 1) / k_int : -((-e) / k_int);
      most = any ? std::max(most, shift) : shift;
      any = true;
    }
    return any ? Float(boost::multiprecision::ldexp(Float(1), most + 1)) : Float(1);
  }();
  for (std::size_t i = 0; i < n; ++i) {
    if (!rough.empty()) {
      z[i] = {Float(rough[i].real()), Float(rough[i].imag())};
    } else {
      const double angle = 0.4 + 6.283185307179586 * static_cast<double>(i) / static_cast<double>(n);
      z[i] = {radius * Float(std::cos(angle)), radius * Float(std::sin(angle))};
    }
  }
  // The same iteration in 100 digits: from rough roots it converges in a
  // few steps (quadratically, the roots being simple), until the steps are
  // down to the last digits, or stop shrinking there.
  // A root this much smaller than the largest is 0 to these digits: its
  // steps and its imaginary part are measured against this, not itself.
  const Float tiny = radius * Float("1e-80");
  const Float settled("1e-90");
  const Float stalled("1e-60");
  const Float tiny_squared = tiny * tiny;
  const Float settled_squared = settled * settled;
  const Float stalled_squared = stalled * stalled;
  const int iterations = rough.empty() ? 1000 : 200;
  if (!IterateOnWords(c, iterations, settled, tiny_squared, settled_squared, stalled_squared, z)) {
    Float last_change = -1;
    for (int iteration = 0; iteration < iterations; ++iteration) {
      Float change = 0;
      for (std::size_t i = 0; i < n; ++i) {
        Complex denominator{Float(1), Float(0)};
        for (std::size_t j = 0; j < n; ++j) {
          if (j != i) denominator = denominator * (z[i] - z[j]);
        }
        if (denominator.re == 0 && denominator.im == 0) denominator.re = settled;
        const Complex step = Evaluate(c, z[i]) / denominator;
        z[i] = z[i] - step;
        // Squares: no square root in the loop.
        const Float size = std::max(Float(z[i].re * z[i].re + z[i].im * z[i].im), tiny_squared);
        const Float relative = (step.re * step.re + step.im * step.im) / size;
        if (!(relative <= change)) change = relative;  // a NaN too
      }
      if (boost::multiprecision::isnan(change)) break;
      if (change <= settled_squared || (change < stalled_squared && last_change >= 0 && change >= last_change)) break;
      last_change = change;
    }
  }
  // Which are real is counted exactly; they are the ones nearest the real
  // axis (relative to their size, a root at 0 on it whatever the last
  // digits of its imaginary part), and the others come in conjugate pairs.
  // Each closeness computed once, not in the comparisons. Only which roots
  // come first matters (those are sorted again below): where the count
  // decides it alone, or the closeness in double leaves no doubt, the
  // 100-digit square roots are not needed.
  const int counted = CountRealRoots(f);
  if (!RealOnesClear(z, static_cast<std::size_t>(counted), tiny)) {
    std::vector<std::pair<Float, std::size_t>> closeness;
    closeness.reserve(n);
    for (std::size_t i = 0; i < n; ++i) {
      closeness.emplace_back(Float(abs(z[i].im) / std::max(Float(Magnitude(z[i])), tiny)), i);
    }
    // The same comparisons as sorting the roots themselves: the same order.
    std::sort(closeness.begin(), closeness.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<Complex> sorted;
    sorted.reserve(n);
    for (const auto& entry : closeness) sorted.push_back(z[entry.second]);
    z = std::move(sorted);
  }
  if (real_count_out != nullptr) *real_count_out = counted;
  const auto real_count = static_cast<std::size_t>(counted);
  std::vector<Complex> real(z.begin(), z.begin() + static_cast<std::ptrdiff_t>(real_count));
  std::vector<Complex> upper;
  for (std::size_t i = real_count; i < n; ++i) {
    if (z[i].im > 0) upper.push_back(z[i]);
  }
  // Each real root polished by Newton's method on the real line.
  const std::vector<Float> derivative = FloatCoefficients(Derivative(f));
  const WordPolynomial c_words(c);
  const WordPolynomial derivative_words(derivative);
  for (Complex& r : real) {
    r.im = 0;
    for (int step = 0; step < 3; ++step) {
      const Float slope = derivative_words.Evaluate(derivative, r).re;
      if (slope == 0) break;
      r.re -= c_words.Evaluate(c, r).re / slope;
    }
  }
  std::sort(real.begin(), real.end(), [](const Complex& a, const Complex& b) { return a.re < b.re; });
  std::sort(upper.begin(), upper.end(),
            [](const Complex& a, const Complex& b) { return a.re < b.re || (a.re == b.re && a.im < b.im); });
  real.insert(real.end(), upper.begin(), upper.end());
  return real;
}

}  // namespace expansion
