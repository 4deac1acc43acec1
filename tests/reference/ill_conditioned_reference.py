#!/usr/bin/python3
"""The true responses of ill-conditioned functions, for
tests/e2e/test_ill_conditioned.py, worked out with sympy and mpmath
independently of the program (Debian's python3-sympy and python3-mpmath;
run with /usr/bin/python3).

Each case is a function (or two) given whole, as the command line takes it,
or typed by hand as the entry's answers, and a final instant tf. The
function is taken exactly as given: every decimal is the rational it
spells. Its denominator is factored over the rationals (sympy); the root of
a linear factor is exact, those of a quadratic come from the formula, those
of a higher factor from mpmath's polyroots. At every root r of multiplicity
m the Taylor coefficients g_j of g(S) = (S - r)^m F(S) give the residues of
F(S) e^(S t), so that

    f(t) = sum over r of e^(r t) sum_{j < m} g_j t^(m-1-j) / (m-1-j)!

at the 201 instants t_i = i tf / 200. Close roots make these residues
huge and their sum small, so the sums are formed with enough digits for
the cancellation (the work is done twice, at two precisions, and the two
must agree to 50 digits of the curve's largest value); the values are
written with 22 significant digits.

    /usr/bin/python3 tests/reference/ill_conditioned_reference.py

writes tests/data/ill_conditioned_reference.txt:

    case <name>
    group <the test class>
    known_fault              (the program draws this one wrong today)
    whole <F>                (one line a function: the command line's argument)
    answer <text>            (or: the entry's answers by hand, one a line)
    final <tf>
    sample <t> <f1> [<f2>]   (201 lines)
    end

A case that the program draws wrong today is listed in KNOWN_FAULTS: the
end-to-end test reports it and does not fail on it. Once the program draws
it right, its name comes out of KNOWN_FAULTS and the table is written again.
"""
import os
from fractions import Fraction

import mpmath
import sympy
from sympy.parsing.sympy_parser import (convert_xor, implicit_multiplication_application, parse_expr, rationalize,
                                        standard_transformations)

S = sympy.Symbol("S")
TRANSFORMATIONS = standard_transformations + (convert_xor, rationalize, implicit_multiplication_application)
PRECISIONS = (400, 480)  # working digits: the results at both must agree
AGREEMENT = mpmath.mpf(10) ** -50  # of the curve's largest absolute value
WRITTEN_DIGITS = 22
SAMPLES = 201


def parse(text):
    return parse_expr(text, local_dict={"S": S, "s": S}, transformations=TRANSFORMATIONS)


def q(text):
    """The rational a decimal text spells."""
    return sympy.Rational(Fraction(text))


# ---- cases -------------------------------------------------------------------

def hand(*functions):
    """The entry's answers for one or two functions, each given as
    (real-pole terms [(pole, multiplicity, residue)], trinomials
    [(M, N, multiplicity, B, C)]), all as texts."""
    answers = [str(len(functions))]
    for reals, trinomials in functions:
        assert len(reals) <= 5 and len(trinomials) <= 5
        answers.append(str(len(reals)))
        for pole, m, residue in reals:
            assert 1 <= int(m) <= len(reals), "a multiplicity is at most the number of terms"
            answers += [pole, m, residue]
        answers.append(str(len(trinomials)))
        for M, N, m, B, C in trinomials:
            assert 1 <= int(m) <= len(trinomials), "a multiplicity is at most the number of terms"
            answers += [M, N, m, B, C]
    return {"hand": functions, "answers": answers}


def whole(*texts):
    return {"whole": list(texts)}


def hand_function(reals, trinomials):
    f = sympy.Integer(0)
    for pole, m, residue in reals:
        f += q(residue) / (S - q(pole)) ** int(m)
    for M, N, m, B, C in trinomials:
        f += (q(B) * S + q(C)) / (S ** 2 + q(M) * S + q(N)) ** int(m)
    return f


def zeros(pole, count):
    """Terms of residue 0, so that a term of high multiplicity is allowed."""
    return [(pole, "1", "0")] * count


E30 = "1.000000000000000000000000000001"  # 1 + 1e-30

# Every case: (name, group, the function(s), tf).
CASES = [
    # Textbook functions.
    ("squared pair", "Textbook", whole("768/(S^2 + 6S + 25)^2"), "3"),
    ("pole and pair", "Textbook", whole("(S + 3)/((S + 1)(S^2 + 2S + 5))"), "8"),
    ("pole at zero and pair", "Textbook", whole("10(S + 2)/(S^3 + 4S^2 + 5S)"), "4"),
    ("three poles", "Textbook", whole("(2S^2 + 3)/(S(S + 1)(S + 4))"), "6"),
    ("pair twice", "Textbook", whole("(S + 3)/(S^2 + 2S + 5)^2"), "6"),
    ("fivefold pole", "Textbook", whole("(S^2 + 1)/(S + 2)^5"), "4"),
    ("undamped pair and step", "Textbook", whole("5/(S(S^2 + 4))"), "9"),
    ("double pole and pair", "Textbook", whole("(S + 1)/((S + 2)^2 (S^2 + 2S + 2))"), "7"),
    ("cubic with three real roots", "Textbook", whole("1/(S^3 + 6S^2 + 11S + 6.5)"), "5"),
    ("two functions", "Textbook", whole("(S + 3)/((S + 1)(S^2 + 2S + 5))", "10(S + 2)/(S^3 + 4S^2 + 5S)"), "4"),
    ("one pole by hand", "Textbook", hand(([("-1", "1", "1")], [])), "1"),
    ("pole and pair by hand", "Textbook", hand(([("-1", "1", "1")], [("2", "5", "1", "1", "3")])), "5"),
    # Real roots close together, given whole: residues of 1/eps^4 that cancel.
    ("double and simple 1e-6 apart", "CloseRealRoots", whole("1/((S+1)^2 (S+1.000001))"), "9"),
    ("triple and double 1e-3 apart", "CloseRealRoots", whole("1/((S+1)^3 (S+1.001)^2)"), "9"),
    ("triple and double 1e-6 apart", "CloseRealRoots", whole("1/((S+1)^3 (S+1.000001)^2)"), "9"),
    ("triple and double 1e-9 apart", "CloseRealRoots", whole("1/((S+1)^3 (S+1.000000001)^2)"), "9"),
    ("two simple 1e-30 apart", "CloseRealRoots", whole("1/((S+1)(S+" + E30 + "))"), "9"),
    ("two fivefold 1e-3 apart in a trinomial", "CloseRealRoots", whole("1/(S^2 + 2.001S + 1.001)^5"), "9"),
    # The same, typed by hand.
    ("triple and double 1e-6 apart by hand", "CloseRealRootsByHand",
     hand(([("-1.000001", "1", "-3e24"), ("-1.000001", "2", "-1e18"), ("-1", "1", "3e24"), ("-1", "2", "-2e18"),
            ("-1", "3", "1e12")], [])), "9"),
    ("triple and double 1e-9 apart by hand", "CloseRealRootsByHand",
     hand(([("-1.000000001", "1", "-3e36"), ("-1.000000001", "2", "-1e27"), ("-1", "1", "3e36"),
            ("-1", "2", "-2e27"), ("-1", "3", "1e18")], [])), "9"),
    ("two simple 1e-30 apart by hand", "CloseRealRootsByHand",
     hand(([("-1", "1", "-1e30"), ("-" + E30, "1", "1e30")], [])), "9"),
    ("fivefold poles 1e-3 apart cancelling", "CloseRealRootsByHand",
     hand(([("-1", "5", "1"), ("-1.001", "5", "-1")] + zeros("-1", 3), [])), "9"),
    ("fivefold poles 1e-9 apart cancelling", "CloseRealRootsByHand",
     hand(([("-1", "5", "1"), ("-1.000000001", "5", "-1")] + zeros("-1", 3), [])), "9"),
    ("fivefold poles 1e-30 apart cancelling", "CloseRealRootsByHand",
     hand(([("-1", "5", "1"), ("-" + E30, "5", "-1")] + zeros("-1", 3), [])), "9"),
    ("fivefold trinomial roots 1e-9 apart", "CloseRealRootsByHand",
     hand(([], [("2.000000001", "1.000000001", "5", "0", "1")] + [("2.000000001", "1.000000001", "1", "0", "0")] * 4)),
     "9"),
    ("fivefold trinomial roots 1e-30 apart", "CloseRealRootsByHand",
     hand(([], [("2.000000000000000000000000000001", E30, "5", "0", "1")]
           + [("2.000000000000000000000000000001", E30, "1", "0", "0")] * 4)), "9"),
    # Complex pairs close together.
    ("pairs 1e-8 apart", "ClosePairs", whole("1/((S^2+2S+5)(S^2+2S+5.00000001))"), "6"),
    ("pairs 1e-10 apart", "ClosePairs", whole("1/((S^2+2S+5)(S^2+2S+5.0000000001))"), "6"),
    ("pairs 1e-12 apart", "ClosePairs", whole("1/((S^2+2S+5)(S^2+2S+5.000000000001))"), "6"),
    ("pairs 1e-30 apart", "ClosePairs", whole("1/((S^2+2S+5)(S^2+2S+5+1e-30))"), "6"),
    ("pairs 1e-12 apart by hand", "ClosePairs",
     hand(([], [("2", "5", "1", "0", "1e12"), ("2", "5.000000000001", "1", "0", "-1e12")])), "6"),
    ("pairs 1e-30 apart by hand", "ClosePairs",
     hand(([], [("2", "5", "1", "0", "1e30"), ("2", "5.000000000000000000000000000001", "1", "0", "-1e30")])),
     "6"),
    # Perfect squares and cancelled roots typed with decimals.
    ("perfect square 0.2 0.01", "TypedSquares", hand(([], [("0.2", "0.01", "1", "0", "1")])), "9"),
    ("perfect square 1.4 0.49", "TypedSquares", hand(([], [("1.4", "0.49", "1", "1", "0")])), "9"),
    ("perfect square 1.4 0.49 cubed", "TypedSquares",
     hand(([], [("1.4", "0.49", "3", "1", "0.7"), ("1.4", "0.49", "1", "0", "1"), ("1.4", "0.49", "1", "1", "1")])),
     "9"),
    ("cancelled root 5.6001 7.84028", "TypedSquares", hand(([], [("5.6001", "7.84028", "1", "1", "2.8")])), "3"),
    ("cancelled roots given whole", "TypedSquares", whole("(S + 2.8)/(S^2 + 5.6001S + 7.84028)"), "3"),
    # Fifteen distinct real poles in a short window.
    ("fifteen poles by hand", "ManyPoles",
     hand(([("-1.5", "1", "2.5"), ("-3.25", "1", "-1.75"), ("-7.1", "1", "4.2"), ("-12.6", "1", "-0.8"),
            ("-20.05", "1", "3.3")],
           [("5.1", "6.5", "1", "1.5", "-2"), ("11.3", "31.5", "1", "-2.25", "7"),   # roots 2.6 2.5; 7 4.5
            ("18.7", "87.3", "1", "0.75", "3.5"), ("27.9", "193.5", "1", "3", "-11"),  # 9.7 9; 15 12.9
            ("45.5", "517.5", "1", "-1.2", "40")])),                                # 23 22.5
     "0.2"),
    ("fifteen poles given whole", "ManyPoles",
     whole("2.5/(S+1.5) - 1.75/(S+3.25) + 4.2/(S+7.1) - 0.8/(S+12.6) + 3.3/(S+20.05)"
           " + (1.5S - 2)/((S+2.6)(S+2.5)) + (-2.25S + 7)/((S+7)(S+4.5)) + (0.75S + 3.5)/((S+9.7)(S+9))"
           " + (3S - 11)/((S+15)(S+12.9)) + (-1.2S + 40)/((S+23)(S+22.5))"), "0.2"),
    # More real-pole terms than the entry takes: the roots left over in
    # trinomials, one alone with another root's factor or with S.
    ("fivefold pole and one more given whole", "ManyPoles", whole("1/((S+1)^5 (S+2))"), "9"),
    ("six poles given whole", "ManyPoles", whole("1/((S+1)(S+2)(S+3)(S+4)(S+5)(S+6))"), "6"),
    ("six close poles given whole", "ManyPoles",
     whole("1/((S+1)(S+1.00001)(S+1.00002)(S+1.00003)(S+1.00004)(S+1.00005))"), "9"),
    ("triple pole at 0 and two double given whole", "ManyPoles", whole("(S^2+1)/(S^3 (S+1)^2 (S+2)^2)"), "5"),
    ("six irrational poles given whole", "ManyPoles", whole("1/((S^2-2)(S^2-3)(S^2-5))"), "2"),
    # Roots 15 orders of magnitude apart.
    ("trinomial 1e15 -1e15 by hand", "WideRoots", hand(([], [("1e15", "-1e15", "1", "1e15", "1e15")])), "5"),
    ("pole 1e7 and 1e-7 given whole", "WideRoots", whole("S/(S^2 + 1e7 S + 1)"), "5e-6"),
    ("pole 1e7 and 1e-7 by hand", "WideRoots", hand(([], [("1e7", "1", "1", "1", "0")])), "5e-6"),
    # The worst that the entry takes: both functions of fivefold close roots.
    ("two functions of close fivefold roots", "Worst",
     whole("1/(S^2 + 2.001S + 1.001)^5", "1/((S+1)^3 (S+1.000000001)^2)"), "9"),
    ("two functions of degree 15 of close roots", "Worst",
     whole("1/((S+1)^3 (S+1.000000001)^2 (S^2+2S+5)^3 (S^2+2S+5.000000001)^2)",
           "1/((S+2)^3 (S+2.000000001)^2 (S^2+4S+13)^3 (S^2+4S+13.000000001)^2)"), "9"),
    ("two functions of close fivefold roots by hand", "Worst",
     hand(([], [("2.000000001", "1.000000001", "5", "0", "1")] + [("2.000000001", "1.000000001", "1", "0", "0")] * 4),
          ([("-1", "5", "1"), ("-1.000000001", "5", "-1")] + zeros("-1", 3), [])), "9"),
]

# The cases that the program draws wrong today (largest error over 1e-10 of
# the curve's largest absolute value).
KNOWN_FAULTS = set()


# ---- the truth ---------------------------------------------------------------

def function_of(case):
    if "whole" in case:
        return [parse(text) for text in case["whole"]]
    return [hand_function(reals, trinomials) for reals, trinomials in case["hand"]]


def roots_of(denominator):
    """[(root, multiplicity)] at the working precision; leading coefficient."""
    poly = sympy.Poly(denominator, S, domain="QQ")
    lead, factors = poly.factor_list()
    roots = []
    for factor, m in factors:
        coeffs = [sympy.Rational(c) for c in factor.all_coeffs()]
        lc = coeffs[0]
        coeffs = [c / lc for c in coeffs]
        lead *= lc ** m
        mp = [mpmath.mpf(c.p) / c.q for c in coeffs]
        if len(mp) == 2:
            found = [-mp[1]]
        elif len(mp) == 3:
            disc = mp[1] ** 2 - 4 * mp[2]
            root = mpmath.sqrt(mpmath.mpc(disc))
            # the larger root first, the other from the product: no cancellation
            big = (-mp[1] - root) / 2 if mpmath.re(mp[1]) >= 0 else (-mp[1] + root) / 2
            found = [big, mp[2] / big]
        else:
            found = mpmath.polyroots(mp, maxsteps=500, extraprec=mpmath.mp.prec)
        roots += [(r, m) for r in found]
    return mpmath.mpf(lead.p) / lead.q, roots


def series_mul(a, b, n):
    return [mpmath.fsum(a[i] * b[k - i] for i in range(k + 1)) for k in range(n)]


def taylor_poly(coeffs, r, n):
    """Taylor coefficients at r (first n) of the polynomial with the given
    coefficients (highest first)."""
    out = []
    c = list(coeffs)
    for _ in range(n):
        value = mpmath.mpf(0)
        derived = []
        degree = len(c) - 1
        for i, a in enumerate(c):
            value = value * r + a
        out.append(value)
        # the next coefficient: the derivative over its order
        derived = [a * (degree - i) for i, a in enumerate(c[:-1])]
        c = derived
        if not c:
            break
    for k in range(len(out)):
        out[k] /= mpmath.factorial(k)
    return out + [mpmath.mpf(0)] * (n - len(out))


def reciprocal_linear_power(d, m, n):
    """Taylor coefficients in h of 1/(d + h)^m."""
    return [mpmath.binomial(-m, k) * d ** (-m - k) for k in range(n)]


def response(expression, times):
    numerator, denominator = sympy.fraction(sympy.together(expression))
    numerator = sympy.Poly(sympy.expand(numerator), S, domain="QQ")
    lead, roots = roots_of(sympy.expand(denominator))
    num = [mpmath.mpf(c.p) / c.q for c in (sympy.Rational(x) for x in numerator.all_coeffs())]
    parts = []  # (root, [residue of 1/(S - r)^k, k = 1 ... m])
    for i, (r, m) in enumerate(roots):
        g = taylor_poly(num, r, m)
        for j, (other, mo) in enumerate(roots):
            if j != i:
                g = series_mul(g, reciprocal_linear_power(r - other, mo, m), m)
        g = [x / lead for x in g]
        parts.append((r, [g[m - k] for k in range(1, m + 1)]))
    values = []
    for t in times:
        total = mpmath.mpc(0)
        for r, residues in parts:
            total += mpmath.exp(r * t) * mpmath.fsum(
                residues[k - 1] * t ** (k - 1) / mpmath.factorial(k - 1) for k in range(1, len(residues) + 1))
        values.append(total)
    return values


def responses(case, tf):
    curves = None
    for dps in PRECISIONS:
        mpmath.mp.dps = dps
        tfv = mpmath.mpf(tf.p) / tf.q
        times = [tfv * i / (SAMPLES - 1) for i in range(SAMPLES)]
        now = [response(f, times) for f in function_of(case)]
        if curves is not None:
            for old, new in zip(curves, now):
                largest = max(abs(v) for v in new)
                worst = max(abs(a - b) for a, b in zip(old, new))
                assert worst <= AGREEMENT * largest, "the two precisions disagree"
                assert max(abs(mpmath.im(v)) for v in new) <= AGREEMENT * largest, "a curve is not real"
        curves = now
    return times, [[mpmath.re(v) for v in curve] for curve in curves]


def text(x):
    return mpmath.nstr(x, WRITTEN_DIGITS, min_fixed=-4, max_fixed=6) if x != 0 else "0"


def main():
    names = [name for name, *_ in CASES]
    assert len(set(names)) == len(names)
    assert KNOWN_FAULTS <= set(names)
    out = ["# The true responses of ill-conditioned functions: tests/reference/ill_conditioned_reference.py "
           "(sympy, mpmath)."]
    for name, group, case, tf in CASES:
        times, curves = responses(case, q(tf))
        out += ["case " + name, "group " + group]
        if name in KNOWN_FAULTS:
            out.append("known_fault")
        out += ["whole " + t for t in case.get("whole", [])]
        out += ["answer " + a for a in case.get("answers", [])]
        out.append("final " + tf)
        for i, t in enumerate(times):
            out.append(" ".join(["sample", text(t)] + [text(c[i]) for c in curves]))
        out.append("end")
    path = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data", "ill_conditioned_reference.txt")
    with open(path, "w") as f:
        f.write("\n".join(out) + "\n")


if __name__ == "__main__":
    main()
