#!/usr/bin/python3
"""Reference samples of the inverse Laplace transform of trinomial terms.

    (B*S + C) / (S^2 + M*S + N)^k

For every case of the table below it writes the 201 values at the instants
t_i = (i*tf)/200 (the instants computed in double precision, as the program
computes its time grid) to tests/data/trinomial_reference.txt.

The values are residues of (B*s + C)*e^(s*t)/(s^2 + M*s + N)^k at the roots,
worked out with mpmath at 50 significant digits or more: the coefficients
M, N, B, C are taken as the exact binary values of their doubles, the roots
come from the exact discriminant, and the derivatives at each pole come from
mpmath's numerical differentiation, with the working precision raised until
the residues of roots that lie close together no longer cancel.

Run with Debian's interpreter and python3-mpmath:
    /usr/bin/python3 tests/reference/trinomial_reference.py
"""

import math
import os
import sys

import mpmath
from mpmath import mp, mpf, mpc

HERE = os.path.dirname(os.path.abspath(__file__))
OUTPUT = os.path.join(HERE, "..", "data", "trinomial_reference.txt")

# (name, M, N, B, C, tf): every one is sampled for k = 1 ... 5.
BASES = [
    # complex roots
    ("complex damped", 2.0, 5.0, 1.0, 3.0, 6.0),
    ("complex undamped", 0.0, 4.0, 0.0, 2.0, 10.0),
    ("complex growing", -0.4, 4.04, -1.0, 2.0, 8.0),
    ("complex slow", 1.0, 1.0, 1.0, -1.0, 12.0),
    ("complex wide", 0.5, 100.0, 3.0, -7.0, 3.0),
    # real roots
    ("real pair", 3.0, 2.0, 1.0, 1.0, 6.0),
    ("real positive root", 1.0, -2.0, 2.0, -1.0, 4.0),
    ("real fast and slow", 10.5, 5.0, 1.0, 0.0, 20.0),
    ("real symmetric", 0.0, -1.0, 1.0, 0.5, 5.0),
    ("real root near zero", 3.0, 1e-3, -2.0, 1.0, 50.0),
    # one double root
    ("double damped", 2.0, 1.0, 1.0, 3.0, 8.0),
    ("double growing", -1.0, 0.25, 2.0, -1.0, 6.0),
    ("double at zero", 0.0, 0.0, 1.0, 1.0, 3.0),
    ("double fractional", 3.0, 2.25, -1.0, 0.5, 10.0),
    # roots very close together (|M^2 - 4N| far below 1e-6 M^2)
    ("close complex", 2.0, 1.0 + 1e-8, 1.0, 2.0, 8.0),
    ("close real", 2.0, 1.0 - 1e-8, 1.0, 2.0, 8.0),
    ("closest complex", 2.0, 1.0 + 2.0 ** -50, -1.0, 0.5, 8.0),
    ("close real growing", -1.0, 0.25 - 1e-14, 0.5, 1.0, 6.0),
    ("close complex at zero", 0.0, 1e-14, 1.0, 1.0, 10.0),
    ("close real inexact square", 2.000001, 1.000001, 1.0, -1.0, 8.0),
    # roots near enough for the series and far enough for the components
    # within one interval
    ("moderate complex", 0.0, 0.01, 1.0, 0.5, 100.0),
    ("moderate real", 0.0, -0.01, 1.0, 0.5, 50.0),
    ("moderate damped", 0.2, 0.0101, -1.0, 0.3, 100.0),
]


def residue_sum(M, N, B, C, k):
    """The coefficients (root, [c_0 ... c_{K-1}]) of the time function
    sum over roots r of e^(r t) sum_m t^m/m! c_m."""
    M, N, B, C = mpf(M), mpf(N), mpf(B), mpf(C)
    disc = M * M - 4 * N
    if disc == 0:
        r = -M / 2
        order = 2 * k
        phi = lambda s: B * s + C
        poles = [(r, order, phi)]
    else:
        root = mp.sqrt(disc) if disc > 0 else mpc(0, 1) * mp.sqrt(-disc)
        r1 = (-M + root) / 2
        r2 = (-M - root) / 2
        poles = [
            (r1, k, lambda s, r2=r2: (B * s + C) / (s - r2) ** k),
            (r2, k, lambda s, r1=r1: (B * s + C) / (s - r1) ** k),
        ]
    result = []
    for r, order, phi in poles:
        # Taylor coefficients phi_j = phi^(j)(r)/j!, j = 0 ... order-1.
        taylor = mp.taylor(phi, r, order - 1)
        coefficients = []
        for m in range(order):
            # Leibniz: the residue of phi(s) e^(s t)/(s - r)^order is
            # e^(r t) sum_m t^m/m! phi_{order-1-m}.
            coefficients.append(taylor[order - 1 - m])
        result.append((r, coefficients))
    return result


def working_digits(M, N, k):
    disc = mpf(M) * mpf(M) - 4 * mpf(N)
    if disc == 0:
        return 60
    gap = float(mp.sqrt(abs(disc)))  # distance between the roots
    scale = max(1.0, abs(M), math.sqrt(abs(N)))
    loss = max(0.0, -math.log10(gap / scale)) * (2 * k)
    return 60 + int(math.ceil(loss))


def samples(M, N, B, C, k, tf):
    with mp.workdps(working_digits(M, N, k)):
        poles = residue_sum(M, N, B, C, k)
        values = []
        for i in range(201):
            t = mpf((i * tf) / 200.0)  # the instant as the program rounds it
            total = mpc(0)
            for r, coefficients in poles:
                inner = mpc(0)
                for m, c in enumerate(coefficients):
                    inner += t ** m / mp.factorial(m) * c
                total += mp.exp(r * t) * inner
            values.append(mpf(total.real) if isinstance(total, mpc) else total)
        return values


def check_closed_forms():
    """The reference against transforms from a table."""
    mp.dps = 50
    t = mpf(1.7)
    cases = [
        ((0.0, 1.0, 0.0, 1.0, 2), (mp.sin(t) - t * mp.cos(t)) / 2),
        ((3.0, 2.0, 1.0, 1.0, 1), mp.exp(-2 * t)),
        ((0.0, 1.0, 1.0, 0.0, 2), t * mp.sin(t) / 2),
        ((2.0, 1.0, 0.0, 1.0, 1), t * mp.exp(-t)),
        ((0.0, 0.0, 0.0, 1.0, 3), t ** 5 / 120),
        ((0.0, -1.0, 0.0, 1.0, 1), mp.sinh(t)),
    ]
    for (M, N, B, C, k), expected in cases:
        tf = float(t) * 200 / 100
        value = samples(M, N, B, C, k, tf)[100]
        error = abs(value - expected)
        if error > mpf(10) ** -40:
            sys.exit("reference disagrees with the table for %r: %s" % ((M, N, B, C, k), error))


def main():
    check_closed_forms()
    lines = [
        "# Inverse Laplace transforms of (B*S + C)/(S^2 + M*S + N)^k at t_i = (i*tf)/200,",
        "# i = 0 ... 200, written by tests/reference/trinomial_reference.py (mpmath "
        + mpmath.__version__ + ").",
        "# Each case: a line 'case <name> | M N B C k tf tolerance', then 201 values.",
    ]
    count = 0
    for name, M, N, B, C, tf in BASES:
        for k in range(1, 6):
            disc = mpf(M) * mpf(M) - 4 * mpf(N)
            gap = float(mp.sqrt(abs(disc)))
            tolerance = 1e-6 if gap < 1e-6 else 1e-9
            values = samples(M, N, B, C, k, tf)
            lines.append("case %s k=%d | %r %r %r %r %d %r %r" % (name, k, M, N, B, C, k, tf, tolerance))
            lines.extend(repr(float(v)) for v in values)
            count += 1
    with open(OUTPUT, "w") as out:
        out.write("\n".join(lines) + "\n")
    print("wrote %d cases to %s" % (count, os.path.normpath(OUTPUT)))


if __name__ == "__main__":
    main()
