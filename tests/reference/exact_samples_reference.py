#!/usr/bin/python3
"""Reference samples of whole functions whose partial fractions cancel.

For every case of the table below it writes the 201 values of the inverse
Laplace transform at the instants t_i = (i*tf)/200 (computed in double
precision, as the program computes its time grid) to
tests/data/exact_samples_reference.txt, for tests/sampling_test.cpp.

A case is a function as the program is given it: an F(S) on the command
line (its poles and numerator written out here by hand), or terms typed
into the entry as decimals, each meaning exactly the decimal typed. The
values are the residues of F(s) e^(s t) at its poles, worked out with
mpmath at 120 digits from exact rationals (a perfect square typed with
decimals is a double root), and written with 25 significant digits.

Run with Debian's interpreter and python3-mpmath:
    /usr/bin/python3 tests/reference/exact_samples_reference.py
"""

import os
from fractions import Fraction

import mpmath
from mpmath import mp, mpf, mpc

HERE = os.path.dirname(os.path.abspath(__file__))
OUTPUT = os.path.join(HERE, "..", "data", "exact_samples_reference.txt")

mp.dps = 120


def F(text):
    return Fraction(text)


def M(x):
    """An exact value at the working precision."""
    if isinstance(x, Fraction):
        return mpf(x.numerator) / mpf(x.denominator)
    return x


def series_of_inverse_power(d, m, order):
    """Taylor coefficients in u of (d + u)^(-m), u^0 ... u^order."""
    out = []
    for n in range(order + 1):
        out.append(mpmath.binomial(-m, n) * d ** (-m - n))
    return out


def multiply(a, b, order):
    c = [mpc(0)] * (order + 1)
    for i, x in enumerate(a):
        for j, y in enumerate(b):
            if i + j <= order:
                c[i + j] += x * y
    return c


def residue_sum(numerator, poles, t):
    """Sum over the poles p (multiplicity m) of Res F(s) e^(s t), where
    F = numerator(s) / prod (s - p)^m; numerator: coefficients from S^0."""
    total = mpc(0)
    for j, (p, m) in enumerate(poles):
        order = m - 1
        # e^(s t) = e^(p t) sum (t u)^n / n!
        series = [mpmath.exp(p * t) * t ** n / mpmath.factorial(n) for n in range(order + 1)]
        # the numerator about p
        num = [mpc(0)] * (order + 1)
        for n in range(order + 1):
            # n-th Taylor coefficient of the polynomial at p
            num[n] = sum(mpmath.binomial(i, n) * c * p ** (i - n) for i, c in enumerate(numerator) if i >= n)
        series = multiply(series, num, order)
        for i, (q, mq) in enumerate(poles):
            if i != j:
                series = multiply(series, series_of_inverse_power(p - q, mq, order), order)
        total += series[order]
    return total


def trinomial_poles(m, n, k):
    """The poles of (S^2 + m S + n)^k with exact m, n (Fractions)."""
    disc = m * m - 4 * n
    alpha = -M(m) / 2
    if disc == 0:
        return [(mpc(alpha), 2 * k)]
    root = mpmath.sqrt(mpc(M(disc))) / 2
    return [(alpha + root, k), (alpha - root, k)]


def typed_value(terms, t):
    """terms: ('pole', p, k, R) or ('trin', M, N, k, B, C), all Fractions."""
    total = mpc(0)
    for term in terms:
        if term[0] == "pole":
            _, p, k, r = term
            total += M(r) * t ** (k - 1) * mpmath.exp(M(p) * t) / mpmath.factorial(k - 1)
        else:
            _, m, n, k, b, c = term
            total += residue_sum([M(c), M(b)], trinomial_poles(m, n, k), t)
    return total.real


def typed_lines(terms):
    """The entry's lines for one function of these terms."""
    poles = [x for x in terms if x[0] == "pole"]
    trins = [x for x in terms if x[0] == "trin"]
    lines = [str(len(poles))]
    for _, p, k, r in poles:
        lines += [p.text, str(k), r.text]
    lines.append(str(len(trins)))
    for _, m, n, k, b, c in trins:
        lines += [m.text, n.text, str(k), b.text, c.text]
    return lines


class D(Fraction):
    """A decimal as typed: its exact value and its text."""

    def __new__(cls, text):
        self = super().__new__(cls, text)
        self.text = text
        return self


def pole(p, k, r):
    return ("pole", D(p), k, D(r))


def trin(m, n, k, b, c):
    return ("trin", D(m), D(n), k, D(b), D(c))


I = mpc(0, 1)

# (name, tf, kind, data): kind "expression" gives the F(S) text and its
# numerator and poles; kind "typed" the terms typed by hand.
CASES = [
    ("close triple and double pole", 20.0, "expression",
     ("1/((S+1)^3 (S+1.000001)^2)", [1], [(mpf(-1), 3), (-M(F("1.000001")), 2)])),
    ("close double and simple pole", 20.0, "expression",
     ("1/((S+1)^2 (S+1.000001))", [1], [(mpf(-1), 2), (-M(F("1.000001")), 1)])),
    ("close poles a thousandth apart", 30.0, "expression",
     ("1/((S+1)^3 (S+1.001)^2)", [1], [(mpf(-1), 3), (-M(F("1.001")), 2)])),
    ("poles 1e-30 apart from the command line", 10.0, "expression",
     ("1/((S+1)(S+1+1e-30))", [1], [(mpf(-1), 1), (-1 - M(F("1e-30")), 1)])),
    # The same typed by hand as partial fractions; and pairs 1e-30 apart,
    # typed so too (given whole, the expansion finds the four roots of their
    # product to 100 digits, and so their residues of 1e30 only to some 70).
    ("poles 1e-30 apart", 10.0, "typed",
     [pole("-1", 1, "1e30"), pole("-1.000000000000000000000000000001", 1, "-1e30")]),
    ("pairs 1e-30 apart", 10.0, "typed",
     [trin("2", "5", 1, "0", "1e30"), trin("2", "5.000000000000000000000000000001", 1, "0", "-1e30")]),
    ("ordinary", 12.0, "expression",
     ("(S+3)/((S+1)(S^2+2S+5))", [3, 1], [(mpf(-1), 1), (-1 + 2 * I, 1), (-1 - 2 * I, 1)])),
    ("large values typed", 5.0, "typed", [trin("1e15", "-1e15", 1, "1e15", "1e15")]),
    ("perfect square 0.2 0.01", 20.0, "typed", [trin("0.2", "0.01", 1, "1", "1"), trin("0.2", "0.01", 2, "1", "-0.3")]),
    ("perfect square 1.4 0.49", 20.0, "typed", [trin("1.4", "0.49", 1, "2", "-1"), trin("1.4", "0.49", 2, "0.5", "2")]),
    ("numerator cancels a root", 5.0, "typed", [trin("5.6001", "7.84028", 1, "1", "2.8")]),
    ("fast and slow real roots", 3e7, "typed", [trin("1e7", "1", 1, "1", "0")]),
    ("fast undamped sine form", 100.0, "typed", [trin("0", "1e6", 1, "0", "1e3"), pole("-0.5", 1, "1")]),
    ("large growing sine form", 30.0, "typed", [trin("-0.2", "4.01", 1, "1e20", "3e20"), pole("-1", 1, "-1e20")]),
]


def instants(tf):
    return [((i * tf) / 200) + 0.0 for i in range(201)]


def main():
    out = []
    out.append("# Inverse Laplace transforms of whole functions at t_i = (i*tf)/200, i = 0 ... 200,")
    out.append("# written by tests/reference/exact_samples_reference.py (mpmath %s)." % mpmath.__version__)
    out.append("# Each case: 'case <name>', 'final <tf>', then 'expression <F(S)>' or")
    out.append("# 'typed <line> ...' (the entry's lines of one function), then 201 values.")
    for name, tf, kind, data in CASES:
        out.append("case " + name)
        out.append("final " + repr(tf))
        if kind == "expression":
            text, numerator, poles = data
            out.append("expression " + text)
            values = [residue_sum([mpf(c) for c in numerator], poles, mpf(t)).real for t in instants(tf)]
        else:
            out.append("typed " + " ".join(typed_lines(data)))
            values = [typed_value(data, mpf(t)) for t in instants(tf)]
        out.extend(mpmath.nstr(v, 25, min_fixed=1, max_fixed=0) for v in values)
    with open(OUTPUT, "w") as f:
        f.write("\n".join(out) + "\n")


if __name__ == "__main__":
    main()
