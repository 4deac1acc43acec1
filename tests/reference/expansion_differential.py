#!/usr/bin/python3
"""Random F(S) against the program's --expand, checked with exact arithmetic.

    /usr/bin/python3 tests/reference/expansion_differential.py BINARY [COUNT] [SEED]

Each case draws real roots (integers, short decimals, 1.000001-like near
neighbours, magnitudes 1e-3 .. 1e3, zero, negatives) and complex pairs
S^2 + M S + N with decimal M, N, with multiplicities 1 .. 5 within the
entry's limits, and a random numerator of lower degree (sometimes one that
cancels a factor). F is written factored, multiplied out (exact decimal
coefficients) or as a sum of its partial fractions, with random spelling
(s or S, blanks, implicit products, 1E3 exponents). The true terms are
worked out over the rationals with sympy: at a real root p of multiplicity
m the coefficients of 1/(S - p)^k, at a pair Q of multiplicity m the
Q-adic digits (B_k S + C_k) of the numerator's share. Every value printed
must be within 1e-9 relative of the true one (or, for a value that is
near 0, within 1e-9 of the largest coefficient of its group); the
multiplicities and the number of terms must be exactly those of the truth.
Cases with more real-root terms than the entry takes (the roots left over
then go to trinomials of two roots, or of one root and a borrowed factor
whose coefficient is 0) are checked term by term against the truth of the
program's choice of the roots that keep their real-pole terms.

Then every class of refusal must end with exit code 2, nothing on standard
output and a message on standard error.
"""
import random
import re
import subprocess
import sys
from fractions import Fraction

import mpmath
import sympy

mpmath.mp.dps = 50
S = sympy.Symbol("S")
TOLERANCE = 1e-9
REAL_LARGEST = (2.0 - 2.0 ** -39) * 2.0 ** 126  # the largest magnitude of a Real
REAL_SMALLEST = 2.0 ** -128  # the smallest magnitude of a Real


def dec(x):
    """The exact decimal text of a Fraction whose denominator is 2^a 5^b."""
    x = Fraction(x)
    sign = "-" if x < 0 else ""
    x = abs(x)
    k = 0
    while (x * 10 ** k).denominator != 1:
        k += 1
        if k > 80:
            raise ValueError("not a decimal")
    digits = str((x * 10 ** k).numerator)
    if k == 0:
        return sign + digits
    digits = digits.rjust(k + 1, "0")
    return sign + digits[:-k] + "." + digits[-k:]


def random_decimal(rng, kind=None):
    kind = kind or rng.choice(["int", "tenth", "mag", "near", "zero"])
    if kind == "int":
        return Fraction(rng.randint(-9, 9))
    if kind == "tenth":
        return Fraction(rng.randint(-99, 99), 10)
    if kind == "mag":
        e = rng.randint(-3, 3)
        return Fraction(rng.choice([-1, 1]) * rng.randint(1, 999), 100) * Fraction(10) ** e
    if kind == "near":
        return Fraction(rng.choice([-1, 1]) * (1000000 + rng.choice([0, 1, -1, 2])), 1000000)
    return Fraction(0)


def random_pair(rng):
    """M, N of an irreducible S^2 + M S + N, decimals."""
    while True:
        if rng.random() < 0.5:
            a = random_decimal(rng, rng.choice(["int", "tenth", "mag"]))
            w = abs(random_decimal(rng, rng.choice(["int", "tenth", "mag"])))
            if w == 0:
                continue
            m, n = -2 * a, a * a + w * w
        else:
            m = random_decimal(rng, rng.choice(["int", "tenth"]))
            n = Fraction(rng.randint(1, 400), rng.choice([1, 10, 100]))
        if m * m < 4 * n:
            return m, n


def random_function(rng, overflow=False):
    """(real roots {p: m}, pairs {(M, N): m}, numerator coefficients, cancelled)."""
    reals, pairs = {}, {}
    budget = rng.randint(0, 5) if not overflow else rng.randint(6, 7)
    while budget > 0:
        p = random_decimal(rng)
        if rng.random() < 0.3 and reals:
            base = rng.choice(list(reals))
            p = base + rng.choice([Fraction(1, 10 ** 6), -Fraction(1, 10 ** 6), Fraction(1, 1000)])
        if p in reals:
            continue
        m = rng.randint(1, budget if not overflow else min(budget, 2))
        reals[p] = m
        budget -= m
    pair_budget = rng.randint(0, 5) if not overflow else rng.randint(0, 2)
    if not reals and pair_budget == 0:
        pair_budget = 1
    while pair_budget > 0:
        mn = random_pair(rng)
        if rng.random() < 0.3 and pairs:
            # A pair a millionth from another one, or a hair off two real roots.
            mm, nn = rng.choice(list(pairs))
            mn = rng.choice([(mm, nn + Fraction(1, 10 ** 6)), (mm + Fraction(1, 10 ** 6), nn),
                             (mm, mm * mm / 4 + Fraction(1, 10 ** 6))])
            if mn[0] * mn[0] >= 4 * mn[1]:
                continue
        if mn in pairs:
            continue
        m = rng.randint(1, pair_budget)
        pairs[mn] = m
        pair_budget -= m
    degree = sum(reals.values()) + 2 * sum(pairs.values())
    ndeg = rng.randint(0, degree - 1)
    numerator = [random_decimal(rng, rng.choice(["int", "tenth", "mag"])) for _ in range(ndeg + 1)]
    if all(c == 0 for c in numerator):
        numerator[-1] = Fraction(1)
    cancel = None
    if rng.random() < 0.15 and degree >= 2:
        # A numerator with a factor of the denominator.
        if reals and (rng.random() < 0.5 or not pairs):
            p = rng.choice(list(reals))
            cancel = sympy.Poly([1, -sympy.Rational(p.numerator, p.denominator)], S)
        elif pairs:
            mm, nn = rng.choice(list(pairs))
            cancel = sympy.Poly([1, q(mm), q(nn)], S)
        if cancel is not None:
            rest = sympy.Poly([q(c) for c in numerator[: max(1, degree - cancel.degree())]], S)
            poly = rest * cancel
            numerator = [Fraction(int(sympy.Rational(c).p), int(sympy.Rational(c).q)) for c in poly.all_coeffs()]
            if len(numerator) - 1 >= degree:
                numerator = numerator[len(numerator) - degree:]
                cancel = None
    return reals, pairs, numerator, cancel


def q(x):
    x = Fraction(x)
    return sympy.Rational(x.numerator, x.denominator)


def factors_poly(reals, pairs):
    d = sympy.Poly(1, S)
    for p, m in reals.items():
        d *= sympy.Poly([1, -q(p)], S) ** m
    for (mm, nn), m in pairs.items():
        d *= sympy.Poly([1, q(mm), q(nn)], S) ** m
    return d


def true_terms(numerator, reals, pairs):
    """The exact expansion after reduction: ({p: [R_1..R_m]}, {(M, N): [(B_k, C_k)...]})."""
    n = sympy.Poly([q(c) for c in numerator], S)
    d = factors_poly(reals, pairs)
    g = sympy.gcd(n, d)
    n, d = n.quo(g), d.quo(g)
    lead = d.LC()
    n, d = n * (1 / lead), d.monic()
    real_out, pair_out = {}, {}
    for p, _ in reals.items():
        lin = sympy.Poly([1, -q(p)], S)
        m = 0
        rest = d
        while rest.rem(lin).is_zero:
            rest = rest.quo(lin)
            m += 1
        if m == 0:
            continue
        # share of this root: A/(S-p)^m with A = n * rest^-1 mod (S-p)^m
        a = (n * rest.invert(lin ** m)).rem(lin ** m)
        coeffs = []
        for _ in range(m):
            coeffs.append(a.rem(lin).as_expr())
            a = a.quo(lin)
        # coeffs[j] multiplies (S-p)^j / (S-p)^m = 1/(S-p)^(m-j)
        real_out[q(p)] = [sympy.Rational(coeffs[m - k]) for k in range(1, m + 1)]
    for (mm, nn), _ in pairs.items():
        quad = sympy.Poly([1, q(mm), q(nn)], S)
        m = 0
        rest = d
        while rest.rem(quad).is_zero:
            rest = rest.quo(quad)
            m += 1
        if m == 0:
            continue
        a = (n * rest.invert(quad ** m)).rem(quad ** m)
        digits = []
        for _ in range(m):
            r = a.rem(quad)
            c = r.all_coeffs()
            c = [sympy.Rational(0)] * (2 - len(c)) + c if not r.is_zero else [sympy.Rational(0)] * 2
            digits.append((sympy.Rational(c[0]), sympy.Rational(c[1])))
            a = a.quo(quad)
        pair_out[(q(mm), q(nn))] = [digits[m - k] for k in range(1, m + 1)]
    return real_out, pair_out, n, d


def number_text(x, rng):
    t = dec(x)
    if rng.random() < 0.2 and x != 0 and "." not in t and t.endswith("000"):
        stripped = t.rstrip("0")
        t = stripped + rng.choice(["E", "e"]) + str(len(t) - len(stripped))
    return t


def var(rng):
    return "s" if rng.random() < 0.2 else "S"


def linear_text(p, rng):
    v = var(rng)
    if p == 0:
        return v
    return "(" + v + (" - " if p > 0 else " + ") + number_text(abs(p), rng) + ")"


def quad_text(mm, nn, rng):
    v = var(rng)
    t = "(" + v + "^2"
    if mm != 0:
        t += (" + " if mm > 0 else " - ") + number_text(abs(mm), rng) + rng.choice(["", "*", " "]) + v
    t += " + " + number_text(nn, rng) + ")"
    return t


def poly_text(coeffs, rng):
    """Coefficients, highest first, as a sum of monomials."""
    degree = len(coeffs) - 1
    parts = []
    for i, c in enumerate(coeffs):
        k = degree - i
        if c == 0:
            continue
        v = var(rng)
        mono = "" if k == 0 else (v if k == 1 else v + "^" + str(k))
        a = abs(c)
        if mono and a == 1 and rng.random() < 0.7:
            body = mono
        elif mono:
            body = number_text(a, rng) + rng.choice(["", "*", " "]) + mono
        else:
            body = number_text(a, rng)
        parts.append(("-" if c < 0 else "+", body))
    if not parts:
        return "0"
    text = ("-" if parts[0][0] == "-" else "") + parts[0][1]
    for sign, body in parts[1:]:
        text += " " + sign + " " + body
    return text


def power(t, m, rng):
    return t if m == 1 and rng.random() < 0.7 else t + "^" + str(m)


def factored_text(numerator, reals, pairs, rng):
    factors = [power(linear_text(p, rng), m, rng) for p, m in reals.items()]
    factors += [power(quad_text(mm, nn, rng), m, rng) for (mm, nn), m in pairs.items()]
    rng.shuffle(factors)
    sep = rng.choice(["", " ", "*"])
    return "(" + poly_text(numerator, rng) + ")/(" + sep.join(factors) + ")"


def expanded_text(numerator, reals, pairs, rng):
    d = factors_poly(reals, pairs)
    coeffs = [Fraction(int(c.p), int(c.q)) for c in (sympy.Rational(x) for x in d.all_coeffs())]
    return "(" + poly_text(numerator, rng) + ")/(" + poly_text(coeffs, rng) + ")"


def exact_text(r):
    """A rational as a decimal when it is one, else as (p/q)."""
    r = sympy.Rational(r)
    if int(abs(r.p)).bit_length() > 1000 or int(r.q).bit_length() > 1000:
        raise ValueError("beyond the entry's numbers")
    if decimal_ok(r):
        return dec(Fraction(int(r.p), int(r.q)))
    return "(%d/%d)" % (int(r.p), int(r.q))


def sum_text(real_out, pair_out, rng):
    terms = []
    for p, rs in real_out.items():
        for k, r in enumerate(rs, 1):
            if r != 0:
                terms.append(exact_text(r) + "/" + power(linear_text(Fraction(int(p.p), int(p.q)), rng), k, rng))
    for (mm, nn), bcs in pair_out.items():
        for k, (b, c) in enumerate(bcs, 1):
            if b == 0 and c == 0:
                continue
            num = "(" + exact_text(b) + ")" + rng.choice(["", "*", " "]) + var(rng) + " + " + exact_text(c)
            terms.append("(" + num + ")/" + power(quad_text(Fraction(int(mm.p), int(mm.q)),
                                                              Fraction(int(nn.p), int(nn.q)), rng), k, rng))
    if not terms:
        return None
    rng.shuffle(terms)
    text = " + ".join(terms)
    return text if len(text) <= 4000 else None


def decimal_ok(r):
    d = int(sympy.Rational(r).q)
    while d % 2 == 0:
        d //= 2
    while d % 5 == 0:
        d //= 5
    return d == 1


REAL_LINE = re.compile(r"^(\S+)/\(S ([+-]) (\S+)\)\^(\d)$")
TRIN_LINE = re.compile(r"^\((\S+)\*S ([+-]) (\S+)\)/\(S\^2 ([+-]) (\S+)\*S ([+-]) (\S+)\)\^(\d)$")


def signed(sign, text):
    return -float(text) if sign == "-" else float(text)


def parse_output(text):
    lines = text.split("\n")
    functions = []
    for line in lines:
        if not line:
            continue
        if line.startswith("F1(S) = ") or line.startswith("F2(S) = "):
            functions.append(([], []))
            continue
        if line.startswith("      = "):  # the function as read
            continue
        m = REAL_LINE.match(line)
        if m:
            pole = float(m.group(3)) if m.group(2) == "-" else -float(m.group(3))
            functions[-1][0].append((pole, int(m.group(4)), float(m.group(1))))
            continue
        m = TRIN_LINE.match(line)
        if m:
            functions[-1][1].append((signed(m.group(4), m.group(5)), signed(m.group(6), m.group(7)),
                                     int(m.group(8)), float(m.group(1)), signed(m.group(2), m.group(3))))
            continue
        raise ValueError("line not understood: " + line)
    return functions


def fl(x):
    x = sympy.Rational(x)
    return float(Fraction(int(x.p), int(x.q)))


def close(got, want, scale):
    want = fl(want)
    if got == 0 and want == 0:
        return True
    return abs(got - want) <= TOLERANCE * max(abs(want), 1e-300) or abs(got - want) <= TOLERANCE * scale * 1e-3


def compare(out, real_out, pair_out):
    """A list of faults."""
    faults = []
    reals, trins = out
    want_real_terms = sum(len(v) for v in real_out.values())
    want_trin_terms = sum(len(v) for v in pair_out.values())
    if len(reals) != want_real_terms or len(trins) != want_trin_terms:
        return ["terms: %d real, %d trinomials; want %d, %d" % (len(reals), len(trins), want_real_terms,
                                                                 want_trin_terms)]
    for p, rs in real_out.items():
        mine = [t for t in reals if t[0] == fl(p)]
        if len(mine) != len(rs):
            faults.append("pole %s: %d terms, want %d" % (p, len(mine), len(rs)))
            continue
        scale = max(abs(float(r)) for r in rs)
        for k, r in enumerate(rs, 1):
            got = [t for t in mine if t[1] == k]
            if len(got) != 1:
                faults.append("pole %s: multiplicity %d missing" % (p, k))
            elif not close(got[0][2], r, scale):
                faults.append("pole %s k %d: residue %r, want %s" % (p, k, got[0][2], sympy.N(r, 20)))
    for (mm, nn), bcs in pair_out.items():
        mine = [t for t in trins if t[0] == fl(mm) and t[1] == fl(nn)]
        if len(mine) != len(bcs):
            faults.append("pair %s %s: %d terms, want %d" % (mm, nn, len(mine), len(bcs)))
            continue
        scale = max(max(abs(float(b)), abs(float(c))) for b, c in bcs)
        for k, (b, c) in enumerate(bcs, 1):
            got = [t for t in mine if t[2] == k]
            if len(got) != 1:
                faults.append("pair %s %s: multiplicity %d missing" % (mm, nn, k))
                continue
            if not close(got[0][3], b, scale) or not close(got[0][4], c, scale):
                faults.append("pair %s %s k %d: B, C %r %r, want %s %s" % (
                    mm, nn, k, got[0][3], got[0][4], sympy.N(b, 20), sympy.N(c, 20)))
    # Each real-pole group in the entry's order: a multiplicity never above
    # its place in the list.
    for i, t in enumerate(reals):
        if t[1] > i + 1:
            faults.append("real term %d has multiplicity %d" % (i + 1, t[1]))
    for i, t in enumerate(trins):
        if t[2] > i + 1:
            faults.append("trinomial %d has multiplicity %d" % (i + 1, t[2]))
    return faults


def value_of_terms(out, s):
    reals, trins = out
    v = mpmath.mpc(0)
    for p, k, r in reals:
        v += mpmath.mpf(r) / (s - mpmath.mpf(p)) ** k
    for mm, nn, k, b, c in trins:
        v += (mpmath.mpf(b) * s + mpmath.mpf(c)) / (s * s + mpmath.mpf(mm) * s + mpmath.mpf(nn)) ** k
    return v


def run(binary, args):
    return subprocess.run([binary] + args, capture_output=True, timeout=60)


def check_overflow(binary, rng, counts, failures):
    reals, pairs, numerator, _ = random_function(rng, overflow=True)
    total_trin = sum(pairs.values())
    real_terms = sum(reals.values())
    text = factored_text(numerator, reals, pairs, rng)
    done = run(binary, ["--expand", text])
    n = sympy.Poly([q(c) for c in numerator], S)
    d = factors_poly(reals, pairs)
    counts["overflow"] += 1
    if done.returncode == 2:
        counts["overflow refused"] += 1
        if not done.stderr:
            failures.append((text, "exit 2 without a message"))
        return
    if done.returncode != 0:
        failures.append((text, "exit %d: %s" % (done.returncode, done.stderr.decode())))
        return
    out = parse_output(done.stdout.decode())[0]
    if len(out[0]) > 5 or len(out[1]) > 5 or any(t[1] > 5 for t in out[0]) or any(t[2] > 5 for t in out[1]):
        failures.append((text, "beyond the entry's limits: " + done.stdout.decode()))
        return
    del total_trin, real_terms
    # The truth with the program's choice of the roots that keep their
    # real-pole terms, each with all of them: every other root's terms are
    # in one trinomial Q = (S-a)(S-b) of two roots of F, or of one root of F
    # and 0. Of its two roots, those that bring their terms are those that
    # keep none of their own (one alone borrows the factor of a root that
    # keeps its terms, or of 0); when both keep none, either may only lend
    # its factor, and the digits decide. Q's digits: the share of F at the
    # roots that bring terms, A/prod (S-r)^mr, over Q^m, m the largest mr,
    # in Q-adic digits.
    full_real, full_pair, _, _ = true_terms(numerator, reals, pairs)
    roots = list(full_real)
    printed = {r for r in roots if any(t[0] == fl(r) for t in out[0])}
    candidates = roots + ([sympy.Rational(0)] if sympy.Rational(0) not in roots else [])
    nred = n.quo(sympy.gcd(n, d))
    dred = d.quo(sympy.gcd(n, d))
    nred, dred = nred * (1 / dred.LC()), dred.monic()

    def digits_of(members, quad):
        part = sympy.Poly(1, S)
        ms = []
        for r in members:
            lin = sympy.Poly([1, -r], S)
            m = 0
            while dred.rem(part * lin).is_zero:
                part *= lin
                m += 1
            ms.append(m)
        rest = dred.quo(part)
        m = max(ms)
        a = (nred * rest.invert(part)).rem(part) * (quad ** m).quo(part)
        digits = []
        for _ in range(m):
            c = a.rem(quad).all_coeffs() if not a.rem(quad).is_zero else [0]
            c = [sympy.Rational(0)] * (2 - len(c)) + [sympy.Rational(x) for x in c]
            digits.append((c[0], c[1]))
            a = a.quo(quad)
        return [digits[m - k] for k in range(1, m + 1)]

    def matches(got, bcs):
        scale = max(max(abs(fl(b)), abs(fl(c))) for b, c in bcs)
        if len(got) != len(bcs):
            return False
        for k, (b, c) in enumerate(bcs, 1):
            g = [t for t in got if t[2] == k]
            if len(g) != 1 or not close(g[0][3], b, scale) or not close(g[0][4], c, scale):
                return False
        return True

    want_pairs = {}
    brought = []
    faults = []
    for mm, nn in dict.fromkeys((t[0], t[1]) for t in out[1]):
        if mm * mm < 4 * nn:
            continue
        found = [(a, b) for a in candidates for b in candidates if a < b and fl(-(a + b)) == mm and fl(a * b) == nn]
        if len(found) != 1:
            failures.append((text, "a real trinomial of no two roots: %r %r" % (mm, nn)))
            return
        quad = sympy.Poly([1, -(found[0][0] + found[0][1]), found[0][0] * found[0][1]], S)
        members = [r for r in found[0] if r in roots and r not in printed]
        choices = [members] + ([[r] for r in members] if len(members) == 2 else [])
        got = [t for t in out[1] if (t[0], t[1]) == (mm, nn)]
        if not members:
            faults.append("shared %r %r: no root brings terms" % (mm, nn))
            continue
        for choice in choices:
            bcs = digits_of(choice, quad)
            if matches(got, bcs):
                break
        want_pairs[(mm, nn)] = bcs
        brought += choice
        if not matches(got, bcs):
            faults.append("shared %r %r: %r, want %s" % (mm, nn, got, [(sympy.N(b, 17), sympy.N(c, 17))
                                                                          for b, c in bcs]))
    # As many real-pole terms as fit: none left over would fit beside them.
    room = 5 - sum(len(full_real[r]) for r in printed)
    for r in roots:
        if r not in printed and brought.count(r) != 1:
            faults.append("root %s: in %d trinomials and no real-pole term" % (r, brought.count(r)))
        if r not in printed and len(full_real[r]) <= room:
            faults.append("root %s: its %d real-pole terms would fit" % (r, len(full_real[r])))
    real_out, pair_out = {}, {}
    for p, rs in full_real.items():
        if p in printed:
            real_out[p] = rs
    pair_out.update(full_pair)
    mine = ([t for t in out[0]], [t for t in out[1] if (t[0], t[1]) not in want_pairs])
    faults += compare(mine, real_out, pair_out)
    if faults:
        failures.append((text, "overflow: " + "; ".join(faults[:4])))
        return
    counts["overflow shared"] += 1


REFUSALS = [
    "(S+1)(S+2", "S^2/(S+1)", "(S^3+1)/(S^2+1)", "1/0", "S^1.5", "S^S", "1/(S+1)^99999", "", "   ",
    "1/(S+)", "2,5/(S+1)", "1/(S+1))", "1/x", "1/(S^2+1)^6", "1/(S+1)^6", "1/((S+1)(S+2)(S+3)(S+4)(S+5)(S+6)"
    "(S^2+1)(S^2+2)(S^2+3)(S^2+4)(S^2+5))", "1/((S^2+1)^3(S^2+2)^3)", "S", "1", "1/(S-S)", "1/(S+1)^-1",
    "1/(S+1e999)", "1e400/(S+1)", "1e-40/(S+1)", "1/(S+1e-63)", "1/(S^2+1e-40S+1)", "1/(S^2+S+1e-45)", "1/((S^2+1)(S^2+2)(S^2+3)(S^2+4)(S^2+5)(S^2+6))",
    "1/S/S/S/S/S/S", "((S+1)", "1//S", "1/(S*^2)", "*1/S", "1/(S+1)^1.5",
]


def check_refusals(binary, counts, failures):
    for text in REFUSALS:
        done = run(binary, ["--expand", text])
        counts["refusals"] += 1
        if done.returncode != 2 or done.stdout or not done.stderr.startswith(b"antitrasformate: F1(S): "):
            failures.append((text, "refusal: exit %d, out %r, err %r" % (done.returncode, done.stdout[:80],
                                                                         done.stderr[:120])))
    for args in (["--expand"], ["--expand", "1/S", "1/S", "1/S"], ["--nothing"], ["--expand", "1/S", "S^2/S"]):
        done = run(binary, args)
        counts["refusals"] += 1
        if done.returncode != 2 or done.stdout or not done.stderr:
            failures.append((" ".join(args), "refusal: exit %d, err %r" % (done.returncode, done.stderr[:120])))


SPELLINGS = [
    # (text, same as)
    ("-S^2/(S^3+1)", "-(S^2)/(S^3+1)"),
    ("2S/(S+1)^2", "2*S/((S+1)*(S+1))"),
    ("3(S+1)/(S(S+2)(S+3))", "(3*S+3)/(S*(S+2)*(S+3))"),
    ("1E3/(s+1E-3)", "1000/(S+0.001)"),
    ("1e+2/(S+2.5e1)", "100/(S+25)"),
    ("2^2/(S+1)", "4/(S+1)"),
    ("1/(2S^2+2)", "0.5/(S^2+1)"),
    ("-2^2/(S+1)", "-4/(S+1)"),
    ("(S+1)^2/(S+1)^3", "1/(S+1)"),
    ("1/(S+1) - 1/(S+1)", "0"),
    ("  1 /  ( S  +  .5 )  ", "1/(S+0.5)"),
    ("1/(S+3.)", "1/(S+3)"),
    ("2(S+1)(S+2)/((S+1)(S+2)(S+3))", "2/(S+3)"),
    ("1/(-S-1)", "-1/(S+1)"),
    ("1/(S(S+1))", "1/(S*(S+1))"),
]


def check_spellings(binary, counts, failures):
    for text, same in SPELLINGS:
        a, b = run(binary, ["--expand", text]), run(binary, ["--expand", same])
        counts["spellings"] += 1
        if a.returncode != b.returncode or a.stdout.split(b"\n")[1:] != b.stdout.split(b"\n")[1:]:
            failures.append((text, "spelled as %r: exit %d %r, want exit %d %r" % (
                same, a.returncode, a.stdout + a.stderr, b.returncode, b.stdout + b.stderr)))


def check(binary, count, seed):
    """({what: how many checked}, [(expression, fault)]) of count random cases."""
    rng = random.Random(seed)
    counts = {k: 0 for k in ("cases", "factored", "expanded", "sum", "cancelled", "terms", "overflow",
                             "overflow refused", "overflow shared", "beyond Real", "below Real", "sum too long",
                             "refusals", "spellings")}
    failures = []
    check_refusals(binary, counts, failures)
    check_spellings(binary, counts, failures)
    for i in range(count):
        if i % 20 == 19:
            check_overflow(binary, rng, counts, failures)
            continue
        reals, pairs, numerator, cancel = random_function(rng)
        real_out, pair_out, n, _ = true_terms(numerator, reals, pairs)
        if n.is_zero:
            continue
        forms = [("factored", factored_text(numerator, reals, pairs, rng)),
                 ("expanded", expanded_text(numerator, reals, pairs, rng))]
        try:
            st = sum_text(real_out, pair_out, rng)
        except ValueError:
            st = None
        largest = max([abs(fl(v)) for rs in real_out.values() for v in rs] +
                      [abs(fl(v)) for bcs in pair_out.values() for bc in bcs for v in bc] + [0.0])
        # The smallest value not 0 among the poles, residues, M, N, B and C.
        values = ([v for rs in real_out.values() for v in rs] + list(real_out) +
                  [v for bcs in pair_out.values() for bc in bcs for v in bc] + [v for mn in pair_out for v in mn])
        smallest = min([abs(fl(v)) for v in values if v != 0] + [1.0])
        if st is not None:
            forms.append(("sum", st))
        if cancel is not None:
            counts["cancelled"] += 1
        counts["cases"] += 1
        for form, text in forms:
            done = run(binary, ["--expand", text])
            counts[form] += 1
            if largest > REAL_LARGEST:
                # A coefficient beyond the range of Real: refused.
                counts["beyond Real"] += 1
                if done.returncode != 2 or done.stdout or "oltre il campo dei numeri" not in done.stderr.decode():
                    failures.append((text, "%s: beyond Real, exit %d" % (form, done.returncode)))
                continue
            if smallest < REAL_SMALLEST:
                # A value not 0 below the range of Real: refused, not read as 0.
                counts["below Real"] += 1
                if done.returncode != 2 or done.stdout or "sotto il campo dei numeri" not in done.stderr.decode():
                    failures.append((text, "%s: below Real, exit %d" % (form, done.returncode)))
                continue
            if (form == "sum" and done.returncode == 2 and "/" in text.split(")/(")[0] and
                    "numeri troppo grandi" in done.stderr.decode()):
                # Exact quotients of hundreds of digits over a common
                # denominator: beyond the bits the entry allows on the way.
                counts["sum too long"] += 1
                continue
            if done.returncode != 0:
                failures.append((text, "%s: exit %d: %s" % (form, done.returncode, done.stderr.decode())))
                continue
            out = parse_output(done.stdout.decode())[0]
            counts["terms"] += len(out[0]) + len(out[1])
            faults = compare(out, real_out, pair_out)
            if faults:
                failures.append((text, form + ": " + "; ".join(faults[:4])))
    return counts, failures


def main():
    binary = sys.argv[1]
    count = int(sys.argv[2]) if len(sys.argv) > 2 else 1000
    seed = int(sys.argv[3]) if len(sys.argv) > 3 else 1
    counts, failures = check(binary, count, seed)
    print(" ".join("%s=%d" % kv for kv in counts.items()))
    for text, why in failures[:40]:
        print("FAIL %r\n     %s" % (text, why))
    print("%d failures" % len(failures))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
