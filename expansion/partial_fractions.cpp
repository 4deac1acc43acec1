#include "expansion/partial_fractions.hpp"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <optional>
#include <string>
#include <utility>

#include "expansion/fast_float.hpp"
#include "expansion/roots.hpp"

namespace expansion {

namespace {

// A value on its way to a Real: the exact rational when there is one, else
// its 100-digit approximation; rounded to Real once, at the end.
struct Value {
  Float approx;
  std::optional<Rational> exact;
  // An approximation at most this far from 0 may be 0 to its digits: below
  // the range of Real it becomes 0, not a refusal.
  Float noise = 0;
};

Value Exact(const Rational& r) { return {ToFloat(r), r}; }
Value Approx(const Float& f) { return {f, std::nullopt}; }

// A real root and the coefficients of 1/(S-root)^k, k = 1 … m.
struct RealGroup {
  Value root;
  int multiplicity = 1;
  std::vector<Value> residues;
};

// A quadratic S^2 + M S + N and B_k, C_k of (B_k S + C_k)/(...)^k.
struct PairGroup {
  Value m;
  Value n;
  int multiplicity = 1;
  std::vector<Value> b;
  std::vector<Value> c;
  // The real part of its roots, then N, as Reals: the order of the terms
  // (rounded, so that two pairs of the same real part keep the order of N
  // whatever the last digits of their computed roots).
  double order = 0;
  // For a trinomial of two real roots, the roots as they were given to it
  // (the second one's multiplicity 0 when it only lends its factor); empty
  // for a pair of complex roots.
  std::vector<RealGroup> shared;
};

struct Failure {
  std::string message;
};

[[noreturn]] void Fail(std::string message) { throw Failure{std::move(message)}; }

using ComplexPoly = std::vector<Complex>;
using FloatPoly = std::vector<Float>;

Complex OnAxis(const Float& x) { return {x, Float(0)}; }

ComplexPoly ToComplex(const Polynomial& p) {
  ComplexPoly c;
  for (const Rational& r : p.coefficients) c.push_back(OnAxis(ToFloat(r)));
  return c;
}

ComplexPoly Multiply(const ComplexPoly& a, const ComplexPoly& b) {
  if (a.empty() || b.empty()) return {};
  ComplexPoly c(a.size() + b.size() - 1, OnAxis(Float(0)));
  for (std::size_t i = 0; i < a.size(); ++i) {
    for (std::size_t j = 0; j < b.size(); ++j) c[i + j] = c[i + j] + a[i] * b[j];
  }
  return c;
}

ComplexPoly Add(ComplexPoly a, const ComplexPoly& b) {
  if (a.size() < b.size()) a.resize(b.size(), OnAxis(Float(0)));
  for (std::size_t i = 0; i < b.size(); ++i) a[i] = a[i] + b[i];
  return a;
}

// (S - r)^k
ComplexPoly LinearPower(const Complex& r, int k) {
  ComplexPoly p{OnAxis(Float(1))};
  for (int i = 0; i < k; ++i) p = Multiply(p, ComplexPoly{OnAxis(Float(0)) - r, OnAxis(Float(1))});
  return p;
}

// p = quotient * (S - r) + remainder. The products and sums on machine
// words (the same bits), where they hold the values.
std::pair<ComplexPoly, Complex> DivideLinear(const ComplexPoly& p, const Complex& r) {
  if (p.empty()) return {{}, OnAxis(Float(0))};
  if (fast::OnWords) {
    fast::Range range;
    const auto words = [&](const Complex& z) {
      return fast::WideComplex{fast::FromFloat(z.re, range), fast::FromFloat(z.im, range)};
    };
    const auto floats = [](const fast::WideComplex& z) { return Complex{fast::ToFloat(z.re), fast::ToFloat(z.im)}; };
    const fast::WideComplex root = words(r);
    std::vector<fast::WideComplex> q(p.size() - 1);
    fast::WideComplex carry = words(p.back());
    for (std::size_t i = p.size() - 1; i-- > 0;) {
      q[i] = carry;
      carry = fast::Add(words(p[i]), fast::Multiply(carry, root, range), range);
    }
    if (range.ok) {
      ComplexPoly quotient;
      quotient.reserve(q.size());
      for (const fast::WideComplex& z : q) quotient.push_back(floats(z));
      return {quotient, floats(carry)};
    }
  }
  ComplexPoly q(p.size() - 1, OnAxis(Float(0)));
  Complex carry = p.back();
  for (std::size_t i = p.size() - 1; i-- > 0;) {
    q[i] = carry;
    carry = p[i] + carry * r;
  }
  return {q, carry};
}

// The first count Taylor coefficients of p at r: p(r + t) = sum c_j t^j.
ComplexPoly TaylorAt(ComplexPoly p, const Complex& r, int count) {
  ComplexPoly c;
  for (int j = 0; j < count; ++j) {
    auto [q, value] = DivideLinear(p, r);
    c.push_back(value);
    p = std::move(q);
  }
  return c;
}

// Truncated power series: a * b and a / b to count terms (b[0] != 0).
ComplexPoly SeriesMultiply(const ComplexPoly& a, const ComplexPoly& b, int count) {
  ComplexPoly c(static_cast<std::size_t>(count), OnAxis(Float(0)));
  for (std::size_t i = 0; i < c.size(); ++i) {
    for (std::size_t j = 0; j <= i; ++j) {
      if (j < a.size() && i - j < b.size()) c[i] = c[i] + a[j] * b[i - j];
    }
  }
  return c;
}

ComplexPoly SeriesDivide(const ComplexPoly& a, const ComplexPoly& b, int count) {
  ComplexPoly q(static_cast<std::size_t>(count), OnAxis(Float(0)));
  for (std::size_t i = 0; i < q.size(); ++i) {
    Complex v = i < a.size() ? a[i] : OnAxis(Float(0));
    for (std::size_t j = 1; j <= i && j < b.size(); ++j) v = v - b[j] * q[i - j];
    q[i] = v / b[0];
  }
  return q;
}

// The coefficients of 1/(S-r)^k, k = 1 … m, of numerator / (f^m) where r
// is a simple root of f.
ComplexPoly LaurentCoefficients(const ComplexPoly& numerator, const ComplexPoly& f, const Complex& r, int m) {
  const ComplexPoly h = DivideLinear(f, r).first;  // f / (S - r)
  const ComplexPoly u = TaylorAt(h, r, m);
  ComplexPoly v{OnAxis(Float(1))};
  for (int i = 0; i < m; ++i) v = SeriesMultiply(v, u, m);
  const ComplexPoly q = SeriesDivide(TaylorAt(numerator, r, m), v, m);
  ComplexPoly a(static_cast<std::size_t>(m));
  for (int k = 1; k <= m; ++k) a[static_cast<std::size_t>(k - 1)] = q[static_cast<std::size_t>(m - k)];
  return a;
}

// sum_k a_k / (S - r)^k over a common (S - r)^m: the numerator polynomial.
ComplexPoly GroupNumerator(const std::vector<Complex>& a, const Complex& r, int m) {
  ComplexPoly p;
  for (int k = 1; k <= m; ++k) p = Add(p, Multiply(ComplexPoly{a[static_cast<std::size_t>(k - 1)]}, LinearPower(r, m - k)));
  return p;
}

// P / q^m with q = S^2 + M S + N and deg P < 2m, written as
// sum_k (B_k S + C_k) / q^k: P divided by q again and again.
void QuadraticExpansion(FloatPoly p, const Float& m_coefficient, const Float& n_coefficient, int m,
                        std::vector<Value>& b, std::vector<Value>& c) {
  b.assign(static_cast<std::size_t>(m), Approx(Float(0)));
  c.assign(static_cast<std::size_t>(m), Approx(Float(0)));
  for (int j = 0; j < m; ++j) {
    // p = quotient * q + (B S + C): the term of 1/q^(m-j).
    p.resize(std::max<std::size_t>(p.size(), 2), Float(0));
    FloatPoly quotient(p.size() > 2 ? p.size() - 2 : 0, Float(0));
    for (std::size_t i = p.size(); i-- > 2;) {
      const Float lead = p[i];
      quotient[i - 2] = lead;
      p[i] = 0;
      p[i - 1] -= lead * m_coefficient;
      p[i - 2] -= lead * n_coefficient;
    }
    const auto k = static_cast<std::size_t>(m - j - 1);
    b[k] = Approx(p[1]);
    c[k] = Approx(p[0]);
    p = std::move(quotient);
  }
}

FloatPoly RealParts(const ComplexPoly& p, int factor) {
  FloatPoly r;
  for (const Complex& z : p) r.push_back(z.re * factor);
  return r;
}

// Values that are zero but for the last digits of the computation (a true
// zero computed in 100 digits) become exact zeros: below 1e-60 of the
// largest value of their group.
void SnapZeros(std::vector<Value*> values) {
  Float scale = 0;
  for (const Value* v : values) scale = std::max(scale, Float(abs(v->approx)));
  const Float floor = scale * Float("1e-60");
  for (Value* v : values) {
    if (!v->exact && abs(v->approx) < floor) *v = Exact(Rational(0));
  }
}

// Four digits of x, in the form of the listing ("-1.235E+45"), also beyond
// the range of double. (Without the library's own text conversion, which
// would bring the streams into the browser build.)
std::string Approximate(const Float& x) {
  if (x == 0) return "0.000E+00";
  if (!boost::multiprecision::isfinite(x)) return "indefinito";
  const Float magnitude = abs(x);
  long exponent = boost::multiprecision::floor(boost::multiprecision::log10(magnitude)).convert_to<long>();
  double mantissa = (magnitude / boost::multiprecision::pow(Float(10), exponent)).convert_to<double>();
  if (mantissa >= 9.9995) {
    mantissa /= 10;
    ++exponent;
  }
  std::array<char, 48> text{};
  std::snprintf(text.data(), text.size(), "%s%.3fE%+03ld", x < 0 ? "-" : "", mantissa, exponent);
  return text.data();
}

// The exact partial fraction numerator of one square-free factor: P/f^m.
// f of degree 1, or of degree 2 without real roots, gives exact terms.
// The roots of a factor, found once: those of a factor that splits no
// further are kept from the search for its rational factors.
struct FoundRoots {
  Polynomial monic;
  std::vector<Complex> roots;
  int real_count = 0;
};

// An upper bound of max |a_(n-k)|^(1/k) of f monic, a power of two from
// the exponents alone: the exact bound is needed only beyond it.
Float RoughRootBound(const Polynomial& monic) {
  bool any = false;
  int most = 0;
  for (int k = 1; k <= monic.Degree(); ++k) {
    const Rational& a = monic.At(static_cast<std::size_t>(monic.Degree() - k));
    if (a == 0) continue;
    int e = 0;
    boost::multiprecision::frexp(ToFloat(a), &e);
    const int shift = e >= 0 ? (e + k - 1) / k : -((-e) / k);
    most = any ? std::max(most, shift) : shift;
    any = true;
  }
  return any ? Float(boost::multiprecision::ldexp(Float(1), most)) : Float(0);
}

void SplitFactor(const Polynomial& f, int m, const Polynomial& p, const std::vector<FoundRoots>& found_roots,
                 std::vector<RealGroup>& reals, std::vector<PairGroup>& pairs) {
  if (m > MaxMultiplicity) {
    Fail("troppi termini: un polo ha molteplicit\u00e0 " + std::to_string(m) + ", e il programma accetta al pi\u00f9 " +
         std::to_string(MaxMultiplicity));
  }
  const int real_count = f.Degree() <= 2 ? CountRealRoots(f) : -1;
  if (f.Degree() == 1 || (f.Degree() == 2 && real_count == 0)) {
    // P in powers of f: P = sum_j c_j f^j, the term of 1/f^(m-j) is c_j.
    std::vector<Polynomial> c;
    Polynomial rest = p;
    for (int j = 0; j < m; ++j) {
      Division d = Divide(rest, f);
      c.push_back(std::move(d.remainder));
      rest = std::move(d.quotient);
    }
    if (f.Degree() == 1) {
      RealGroup g;
      g.root = Exact(-f.At(0));
      g.multiplicity = m;
      for (int k = 1; k <= m; ++k) g.residues.push_back(Exact(c[static_cast<std::size_t>(m - k)].At(0)));
      reals.push_back(std::move(g));
    } else {
      PairGroup g;
      g.m = Exact(f.At(1));
      g.n = Exact(f.At(0));
      g.multiplicity = m;
      g.order = Float(-ToFloat(f.At(1)) / 2).convert_to<double>();
      for (int k = 1; k <= m; ++k) {
        g.b.push_back(Exact(c[static_cast<std::size_t>(m - k)].At(1)));
        g.c.push_back(Exact(c[static_cast<std::size_t>(m - k)].At(0)));
      }
      pairs.push_back(std::move(g));
    }
    return;
  }
  // A root far beyond the range of Real is certain before any is sought
  // (where the root iteration is slowest): f monic, its largest root is at
  // least max |a_(n-k)|^(1/k) / n.
  const Polynomial monic = Monic(f);
  Float bound = 0;
  const bool far = RoughRootBound(monic) / monic.Degree() > Float(RealMax) * 4;
  for (int k = 1; far && k <= monic.Degree(); ++k) {
    const Float a = abs(ToFloat(monic.At(static_cast<std::size_t>(monic.Degree() - k))));
    if (a > 0) bound = std::max(bound, Float(boost::multiprecision::pow(a, Float(1) / k)));
  }
  if (bound / monic.Degree() > Float(RealMax) * 4) {
    Fail("un polo vale in modulo almeno circa " + Approximate(bound / monic.Degree()) +
         ", oltre il campo dei numeri del programma (in modulo al pi\u00f9 1.7E+38)");
  }
  int real_roots = 0;
  std::vector<Complex> roots;
  const auto known = std::find_if(found_roots.begin(), found_roots.end(),
                                  [&](const FoundRoots& r) { return r.monic == f; });
  if (known != found_roots.end()) {
    roots = known->roots;
    real_roots = known->real_count;
  } else {
    roots = Roots(f, &real_roots);
  }
  const bool finite = std::all_of(roots.begin(), roots.end(), [](const Complex& r) {
    return boost::multiprecision::isfinite(r.re) && boost::multiprecision::isfinite(r.im);
  });
  if (!finite || static_cast<int>(roots.size()) != real_roots + (f.Degree() - real_roots) / 2) {
    Fail("le radici del denominatore non si lasciano separare con la precisione di calcolo");
  }
  const ComplexPoly fc = ToComplex(f);
  const ComplexPoly pc = ToComplex(p);
  // f square-free, 0 is one of its roots exactly when f(0) = 0: the real
  // root nearest it, then, whatever its last digits.
  std::vector<Complex> found = roots;
  if (f.At(0) == 0) {
    Complex* zero = nullptr;
    for (Complex& r : found) {
      if (r.im == 0 && (zero == nullptr || abs(r.re) < abs(zero->re))) zero = &r;
    }
    if (zero != nullptr) zero->re = 0;
  }
  for (const Complex& r : found) {
    const ComplexPoly a = LaurentCoefficients(pc, fc, r, m);
    if (r.im == 0) {
      RealGroup g;
      g.root = r.re == 0 ? Exact(Rational(0)) : Approx(r.re);
      g.multiplicity = m;
      for (const Complex& x : a) g.residues.push_back(Approx(x.re));
      std::vector<Value*> snap;
      for (Value& v : g.residues) snap.push_back(&v);
      SnapZeros(snap);
      reals.push_back(std::move(g));
    } else {
      // The pair's part: 2 Re[A(S) (S - conj r)^m] / q^m.
      const ComplexPoly numerator =
          Multiply(GroupNumerator(std::vector<Complex>(a.begin(), a.end()), r, m), LinearPower(Conjugate(r), m));
      PairGroup g;
      const Float mq = -2 * r.re;
      const Float nq = r.re * r.re + r.im * r.im;
      g.m = Approx(mq);
      g.m.noise = boost::multiprecision::sqrt(nq) * Float("1e-60");
      g.n = Approx(nq);
      g.multiplicity = m;
      g.order = r.re.convert_to<double>();
      QuadraticExpansion(RealParts(numerator, 2), mq, nq, m, g.b, g.c);
      std::vector<Value*> snap;
      for (Value& v : g.b) snap.push_back(&v);
      for (Value& v : g.c) snap.push_back(&v);
      SnapZeros(snap);
      pairs.push_back(std::move(g));
    }
  }
}

// (S - r)^k, exactly.
Polynomial ExactLinearPower(const Rational& r, int k) {
  const Polynomial factor(std::vector<Rational>{-r, Rational(1)});
  Polynomial p = Polynomial::Constant(Rational(1));
  for (int i = 0; i < k; ++i) p = p * factor;
  return p;
}

bool AllExact(const RealGroup& g) {
  return g.root.exact && std::all_of(g.residues.begin(), g.residues.end(), [](const Value& v) { return v.exact; });
}

// Two real roots a, b as the terms of (S - a)(S - b), to the larger of
// their multiplicities. A root that brings no terms of its own
// (multiplicity 0) lends the trinomial its factor only: the trinomial then
// gives exactly the other's terms, and 0 at it. Rational roots give exact
// coefficients.
PairGroup SharedTrinomial(const RealGroup& a, const RealGroup& b) {
  const int m = std::max(a.multiplicity, b.multiplicity);
  PairGroup g;
  g.multiplicity = m;
  g.order = Float((a.root.approx + b.root.approx) / 2).convert_to<double>();
  g.shared = {a, b};
  if (AllExact(a) && AllExact(b)) {
    const Rational& ra = *a.root.exact;
    const Rational& rb = *b.root.exact;
    g.m = Exact(-(ra + rb));
    g.n = Exact(ra * rb);
    const auto part = [&](const RealGroup& x, const Rational& own, const Rational& other) {
      Polynomial p;
      for (int k = 1; k <= x.multiplicity; ++k)
        p = p + *x.residues[static_cast<std::size_t>(k - 1)].exact * ExactLinearPower(own, m - k);
      return p * ExactLinearPower(other, m);
    };
    Polynomial numerator = part(a, ra, rb) + part(b, rb, ra);
    const Polynomial q(std::vector<Rational>{ra * rb, -(ra + rb), Rational(1)});
    g.b.assign(static_cast<std::size_t>(m), Exact(Rational(0)));
    g.c.assign(static_cast<std::size_t>(m), Exact(Rational(0)));
    for (int j = 0; j < m; ++j) {
      // numerator = quotient * q + (B S + C): the term of 1/q^(m-j).
      Division d = Divide(numerator, q);
      const auto k = static_cast<std::size_t>(m - j - 1);
      g.b[k] = Exact(d.remainder.At(1));
      g.c[k] = Exact(d.remainder.At(0));
      numerator = std::move(d.quotient);
    }
    return g;
  }
  const Complex ra = OnAxis(a.root.approx);
  const Complex rb = OnAxis(b.root.approx);
  const auto part = [&](const RealGroup& x, const Complex& own, const Complex& other) {
    std::vector<Complex> r;
    for (const Value& v : x.residues) r.push_back(OnAxis(v.approx));
    return Multiply(Multiply(GroupNumerator(r, own, x.multiplicity), LinearPower(own, m - x.multiplicity)),
                    LinearPower(other, m));
  };
  const ComplexPoly numerator = Add(part(a, ra, rb), part(b, rb, ra));
  if (a.root.exact && b.root.exact) {
    g.m = Exact(-(*a.root.exact + *b.root.exact));
    g.n = Exact(*a.root.exact * *b.root.exact);
  } else {
    g.m = Approx(-(a.root.approx + b.root.approx));
    g.m.noise = std::max(Float(abs(a.root.approx)), Float(abs(b.root.approx))) * Float("1e-60");
    g.n = Approx(a.root.approx * b.root.approx);
  }
  QuadraticExpansion(RealParts(numerator, 1), g.m.approx, g.n.approx, m, g.b, g.c);
  std::vector<Value*> snap;
  for (Value& v : g.b) snap.push_back(&v);
  for (Value& v : g.c) snap.push_back(&v);
  SnapZeros(snap);
  return g;
}

// Roots that may share a trinomial: apart enough that its two real roots
// survive the rounding of M and N to Real.
bool MayShare(const RealGroup& a, const RealGroup& b) {
  const Float gap = abs(a.root.approx - b.root.approx);
  const Float size = std::max(Float(abs(a.root.approx)), Float(abs(b.root.approx)));
  return gap > size * Float("1e-4");
}

// The real roots in the order in which they keep their real-pole terms:
// the highest multiplicity first, then the nearest the imaginary axis (the
// slowest, the ones a student looks at first), then the lower.
std::vector<std::size_t> KeepingOrder(const std::vector<RealGroup>& reals) {
  std::vector<std::size_t> order(reals.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::stable_sort(order.begin(), order.end(), [&](std::size_t i, std::size_t j) {
    const RealGroup& a = reals[i];
    const RealGroup& b = reals[j];
    if (a.multiplicity != b.multiplicity) return a.multiplicity > b.multiplicity;
    // As Reals: so that the roots p and -p of S^2 - p^2, found to 100
    // digits, come in the same order whatever their last digits.
    const double pa = a.root.approx.convert_to<double>();
    const double pb = b.root.approx.convert_to<double>();
    if (std::fabs(pa) != std::fabs(pb)) return std::fabs(pa) < std::fabs(pb);
    return pa < pb;
  });
  return order;
}

// The roots left over for trinomials, as sets of positions in the keeping
// order (bit i: position i), and the fewest trinomial terms that take them:
// the first root shares a trinomial with the first later one (in the
// keeping order) that it may share with and that leads to the fewest, or,
// only where that needs fewer, has one of its own.
struct Search {
  std::vector<int> multiplicity;
  std::vector<std::vector<bool>> may_share;
  std::vector<int> cost;     // of each set; -1: not yet known
  std::vector<int> partner;  // of each set's first root: the position it shares with, -1: alone

  Search(const std::vector<RealGroup>& reals, const std::vector<std::size_t>& order)
      : may_share(order.size(), std::vector<bool>(order.size(), false)),
        cost(std::size_t{1} << order.size(), -1),
        partner(std::size_t{1} << order.size(), -1) {
    for (std::size_t i = 0; i < order.size(); ++i) {
      multiplicity.push_back(reals[order[i]].multiplicity);
      for (std::size_t j = 0; j < order.size(); ++j)
        may_share[i][j] = i != j && MayShare(reals[order[i]], reals[order[j]]);
    }
  }

  int Cost(unsigned left) {
    if (left == 0) return 0;
    if (cost[left] >= 0) return cost[left];
    const int x = std::countr_zero(left);
    const unsigned rest = left & (left - 1);
    int best = std::numeric_limits<int>::max();
    int with = -1;
    for (int y = x + 1; y < static_cast<int>(multiplicity.size()); ++y) {
      if ((rest >> y & 1u) == 0 || !may_share[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)]) continue;
      const int c = std::max(multiplicity[static_cast<std::size_t>(x)], multiplicity[static_cast<std::size_t>(y)]) +
                    Cost(rest & ~(1u << y));
      if (c < best) {
        best = c;
        with = y;
      }
    }
    const int alone = multiplicity[static_cast<std::size_t>(x)] + Cost(rest);
    if (alone < best) {
      best = alone;
      with = -1;
    }
    cost[left] = best;
    partner[left] = with;
    return best;
  }
};

// Of two different sets of kept positions, whether a is preferred: the
// first position in which they differ is a's.
bool Preferred(unsigned a, unsigned b) {
  const unsigned differ = a ^ b;
  return (a & differ & (~differ + 1)) != 0;
}

// The root whose factor a lone root's trinomial borrows (its coefficient
// there 0): the first root in the keeping order that keeps its real-pole
// terms and that it may share with, a rational one for a rational root (so
// that the trinomial stays exact); else 0, unless the lone root is 0
// itself; else the first other root that it may share with.
Value LendingRoot(const std::vector<RealGroup>& reals, const std::vector<std::size_t>& order, unsigned kept,
                  std::size_t lone) {
  const RealGroup& a = reals[lone];
  const auto first = [&](bool among_kept, bool rational) -> const RealGroup* {
    for (std::size_t i = 0; i < order.size(); ++i) {
      const RealGroup& c = reals[order[i]];
      if (order[i] == lone || ((kept >> i & 1u) != 0) != among_kept || !MayShare(a, c)) continue;
      if (!rational || c.root.exact) return &c;
    }
    return nullptr;
  };
  if (const RealGroup* c = first(true, a.root.exact.has_value())) return c->root;
  if (a.root.approx != 0) return Exact(Rational(0));
  if (const RealGroup* c = first(true, false)) return c->root;
  if (const RealGroup* c = first(false, false)) return c->root;
  Fail("le radici del denominatore non si lasciano separare con la precisione di calcolo");
}

int TermCount(const std::vector<RealGroup>& reals) {
  int n = 0;
  for (const RealGroup& g : reals) n += g.multiplicity;
  return n;
}

int TermCount(const std::vector<PairGroup>& pairs) {
  int n = 0;
  for (const PairGroup& g : pairs) n += g.multiplicity;
  return n;
}

// Makes the terms fit the entry: when the real-pole terms are more than it
// takes, the roots that keep theirs are the most real-pole terms that fit,
// the preferred in the keeping order; the others go to as few trinomial
// terms as take them.
void Fit(std::vector<RealGroup>& reals, std::vector<PairGroup>& pairs) {
  const int real_terms = TermCount(reals);
  const int trinomial_terms = TermCount(pairs);
  if (real_terms <= MaxRealPoleTerms && trinomial_terms <= MaxTrinomialTerms) return;
  const std::string needed = "troppi termini: servono " + std::to_string(real_terms) + " termini di poli reali e " +
                             std::to_string(trinomial_terms) +
                             " trinomi, e ogni funzione ne accetta al pi\u00f9 5 di ciascun tipo";
  if (trinomial_terms > MaxTrinomialTerms) Fail(needed);
  const std::vector<std::size_t> order = KeepingOrder(reals);
  Search search(reals, order);
  const unsigned all = (1u << order.size()) - 1;
  std::optional<unsigned> best;
  int best_terms = 0;
  for (unsigned kept = 0; kept <= all; ++kept) {
    int terms = 0;
    for (std::size_t i = 0; i < order.size(); ++i) {
      if ((kept >> i & 1u) != 0) terms += search.multiplicity[i];
    }
    if (terms > MaxRealPoleTerms) continue;
    if (best && (terms < best_terms || (terms == best_terms && !Preferred(kept, *best)))) continue;
    if (trinomial_terms + search.Cost(all ^ kept) > MaxTrinomialTerms) continue;
    best = kept;
    best_terms = terms;
  }
  if (!best) Fail(needed + " (nemmeno riunendo due poli reali in un trinomio)");
  for (unsigned left = all ^ *best; left != 0;) {
    const int x = std::countr_zero(left);
    const int with = search.partner[left];
    left &= left - 1;
    const RealGroup& a = reals[order[static_cast<std::size_t>(x)]];
    if (with >= 0) {
      left &= ~(1u << with);
      pairs.push_back(SharedTrinomial(a, reals[order[static_cast<std::size_t>(with)]]));
    } else {
      RealGroup lender;
      lender.root = LendingRoot(reals, order, *best, order[static_cast<std::size_t>(x)]);
      lender.multiplicity = 0;
      pairs.push_back(SharedTrinomial(a, lender));
    }
  }
  std::vector<RealGroup> kept;
  for (std::size_t i = 0; i < order.size(); ++i) {
    if ((*best >> i & 1u) != 0) kept.push_back(std::move(reals[order[i]]));
  }
  reals = std::move(kept);
}

// The exact value of a Float.
Rational Exactly(const Float& x) {
  if (x == 0) return 0;
  int exponent = 0;
  const Float mantissa = frexp(x, &exponent);
  constexpr int bits = std::numeric_limits<Float>::digits;
  Integer whole = ldexp(mantissa, bits).convert_to<Integer>();
  exponent -= bits;
  Rational r(whole);
  if (exponent >= 0) {
    r *= Rational(Integer(1) << exponent);
  } else {
    r /= Rational(Integer(1) << -exponent);
  }
  return r;
}

// x (|x| within the normal doubles) rounded to the nearest double, ties to
// even, as NearestReal(Exactly(x)) rounds it, read from the mantissa's
// words: without the exact rational and its division. Nothing where the
// words do not hold x.
std::optional<Real> NearestNormalReal(const Float& x) {
  fast::Range range;
  const fast::Wide w = fast::FromFloat(x, range);
  if (!range.ok || w.zero || w.exponent < -1000 || w.exponent > 1000) return std::nullopt;
  // The mantissa's top bit is bit Bits - 1 (333): the double keeps bits
  // 333 … 281, bit 280 decides, those below break a tie.
  constexpr int keep = 53;
  constexpr int cut = fast::Bits - keep;  // 281
  const auto bit = [&](int i) { return ((w.m[i / 64] >> (i % 64)) & 1U) != 0; };
  std::uint64_t q = 0;
  for (int i = fast::Bits - 1; i >= cut; --i) q = (q << 1) | (bit(i) ? 1U : 0U);
  bool below = false;
  for (int i = 0; i < (cut - 1) / 64; ++i) below = below || w.m[i] != 0;
  const int part = (cut - 1) % 64;
  below = below || (w.m[(cut - 1) / 64] & ((std::uint64_t(1) << part) - 1)) != 0;
  if (bit(cut - 1) && (below || (q & 1U) != 0)) ++q;  // 2^53 at most: exact in a double
  const double v = std::ldexp(static_cast<double>(q), w.exponent - (keep - 1));
  return w.negative ? -v : v;
}

// The value rounded once to Real; beyond the range of Real a failure, and
// below it too, unless it is 0 (the entry would take it as 0, and the term
// would be lost without a word).
// what() names the value, in a message only: its name is written only then.
template <class Name>
Real Rounded(const Value& v, const Name& what) {
  // Far outside, judged before any conversion.
  const Float magnitude = abs(v.approx);
  const bool beyond = magnitude > Float(RealMax) * 2;
  const bool below = !beyond && magnitude < Float(RealMin) / 2;
  const std::optional<Real> quick = beyond || below || v.exact ? std::nullopt : NearestNormalReal(v.approx);
  const Real r = beyond || below ? 0 : quick ? *quick : NearestReal(v.exact ? *v.exact : Exactly(v.approx));
  if (beyond || std::fabs(r) > RealMax) {
    Fail(what() + " vale circa " + Approximate(v.approx) +
         ", oltre il campo dei numeri del programma (in modulo al pi\u00f9 1.7E+38)");
  }
  if (below || std::fabs(r) < RealMin) {
    if (magnitude == 0 || (!v.exact && magnitude <= v.noise)) return 0;
    Fail(what() + " vale circa " + Approximate(v.approx) +
         ", sotto il campo dei numeri del programma (in modulo almeno 2.939E-39, oppure 0)");
  }
  return r;
}

std::string PoleName(const Float& p) { return "del polo " + Approximate(p); }

// The exact value that goes with a value rounded to r: its 100 digits (the
// exact rational to 100 digits), 0 where the rounding is 0.
::Exact ExactOf(const Value& v, Real r) {
  if (r == 0) return 0;
  return v.exact ? ToFloat(*v.exact) : v.approx;
}

Expansion Rounded(const std::vector<RealGroup>& reals, const std::vector<PairGroup>& pairs) {
  Expansion e;
  for (const RealGroup& g : reals) {
    const Real pole = Rounded(g.root, [] { return std::string("il polo"); });
    for (int k = 1; k <= g.multiplicity; ++k) {
      const Value& residue = g.residues[static_cast<std::size_t>(k - 1)];
      const Real r =
          Rounded(residue, [&] { return "il residuo di grado " + std::to_string(k) + " " + PoleName(g.root.approx); });
      e.real_poles.push_back({pole, k, r, ExactOf(g.root, pole), ExactOf(residue, r)});
    }
  }
  for (const PairGroup& g : pairs) {
    const Real m = Rounded(g.m, [] { return std::string("il coefficiente M di un trinomio"); });
    const Real n = Rounded(g.n, [] { return std::string("il coefficiente N di un trinomio"); });
    for (int k = 1; k <= g.multiplicity; ++k) {
      const auto i = static_cast<std::size_t>(k - 1);
      const auto grade = [&] { return " del trinomio di grado " + std::to_string(k); };
      const Real b = Rounded(g.b[i], [&] { return "il coefficiente B" + grade(); });
      const Real c = Rounded(g.c[i], [&] { return "il coefficiente C" + grade(); });
      e.trinomials.push_back({m, n, k, b, c, ExactOf(g.m, m), ExactOf(g.n, n), ExactOf(g.b[i], b), ExactOf(g.c[i], c)});
    }
  }
  return e;
}

// D = product of f_i^i, each f_i square-free and coprime to the others
// (Yun's algorithm). D is monic of degree >= 1.
std::vector<std::pair<Polynomial, int>> SquareFree(const Polynomial& d) {
  std::vector<std::pair<Polynomial, int>> factors;
  const Polynomial derivative = Derivative(d);
  const Polynomial c = Gcd(d, derivative);
  Polynomial w = Divide(d, c).quotient;
  Polynomial y = Divide(derivative, c).quotient;
  Polynomial z = y - Derivative(w);
  for (int i = 1; w.Degree() > 0; ++i) {
    const Polynomial g = Gcd(w, z);
    if (g.Degree() > 0) factors.emplace_back(g, i);
    w = Divide(w, g).quotient;
    y = Divide(z, g).quotient;
    z = y - Derivative(w);
  }
  return factors;
}

// The square root of r when it is a rational number.
std::optional<Rational> RationalRoot(const Rational& r) {
  if (r < 0) return std::nullopt;
  const Integer n = boost::multiprecision::numerator(r);
  const Integer d = boost::multiprecision::denominator(r);
  const Integer sn = boost::multiprecision::sqrt(n);
  const Integer sd = boost::multiprecision::sqrt(d);
  if (sn * sn != n || sd * sd != d) return std::nullopt;
  return Rational(sn, sd);
}

// The square-free factors, each quadratic one with two rational roots
// split into its two linear factors: so close roots such as those of
// (S+1)(S+1+1e-30) are exact, and their residues of 1e30 with them, where
// roots found to 100 digits would leave them some 70.
std::vector<std::pair<Polynomial, int>> WithRationalRootsSplit(std::vector<std::pair<Polynomial, int>> factors) {
  std::vector<std::pair<Polynomial, int>> split;
  for (auto& [f, m] : factors) {
    if (f.Degree() == 2) {
      const Polynomial monic = Monic(f);
      const Rational b = monic.At(1);
      const Rational c = monic.At(0);
      const std::optional<Rational> root = RationalRoot(b * b - 4 * c);
      if (root && *root != 0) {
        for (const Rational& r : {Rational((-b + *root) / 2), Rational((-b - *root) / 2)})
          split.emplace_back(Polynomial(std::vector<Rational>{-r, Rational(1)}), m);
        continue;
      }
    }
    split.emplace_back(std::move(f), m);
  }
  return split;
}

// The simplest rational within a tolerance of x (its continued fraction,
// cut where a convergent comes that close), or none within a denominator
// of 45 digits. Only a candidate: the caller proves it exactly.
// Denominators beyond denominator_limit too are none.
// Whether x is plainly far (more than 1e-9 of max(1, |x|)) from every
// fraction of denominator at most limit, judged in double: then no
// convergent within that limit is near it, as the continued fraction
// would find in 100 digits, and the search would give up. For the small
// limits of integer polynomials of small leading coefficient only.
bool FarFromSmallFractions(const Float& x, const Integer& limit) {
  constexpr long most = 64;
  if (limit > most || limit < 1) return false;
  const double v = x.convert_to<double>();
  if (!std::isfinite(v) || std::abs(v) > 1e12) return false;
  const double tolerance = 1e-9 * std::max(1.0, std::abs(v));
  const long denominators = limit.convert_to<long>();
  for (long q = 1; q <= denominators; ++q) {
    const double scaled = v * static_cast<double>(q);
    if (std::abs(scaled - std::nearbyint(scaled)) <= tolerance * static_cast<double>(q)) return false;
  }
  return true;
}

std::optional<Rational> SimpleRationalNear(const Float& x, const Integer& denominator_limit) {
  using boost::multiprecision::abs;
  using boost::multiprecision::floor;
  if (FarFromSmallFractions(x, denominator_limit)) return std::nullopt;
  static const Float sixty_digits = boost::multiprecision::pow(Float(10), -60);
  static const Integer forty_five_digits = boost::multiprecision::pow(Integer(10), 45);
  const Float tolerance = sixty_digits * std::max(Float(1), Float(abs(x)));
  const Integer limit = std::min(forty_five_digits, denominator_limit);
  Integer h0 = 0, h1 = 1, k0 = 1, k1 = 0;
  Float y = x;
  for (int i = 0; i < 400; ++i) {
    const Float whole = floor(y);
    const Integer a = static_cast<Integer>(whole);
    const Integer h2 = a * h1 + h0;
    const Integer k2 = a * k1 + k0;
    h0 = h1;
    h1 = h2;
    k0 = k1;
    k1 = k2;
    if (k1 > limit) return std::nullopt;
    const Rational candidate(h1, k1);
    if (abs(ToFloat(candidate) - x) <= tolerance) return candidate;
    const Float rest = y - whole;
    if (rest == 0) return candidate;
    y = 1 / rest;
  }
  return std::nullopt;
}

// The square-free factors, each of degree 3 or more split into the factors
// of degree 1 and 2 with rational coefficients that it holds, found from
// its roots and proved by exact division: so two close pairs such as those
// of (S^2+2S+5)(S^2+2S+5+1e-30), multiplied out, are each exact, where
// roots found to 100 digits would leave their residues of 1e30 too few.
// The simplest rational within 1e-9 of x with a denominator of at most a
// million, from a root in double: only a candidate.
std::optional<Rational> SmallRationalNear(double x) {
  if (!std::isfinite(x) || std::abs(x) > 1e9) return std::nullopt;
  const double tolerance = 1e-9 * std::max(1.0, std::abs(x));
  long long h0 = 0, h1 = 1, k0 = 1, k1 = 0;
  double y = x;
  for (int i = 0; i < 40; ++i) {
    const double whole = std::floor(y);
    const auto a = static_cast<long long>(whole);
    const long long h2 = a * h1 + h0;
    const long long k2 = a * k1 + k0;
    h0 = h1;
    h1 = h2;
    k0 = k1;
    k1 = k2;
    if (k1 > 1000000) return std::nullopt;
    if (std::abs(static_cast<double>(h1) / static_cast<double>(k1) - x) <= tolerance) return Rational(h1, k1);
    const double rest = y - whole;
    if (rest == 0) return Rational(h1, k1);
    y = 1 / rest;
  }
  return std::nullopt;
}

// f (monic, square-free, degree >= 3) as the product of linear and
// quadratic factors with small rational coefficients, when it is one:
// candidates read from its roots in double, proved by multiplying them out
// exactly. Given in the order the search from 100-digit roots gives them
// (the linear ones by ascending root, the last two of them left whole when
// there are no quadratic ones), which it makes needless.
std::optional<std::vector<Polynomial>> SmallRationalFactors(const Polynomial& f) {
  const std::vector<std::complex<double>> rough = RoughRootsInDouble(f);
  if (rough.empty()) return std::nullopt;
  std::vector<Rational> linear;
  std::vector<Polynomial> quadratic;
  for (const std::complex<double>& z : rough) {
    if (std::abs(z.imag()) <= 1e-7 * std::max(1.0, std::abs(z))) {
      const auto r = SmallRationalNear(z.real());
      if (!r) return std::nullopt;
      linear.push_back(*r);
    } else if (z.imag() > 0) {
      const auto p = SmallRationalNear(-2 * z.real());
      const auto q = SmallRationalNear(std::norm(z));
      if (!p || !q) return std::nullopt;
      quadratic.emplace_back(std::vector<Rational>{*q, *p, Rational(1)});
    }
  }
  // Two coefficients first, which rule out at once the candidates read
  // from irrational roots: the product's constant and next-to-leading ones.
  Rational constant = 1;
  Rational next = 0;
  for (const Rational& r : linear) {
    constant *= -r;
    next -= r;
  }
  for (const Polynomial& q : quadratic) {
    constant *= q.At(0);
    next += q.At(1);
  }
  const std::size_t degree = linear.size() + 2 * quadratic.size();
  if (static_cast<int>(degree) != f.Degree() || constant != f.At(0) || next != f.At(degree - 1)) return std::nullopt;
  Polynomial product = Polynomial::Constant(Rational(1));
  for (const Rational& r : linear) product = product * Polynomial(std::vector<Rational>{-r, Rational(1)});
  for (const Polynomial& q : quadratic) product = product * q;
  if (!(product == f)) return std::nullopt;
  std::sort(linear.begin(), linear.end());
  std::vector<Polynomial> factors;
  Polynomial rest = f;
  for (const Rational& r : linear) {
    if (rest.Degree() < 3) break;
    Polynomial factor(std::vector<Rational>{-r, Rational(1)});
    rest = Divide(rest, factor).quotient;
    factors.push_back(std::move(factor));
  }
  for (const Polynomial& q : quadratic) {
    if (rest.Degree() < 3) break;
    rest = Divide(rest, q).quotient;
    factors.push_back(q);
  }
  factors.push_back(std::move(rest));
  return factors;
}

// Whether c can divide f, both primitive with integer coefficients: the
// leading and the constant coefficient of a factor divide those of f
// (Gauss's lemma), which rules out the candidates of enormous
// denominators near irrational roots before any division.
bool MayDivide(const Polynomial& f, const Polynomial& c) {
  const Integer f_lead = boost::multiprecision::numerator(f.Leading());
  const Integer c_lead = boost::multiprecision::numerator(c.Leading());
  if (c_lead == 0 || f_lead % c_lead != 0) return false;
  const Integer f_constant = boost::multiprecision::numerator(f.At(0));
  const Integer c_constant = boost::multiprecision::numerator(c.At(0));
  if (f_constant == 0) return true;
  return c_constant != 0 && f_constant % c_constant == 0;
}

// A factor that splits no further keeps its roots in *found.
std::vector<std::pair<Polynomial, int>> WithRationalFactorsSplit(std::vector<std::pair<Polynomial, int>> factors,
                                                                 std::vector<FoundRoots>& found) {
  std::vector<std::pair<Polynomial, int>> split;
  for (auto& [f, m] : factors) {
    if (f.Degree() < 3) {
      split.emplace_back(std::move(f), m);
      continue;
    }
    Polynomial rest = Monic(f);
    if (const auto small = SmallRationalFactors(rest)) {
      for (const Polynomial& factor : *small) split.emplace_back(factor, m);
      continue;
    }
    int real_count = 0;
    std::vector<Complex> roots = Roots(rest, &real_count);
    const int degree = rest.Degree();
    // A factor's coefficients have denominators that divide the leading
    // coefficient of rest made whole (Gauss's lemma): none beyond it is
    // sought.
    Polynomial whole = Primitive(rest);
    for (const Complex& root : roots) {
      if (rest.Degree() < 3) break;
      const Integer most = abs(boost::multiprecision::numerator(whole.Leading()));
      std::optional<Polynomial> candidate;
      if (root.im == 0) {
        if (const auto r = SimpleRationalNear(root.re, most))
          candidate = Polynomial(std::vector<Rational>{-*r, Rational(1)});
      } else {
        const auto p = SimpleRationalNear(-2 * root.re, most);
        const auto q = p ? SimpleRationalNear(root.re * root.re + root.im * root.im, most) : std::nullopt;
        if (p && q) candidate = Polynomial(std::vector<Rational>{*q, *p, Rational(1)});
      }
      if (!candidate || !MayDivide(whole, Primitive(*candidate))) continue;
      const Division division = Divide(rest, *candidate);
      if (!division.remainder.IsZero()) continue;
      split.emplace_back(std::move(*candidate), m);
      rest = division.quotient;
      whole = Primitive(rest);
    }
    if (rest.Degree() == degree) found.push_back({rest, std::move(roots), real_count});
    split.emplace_back(std::move(rest), m);
  }
  return split;
}

}  // namespace

Real NearestReal(const Rational& r) {
  if (r.is_zero()) return 0;
  const bool negative = r.sign() < 0;
  const Integer n = abs(boost::multiprecision::numerator(r));
  const Integer d = boost::multiprecision::denominator(r);
  const long e = static_cast<long>(boost::multiprecision::msb(n)) - static_cast<long>(boost::multiprecision::msb(d));
  constexpr double infinity = std::numeric_limits<double>::infinity();
  if (e > 1100) return negative ? -infinity : infinity;
  if (e < -1200) return 0;
  // 55 or 56 bits of the quotient, the rest known only as nonzero or zero.
  const long shift = 55 - e;
  Integer q;
  Integer rest;
  if (shift >= 0) {
    boost::multiprecision::divide_qr(Integer(n << static_cast<unsigned>(shift)), d, q, rest);
  } else {
    boost::multiprecision::divide_qr(n, Integer(d << static_cast<unsigned>(-shift)), q, rest);
  }
  const unsigned extra = static_cast<unsigned>(boost::multiprecision::msb(q)) + 1 - 53;
  const Integer low = q & ((Integer(1) << extra) - 1);
  q >>= extra;
  const Integer half = Integer(1) << (extra - 1);
  if (low > half || (low == half && (rest != 0 || (q & 1) != 0))) q += 1;
  const double v = std::ldexp(q.convert_to<double>(), static_cast<int>(extra) - static_cast<int>(shift));
  return negative ? -v : v;
}

// a(x), exactly (Horner).
Rational ValueAt(const Polynomial& a, const Rational& x) {
  Rational v = 0;
  for (std::size_t i = a.coefficients.size(); i-- > 0;) v = v * x + a.coefficients[i];
  return v;
}

namespace {
void Record(WorkedExpansion& worked, const std::vector<RealGroup>& reals, const std::vector<PairGroup>& pairs);
}  // namespace

WorkedExpansion ExpandWorked(const RationalFunction& f) {
  WorkedExpansion result;
  if (f.numerator.IsZero()) return result;
  if (f.numerator.Degree() >= f.denominator.Degree()) {
    result.error = ExpressionError{
        "il grado del numeratore (" + std::to_string(f.numerator.Degree()) +
            ") non \u00e8 minore di quello del denominatore (" + std::to_string(f.denominator.Degree()) +
            "): F(S) avrebbe una parte polinomiale, cio\u00e8 impulsi in t = 0, che il grafico non pu\u00f2 mostrare",
        0, false};
    return result;
  }
  try {
    // Each real root takes a real-pole term for each unit of its
    // multiplicity, and a trinomial term at most two of them; so the entry
    // takes at most 5 + 2 * 5 of them: a denominator of degree 15.
    constexpr int most = MaxRealPoleTerms + 2 * MaxTrinomialTerms;
    if (f.denominator.Degree() > most) {
      Fail("troppi termini: il denominatore ha grado " + std::to_string(f.denominator.Degree()) +
           ", e una funzione pu\u00f2 avere al pi\u00f9 5 termini di poli reali e 5 trinomi (grado " +
           std::to_string(most) + ")");
    }
    std::vector<RealGroup> reals;
    std::vector<PairGroup> pairs;
    const Polynomial slope = Derivative(f.denominator);
    std::vector<FoundRoots> found;
    result.factors = WithRationalRootsSplit(WithRationalFactorsSplit(SquareFree(f.denominator), found));
    for (const auto& [factor, m] : result.factors) {
      const Polynomial power = Power(factor, m);
      Polynomial p;
      if (factor.Degree() == 1 && m == 1) {
        // A simple rational pole r of the factor aS + b: P is the constant
        // N(r) a / D'(r) (D = (aS + b) times the others), the same unique
        // remainder, from two evaluations.
        const Rational r = -factor.At(0) / factor.At(1);
        p = Polynomial::Constant(ValueAt(f.numerator, r) * factor.At(1) / ValueAt(slope, r));
      } else {
        const Polynomial others = Divide(f.denominator, power).quotient;
        p = Divide(f.numerator * InverseModulo(others, power), power).remainder;
      }
      SplitFactor(factor, m, p, found, reals, pairs);
    }
    Fit(reals, pairs);
    std::sort(reals.begin(), reals.end(),
              [](const RealGroup& a, const RealGroup& b) { return a.root.approx < b.root.approx; });
    std::stable_sort(pairs.begin(), pairs.end(), [](const PairGroup& a, const PairGroup& b) {
      return a.order < b.order ||
             (a.order == b.order && a.n.approx.convert_to<double>() < b.n.approx.convert_to<double>());
    });
    result.terms = Rounded(reals, pairs);
    Record(result, reals, pairs);
  } catch (const Failure& failure) {
    result.error = ExpressionError{failure.message, 0, false};
  }
  return result;
}

ExpansionResult ExpandExpression(std::string_view text) {
  ParsedExpression parsed = ParseExpression(text);
  if (parsed.error) {
    ExpansionResult result;
    result.error = parsed.error;
    return result;
  }
  ExpansionResult result = ExpandFunction(parsed.value);
  result.read = std::move(parsed.value);
  // The hint is given for an improper reading only, which is refused first.
  if (result.error && !parsed.hint.empty()) result.error->message += "; " + parsed.hint;
  return result;
}

// ---- The working, for the worked solution ----

namespace {

// A value within its noise of 0 is the 0 the entry is given.
WorkedValue Worked(const Value& v) {
  if (!v.exact && v.noise > 0 && abs(v.approx) <= v.noise) return {0, Rational(0)};
  return {v.approx, v.exact};
}

WorkedRealRoot Worked(const RealGroup& g) {
  WorkedRealRoot w;
  w.root = Worked(g.root);
  w.multiplicity = g.multiplicity;
  for (const Value& v : g.residues) w.residues.push_back(Worked(v));
  return w;
}

void Record(WorkedExpansion& worked, const std::vector<RealGroup>& reals, const std::vector<PairGroup>& pairs) {
  for (const RealGroup& g : reals) worked.real_roots.push_back(Worked(g));
  for (const PairGroup& p : pairs) {
    WorkedPair w;
    w.m = Worked(p.m);
    w.n = Worked(p.n);
    w.multiplicity = p.multiplicity;
    for (const Value& v : p.b) w.b.push_back(Worked(v));
    for (const Value& v : p.c) w.c.push_back(Worked(v));
    // The roots that share it, the one with terms of its own first (a
    // lender, which has none, second), else ascending.
    for (const RealGroup& g : p.shared) w.shared.push_back(Worked(g));
    if (w.shared.size() == 2 && w.shared[0].multiplicity > 0 && w.shared[1].multiplicity > 0 &&
        w.shared[1].root.approx < w.shared[0].root.approx) {
      std::swap(w.shared[0], w.shared[1]);
    }
    if (w.shared.size() == 2 && w.shared[0].multiplicity == 0) std::swap(w.shared[0], w.shared[1]);
    worked.pairs.push_back(std::move(w));
  }
}

}  // namespace

ExpansionResult ExpandFunction(const RationalFunction& f) {
  WorkedExpansion worked = ExpandWorked(f);
  return {std::move(worked.terms), std::move(worked.error), RationalFunction{}};
}

}  // namespace expansion
