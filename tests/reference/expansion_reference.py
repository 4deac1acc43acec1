#!/usr/bin/python3
"""Reference partial fractions for tests/expansion_test.cpp, worked out with
sympy and mpmath independently of the program (Debian's python3-sympy and
python3-mpmath; run with /usr/bin/python3).

sympy's apart splits F(S) over the rationals; a factor that does not split
there further (a quadratic with two irrational real roots, a cubic) is split
over its roots with apart(full=True), its roots evaluated to 40 digits, and
a conjugate pair of simple roots folded into one trinomial. The terms are
written in the order the program gives them: real poles by ascending pole,
each with k = 1 ... m; trinomials by the ascending real part of their roots.

    /usr/bin/python3 tests/reference/expansion_reference.py

writes tests/data/expansion_reference.txt:

    case <name>
    expr <expression as typed>
    real <pole> <k> <residue>
    trin <M> <N> <k> <B> <C>
    end
"""
import os

import mpmath
import sympy
from sympy.parsing.sympy_parser import (convert_xor, implicit_multiplication_application, parse_expr, rationalize,
                                        standard_transformations)

mpmath.mp.dps = 50
S = sympy.Symbol("S")
DIGITS = 30

CASES = [
    # Textbook exercises.
    ("squared pair", "768/(S^2 + 6S + 25)^2"),
    ("pole and pair", "(S + 3)/((S + 1)(S^2 + 2S + 5))"),
    ("pole at zero and pair", "10(S + 2)/(S^3 + 4S^2 + 5S)"),
    ("three poles", "(2S^2 + 3)/(S(S + 1)(S + 4))"),
    # Repeated complex pairs, k = 2 ... 5.
    ("pair twice", "(S + 3)/(S^2 + 2S + 5)^2"),
    ("pair three times", "(2S^3 - S + 7)/(S^2 + 2S + 5)^3"),
    ("pair four times", "(S^5 + 1)/(S^2 + 0.5S + 4)^4"),
    ("pair five times", "(S + 3)/(S^2 + 2S + 5)^5"),
    ("two pairs repeated", "(S^3 + 2)/((S^2 + 1)^2 (S^2 + 4S + 13)^3)"),
    # A real root of multiplicity 5.
    ("fivefold pole", "(S^2 + 1)/(S + 2)^5"),
    ("fivefold pole at a half", "(3S^4 - S)/(2S + 1)^5"),
    # Distinct roots 1e-6 apart.
    ("double and simple 1e-6 apart", "1/((S + 1)^2 (S + 1.000001))"),
    ("two simple 1e-6 apart", "(S + 2)/((S + 1)(S + 1.000001))"),
    ("pairs 1e-6 apart", "1/((S^2 + 2S + 5)(S^2 + 2S + 5.000001))"),
    # Roots from 1e-3 to 1e3.
    ("poles 1e-3 to 1e3", "1/((S + 0.001)(S + 1)(S + 1000))"),
    ("wide pair and slow pole", "(S + 1)/((S + 0.001)^2 (S^2 + 20S + 1e6))"),
    ("fast double pole", "1e6/((S + 1000)^2 (S + 0.001))"),
    # Irrational roots.
    ("cubic with three real roots", "1/(S^3 - 3S + 1)"),
    ("cubic with three real roots and numerator", "(S + 2)/(S^3 - 7S + 7)"),
    ("irrational quadratic", "(S + 1)/(S^2 - 2)"),
    ("cubic with a pair", "1/(S^3 + 2)"),
    ("quartic of two irrational pairs", "1/(S^4 + 1)"),
    # A pole at 0 beside one a millionth from it and a pair.
    ("pole at zero and one 1e-6 from it", "(-0.5S^2 - 6.2S - 0.0573)/(S (S^2 + 16.4S + 68.9824)(S - 0.000001))"),
    ("pole at zero among many", "(0.2S - 6)/((S^2 + 9.4S + 69)^3 (S^2 - 8S + 32)(S + 1)(S + 1.000001)"
     "(S^2 - 0.0892S + 0.00528392) S)"),
    # More real-pole terms than the entry takes: the five slowest poles keep
    # theirs, two more share a trinomial, one alone borrows another's factor.
    ("six poles", "1/((S + 1)(S + 2)(S + 3)(S + 4)(S + 5)(S + 6))"),
    ("seven poles", "(S^2 + 1)/((S + 1)(S + 2)(S + 3)(S + 4)(S + 5)(S + 6)(S + 7))"),
    ("eight poles", "1/((S^2 - 1)(S^2 - 4)(S^2 - 9)(S^2 - 16))"),
    # Decimals and exponents as the entry takes them.
    ("decimals", "(.5S + 3.)/((S + 2.5E-1)(S^2 + 1e-2S + 4))"),
    # The same F three ways.
    ("same F factored", "(S + 3)/((S + 1)(S^2 + 2S + 5))"),
    ("same F expanded", "(S + 3)/(S^3 + 3S^2 + 7S + 5)"),
    ("same F as a sum", "0.5/(S + 1) + (-0.5S + 0.5)/(S^2 + 2S + 5)"),
    ("the largest F", "(S^4 + 3S + 1)/((S^2 + 2S + 5)^2 (S^2 + 4S + 13)^3 (S + 1)^2 (S + 3)^3)"),
    ("a fivefold pair and a fivefold pole", "(S + 3)/((S^2 + 2S + 5)^5 (S + 1)^5)"),
    ("the same multiplied out", "(S + 3)/(S^15 + 15S^14 + 125S^13 + 715S^12 + 3085S^11 + 10483S^10 + 28745S^9 + "
     "64335S^8 + 117875S^7 + 175965S^6 + 211207S^5 + 199025S^4 + 141375S^3 + 70625S^2 + 21875S + 3125)"),
]

TRANSFORMATIONS = standard_transformations + (convert_xor, rationalize, implicit_multiplication_application)


def parse(text):
    return parse_expr(text, local_dict={"S": S, "s": S}, transformations=TRANSFORMATIONS)


def num(x):
    return mpmath.mpmathify(sympy.N(x, 50))


def split(expression):
    """(real groups {root: {k: R}}, trinomial list [(M, N, k, B, C)])."""
    reals = {}
    pairs = {}  # (M, N) -> {k: (B, C)}
    trinomials = []
    for term in sympy.Add.make_args(sympy.apart(sympy.together(expression), S)):
        numerator, denominator = sympy.fraction(sympy.factor_terms(term))
        base, k = denominator.as_base_exp() if not denominator.is_Mul else (None, None)
        if base is None:  # a constant times a power
            factors = [f for f in denominator.as_ordered_factors() if f.has(S)]
            assert len(factors) == 1, term
            constant = sympy.simplify(denominator / factors[0])
            numerator = numerator / constant
            base, k = factors[0].as_base_exp()
        p = sympy.Poly(base, S)
        lead = p.LC()
        p = sympy.Poly(base / lead, S)
        numerator = sympy.expand(numerator / lead**k)
        if p.degree() == 1:
            root = num(-p.all_coeffs()[1])
            reals.setdefault(sympy.Rational(-p.all_coeffs()[1]), {})[int(k)] = num(numerator)
        elif p.degree() == 2 and sympy.discriminant(p) < 0:
            _, m, n = p.all_coeffs()
            q = sympy.Poly(numerator, S)
            b = q.coeff_monomial(S)
            c = q.coeff_monomial(1)
            pairs.setdefault((m, n), {})[int(k)] = (num(b), num(c))
        else:
            assert k == 1, "the reference folds only simple irrational roots"
            for root in sympy.Poly(p, S).all_roots():
                r = mpmath.mpc(num(sympy.re(root)), num(sympy.im(root)))
                # The residue of numerator/p at the simple root r.
                a = mpmath.mpmathify(sympy.N((numerator / sympy.diff(p.as_expr(), S)).subs(S, root), 50))
                if sympy.im(root) == 0:
                    reals.setdefault(root, {})[1] = mpmath.re(a)
                elif mpmath.im(r) > 0:
                    # a/(S-r) + conj(a)/(S-conj r) = (2 Re a S - 2 Re(a conj r)) / (S^2 - 2 Re r S + |r|^2)
                    trinomials.append([-2 * mpmath.re(r), abs(r) ** 2, 1, 2 * mpmath.re(a),
                                       -2 * mpmath.re(a * mpmath.conj(r))])
    for (m, n), by_k in pairs.items():
        zero = (mpmath.mpf(0), mpmath.mpf(0))
        for k in range(1, max(by_k) + 1):
            trinomials.append([num(m), num(n), k] + list(by_k.get(k, zero)))
    real_list = []
    for root, by_k in reals.items():
        m = max(by_k)
        real_list.append((num(root), [by_k.get(k, mpmath.mpf(0)) for k in range(1, m + 1)]))
    real_list.sort(key=lambda g: g[0])
    return real_list, trinomials


def fold_pairs(real_list, trinomials):
    """The textbook's shape when the simple real poles are more than the
    entry's five real-pole terms: the five nearest the imaginary axis keep
    theirs, the others share trinomials two by two in that order, and one
    left alone takes the factor of the first that kept its term (with the
    coefficient 0 there)."""
    if sum(len(r) for _, r in real_list) <= 5:
        return real_list, trinomials
    assert all(len(r) == 1 for _, r in real_list), "the reference folds only simple real poles"
    order = sorted(real_list, key=lambda g: (abs(g[0]), g[0]))
    kept, rest = order[:5], order[5:]
    while len(rest) >= 2:
        (a, [ra]), (b, [rb]) = rest[0], rest[1]
        rest = rest[2:]
        trinomials.append([-(a + b), a * b, 1, ra + rb, -(ra * b + rb * a)])
    if rest:
        (a, [ra]), c = rest[0], kept[0][0]
        trinomials.append([-(a + c), a * c, 1, ra, -ra * c])
    return sorted(kept, key=lambda g: g[0]), trinomials


def fmt(x):
    x = mpmath.mpf(x)
    return "0" if x == 0 else mpmath.nstr(x, DIGITS, min_fixed=1, max_fixed=0)


def main():
    lines = ["# Reference partial fractions: tests/reference/expansion_reference.py (sympy, mpmath)."]
    for name, text in CASES:
        real_list, trinomials = fold_pairs(*split(parse(text)))
        # A trinomial's roots' real part is -M/2; the program orders by it, then by N.
        trinomials.sort(key=lambda t: (-t[0] / 2, t[1], t[2]))
        lines.append("case " + name)
        lines.append("expr " + text)
        for pole, residues in real_list:
            for k, r in enumerate(residues, start=1):
                lines.append("real %s %d %s" % (fmt(pole), k, fmt(r)))
        for m, n, k, b, c in trinomials:
            lines.append("trin %s %s %d %s %s" % (fmt(m), fmt(n), k, fmt(b), fmt(c)))
        lines.append("end")
    path = os.path.join(os.path.dirname(__file__), "..", "data", "expansion_reference.txt")
    with open(path, "w") as out:
        out.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
