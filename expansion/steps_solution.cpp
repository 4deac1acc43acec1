// The steps of the worked solution, from the expansion's working. The
// coefficients shown are the expansion's; what leads to them (the values of
// N and D' at a root, the value of (S - p)^m F(S), the value at a complex
// root, the remainders of the divisions by a trinomial) is worked here from
// the same exact N and D, exactly where the root is rational or the
// trinomial's coefficients are, in 100 digits (shown in 12) otherwise.
#include "expansion/steps_solution.hpp"

#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

#include "expansion/steps_text.hpp"
#include "expansion/steps_values.hpp"
#include "expansion/term_lines.hpp"
#include "numbers/number_texts.hpp"

namespace expansion::steps {

namespace {

// A root, a pole, a pair of roots that is simple, double ...
const char* const RootMultiplicity[] = {"", "semplice", "doppia", "tripla", "quadrupla", "quintupla"};
// The multiplicity is the index, so entry 0 is an empty filler and the tables reach to 5. The
// words differ by the gender and number of the Italian noun: "radice doppia", "polo doppio",
// "radici doppie".
const char* const PoleMultiplicity[] = {"", "semplice", "doppio", "triplo", "quadruplo", "quintuplo"};
const char* const PairMultiplicity[] = {"", "semplici", "doppie", "triple", "quadruple", "quintuple"};
// Reached only when a power below the multiplicity has coefficient 0, so the count is then at
// least 2.
const char* const CountWords[] = {"", "un", "due", "tre", "quattro", "cinque"};
// The index is the power k of a term whose coefficient is 0, which stays below the multiplicity.
const char* const Ordinals[] = {"", "il primo", "il secondo", "il terzo", "il quarto", "il quinto"};

// Horner's scheme from the highest coefficient down, coefficients[0] being the constant: 1 + 2S +
// 3S^2 at 2 goes 3, then 3*2 + 2 = 8, then 8*2 + 1 = 17. A polynomial without coefficients gives
// 0. The result is exact, so it serves for rational roots.
Rational Evaluated(const Polynomial& p, const Rational& x) {
  Rational v = 0;
  for (std::size_t i = p.coefficients.size(); i-- > 0;) v = v * x + p.coefficients[i];
  return v;
}

// The same scheme for irrational and complex points. Each exact coefficient is turned into a Float
// just where it is added, so the rounding comes from the point and the steps, not from
// coefficients rounded beforehand.
Complex EvaluatedAt(const Polynomial& p, const Complex& x) {
  Complex v{Float(0), Float(0)};
  for (std::size_t i = p.coefficients.size(); i-- > 0;) v = v * x + Complex{ToFloat(p.coefficients[i]), Float(0)};
  return v;
}

// Gives 1 for 0 and for 1, which the terms of first power need: their divisor (k - 1)! is 0!. A
// Rational keeps the divisions by it exact.
Rational Factorial(int n) {
  Rational f = 1;
  for (int i = 2; i <= n; ++i) f *= i;
  return f;
}

// "(k - 1)!"
Math Factorial(const Math& n) { return Row({Parenthesised(n), Operator("!")}); }

Scalar Times(const Scalar& s, const Rational& r) { return Product(s, Exactly(r)); }

// "x = value" as a formula.
Math Equation(Math left, Math right) { return Row({std::move(left), Operator(" = "), std::move(right)}); }

// Chains the sides with " = " between neighbours: three sides give "a = b = c", and a single side
// comes out as a row without a sign. The overload below takes a vector, for chains whose number of
// sides is known only at run time.
Math Eq(std::initializer_list<Math> sides) {
  std::vector<Math> parts;
  for (const Math& m : sides) {
    if (!parts.empty()) parts.push_back(Operator(" = "));
    parts.push_back(m);
  }
  return Row(std::move(parts));
}

Math Eq(std::vector<Math> sides) {
  std::vector<Math> parts;
  for (Math& m : sides) {
    if (!parts.empty()) parts.push_back(Operator(" = "));
    parts.push_back(std::move(m));
  }
  return Row(std::move(parts));
}

// The parts of a row, so that a coefficient and what it multiplies read as
// one product: "-(1/2)t", not a row inside a row.
void Append(std::vector<Math>& parts, const Math& m) {
  if (m.kind() == Math::Kind::Row) {
    // Only one level is opened: a row inside m stays a row. The reference from parts() stays good
    // here because the loop fills a local vector and adds no node to the pool.
    for (const Math& p : m.parts()) parts.push_back(p);
  } else {
    parts.push_back(m);
  }
}

// c·x for the exponent and the argument of a sine: "t", "-t", "-2t",
// "(1/2)t", "1.41421356237t".
Math CoefficientOf(const Scalar& c, const Math& x) {
  std::vector<Math> parts;
  // A Scalar with q set stands for q times the square root of c, so the factor is 1 or -1 only
  // when c is 1 as well. Then the digit is dropped: -1 gives "-t", while 2 gives "2t".
  const bool one = c.q && c.c == 1 && abs(*c.q) == 1;
  if (one) {
    if (IsNegative(c)) parts.push_back(Operator("-"));
  } else {
    Append(parts, ScalarMath(c));
    // After a square root a blank is put in, so that x is read as a factor beside the root. A
    // plain rational needs none.
    if (c.q && c.c != 1) parts.push_back(Operator(" "));
  }
  parts.push_back(x);
  // A lone x is returned as it is, not wrapped in a row, so its kind can still be tested by a
  // caller.
  return parts.size() == 1 ? parts[0] : Row(std::move(parts));
}

// A named value at a point: "N(-2)", "g(-1 + j2)".
Math At(const std::string& name, Math point) { return Row({Identifier(name), Parenthesised(std::move(point))}); }

// A term of f(t): coefficient · t^n · e^(p t) · cos/sin(ω t), as a sign and
// a magnitude.
SignedTerm TimeTerm(const Scalar& coefficient, int power, const Scalar& exponent, const char* trig,
                    const Scalar& omega) {
  // The factors are gathered first, because whether the coefficient is written depends on them.
  // For -1/2 with power 1, exponent -2 and no trig, they are t and e^(-2t), and the result is the
  // negative flag with the magnitude 1/2 in front of them.
  std::vector<Math> factors;
  if (power == 1) factors.push_back(Identifier("t"));
  if (power > 1) factors.push_back(Power(Identifier("t"), Number(std::to_string(power))));
  if (!IsZero(exponent)) factors.push_back(Power(Identifier("e"), CoefficientOf(exponent, Identifier("t"))));
  if (trig != nullptr) factors.push_back(Row({Identifier(trig), Parenthesised(CoefficientOf(omega, Identifier("t")))}));
  const Scalar magnitude = IsNegative(coefficient) ? Negated(coefficient) : coefficient;
  std::vector<Math> parts;
  const bool one = magnitude.q && magnitude.c == 1 && *magnitude.q == 1;
  // A magnitude of 1 is left out before other factors, but has to be written when there are none:
  // 1/S gives power 0 and exponent 0, so its term is the bare number 1.
  if (!one || factors.empty()) parts.push_back(MagnitudeMath(magnitude));
  for (Math& f : factors) {
    if (!parts.empty()) parts.push_back(Operator(" "));
    parts.push_back(std::move(f));
  }
  return {IsNegative(coefficient), parts.size() == 1 ? parts[0] : Row(std::move(parts))};
}

// The real-pole terms of a root, each as f(t) takes it.
std::vector<SignedTerm> RealTimeTerms(const WorkedValue& root, const WorkedValue& residue, int k) {
  // R/(S - p)^k becomes R/(k - 1)! t^(k - 1) e^(pt): 6/(S + 2)^3 has 6/2! = 3 and gives 3 t^2
  // e^(-2t). A zero coefficient gives an empty list, so it leaves no "0" in the whole f(t).
  const Scalar c = Times(Of(residue), Rational(1) / Factorial(k - 1));
  if (IsZero(c)) return {};
  return {TimeTerm(c, k - 1, Of(root), nullptr, Exactly(0))};
}

// A pair's α and ω: exact when M and N are (ω a square root then).
struct PairRoots {
  Scalar alpha;
  Scalar omega;
};

// Completes the square: S^2 + MS + N = (S - α)^2 + ω^2, so α = -M/2 and ω^2 = N - α^2. With M = 2
// and N = 5, α = -1 and ω = 2. The roots must be complex, or ω^2 is not positive; the callers
// therefore leave out the trinomials that two real roots share.
PairRoots RootsOf(const WorkedPair& p) {
  // Both coefficients have to be exact, since ω uses M and N together. AtPairRoot relies on this
  // branch: it reads alpha.q without a test.
  if (p.m.exact && p.n.exact) {
    const Rational alpha = -*p.m.exact / 2;
    return {Exactly(alpha), SquareRoot(*p.n.exact - alpha * alpha)};
  }
  const Float alpha = -p.m.approx / 2;
  return {Approximately(alpha), Approximately(boost::multiprecision::sqrt(Float(p.n.approx - alpha * alpha)))};
}

// Brings both forms of a Scalar to one Float: the stored approximation when there is no exact
// part, otherwise q times the square root of c. The root is skipped for c = 1.
Float Approx(const Scalar& s) {
  if (!s.q) return s.approx;
  return s.c == 1 ? ToFloat(*s.q) : Float(ToFloat(*s.q) * boost::multiprecision::sqrt(Float(s.c)));
}

// The terms of f(t) of (B S + C)/((S - α)^2 + ω^2)^k: for k = 1,
// e^(αt)(B cos ωt + (C + Bα)/ω sin ωt); beyond, from the coefficients K_j
// of 1/(S - s0)^j, s0 = α + jω, of the term: 2 Re[K_j t^(j-1) e^(s0 t)]/(j-1)!.
std::vector<SignedTerm> PairTimeTerms(const PairRoots& r, const WorkedValue& b, const WorkedValue& c, int k) {
  std::vector<SignedTerm> terms;
  // The first power is worked on Scalars, so exact input can stay exact. For (S + 3)/(S^2 + 2S +
  // 5), α = -1 and ω = 2, the cosine has 1 and the sine (3 - 1)/2 = 1, so f(t) is e^(-t) cos 2t +
  // e^(-t) sin 2t.
  if (k == 1) {
    const Scalar bs = Of(b);
    const Scalar sine = Quotient(Sum(Of(c), Product(bs, r.alpha)), r.omega);
    if (!IsZero(bs)) terms.push_back(TimeTerm(bs, 0, r.alpha, "cos", r.omega));
    if (!IsZero(sine)) terms.push_back(TimeTerm(sine, 0, r.alpha, "sin", r.omega));
    return terms;
  }
  // From here on the work is in Floats. With u = S - s0 the denominator is u^k (u + d)^k, where d
  // = 2jω is the distance between the two conjugate roots, and the numerator B S + C is value_at +
  // B u.
  const Complex s0{Approx(r.alpha), Approx(r.omega)};
  const Complex d{Float(0), Float(2 * Approx(r.omega))};
  const Complex value_at = Complex{b.approx, Float(0)} * s0 + Complex{c.approx, Float(0)};
  // a_i: the coefficients of (u + d)^(-k) in powers of u = S - s0.
  std::vector<Complex> a;
  Complex power{Float(1), Float(0)};
  for (int i = 0; i < k; ++i) power = power / d;  // d^-k
  Rational binomial = 1;
  // Binomial series with a negative exponent: a_i = (-1)^i C(k + i - 1, i) d^(-k - i). Each pass
  // divides by d once more and moves the binomial on exactly: for k = 2 it is 1, then 1 * 2 / 1 =
  // 2, so a_0 = d^-2 and a_1 = -2 d^-3.
  for (int i = 0; i < k; ++i) {
    const Float sign = i % 2 == 0 ? Float(1) : Float(-1);
    a.push_back(Complex{sign * ToFloat(binomial), Float(0)} * power);
    power = power / d;
    binomial = binomial * (k + i) / (i + 1);
  }
  for (int j = 1; j <= k; ++j) {
    const std::size_t n = static_cast<std::size_t>(k - j);
    // K_j is the coefficient of u^(k - j) in (value_at + B u) times the series, hence a[n] and its
    // neighbour a[n - 1]. For 1/(S^2 + 1)^2, d = 2j, a_0 = -1/4 and a_1 = -j/4, so K_1 = -j/4 and
    // K_2 = -1/4.
    Complex kj = value_at * a[n];
    if (n > 0) kj = kj + Complex{b.approx, Float(0)} * a[n - 1];
    const Float scale = 2 / ToFloat(Factorial(j - 1));
    // 2 Re[K (cos ωt + j sin ωt)] is 2 Re K cos ωt - 2 Im K sin ωt, which is where the minus of
    // the sine comes from. In the example above K_1 gives (1/2) sin t and K_2 gives -(1/2) t cos
    // t.
    const Scalar cosine = Approximately(kj.re * scale);
    const Scalar sine = Approximately(-kj.im * scale);
    if (!IsZero(cosine)) terms.push_back(TimeTerm(cosine, j - 1, r.alpha, "cos", r.omega));
    if (!IsZero(sine)) terms.push_back(TimeTerm(sine, j - 1, r.alpha, "sin", r.omega));
  }
  return terms;
}

// The names of the unknown coefficients: R1 … in the order of the entry's
// real-pole terms, then those of the roots that share a trinomial; B1, C1
// … in the order of the entry's trinomials.
struct Names {
  std::vector<int> real_first;                 // of worked.real_roots
  std::vector<std::vector<int>> shared_first;  // of each pair's shared roots
  std::vector<int> pair_first;
};

// Each root takes as many consecutive numbers as its multiplicity: a double root followed by a
// simple one gets first numbers 1 and 3. The shared roots are numbered after all of real_roots,
// pair by pair. Every section has to use these same numbers, or the R of the form would not be the
// R of the coefficients.
Names Named(const WorkedExpansion& w) {
  Names names;
  int r = 1;
  for (const WorkedRealRoot& g : w.real_roots) {
    names.real_first.push_back(r);
    r += g.multiplicity;
  }
  int b = 1;
  for (const WorkedPair& p : w.pairs) {
    names.pair_first.push_back(b);
    b += p.multiplicity;
    std::vector<int> shared;
    for (const WorkedRealRoot& g : p.shared) {
      // A shared root of multiplicity 0 gets an entry too, though it uses up no number. This keeps
      // the list parallel to p.shared, which AllRealRoots walks with the same index.
      shared.push_back(r);
      r += g.multiplicity;
    }
    names.shared_first.push_back(shared);
  }
  return names;
}

// A root with the name of its first coefficient.
struct NamedRoot {
  // Points into the WorkedExpansion, so it must not outlive it. The coefficient of 1/(S - p)^k is
  // R with the index first + k - 1.
  const WorkedRealRoot* root;
  int first;
};

// Brings the roots of the real-pole terms and those hidden in shared trinomials into one list,
// since the form, the coefficients and the checks treat both as ordinary real poles.
std::vector<NamedRoot> AllRealRoots(const WorkedExpansion& w, const Names& names) {
  std::vector<NamedRoot> roots;
  for (std::size_t i = 0; i < w.real_roots.size(); ++i) roots.push_back({&w.real_roots[i], names.real_first[i]});
  for (std::size_t i = 0; i < w.pairs.size(); ++i) {
    for (std::size_t j = 0; j < w.pairs[i].shared.size(); ++j) {
      // A root that only lends its factor is listed where it has terms.
      if (w.pairs[i].shared[j].multiplicity == 0) continue;
      roots.push_back({&w.pairs[i].shared[j], names.shared_first[i][j]});
    }
  }
  return roots;
}

// (S - p)^k as a denominator.
Math PolePower(const WorkedValue& root, int k) {
  Math linear = LinearMath(root);
  if (k == 1) return linear;
  // A factor that is a bare identifier needs no parentheses under an exponent, while a sum does:
  // otherwise S + 1 squared would read as S + 1^2.
  if (linear.kind() != Math::Kind::Identifier) linear = Parenthesised(std::move(linear));
  return Power(std::move(linear), Number(std::to_string(k)));
}

Math TrinomialPower(const WorkedValue& m, const WorkedValue& n, int k) {
  Math q = QuadraticMath(m, n);
  if (k == 1) return q;
  return Power(Parenthesised(std::move(q)), Number(std::to_string(k)));
}

// B S + C with the values: "-(1/4) S - 3/4".
Math PairValues(const WorkedValue& b, const WorkedValue& c) {
  std::vector<SignedTerm> terms;
  const Scalar bs = Of(b);
  const Scalar cs = Of(c);
  // A zero B drops the S term, and a B of 1 or -1 leaves S alone, the sign being kept apart.
  if (!IsZero(bs)) {
    const bool one = bs.q && *bs.q * *bs.q == 1;
    terms.push_back({IsNegative(bs), one ? Identifier("S") : Row({MagnitudeMath(bs), Operator(" "), Identifier("S")})});
  }
  // C is left out when it is 0, unless B was 0 too: then the numerator would be empty, so a 0 is
  // written.
  if (!IsZero(cs) || terms.empty()) terms.push_back({IsNegative(cs), MagnitudeMath(cs)});
  return SumMath(terms);
}

Math PairNumerator(int index) {
  return Row({Indexed("B", index), Operator(" "), Identifier("S"), Operator(" + "), Indexed("C", index)});
}

// The factors of D but the one given.
std::vector<std::pair<Polynomial, int>> OtherFactors(const WorkedExpansion& w, const Polynomial& factor) {
  std::vector<std::pair<Polynomial, int>> others;
  for (const auto& f : w.factors) {
    // Compared in monic form, because a factor may be a multiple of the one asked for: 2S + 1 and
    // S + 1/2 have the same root and have to match. The exponents of the remaining factors are
    // kept.
    if (!(Monic(f.first) == Monic(factor))) others.push_back(f);
  }
  return others;
}

// No factors give the constant 1, so a denominator made of one repeated factor needs no case of
// its own when the rest is evaluated.
Polynomial Multiplied(const std::vector<std::pair<Polynomial, int>>& factors) {
  Polynomial p = Polynomial::Constant(Rational(1));
  for (const auto& [f, m] : factors) p = p * Power(f, m);
  return p;
}

std::vector<std::pair<Polynomial, int>> SortedFactors(std::vector<std::pair<Polynomial, int>> factors) {
  // Of lower degree first; (S + 1) before (S + 2).
  std::stable_sort(factors.begin(), factors.end(), [](const auto& a, const auto& b) {
    // For aS + b the ratio b/a is the root with its sign changed, so among linear factors the
    // larger root comes first. Factors of equal higher degree compare as equal, and the stable
    // sort leaves them in the order given.
    if (a.first.Degree() != b.first.Degree()) return a.first.Degree() < b.first.Degree();
    return a.first.Degree() == 1 && a.first.At(0) / a.first.At(1) < b.first.At(0) / b.first.At(1);
  });
  return factors;
}

// ---- 2. The denominator factored ----

void AddFactored(Document& document, const Work& work, const Names& names) {
  const WorkedExpansion& w = work.worked;
  document.AddHeading("2. Il denominatore scomposto");
  document.AddParagraph({Formula(Equation(Identifier("D(S)"), ProductMath(SortedFactors(w.factors))))});
  std::vector<NamedRoot> reals = AllRealRoots(w, names);
  // Only the order of this list changes: each root carries its own first number, so sorting by
  // value does not disturb the names of the coefficients.
  std::sort(reals.begin(), reals.end(),
            [](const NamedRoot& a, const NamedRoot& b) { return a.root->root.approx < b.root->root.approx; });
  std::vector<Paragraph> items;
  for (const NamedRoot& r : reals) {
    Paragraph item{Formula(Equation(Identifier("S"), ValueMath(r.root->root))),
                   Text(std::string(": radice reale ") + RootMultiplicity[r.root->multiplicity])};
    if (!r.root->root.exact) item.push_back(Text(" (irrazionale: 12 cifre significative)"));
    items.push_back(std::move(item));
  }
  for (const WorkedPair& p : w.pairs) {
    // The roots of a shared trinomial are real and are listed above as real roots. RootsOf would
    // also have no real ω for them.
    if (!p.shared.empty()) continue;
    const PairRoots r = RootsOf(p);
    items.push_back({Formula(QuadraticMath(p.m, p.n)),
                     Text(std::string(": radici complesse coniugate ") + PairMultiplicity[p.multiplicity] + " "),
                     Formula(Equation(Identifier("S"), PairRootsMath(r.alpha, r.omega))), Text(", "),
                     Formula(Equation(Identifier("\u03b1"), ScalarMath(r.alpha))), Text(", "),
                     Formula(Equation(Identifier("\u03c9"), ScalarMath(r.omega)))});
  }
  document.AddList(std::move(items));
}

// ---- 3. The form ----

void AddForm(Document& document, const Work& work, const Names& names) {
  const WorkedExpansion& w = work.worked;
  document.AddHeading("3. La forma della scomposizione");
  document.AddParagraph(
      {Text("un termine per ogni potenza di ciascun fattore del denominatore, fino alla sua "
            "molteplicit\u00e0:")});
  // One unknown fraction for each power up to the multiplicity: (S + 1)^2 (S + 3), with the double
  // root first, gives R1/(S + 1) + R2/(S + 1)^2 + R3/(S + 3). The terms follow the expansion's
  // order, not the sorted one of the list of roots.
  std::vector<SignedTerm> terms;
  for (const NamedRoot& r : AllRealRoots(w, names)) {
    for (int k = 1; k <= r.root->multiplicity; ++k) {
      terms.push_back({false, Fraction(Indexed("R", r.first + k - 1), PolePower(r.root->root, k))});
    }
  }
  for (std::size_t i = 0; i < w.pairs.size(); ++i) {
    const WorkedPair& p = w.pairs[i];
    // Shown through its real roots, which the loop above has already taken. Its B and C are
    // introduced later, when their terms are brought together.
    if (!p.shared.empty()) continue;
    for (int k = 1; k <= p.multiplicity; ++k) {
      terms.push_back({false, Fraction(PairNumerator(names.pair_first[i] + k - 1), TrinomialPower(p.m, p.n, k))});
    }
  }
  document.AddParagraph({Formula(Equation(work.function, SumMath(terms)))});
}

// ---- 4. The coefficients ----

void AddRealCoefficients(Document& document, const Work& work, const NamedRoot& r) {
  const WorkedExpansion& w = work.worked;
  const WorkedRealRoot& g = *r.root;
  const int m = g.multiplicity;
  const Math p = ValueMath(g.root);
  // A simple pole needs no derivative of F: the residue is N(p)/D'(p). For (S + 4)/((S + 1)(S +
  // 2)), D' = 2S + 3, so at -1 it is 3/1 = 3.
  if (m == 1) {
    const Math rule = Fraction(At("N", p), At("D'", p));
    Paragraph paragraph{Text("polo semplice "), Formula(Equation(Identifier("S"), p)),
                        Text(", regola dei residui R = N(p)/D'(p): ")};
    if (g.root.exact) {
      const Rational x = *g.root.exact;
      const Rational np = Evaluated(work.f.numerator, x);
      const Rational dp = Evaluated(Derivative(work.f.denominator), x);
      std::vector<Math> sides{Indexed("R", r.first), rule, Fraction(RationalMath(np), RationalMath(dp))};
      // "3/(-1) = -3", but not "2/3 = 2/3".
      if (PlainText(sides.back()) != PlainText(ValueMath(g.residues[0]))) sides.push_back(ValueMath(g.residues[0]));
      paragraph.push_back(Formula(Eq(std::move(sides))));
    } else {
      // An irrational root is put into N and D' as a Float, so the two values are shown as
      // approximations. The residue itself still comes from the expansion, not from their
      // quotient.
      const Complex x{g.root.approx, Float(0)};
      const Float np = EvaluatedAt(work.f.numerator, x).re;
      const Float dp = EvaluatedAt(Derivative(work.f.denominator), x).re;
      paragraph.push_back(Formula(
          Eq({Indexed("R", r.first), rule, Fraction(ScalarMath(Approximately(np)), ScalarMath(Approximately(dp))),
              ValueMath(g.residues[0])})));
    }
    document.AddParagraph(std::move(paragraph));
    return;
  }
  const Math pole = PolePower(g.root, m);
  // (S - p)^m F(S), the function that the rule differentiates. It is built once and put into the
  // rule and into each line of the list.
  const Math scaled =
      Row({pole.kind() == Math::Kind::Power ? pole : Parenthesised(pole), Operator(" "), work.function});
  const Math rk = Subscripted(Identifier("R"), Identifier("k"));
  const Math m_less_k = Row({Number(std::to_string(m)), Operator(" - "), Identifier("k")});
  Paragraph paragraph{
      Text(std::string("polo ") + PoleMultiplicity[m] + " "),
      Formula(Equation(Identifier("S"), p)),
      Text(", regola delle derivate "),
      Formula(Equation(rk, Row({Fraction(Number("1"), Factorial(m_less_k)), Operator("\u00b7"),
                                Fraction(Power(Identifier("d"), m_less_k), Power(Identifier("dS"), m_less_k)),
                                Operator("["), scaled, Operator("]")}))),
      Text(" in "),
      Formula(Equation(Identifier("S"), p)),
      Text(", dove ")};
  // The value at p of the factors that are left, set only for a rational root. It stays empty for
  // an irrational one, and the list below then shows the value without its fraction.
  std::optional<Rational> q_at;
  if (g.root.exact) {
    const Polynomial linear(std::vector<Rational>{-*g.root.exact, Rational(1)});
    // With the factor S - p taken out of the list, the others can be evaluated at p, where D
    // itself is 0.
    const std::vector<std::pair<Polynomial, int>> others = OtherFactors(w, linear);
    paragraph.push_back(
        Formula(Eq({scaled, others.empty() ? PolynomialMath(work.f.numerator)
                                           : Fraction(PolynomialMath(work.f.numerator), ProductMath(others))})));
    q_at = Evaluated(Multiplied(others), *g.root.exact);
  } else {
    // With an irrational p the factor S - p does not have rational coefficients, so the quotient
    // is written with the names N(S) and D(S) instead of being worked out.
    paragraph.push_back(
        Formula(Eq({scaled, Fraction(Identifier("N(S)"), Row({Identifier("D(S)"), Operator("/"), pole}))})));
  }
  document.AddParagraph(std::move(paragraph));
  std::vector<Paragraph> items;
  // Runs from the highest power down, as the derivatives are taken in that order: for m = 3, k = 3
  // needs none, k = 2 the first and k = 1 the second. The residue of power k is at index k - 1.
  for (int k = m; k >= 1; --k) {
    const int j = m - k;
    const WorkedValue& residue = g.residues[static_cast<std::size_t>(k - 1)];
    const Math name = Indexed("R", r.first + k - 1);
    if (j == 0) {
      Paragraph item{Formula(scaled), Text(" in "), Formula(Equation(Identifier("S"), p)), Text(" vale ")};
      // The fraction N(p)/Q(p) is shown only when it tells something: with a divisor of 1 it would
      // repeat the value that follows it.
      if (q_at && *q_at != 1) {
        item.push_back(
            Formula(Eq({Fraction(RationalMath(Evaluated(work.f.numerator, *g.root.exact)), RationalMath(*q_at)),
                        ValueMath(residue)})));
      } else {
        item.push_back(Formula(ValueMath(residue)));
      }
      item.push_back(Text(": "));
      item.push_back(Formula(Eq({name, ValueMath(residue)})));
      items.push_back(std::move(item));
      continue;
    }
    const Math derivative = j == 1 ? Fraction(Identifier("d"), Identifier("dS"))
                                   : Fraction(Power(Identifier("d"), Number(std::to_string(j))),
                                              Power(Identifier("dS"), Number(std::to_string(j))));
    // The derivative is not worked here: its value is taken back from the coefficient, R times j!.
    // With R = 5 and j = 2 the line shows 10, then 1/2! times 10, then 5. A change to the residues
    // therefore changes both numbers together.
    const Scalar value = Times(Of(residue), Factorial(j));
    items.push_back({Formula(Row({derivative, Operator("["), scaled, Operator("]")})), Text(" in "),
                     Formula(Equation(Identifier("S"), p)), Text(" vale "), Formula(ScalarMath(value)), Text(": "),
                     Formula(Eq({name,
                                 Row({Fraction(Number("1"), Number(std::to_string(j) + "!")), Operator("\u00b7"),
                                      Parenthesised(ScalarMath(value))}),
                                 ValueMath(residue)}))});
  }
  document.AddList(std::move(items));
}

// The value of an exact polynomial at s0 = α + jω: its remainder u S + v
// modulo the trinomial, (v + uα) + j uω.
std::pair<Scalar, Scalar> AtPairRoot(const Polynomial& a, const Polynomial& q, const PairRoots& r) {
  // The trinomial is 0 at s0, so the polynomial and its remainder have the same value there. For
  // S^2 modulo S^2 + 2S + 5 the remainder is -2S - 5, and at -1 + 2j that is -3 - 4j, the square
  // of -1 + 2j. It needs an exact α, hence an exact M and N.
  const Polynomial rest = Divide(a, q).remainder;
  const Rational u = rest.At(1);
  const Rational v = rest.At(0);
  return {Exactly(v + u * *r.alpha.q), Times(r.omega, u)};
}

void AddExactPair(Document& document, const Work& work, const WorkedPair& p, int first) {
  const WorkedExpansion& w = work.worked;
  const int m = p.multiplicity;
  // The constant comes first, so the order is N, M, 1. The exact values are read without a test:
  // AddCoefficients calls this only when both are there.
  const Polynomial q(std::vector<Rational>{*p.n.exact, *p.m.exact, Rational(1)});
  const PairRoots r = RootsOf(p);
  const std::vector<std::pair<Polynomial, int>> others = OtherFactors(w, q);
  const Polynomial rest = Multiplied(others);
  const Math s0 = ComplexMath(r.alpha, r.omega);
  const Math scaled = Row({FactorMath(q, m), Operator(" "), work.function});
  const Math reduced = others.empty() ? PolynomialMath(work.f.numerator)
                                      : Fraction(PolynomialMath(work.f.numerator), ProductMath(others));
  // The numerator of the pair's part: N/rest modulo q^m.
  const Polynomial power = Power(q, m);
  // P times rest has to leave the remainder N modulo the power of the trinomial, so N is
  // multiplied by the inverse of rest. A constant rest is simply divided out. The inverse exists
  // because rest shares no factor with the trinomial, and the last reduction keeps the degree of P
  // below 2m.
  const Polynomial numerator = rest.Degree() == 0
                                   ? Divide(Rational(1) / rest.At(0) * work.f.numerator, power).remainder
                                   : Divide(work.f.numerator * InverseModulo(rest, power), power).remainder;
  if (m == 1) {
    document.AddParagraph({Text("coppia complessa del trinomio "), Formula(PolynomialMath(q)),
                           Text(": si moltiplica per il trinomio e si pone "), Formula(Equation(Identifier("S"), s0)),
                           Text(", radice del trinomio: "), Formula(Eq({scaled, reduced}))});
    std::vector<Math> sides{Row({Indexed("B", first), Parenthesised(s0), Operator(" + "), Indexed("C", first)})};
    // The values of N and Q at s0 are worked only to show the fraction. The result on the right of
    // the chain comes from P below, so no complex division is needed.
    const auto [nre, nim] = AtPairRoot(work.f.numerator, q, r);
    if (!others.empty()) {
      const auto [dre, dim] = AtPairRoot(rest, q, r);
      sides.push_back(Fraction(At("N", s0), At("Q", s0)));
      sides.push_back(Fraction(ComplexMath(nre, nim), ComplexMath(dre, dim)));
    } else {
      sides.push_back(At("N", s0));
    }
    // For m = 1 the polynomial P is B S + C itself, so its value at s0 equals N(s0)/Q(s0), exactly
    // and already without a complex denominator.
    const auto [zre, zim] = AtPairRoot(numerator, q, r);
    sides.push_back(ComplexMath(zre, zim));
    Paragraph paragraph{Formula(Eq(std::move(sides)))};
    if (!others.empty()) {
      paragraph.push_back(Text(", con "));
      paragraph.push_back(Formula(Eq({Identifier("Q(S)"), ProductMath(others)})));
    }
    document.AddParagraph(std::move(paragraph));
    // B s0 + C splits into ωB as imaginary part and αB + C as real part. B has to come first, as C
    // needs it: with s0 = -1 + 2j and the value 2 + 2j, 2B = 2 gives B = 1, then -1 + C = 2 gives
    // C = 3.
    document.AddParagraph(
        {Text("la parte immaginaria: "),
         Formula(Eq({Row({ScalarMath(r.omega), Operator("\u00b7"), Indexed("B", first)}), ScalarMath(zim)})),
         Text(", quindi "), Formula(Eq({Indexed("B", first), ValueMath(p.b[0])})), Text("; la parte reale: "),
         Formula(Eq({Row({Parenthesised(ScalarMath(r.alpha)), Operator("\u00b7"), Indexed("B", first), Operator(" + "),
                          Indexed("C", first)}),
                     ScalarMath(zre)})),
         Text(", quindi "), Formula(Eq({Indexed("C", first), ValueMath(p.c[0])}))});
    return;
  }
  document.AddParagraph(
      {Text(std::string("coppia di radici ") + PairMultiplicity[m] + " del trinomio "), Formula(PolynomialMath(q)),
       Text(": "), Formula(Eq({scaled, reduced})), Text("; la parte della coppia \u00e8 P(S)/"),
       Formula(FactorMath(q, m)),
       Text(", con P(S) di grado minore di " + std::to_string(2 * m) + " e P(S)Q(S) - N(S) multiplo di "),
       Formula(FactorMath(q, m)), Text(": "), Formula(Eq({Identifier("P(S)"), PolynomialMath(numerator)}))});
  document.AddParagraph(
      {Text("dividendo P(S) per il trinomio, poi il quoziente, e cos\u00ec via, i resti sono i "
            "numeratori, dalla potenza pi\u00f9 alta:")});
  std::vector<Paragraph> items;
  Polynomial left = numerator;
  for (int k = m; k >= 1; --k) {
    // The remainder belongs to the highest power still open, and the quotient carries the lower
    // ones. With S^2 + 1, m = 2 and P = S^3 + 3S + 1, the first division leaves 2S + 1 over the
    // square and the quotient S, which is the numerator over the first power.
    const Division d = Divide(left, q);
    const auto i = static_cast<std::size_t>(k - 1);
    items.push_back({Formula(Eq({PairNumerator(first + k - 1), PolynomialMath(d.remainder)})), Text(": "),
                     Formula(Eq({Indexed("B", first + k - 1), ValueMath(p.b[i])})), Text(", "),
                     Formula(Eq({Indexed("C", first + k - 1), ValueMath(p.c[i])}))});
    left = d.quotient;
  }
  document.AddList(std::move(items));
}

// Used when M or N is not rational, so that no polynomial division can be shown exactly. A simple
// pair is explained through its complex residue; a repeated one is only described, with its
// coefficients listed.
void AddApproximatePair(Document& document, const Work& work, const WorkedPair& p, int first) {
  const int m = p.multiplicity;
  const PairRoots r = RootsOf(p);
  const Math s0 = ComplexMath(r.alpha, r.omega);
  if (m == 1) {
    const Complex x{Approx(r.alpha), Approx(r.omega)};
    // K/(S - s0) and its conjugate add up to (B S + C)/trinomial with B = 2 Re K and C = -2 Re(K(α
    // - jω)). With s0 = -1 + 2j and K = 1/2 - j/2, B = 1 and C = 3. K is worked here, while B and
    // C are shown as the expansion has them.
    const Complex k = EvaluatedAt(work.f.numerator, x) / EvaluatedAt(Derivative(work.f.denominator), x);
    document.AddParagraph(
        {Text("coppia complessa del trinomio "), Formula(QuadraticMath(p.m, p.n)),
         Text(" (radici calcolate con 100 cifre): il residuo in "), Formula(Equation(Identifier("S"), s0)),
         Text(" \u00e8 "),
         Formula(Eq({Identifier("K"), Fraction(At("N", s0), At("D'", s0)),
                     ComplexMath(Approximately(k.re), Approximately(k.im))})),
         Text(", e "),
         Formula(Eq({Indexed("B", first),
                     Row({Number("2"), Operator(" "), Identifier("Re"), Operator(" "), Identifier("K")}),
                     ValueMath(p.b[0])})),
         Text(", "),
         Formula(Eq(
             {Indexed("C", first),
              Row({Number("-2"), Operator(" "), Identifier("Re"),
                   Parenthesised(Row({Identifier("K"), Parenthesised(Row({Identifier("\u03b1"), Operator(" - "),
                                                                          Identifier("j"), Identifier("\u03c9")}))}))}),
              ValueMath(p.c[0])}))});
    return;
  }
  document.AddParagraph({Text(std::string("coppia di radici ") + PairMultiplicity[m] + " del trinomio "),
                         Formula(QuadraticMath(p.m, p.n)),
                         Text(" (radici calcolate con 100 cifre): dai coefficienti di 1/(S - s0)^k, k = 1 \u2026 " +
                              std::to_string(m) + ", dello sviluppo di F(S) in "),
                         Formula(Equation(Identifier("s0"), s0)), Text(", sommati a quelli della radice coniugata:")});
  // From the first power up, unlike the exact case, where the divisions yield the highest power
  // first.
  std::vector<Paragraph> items;
  for (int k = 1; k <= m; ++k) {
    const auto i = static_cast<std::size_t>(k - 1);
    items.push_back({Formula(Eq({Indexed("B", first + k - 1), ValueMath(p.b[i])})), Text(", "),
                     Formula(Eq({Indexed("C", first + k - 1), ValueMath(p.c[i])}))});
  }
  document.AddList(std::move(items));
}

// Needs exactly two roots in p.shared, the first of them with terms of its own. Their R have been
// worked before by AddRealCoefficients; here they are only brought over the common denominator.
void AddShared(Document& document, const WorkedPair& p, const std::vector<int>& shared_first, int first) {
  const WorkedRealRoot& a = p.shared[0];
  const WorkedRealRoot& b = p.shared[1];
  const Math product = Row({Parenthesised(LinearMath(a.root)), Operator(" "), Parenthesised(LinearMath(b.root))});
  // Multiplicity 0 means that the second root adds its factor but no term. For 3/(S + 1) and a
  // lent S + 2 the numerator is 3(S + 2) = 3S + 6, the added factor cancelling again.
  const bool lent = b.multiplicity == 0;
  Paragraph paragraph;
  if (lent) {
    paragraph = {Text("la radice "),
                 Formula(ValueMath(a.root)),
                 Text(" va nel trinomio "),
                 Formula(Eq({product, QuadraticMath(p.m, p.n)})),
                 Text(", che prende il fattore di S = "),
                 Formula(ValueMath(b.root)),
                 Text(" con coefficiente 0: i suoi termini, ridotti al denominatore comune, danno")};
  } else {
    paragraph = {Text("le radici "),
                 Formula(ValueMath(a.root)),
                 Text(" e "),
                 Formula(ValueMath(b.root)),
                 Text(" condividono il trinomio "),
                 Formula(Eq({product, QuadraticMath(p.m, p.n)})),
                 Text(": i loro termini, ridotti al denominatore comune, danno")};
  }
  // The identity is written out for the first power only: 3/(S + 1) + 2/(S + 2) gives 3(S + 2) +
  // 2(S + 1) = 5S + 8. For higher powers just the B and C of each one are listed.
  if (p.multiplicity == 1) {
    const Math ra = Indexed("R", shared_first[0]);
    paragraph.push_back(Text(" "));
    if (lent) {
      paragraph.push_back(Formula(Eq({PairNumerator(first), Row({ra, Parenthesised(LinearMath(b.root))})})));
    } else {
      // Read only when the root has a term: for a lent root this number would be that of the next
      // root, or of none.
      const Math rb = Indexed("R", shared_first[1]);
      paragraph.push_back(Formula(Eq({PairNumerator(first), Row({ra, Parenthesised(LinearMath(b.root)),
                                                                 Operator(" + "), rb,
                                                                 Parenthesised(LinearMath(a.root))})})));
    }
  }
  paragraph.push_back(Text(":"));
  document.AddParagraph(std::move(paragraph));
  std::vector<Paragraph> items;
  for (int k = 1; k <= p.multiplicity; ++k) {
    const auto i = static_cast<std::size_t>(k - 1);
    items.push_back({Formula(Eq({Indexed("B", first + k - 1), ValueMath(p.b[i])})), Text(", "),
                     Formula(Eq({Indexed("C", first + k - 1), ValueMath(p.c[i])}))});
  }
  document.AddList(std::move(items));
}

void AddCoefficients(Document& document, const Work& work, const Names& names) {
  const WorkedExpansion& w = work.worked;
  document.AddHeading("4. I coefficienti");
  document.AddParagraph({Formula(Eq({Identifier("N(S)"), PolynomialMath(work.f.numerator)})), Text(", "),
                         Formula(Eq({Identifier("D'(S)"), PolynomialMath(Derivative(work.f.denominator))}))});
  // The shared roots are included, and have to come before the pairs, because AddShared builds its
  // numerators from their R.
  for (const NamedRoot& r : AllRealRoots(w, names)) AddRealCoefficients(document, work, r);
  for (std::size_t i = 0; i < w.pairs.size(); ++i) {
    const WorkedPair& p = w.pairs[i];
    // Tested before the exactness of M and N: a shared trinomial may well have rational
    // coefficients, but its roots are real and the two methods below need complex ones.
    if (!p.shared.empty()) {
      AddShared(document, p, names.shared_first[i], names.pair_first[i]);
    } else if (p.m.exact && p.n.exact) {
      AddExactPair(document, work, p, names.pair_first[i]);
    } else {
      AddApproximatePair(document, work, p, names.pair_first[i]);
    }
  }
}

// ---- 5. The entry's terms ----

Math Folded(Real value) { return Number(PlainRealText(std::fabs(value))); }

Math EntryRealMath(const RealPoleTerm& t) {
  // S - p with the sign worked in: a pole at -3 gives "S + 3". A pole at 0 is written "S - 0", for
  // a negative zero as well.
  const Math pole = Row({Identifier("S"), Operator(t.pole > 0 || t.pole == 0 ? " - " : " + "), Folded(t.pole)});
  return Fraction(Number(PlainRealText(t.residue)), Power(Parenthesised(pole), Number(std::to_string(t.multiplicity))));
}

Math EntryTrinomialMath(const TrinomialTerm& t) {
  // The test against 0 keeps a negative zero from being written as " - 0": it has its sign bit
  // set, yet it gets " + ".
  const auto sign = [](Real v) { return Operator(std::signbit(v) && v != 0 ? " - " : " + "); };
  const Math numerator = Row({Number(PlainRealText(t.b)), Operator("*"), Identifier("S"), sign(t.c), Folded(t.c)});
  const Math q = Row({Power(Identifier("S"), Number("2")), sign(t.m), Folded(t.m), Operator("*"), Identifier("S"),
                      sign(t.n), Folded(t.n)});
  return Fraction(numerator, Power(Parenthesised(q), Number(std::to_string(t.multiplicity))));
}

// Commas between the words, with " e " before the last: 1, 2 and 3 give "il primo, il secondo e il
// terzo", and a single one stands alone.
std::string OrdinalList(const std::vector<int>& ks) {
  std::string text;
  for (std::size_t i = 0; i < ks.size(); ++i) {
    if (i > 0) text += i + 1 == ks.size() ? " e " : ", ";
    text += Ordinals[ks[i]];
  }
  return text;
}

void AddEntryTerms(Document& document, const Work& work) {
  const WorkedExpansion& w = work.worked;
  document.AddHeading("5. Le frazioni parziali per il programma");
  document.AddParagraph(
      {Text("i termini come li prende l'introduzione delle funzioni, un polo reale R/(S - p)^k "
            "o un trinomio (B*S + C)/(S^2 + M*S + N)^k per riga:")});
  const std::vector<std::string> lines = TermLines(w.terms);
  std::vector<Paragraph> items;
  // One counter runs through both loops: the lines must hold one for each term, those of the real
  // poles first. Another order would print a term's line beside the formula of a different term.
  std::size_t line = 0;
  for (const RealPoleTerm& t : w.terms.real_poles) items.push_back({Formula(EntryRealMath(t), lines[line++])});
  for (const TrinomialTerm& t : w.terms.trinomials) items.push_back({Formula(EntryTrinomialMath(t), lines[line++])});
  document.AddList(std::move(items));
  bool rule_told = false;
  // The rule is the same for real poles and trinomials, so it is added only to the first paragraph
  // that needs it, whichever kind that is.
  const auto tell_rule = [&](Paragraph& paragraph) {
    if (!rule_told) {
      paragraph.push_back(
          Text(": la molteplicit\u00e0 di un termine non pu\u00f2 superare il numero dei termini del suo tipo"));
    }
    rule_told = true;
  };
  for (const WorkedRealRoot& g : w.real_roots) {
    std::vector<int> zeros;
    // Stops below the multiplicity, since these are the lower terms needed to make up the count.
    // For (S + 1)^3 with R1 = R2 = 0 the list is 1 and 2, and the text asks for three terms.
    for (int k = 1; k < g.multiplicity; ++k) {
      // Only an exact zero counts. A residue without an exact value compares as different from 0,
      // however small it is.
      if (g.residues[static_cast<std::size_t>(k - 1)].exact == Rational(0)) zeros.push_back(k);
    }
    if (zeros.empty()) continue;
    Paragraph paragraph{Formula(PolePower(g.root, g.multiplicity)),
                        Text(std::string(" vuole ") + CountWords[g.multiplicity] + " termini di polo reale, " +
                             OrdinalList(zeros) + " con residuo 0")};
    tell_rule(paragraph);
    document.AddParagraph(std::move(paragraph));
  }
  for (const WorkedPair& p : w.pairs) {
    std::vector<int> zeros;
    for (int k = 1; k < p.multiplicity; ++k) {
      const auto i = static_cast<std::size_t>(k - 1);
      // Both have to be 0: a term with B = 0 and a C is an ordinary one.
      if (p.b[i].exact == Rational(0) && p.c[i].exact == Rational(0)) zeros.push_back(k);
    }
    if (zeros.empty()) continue;
    Paragraph paragraph{Formula(TrinomialPower(p.m, p.n, p.multiplicity)),
                        Text(std::string(" vuole ") + CountWords[p.multiplicity] + " trinomi, " + OrdinalList(zeros) +
                             " con B = C = 0")};
    tell_rule(paragraph);
    document.AddParagraph(std::move(paragraph));
  }
  // Counts the terms as they would be without sharing, so the roots inside the trinomials are
  // included. This is the number that the text sets against MaxRealPoleTerms.
  int real_terms = 0;
  for (const NamedRoot& r : AllRealRoots(w, Named(w))) real_terms += r.root->multiplicity;
  for (const WorkedPair& p : w.pairs) {
    // One sentence with two wordings. For a lent root it runs root, trinomial, lent root; for two
    // roots with terms it runs root, root, trinomial. The formulas and the texts around them
    // switch on the same condition and have to be changed together.
    if (p.shared.empty()) continue;
    document.AddParagraph(
        {Text("le radici reali darebbero " + std::to_string(real_terms) + " termini di polo reale, pi\u00f9 dei " +
              std::to_string(MaxRealPoleTerms) + " che il programma accetta: " +
              (p.shared[1].multiplicity == 0 ? "la radice " : "le radici ")),
         Formula(ValueMath(p.shared[0].root)),
         Text(p.shared[1].multiplicity == 0 ? " va nel trinomio " : " e "),
         Formula(p.shared[1].multiplicity == 0 ? TrinomialPower(p.m, p.n, p.multiplicity) : ValueMath(p.shared[1].root)),
         Text(p.shared[1].multiplicity == 0 ? ", con coefficiente 0 per S = " : " condividono il trinomio "),
         Formula(p.shared[1].multiplicity == 0 ? ValueMath(p.shared[1].root)
                                               : TrinomialPower(p.m, p.n, p.multiplicity))});
  }
}

// ---- 6. The inverse transform ----

void AddInverse(Document& document, const Work& work, const Names& names) {
  const WorkedExpansion& w = work.worked;
  document.AddHeading("6. L'antitrasformata");
  const Math k_less_one = Row({Identifier("k"), Operator(" - "), Number("1")});
  const Math real_rule =
      Row({Fraction(Identifier("R"),
                    Power(Parenthesised(Row({Identifier("S"), Operator(" - "), Identifier("p")})), Identifier("k"))),
           Operator(" \u2192 "), Fraction(Identifier("R"), Factorial(k_less_one)), Operator(" "),
           Power(Identifier("t"), k_less_one), Operator(" "),
           Power(Identifier("e"), Row({Identifier("p"), Identifier("t")}))});
  const Math omega_t = Row({Identifier("\u03c9"), Identifier("t")});
  const Math pair_rule = Row(
      {Fraction(Row({Identifier("B"), Operator(" "), Identifier("S"), Operator(" + "), Identifier("C")}),
                Row({Power(Parenthesised(Row({Identifier("S"), Operator(" - "), Identifier("\u03b1")})), Number("2")),
                     Operator(" + "), Power(Identifier("\u03c9"), Number("2"))})),
       Operator(" \u2192 "), Power(Identifier("e"), Row({Identifier("\u03b1"), Identifier("t")})),
       Parenthesised(
           Row({Identifier("B"), Operator(" "), Identifier("cos"), Operator(" "), omega_t, Operator(" + "),
                Fraction(Parenthesised(Row({Identifier("C"), Operator(" + "), Identifier("B"), Identifier("\u03b1")})),
                         Identifier("\u03c9")),
                Operator(" "), Identifier("sin"), Operator(" "), omega_t}))});
  document.AddParagraph({Text("le regole della tabella: "), Formula(real_rule), Text("; "), Formula(pair_rule)});
  // Shared trinomials are left out even when repeated, because they are split into real poles and
  // do not use the K_j.
  const auto has_repeated_pair = std::any_of(
      w.pairs.begin(), w.pairs.end(), [](const WorkedPair& p) { return p.shared.empty() && p.multiplicity > 1; });
  if (has_repeated_pair) {
    document.AddParagraph(
        {Text("un trinomio di grado k > 1 si antitrasforma dai coefficienti K_j di 1/(S - s0)^j "
              "del suo termine in s0 = \u03b1 + j\u03c9: 2 Re[K_j t^(j - 1) e^(s0 t)]/(j - 1)!, "
              "j = 1 \u2026 k (12 cifre significative)")});
  }
  if (std::any_of(w.pairs.begin(), w.pairs.end(), [](const WorkedPair& p) { return !p.shared.empty(); })) {
    document.AddParagraph(
        {Text("un trinomio che due radici reali condividono si antitrasforma riscomponendolo nei "
              "termini dei suoi due poli reali, con i loro coefficienti")});
  }
  std::vector<Paragraph> items;
  std::vector<SignedTerm> whole;
  // The same time terms go into the line of this fraction and into the whole, so the final f(t) is
  // the sum of the lines above it. A fraction handled without this lambda would be missing from
  // the result.
  const auto add = [&](Math term, const std::vector<SignedTerm>& time) {
    items.push_back({Formula(
        Eq({Row({Identifier("L\u207b\u00b9"), Operator("["), std::move(term), Operator("]")}), SumMath(time)}))});
    whole.insert(whole.end(), time.begin(), time.end());
  };
  for (std::size_t i = 0; i < w.real_roots.size(); ++i) {
    const WorkedRealRoot& g = w.real_roots[i];
    for (int k = 1; k <= g.multiplicity; ++k) {
      const WorkedValue& residue = g.residues[static_cast<std::size_t>(k - 1)];
      add(Fraction(ValueMath(residue), PolePower(g.root, k)), RealTimeTerms(g.root, residue, k));
    }
  }
  for (std::size_t i = 0; i < w.pairs.size(); ++i) {
    const WorkedPair& p = w.pairs[i];
    if (!p.shared.empty()) {
      // Split again into its two real poles.
      std::vector<SignedTerm> time;
      // The left side of the line is the trinomial terms with their B and C, all powers together,
      // since the two real poles cannot be assigned to one power of the trinomial each.
      std::vector<SignedTerm> terms;
      for (int k = 1; k <= p.multiplicity; ++k) {
        const auto j = static_cast<std::size_t>(k - 1);
        terms.push_back({false, Fraction(PairValues(p.b[j], p.c[j]), TrinomialPower(p.m, p.n, k))});
      }
      // The right side comes from the R of the two roots. A lent root has multiplicity 0 and adds
      // nothing: (3S + 6)/((S + 1)(S + 2)) gives back just 3e^(-t).
      for (const WorkedRealRoot& g : p.shared) {
        for (int k = 1; k <= g.multiplicity; ++k) {
          const std::vector<SignedTerm> t = RealTimeTerms(g.root, g.residues[static_cast<std::size_t>(k - 1)], k);
          time.insert(time.end(), t.begin(), t.end());
        }
      }
      add(SumMath(terms), time);
      continue;
    }
    // α and ω belong to the pair, so they are worked once and serve all its powers.
    const PairRoots r = RootsOf(p);
    for (int k = 1; k <= p.multiplicity; ++k) {
      const auto j = static_cast<std::size_t>(k - 1);
      add(Fraction(PairValues(p.b[j], p.c[j]), TrinomialPower(p.m, p.n, k)), PairTimeTerms(r, p.b[j], p.c[j], k));
    }
  }
  (void)names;
  document.AddList(std::move(items));
  document.AddParagraph({Text("quindi, per t > 0: "), Formula(Eq({work.time_function, SumMath(whole)}))});
}

// ---- 7. The checks ----

// A pole and its real part, for the final value.
struct PoleInfo {
  Math where;
  Scalar real_part;
  int multiplicity;
  bool pair;
};

bool IsZeroPart(const Scalar& s, const Float& size) {
  // An exact value is compared with 0. An approximate one counts as 0 up to about 1e-40, a bound
  // that grows with the size: 1e-50 passes as a rounding remainder, 1e-30 is taken as a real part.
  if (s.q) return *s.q == 0;
  return abs(s.approx) <= (1 + size) * Float("1e-40");
}

void AddChecks(Document& document, const Work& work, const Names& names) {
  const WorkedExpansion& w = work.worked;
  document.AddHeading("7. Le verifiche");
  const Polynomial& n = work.f.numerator;
  const Polynomial& d = work.f.denominator;
  // The limit of S F(S) at infinity: with a difference of 1 in the degrees it is the ratio of the
  // leading coefficients, so (2S + 1)/(S^2 + 3) gives 2. With a larger difference it is 0.
  const Rational initial = d.Degree() - n.Degree() == 1 ? n.Leading() / d.Leading() : Rational(0);
  // f1, copied out of the pool before more formulas are added to it.
  const Math f_name = work.time_function.parts()[0];
  Math value_at_zero = Row({f_name, Parenthesised(Identifier("0\u207a"))});
  document.AddParagraph(
      {Text("valore iniziale: "),
       Formula(Eq({value_at_zero,
                   Row({Identifier("lim"), Operator(" "), Identifier("S"), Operator("\u00b7"), work.function})})),
       Text(" per S \u2192 \u221e: "), Formula(RationalMath(initial)),
       Text(d.Degree() - n.Degree() == 1 ? " (il grado di D supera di 1 quello di N: il rapporto dei coefficienti "
                                           "di grado pi\u00f9 alto)"
                                         : " (il grado di D supera di 2 o pi\u00f9 quello di N)")});
  // At t = 0 only the terms of degree 1 are not 0: R of 1/(S - p), B of
  // (B S + C)/trinomial.
  Scalar sum = Exactly(0);
  std::vector<SignedTerm> named;
  std::vector<SignedTerm> values;
  // Keeps three things in step: the sum, the names and the values. The names and values are
  // printed as two sides of one equation, so they must have the same order.
  const auto add = [&](const WorkedValue& v, Math name) {
    const Scalar value = Of(v);
    sum = Sum(sum, value);
    named.push_back({false, std::move(name)});
    values.push_back({IsNegative(value), MagnitudeMath(value)});
  };
  for (std::size_t i = 0; i < w.real_roots.size(); ++i)
    add(w.real_roots[i].residues[0], Indexed("R", names.real_first[i]));
  // A shared pair counts through its B, not through the R of its roots, which is why the loop
  // above takes real_roots alone. For 3/(S + 1) + 2/(S + 2) the B is 5, already the sum of both;
  // adding the R too would count them twice.
  for (std::size_t i = 0; i < w.pairs.size(); ++i) add(w.pairs[i].b[0], Indexed("B", names.pair_first[i]));
  const Float gap = abs(Approx(sum) - ToFloat(initial));
  Float largest = abs(ToFloat(initial));
  for (const WorkedRealRoot& g : w.real_roots) largest = std::max(largest, Float(abs(g.residues[0].approx)));
  for (const WorkedPair& p : w.pairs) largest = std::max(largest, Float(abs(p.b[0].approx)));
  // An exact sum has to equal the limit. Otherwise the gap is measured against the largest number
  // involved, because large coefficients may cancel: with 1000 and -1000 and a limit of 0, a gap
  // up to 1e-6 is accepted, which a bound relative to 0 would refuse.
  const bool agree = sum.q ? *sum.q == initial && sum.c == 1 : gap <= largest * Float("1e-9");
  document.AddParagraph(
      {Text("dalla formula, in t = 0 restano i coefficienti dei termini di grado 1: "),
       Formula(Eq(values.size() > 1
                      ? std::vector<Math>{Row({f_name, Parenthesised(Number("0"))}), SumMath(named), SumMath(values),
                                          ScalarMath(sum)}
                      : std::vector<Math>{Row({f_name, Parenthesised(Number("0"))}), SumMath(named), ScalarMath(sum)})),
       Text(agree ? ": i due valori coincidono" : ": i due valori non coincidono")});
  // The final value.
  std::vector<PoleInfo> poles;
  for (const NamedRoot& r : AllRealRoots(w, names)) {
    poles.push_back(
        {Equation(Identifier("S"), ValueMath(r.root->root)), Of(r.root->root), r.root->multiplicity, false});
  }
  for (const WorkedPair& p : w.pairs) {
    // The two real roots of a shared trinomial are in the list already.
    if (!p.shared.empty()) continue;
    const PairRoots r = RootsOf(p);
    poles.push_back({Equation(Identifier("S"), PairRootsMath(r.alpha, r.omega)), r.alpha, p.multiplicity, true});
  }
  const Math limit = Row({Identifier("lim"), Operator(" "), Identifier("S"), Operator("\u00b7"), work.function});
  // The theorem needs all poles in the left half-plane, except for a simple one at 0. The first
  // pole that breaks this is named and ends the section, so the code after the loop can rely on
  // it.
  for (const PoleInfo& pole : poles) {
    const Float size = abs(Approx(pole.real_part));
    std::string why;
    const std::string f = PlainText(work.time_function);
    // A positive real part makes f(t) grow, a pair adding the oscillation. On the imaginary axis a
    // pair fails at any multiplicity, but a real pole, which is then at 0, fails only when
    // repeated.
    if (!IsZeroPart(pole.real_part, size) && !IsNegative(pole.real_part)) {
      why = pole.pair ? " ha parte reale positiva: " + f + " oscilla crescendo senza limite"
                      : " ha parte reale positiva: " + f + " cresce senza limite";
    } else if (IsZeroPart(pole.real_part, size) && pole.pair) {
      why = " sta sull'asse immaginario: " + f + " oscilla senza smorzarsi";
    } else if (IsZeroPart(pole.real_part, size) && pole.multiplicity > 1) {
      why = " \u00e8 multiplo: " + f + " cresce come una potenza di t";
    }
    if (why.empty()) continue;
    document.AddParagraph(
        {Text("valore finale: il teorema non si applica, perch\u00e9 il polo "), Formula(pole.where), Text(why)});
    return;
  }
  // Poles in the left half-plane, and perhaps a simple one at 0.
  const bool at_zero = d.At(0) == 0;
  // With a pole at 0, D has no constant and D'(0) is its coefficient of S. That is not 0, as a
  // repeated pole at 0 has already returned above. For (S + 6)/(S^2 + 2S) the limit is 6/2 = 3.
  const Rational final = at_zero ? n.At(0) / d.At(1) : Rational(0);
  document.AddParagraph(
      {Text(at_zero ? "valore finale (un polo semplice in 0, gli altri a parte reale negativa): "
                    : "valore finale (i poli hanno parte reale negativa): "),
       Formula(Eq({limit})), Text(" per S \u2192 0: "),
       Formula(at_zero ? Eq({Fraction(At("N", Number("0")), At("D'", Number("0"))), RationalMath(final)})
                       : RationalMath(final)),
       Text(at_zero ? "; dalla formula, per t \u2192 \u221e ogni termine tende a 0 tranne quello del polo in 0, "
                      "il suo residuo: "
                    : "; dalla formula, per t \u2192 \u221e ogni termine tende a 0: "),
       Formula(at_zero ? ScalarMath([&] {
         for (const WorkedRealRoot& g : w.real_roots) {
           if (g.root.exact == Rational(0)) return Of(g.residues[0]);
         }
         return Exactly(0);
       }())
                       : Number("0"))});
}

}  // namespace

// The formulas made here live in the pool, so the FormulaScope around this call has to last until
// the document is written.
Work MakeWork(std::string name, const RationalFunction& f) {
  Work work;
  work.name = name;
  work.f = f;
  // "F1(S)" as F with the index 1, and its f1(t).
  std::string index;
  // More than four characters means that something stands between F and "(S)": "F12(S)" has six,
  // and substr(1, 2) gives "12", while "F(S)" has no index. What stands there has to begin with a
  // number, since std::stoi throws otherwise.
  if (name.size() > 4 && name[0] == 'F' && name.ends_with("(S)")) index = name.substr(1, name.size() - 4);
  if (!index.empty()) {
    work.function = Row({Indexed("F", std::stoi(index)), Parenthesised(Identifier("S"))});
    // Both forms are a row that begins with the name of the function: AddChecks takes its first
    // part to write f at 0.
    work.time_function = Row({Indexed("f", std::stoi(index)), Parenthesised(Identifier("t"))});
  } else {
    work.function = Row({Identifier(name)});
    work.time_function = Row({Identifier("f"), Parenthesised(Identifier("t"))});
  }
  // A zero denominator has no expansion, so worked keeps its default value and AddSolution must
  // not be run on it, unless the numerator is 0 too.
  if (!f.denominator.IsZero()) work.worked = ExpandWorked(f);
  return work;
}

void AddSolution(Document& document, const Work& work) {
  // Zero has no poles to show, so the sections on factors and coefficients are left out and the
  // inverse takes the number 2.
  if (work.f.numerator.IsZero()) {
    document.AddHeading("2. L'antitrasformata");
    document.AddParagraph({Text("F(S) = 0 non ha termini: "), Formula(Eq({work.time_function, Number("0")}))});
    return;
  }
  // Named once and handed to the sections, so that R1 or B1 means the same coefficient in them.
  // The calls below follow the numbers written in the headings, and the text of each section
  // builds on those before it.
  const Names names = Named(work.worked);
  AddFactored(document, work, names);
  AddForm(document, work, names);
  AddCoefficients(document, work, names);
  AddEntryTerms(document, work);
  AddInverse(document, work, names);
  AddChecks(document, work, names);
}

}  // namespace expansion::steps
