#!/usr/bin/python3
"""The worked solution, --steps, of the real binary.

- Every coefficient it names (R1, B1, C1 ...) is checked against sympy's
  exact partial fractions (sympy.apart over the rationals, and residues
  worked out in 50 digits where a factor does not split): exact fractions
  where sympy's are exact, else within 1e-9 of the largest coefficient.
- The entry's terms it lists are the lines --expand prints.
- The page's edition (the browser build run in node, when it was built)
  prints the same steps as one MathML fragment: well-formed XML, no
  attribute but the section's class, and the same coefficients.
"""

import json
import os
import re
import shutil
import subprocess
import sys
import unittest
import xml.etree.ElementTree as ElementTree
from fractions import Fraction

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from needs import require  # noqa: E402

require("sympy", "mpmath")

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from harness import BINARY  # noqa: E402

import mpmath  # noqa: E402
import sympy  # noqa: E402
from sympy.parsing.sympy_parser import (convert_xor, implicit_multiplication_application, parse_expr,  # noqa: E402
                                        rationalize, standard_transformations)

mpmath.mp.dps = 50
S = sympy.Symbol("S")

# Textbook exercises of every kind: simple, repeated, complex, repeated
# complex, irrational roots, a common factor, a pole at 0, roots sharing a
# trinomial.
FUNCTIONS = [
    "(S + 3)/((S + 1)^2 (S^2 + 2S + 5))",
    "(S + 3)/((S + 1)(S + 2)(S + 4))",
    "10(S + 2)/(S^3 + 4S^2 + 5S)",
    "768/(S^2 + 6S + 25)^2",
    "(S^3 + 2S + 7)/((S^2 + 2S + 5)^2 (S + 2))",
    "1/(S^2 - 2)",
    "1/(S^3 + 2S + 1)",
    "(S + 1)/((S + 1)(S + 2)^3)",
    "5/(S^2 (S + 3)^2)",
    "(2S + 1)/(S^2 + S + 1)",
    "1/((S + 1)(S + 2)(S + 3)(S + 4)(S + 5)(S + 6))",
    "(S^2 - 3)/((S - 1)(S^2 + 4))",
    "3/(2S^2 + 3S + 1)",
]

TRANSFORMATIONS = standard_transformations + (convert_xor, implicit_multiplication_application)


def parse(text, exact=True):
    return parse_expr(text, local_dict={"S": S},
                      transformations=TRANSFORMATIONS + ((rationalize,) if exact else ()))


def run(*args):
    done = subprocess.run([BINARY] + list(args), capture_output=True, timeout=60)
    assert done.returncode == 0, done.stderr.decode()
    return done.stdout.decode("utf-8")


def number(text):
    """A number as printed: an exact fraction, or a float of its digits."""
    text = text.strip()
    if re.fullmatch(r"-?\d+(/\d+)?", text):
        return Fraction(text)
    return float(text)


def section(steps, first, last):
    start = steps.index("\n" + first)
    end = steps.index("\n" + last, start) if last else len(steps)
    return steps[start:end]


# A coefficient's final value: "R1 = ... = value", the name at the start of
# a line or after ": ", ", ", "; ", "quindi ", "e ", "- ".
VALUE = re.compile(r"(?:^|: |, |; |quindi |\be |^- )([RBC]\d+) = ([^\n]*?)(?=$|, |; |: )", re.M)


def printed_coefficients(text):
    """{name: value} of every coefficient named in the text, each name's
    values all the same."""
    found = {}
    for name, rest in VALUE.findall(text):
        value = number(rest.split(" = ")[-1])
        assert found.get(name, value) == value, (name, found[name], value)
        found[name] = value
    return found


def laurent(numerator, denominator, root, m):
    """The coefficients a_k of 1/(S - root)^k, k = 1 ... m, of N/D in 50
    digits, root a root of multiplicity m."""
    n = [mpmath.mpmathify(c) for c in sympy.Poly(numerator, S).all_coeffs()]
    d = [mpmath.mpmathify(c) for c in sympy.Poly(denominator, S).all_coeffs()]
    for _ in range(m):  # D / (S - root)^m, exactly divisible
        q, carry = [], mpmath.mpf(0)
        for c in d:
            carry = carry * root + c
            q.append(carry)
        d = q[:-1]
    g = lambda x: mpmath.polyval(n, x) / mpmath.polyval(d, x)  # noqa: E731
    series = mpmath.taylor(g, root, m - 1)
    return [series[m - k] for k in range(1, m + 1)]


class Truth:
    """The partial fractions of one F(S), by sympy: real roots with the
    coefficients of each power, trinomials with B_k, C_k."""

    def __init__(self, text):
        f = sympy.cancel(sympy.together(parse(text)))
        self.numerator, self.denominator = sympy.fraction(f)
        self.reals = []   # (root, k, value): exact sympy values where exact
        self.pairs = []   # (monic quadratic as a Poly, k, B, C)
        for term in sympy.Add.make_args(sympy.apart(f, S)):
            top, bottom = sympy.fraction(sympy.factor(term))
            base, k = sympy.Poly(bottom, S), 1
            factors = sympy.factor_list(bottom, S)
            lead = factors[0]
            (base, k), = factors[1]
            base = sympy.Poly(base, S)
            scale = base.LC() ** k * lead
            base = base.monic()
            top = sympy.Poly(sympy.expand(top / scale), S)
            if base.degree() == 1:
                self.reals.append((-base.all_coeffs()[1], k, top.as_expr()))
            elif base.degree() == 2 and sympy.discriminant(base) < 0:
                coefficients = top.all_coeffs()
                b, c = (coefficients if len(coefficients) == 2 else [0] + coefficients)
                self.pairs.append((base, k, sympy.nsimplify(b), sympy.nsimplify(c)))
            else:
                # A factor that does not split over the rationals: its simple
                # roots in 50 digits (the tests give it multiplicity 1).
                assert k == 1
                for root in sympy.Poly(base, S).nroots(n=50):
                    root = mpmath.mpmathify(root)
                    a = laurent(self.numerator, self.denominator, root, 1)[0]
                    if mpmath.im(root) == 0:
                        self.reals.append((root, 1, a))
                    elif mpmath.im(root) > 0:
                        quadratic = (-2 * mpmath.re(root), abs(root) ** 2)
                        self.pairs.append((quadratic, 1, 2 * mpmath.re(a),
                                           -2 * mpmath.re(a * mpmath.conj(root))))

    def real(self, pole, k):
        for root, power, value in self.reals:
            if power == k and abs(complex(root) - pole) <= 1e-9 * max(1, abs(pole)):
                return value
        return 0

    def pair(self, m, n, k):
        for base, power, b, c in self.pairs:
            if isinstance(base, tuple):
                bm, bn = base
            else:
                _, bm, bn = base.all_coeffs()
            if power == k and abs(complex(bm) - m) <= 1e-9 * max(1, abs(m)) and \
                    abs(complex(bn) - n) <= 1e-9 * max(1, abs(n)):
                return b, c
        return 0, 0


def close(printed, truth, scale):
    if isinstance(printed, Fraction):
        exact = sympy.Rational(printed.numerator, printed.denominator)
        if isinstance(truth, sympy.Basic) and truth.is_Rational:
            return exact == truth
    return abs(float(printed) - float(truth)) <= 1e-9 * scale


def linear_root(text):
    """The root p of "S + 4", "S - 1.41421356237", "S"."""
    return -complex(parse(text, exact=False).subs(S, 0))


def quadratic(text):
    _, m, n = sympy.Poly(parse(text, exact=False), S).all_coeffs()
    return complex(m).real, complex(n).real


class Coefficients(unittest.TestCase):
    def check(self, text):
        steps = run("--steps", text)
        form = section(steps, "3. ", "4. ")
        coefficients = printed_coefficients(section(steps, "4. ", "5. "))
        truth = Truth(text)
        wanted = {}
        line = form.strip().splitlines()[-1]
        for name, base, k in re.findall(r"(R\d+)/(\(S [-+] [^)]*\)|S)(?:\^(\d))?", line):
            wanted[name] = truth.real(linear_root(base.strip("()")), int(k or 1))
        for b, c, base, k in re.findall(r"\((B\d+) S \+ (C\d+)\)/\((S\^2[^)]*)\)(?:\^(\d))?", line):
            wanted[b], wanted[c] = truth.pair(*quadratic(base), int(k or 1))
        # Roots sharing a trinomial: B = Ra + Rb, C = -(Ra b + Rb a).
        for a, b, bname, ra, rb in re.findall(
                r"le radici (\S+) e (\S+) condividono il trinomio .*?danno (B\d+) S \+ C\d+ = (R\d+)\(.*?\) \+ (R\d+)",
                steps):
            pa, pb = float(number(a)), float(number(b))
            cname = "C" + bname[1:]
            wanted[bname] = wanted[ra] + wanted[rb]
            wanted[cname] = -(wanted[ra] * pb + wanted[rb] * pa)
        self.assertTrue(wanted, steps)
        scale = max([1] + [abs(complex(v)) for v in wanted.values()])
        for name, value in wanted.items():
            self.assertIn(name, coefficients, "%s: %s is not worked out\n%s" % (text, name, steps))
            self.assertTrue(close(coefficients[name], value, scale),
                            "%s: %s = %s, sympy %s\n%s" % (text, name, coefficients[name], value, steps))
        return steps

    def test_every_coefficient_is_sympys(self):
        for text in FUNCTIONS:
            with self.subTest(text=text):
                self.check(text)

    def test_the_entrys_terms_are_the_lines_of_expand(self):
        for text in FUNCTIONS:
            with self.subTest(text=text):
                steps = run("--steps", text)
                terms = run("--expand", text).splitlines()[2:]  # after the lines of F1(S) as typed and as read
                listed = [line[2:] for line in section(steps, "5. ", "6. ").splitlines() if line.startswith("- ")]
                self.assertEqual(listed, terms)

    def test_the_function_as_read_and_the_factor_cancelled(self):
        steps = run("--steps", "(S + 1)/((S + 1)(S + 2)^3)")
        self.assertIn("F1(S) = (S + 1)/((S + 1)(S + 2)^3)\n      = 1/(S^3 + 6S^2 + 12S + 8)\n", steps)
        self.assertIn("semplificato il fattore comune (S + 1)\n", steps)
        self.assertNotIn("fattore comune", run("--steps", "1/(S + 1) + 1/(S + 2)"))

    def test_two_functions_each_worked(self):
        steps = run("--steps", FUNCTIONS[0], FUNCTIONS[1])
        self.assertEqual(steps.count("Svolgimento di "), 2)
        self.assertIn("Svolgimento di F2(S)", steps)


def page_steps(web, texts):
    """What the page's edition prints for --steps -- texts, run in node."""
    script = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts", "fingerprint_web.cjs")
    request = json.dumps({"web": web, "args": ["--steps", "--"] + list(texts), "keys": [], "width": 800,
                          "height": 600})
    done = subprocess.run([shutil.which("node") or shutil.which("nodejs"), script], input=request.encode(),
                          capture_output=True, timeout=120)
    assert done.returncode == 0, done.stderr.decode()
    return json.loads(done.stdout)["print"]


WEB = os.path.join(os.path.dirname(BINARY), "web")


@unittest.skipUnless((shutil.which("node") or shutil.which("nodejs")) and
                     os.path.isfile(os.path.join(WEB, "antitrasformate.wasm")), "no page's build, or no node")
class PageMathMl(unittest.TestCase):
    def test_the_page_prints_well_formed_mathml_with_the_same_numbers(self):
        texts = [FUNCTIONS[0], "(S + 1)/((S + 1)(S + 2)^3) + 0*S/(S + 1)"]
        html = page_steps(WEB, texts)
        for text, fragment in zip(texts, re.findall(r"<section.*?</section>", html, re.S)):
            root = ElementTree.fromstring(fragment)
            self.assertEqual(root.tag, "section")
            self.assertEqual(root.attrib, {"class": "steps"})
            for element in root.iter():
                if element is not root:
                    self.assertEqual(element.attrib, {}, element.tag)
            self.assertTrue(any(e.tag == "math" for e in root.iter()))
            self.assertTrue(any(e.tag == "mfrac" for e in root.iter()))
            # The same numbers: the text of the page's formulas holds every
            # coefficient of the terminal's steps, in its digits.
            flat = "".join(root.itertext())
            for name, value in printed_coefficients(section(run("--steps", text), "4. ", "5. ")).items():
                if isinstance(value, Fraction):
                    digits = [str(abs(value.numerator)), str(value.denominator)]
                else:
                    digits = [repr(abs(value))[:8]]
                for d in digits:
                    self.assertIn(d, flat, name)

    def test_the_typed_text_is_escaped(self):
        html = page_steps(WEB, ["1/(S + 1)"])
        ElementTree.fromstring(re.search(r"<section.*?</section>", html, re.S).group(0))
        self.assertIn("<code>1/(S + 1)</code>", html)


if __name__ == "__main__":
    unittest.main()
