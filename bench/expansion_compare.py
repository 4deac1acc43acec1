#!/usr/bin/python3
"""The program's expansion beside sympy's apart and scipy's residue, on
the same F(S): time per expansion and whether the result is right.

    /usr/bin/python3 bench/expansion_compare.py [build/bench/benchmarks]

"Right" is judged against the exact partial fractions (sympy over the
rationals, then evaluated to 40 digits), as complex residues at each pole:
for every pole its multiplicity, and the largest relative error of its
coefficients. scipy.signal.residue works in double precision and decides
repeated roots by a tolerance; sympy.apart is exact but leaves factors that
do not split over the rationals whole. The program's figures are the
medians of its Google Benchmark (BM_Expand, the same cases).
"""
import json
import subprocess
import sys
import time

import mpmath
import numpy
import scipy.signal
import sympy

mpmath.mp.dps = 40
S = sympy.Symbol("S")

CASES = [
    ("degree 15, repeated pairs (k = 2, 3) and poles (k = 2, 3)",
     (S**4 + 3 * S + 1) / ((S**2 + 2 * S + 5)**2 * (S**2 + 4 * S + 13)**3 * (S + 1)**2 * (S + 3)**3), 1),
    ("degree 15, a fivefold pair and a fivefold pole", (S + 3) / ((S**2 + 2 * S + 5)**5 * (S + 1)**5), 2),
    ("roots 1e-6 apart", 1 / ((S + 1)**2 * (S + sympy.Rational(1000001, 1000000))), None),
    ("a cubic with three irrational real roots", 1 / (S**3 - 3 * S + 1), None),
]


def laurent(f):
    """{pole: [a_1 ... a_m]} of f in 40 digits: the multiplicities from
    sympy's square-free factors, the roots from mpmath, the coefficients as
    Taylor coefficients of N(S)/prod_(other roots)(S - r_j)^m_j at each root."""
    numerator, denominator = sympy.fraction(sympy.cancel(f))
    lead, factors = sympy.Poly(denominator, S).sqf_list()
    roots = []
    for factor, m in factors:
        for r in mpmath.polyroots([mpmath.mpf(sympy.Rational(c).p) / sympy.Rational(c).q
                                   for c in factor.all_coeffs()], maxsteps=200, extraprec=200):
            roots.append((mpmath.mpc(r), m))
    n = sympy.lambdify(S, numerator, "mpmath")
    out = {}
    for r, m in roots:
        def g(s, r=r):
            h = mpmath.mpf(lead) * mpmath.mpf(sympy.Poly(denominator, S).LC()) / mpmath.mpf(lead)
            for other, mo in roots:
                if other != r:
                    h *= (s - other) ** mo
            return n(s) / h
        t = mpmath.taylor(g, r, m - 1)
        out[complex(r)] = [complex(t[m - k]) for k in range(1, m + 1)]
    return out


def timed(function, repeat=5):
    best = []
    for _ in range(repeat):
        start = time.perf_counter()
        result = function()
        best.append(time.perf_counter() - start)
    return result, sorted(best)[len(best) // 2]


def judge_scipy(truth, r, p):
    """(multiplicities right, largest relative error) of scipy's residues."""
    # scipy lists each repeated pole once per power, in increasing powers.
    found = {}
    for residue, pole in zip(r, p):
        key = min(truth, key=lambda t: abs(t - pole))
        found.setdefault(key, []).append((complex(pole), complex(residue)))
    right = all(len(found.get(t, [])) == len(a) for t, a in truth.items()) and len(p) == sum(map(len, truth.values()))
    error = 0.0
    for t, a in truth.items():
        got = [c for _, c in found.get(t, [])]
        for k, exact in enumerate(a):
            value = got[k] if k < len(got) else 0
            scale = max(abs(x) for x in a)
            error = max(error, abs(value - exact) / scale)
    return right, error


def main():
    benchmarks = sys.argv[1] if len(sys.argv) > 1 else "build/bench/benchmarks"
    ours = {}
    try:
        out = subprocess.run([benchmarks, "--benchmark_filter=BM_Expand", "--benchmark_repetitions=5",
                              "--benchmark_format=json"], capture_output=True, check=True, text=True).stdout
        for b in json.loads(out)["benchmarks"]:
            if b.get("aggregate_name") == "median":
                ours[int(b["run_name"].split("/")[1])] = b["real_time"]
    except (OSError, subprocess.CalledProcessError):
        pass
    for name, f, bench in CASES:
        truth = laurent(f)
        print("==", name)
        if bench is not None and bench in ours:
            print("  program  %.2f ms" % (ours[bench] / 1000))
        apart, seconds = timed(lambda: sympy.apart(f, S))
        whole = sorted({str(factor) for t in sympy.Add.make_args(apart)
                        for factor, _ in sympy.factor_list(sympy.denom(t))[1] if sympy.degree(factor, S) > 2})
        print("  sympy.apart  %.1f ms, %d terms; factors of degree > 2 left whole: %s" % (
            seconds * 1000, len(sympy.Add.make_args(apart)), whole or "none"))
        numerator, denominator = sympy.fraction(sympy.cancel(f))
        b = [float(c) for c in sympy.Poly(numerator, S).all_coeffs()]
        a = [float(c) for c in sympy.Poly(denominator, S).all_coeffs()]
        (r, p, k), seconds = timed(lambda: scipy.signal.residue(b, a))
        right, error = judge_scipy(truth, r, p)
        print("  scipy.residue  %.2f ms, %d poles (true: %d distinct, %d terms); multiplicities %s; "
              "largest error %.1e of the largest coefficient" % (
                  seconds * 1000, len(p), len(truth), sum(map(len, truth.values())),
                  "right" if right else "WRONG", error))


if __name__ == "__main__":
    main()
