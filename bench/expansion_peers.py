#!/usr/bin/python3
"""The program's expansion beside Maxima's partfrac, sympy's apart and
scipy's signal.residue, each timed inside its own process, on the same
functions: for each degree d from 2 to 15, three of them,

    1/(prod_(i=1..d-2q) (S + i + v) prod_(j=1..q) (S^2 + 2S + j + 1 + v)),

q = min(5, d // 2), v = 0, 1, 2 (BM_ExpandDegree in expansion_bench.cpp
builds the same). Prints a Markdown table of medians in milliseconds.

    /usr/bin/python3 bench/expansion_peers.py [build/rel/benchmarks]

A peer that is not installed is left out (a dash). The program's times are
Google Benchmark's medians of BM_ExpandDegree/d/v, from the text to the
entry's terms; sympy's and scipy's are timeit medians from the expression
(sympy) or the coefficient lists (scipy), Maxima's the elapsed real time of
partfrac repeated for half a second (its clock counts hundredths), divided
by the number of repetitions.
"""
import json
import os
import re
import shutil
import statistics
import subprocess
import sys
import tempfile
import timeit

DEGREES = range(2, 16)
VARIANTS = (0, 1, 2)


def factors(d, v):
    q = min(5, d // 2)
    linear = [i + v for i in range(1, d - 2 * q + 1)]
    quadratic = [j + 1 + v for j in range(1, q + 1)]
    return linear, quadratic


def text(d, v, power="^"):
    linear, quadratic = factors(d, v)
    parts = ["(S+%d)" % k for k in linear] + ["(S%s2+2*S+%d)" % (power, c) for c in quadratic]
    return "1/(" + "*".join(parts) + ")"


def program(benchmarks):
    if not os.path.exists(benchmarks):
        return {}
    out = subprocess.run([benchmarks, "--benchmark_filter=BM_ExpandDegree", "--benchmark_repetitions=5",
                          "--benchmark_report_aggregates_only=true", "--benchmark_format=json"],
                         capture_output=True, text=True, check=True).stdout
    times = {}
    for b in json.loads(out)["benchmarks"]:
        m = re.match(r"BM_ExpandDegree/(\d+)/(\d+)_median", b["name"])
        if m:
            times[(int(m.group(1)), int(m.group(2)))] = b["real_time"] / 1000  # us -> ms
    return times


def timed(call, least=0.2):
    timer = timeit.Timer(call)
    number, _ = timer.autorange()
    number = max(1, number)
    runs = [t / number for t in timer.repeat(5, number)]
    return statistics.median(runs) * 1000


def sympy_times():
    try:
        import sympy
    except ImportError:
        return {}
    s = sympy.Symbol("S")
    times = {}
    for d in DEGREES:
        for v in VARIANTS:
            f = sympy.sympify(text(d, v, "**"), locals={"S": s})
            times[(d, v)] = timed(lambda f=f: sympy.apart(f, s))
    return times


def scipy_times():
    try:
        import numpy
        import scipy.signal
    except ImportError:
        return {}
    times = {}
    for d in DEGREES:
        for v in VARIANTS:
            linear, quadratic = factors(d, v)
            a = numpy.array([1.0])
            for k in linear:
                a = numpy.polymul(a, [1.0, k])
            for c in quadratic:
                a = numpy.polymul(a, [1.0, 2.0, c])
            times[(d, v)] = timed(lambda a=a: scipy.signal.residue([1.0], a))
    return times


def maxima_times(least=0.5):
    """Maxima's clock counts hundredths of a second: each function is
    expanded again and again for `least` seconds at least, after one
    expansion not counted, and the time divided by the count."""
    if shutil.which("maxima") is None:
        return {}
    lines = ["display2d:false$"]
    for d in DEGREES:
        for v in VARIANTS:
            f = text(d, v).replace("S", "s")
            lines.append("partfrac(%s, s)$ n:0$ t0:elapsed_real_time()$ "
                         "while elapsed_real_time()-t0 < %g do (partfrac(%s, s), n:n+1)$ "
                         "print(\"T\", %d, %d, float((elapsed_real_time()-t0)/n))$" % (f, least, f, d, v))
    with tempfile.NamedTemporaryFile("w", suffix=".mac", delete=False) as batch:
        batch.write("\n".join(lines) + "\n")
    out = subprocess.run(["maxima", "--very-quiet", "--batch=" + batch.name], capture_output=True, text=True).stdout
    os.unlink(batch.name)
    times = {}
    for m in re.finditer(r"T (\d+) (\d+) ([0-9.eE+-]+)", out):
        times[(int(m.group(1)), int(m.group(2)))] = float(m.group(3)) * 1000
    return times


def main():
    benchmarks = sys.argv[1] if len(sys.argv) > 1 else "build/rel/benchmarks"
    columns = [("antitrasformate", program(benchmarks)), ("Maxima partfrac", maxima_times()),
               ("sympy apart", sympy_times()), ("scipy residue", scipy_times())]
    print("| degree | " + " | ".join(name for name, _ in columns) + " |")
    print("|---:|" + "---:|" * len(columns))
    for d in DEGREES:
        cells = []
        for _, times in columns:
            values = [times[(d, v)] for v in VARIANTS if (d, v) in times]
            cells.append("%.3f" % statistics.median(values) if values else "-")
        print("| %d | " % d + " | ".join(cells) + " |")


if __name__ == "__main__":
    main()
