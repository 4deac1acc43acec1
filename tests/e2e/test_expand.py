#!/usr/bin/python3
"""F(S) typed whole on the command line.

- In a sixel terminal (pyte answering DA1 with sixel and a window of
  800 x 500 pixels, so that the picture is the 640 x 480 graph), two
  functions given as arguments are drawn within one pixel of their true
  inverse transforms, worked out here with sympy (residues of F(S) e^(St))
  and mapped to pixels as the graph maps its samples.
- The entry screens pass without a key; the introduction still waits for
  Enter, and the run goes on as usual.
- What cannot be drawn ends at once with exit code 2 and a message on
  standard error, the terminal untouched (nothing written to it).
- --expand prints the function as typed and as read, then the terms; a
  function copied from a page (its minus, dots, superscripts, blanks and
  line end) reads as it shows; both functions' refusals are told; without
  arguments nothing changes (the other end-to-end tests).
"""

import os
import re
import subprocess
import sys
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from needs import require  # noqa: E402

require("pexpect", "pyte", "sympy", "mpmath")

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from harness import BINARY, INTRO_PROMPT, RESOURCES, Pyte, prompt_waiting  # noqa: E402

F1 = "768/(S^2 + 6S + 25)^2"
F2 = "(S + 3)/((S + 1)(S^2 + 2S + 5))"
FINAL_INSTANT = 3
SAMPLES = 201
YELLOW, LIGHT_BLUE = (0xFF, 0xFF, 0x55), (0x55, 0x55, 0xFF)  # the first and the second curve


def true_samples(text):
    """The inverse transform of F(S) at the program's 201 instants, from the
    residues of F(S) e^(St) at the roots of the denominator."""
    import sympy
    from sympy.parsing.sympy_parser import (convert_xor, implicit_multiplication_application, parse_expr,
                                            rationalize, standard_transformations)
    s, t = sympy.symbols("S t")
    f = parse_expr(text, local_dict={"S": s}, transformations=standard_transformations + (
        convert_xor, rationalize, implicit_multiplication_application))
    numerator, denominator = sympy.fraction(sympy.cancel(sympy.together(f)))
    response = 0
    for root, m in sympy.roots(sympy.Poly(denominator, s)).items():
        g = sympy.cancel((s - root) ** m * numerator / denominator) * sympy.exp(s * t)
        response += sympy.diff(g, s, m - 1).subs(s, root) / sympy.factorial(m - 1)
    value = sympy.lambdify(t, sympy.re(sympy.expand_complex(response)), "mpmath")
    return [float(value(sympy.Rational(i * FINAL_INSTANT, SAMPLES - 1))) for i in range(SAMPLES)]


def round_half_away(v):
    return int(v + 0.5) if v >= 0 else -int(-v + 0.5)


def decode_sixel(data):
    """The pixels of one sixel picture: {(x, y): (r, g, b)} in 0..255."""
    body = data[data.index(b"q") + 1:]
    registers, colour, x, band = {}, None, 0, 0
    pixels = {}
    i = 0
    while i < len(body):
        c = body[i:i + 1]
        if c == b"#":
            m = re.match(rb"#(\d+)(;2;(\d+);(\d+);(\d+))?", body[i:])
            number = int(m.group(1))
            if m.group(2):
                registers[number] = tuple(round(int(m.group(k)) * 255 / 100) for k in (3, 4, 5))
            colour = registers[number]
            i += m.end()
            continue
        if c == b'"':
            i += re.match(rb'"[\d;]*', body[i:]).end()
            continue
        count = 1
        if c == b"!":
            m = re.match(rb"!(\d+)", body[i:])
            count = int(m.group(1))
            i += m.end()
            c = body[i:i + 1]
        if c == b"$":
            x = 0
        elif c == b"-":
            x, band = 0, band + 1
        elif b"?" <= c <= b"~":
            bits = c[0] - 63
            for _ in range(count):
                for k in range(6):
                    if bits & (1 << k):
                        pixels[(x, band * 6 + k)] = colour
                x += 1
        i += 1
    return pixels


def near(colour, wanted):
    return colour is not None and all(abs(a - b) <= 6 for a, b in zip(colour, wanted))


class ArgumentsToTheGraph(unittest.TestCase):
    def test_two_functions_drawn_within_one_pixel_of_their_true_transforms(self):
        with Pyte(80, 25, da1="62;4;22", pixels=(800, 500), args=[F1, F2]) as term:
            term.wait_for(lambda t: prompt_waiting(t.rows(), t.cursor(), INTRO_PROMPT), label="the introduction")
            term.send_line("")
            entry_seen = False
            while True:
                term.wait_for(lambda t: "Premi il tasto INVIO" in t.text() or "Istante finale" in t.text(),
                              label="a listing page or the interval")
                entry_seen = entry_seen or (b"Introduzione della funzione" in term.raw and b"Residuo" in term.raw)
                if "Istante finale" in term.text():
                    break
                page = term.text()
                term.send_line("")
                term.wait_for(lambda t, old=page: t.text() != old, label="the next page")
            self.assertTrue(entry_seen, "the entry screens were shown as they were filled")
            term.wait_for(lambda t: t.rows()[t.cursor()[1]].rstrip().endswith(":"), label="the interval prompt")
            term.send_line(str(FINAL_INSTANT))
            term.wait_for(lambda t: b"\x1bP" in t.raw[t.raw.rfind(b"Attendi"):] and
                          t.raw.rfind(b"\x1b\\") > t.raw.rfind(b"\x1bP"), label="the sixel graph")
            raw = bytes(term.raw)
            start = raw.rfind(b"\x1bP")
            picture = decode_sixel(raw[start:raw.index(b"\x1b\\", start)])
            term.send_line("")
            term.wait_for(lambda t: "Vuoi modificare" in t.text(), label="the text screen back")
            term.send_line("n")
            term.wait_for(lambda t: "Vuoi continuare" in t.text(), label="the closing question")
            term.send_line("n")
            self.assertEqual(term.wait_exit(), 0)
        width = max(x for x, _ in picture) + 1
        height = max(y for _, y in picture) + 1
        self.assertEqual((width, height), (640, 480))
        curves = [true_samples(F1), true_samples(F2)]
        times = [i * FINAL_INSTANT / (SAMPLES - 1) for i in range(SAMPLES)]
        # The graph's ranges and mapping: time from -tf/10 to tf, values over
        # both curves with the zero line inside.
        x_min, x_max = -FINAL_INSTANT / 10, FINAL_INSTANT
        y_min, y_max = min(min(c) for c in curves), max(max(c) for c in curves)
        if y_min >= 0:
            y_min = -(y_max - y_min) / 10
        if y_max <= 0:
            y_max = (y_max - y_min) / 10
        for samples, colour, other in ((curves[0], YELLOW, LIGHT_BLUE), (curves[1], LIGHT_BLUE, YELLOW)):
            missed = []
            for t, v in zip(times, samples):
                x = round_half_away((t - x_min) * 555 / (x_max - x_min) + 80)
                y = round_half_away((v - y_min) * -440 / (y_max - y_min) + 460)
                around = [picture.get((x + dx, y + dy)) for dx in (-1, 0, 1) for dy in (-1, 0, 1)]
                # The curve drawn later may cover the first where they cross.
                if not any(near(c, colour) for c in around) and not (
                        colour == YELLOW and any(near(c, other) for c in around)):
                    missed.append((t, x, y))
            self.assertEqual(missed, [], "samples with no pixel of their curve within 1 px")
        # And the curve's pixels stay near the true curve: in every column
        # between the first and last sample, each pixel of the first curve
        # lies within 1 px of the true values' span over that column.
        for samples, colour in ((curves[0], YELLOW), (curves[1], LIGHT_BLUE)):
            pixel_rows = {}
            for (x, y), c in picture.items():
                if near(c, colour) and 80 <= x <= 635 and 20 <= y <= 460:
                    pixel_rows.setdefault(x, []).append(y)
            points = [(round_half_away((t - x_min) * 555 / (x_max - x_min) + 80),
                       (v - y_min) * -440 / (y_max - y_min) + 460) for t, v in zip(times, samples)]
            for x, ys in pixel_rows.items():
                spans = [(a, b) for a, b in zip(points, points[1:]) if a[0] <= x <= b[0]]
                if not spans:
                    continue
                low = min(min(a[1], b[1]) for a, b in spans)
                high = max(max(a[1], b[1]) for a, b in spans)
                for y in ys:
                    self.assertTrue(low - 1.5 <= y <= high + 1.5, "pixel (%d, %d) off its curve" % (x, y))


class Refusals(unittest.TestCase):
    def run_program(self, *args):
        return subprocess.run([BINARY] + list(args), cwd=RESOURCES or None, capture_output=True, timeout=30)

    def test_what_cannot_be_drawn_ends_with_2_before_anything_starts(self):
        cases = [
            (["(S+1)(S+2"], "errore di sintassi alla colonna 10"),
            (["S^2/(S+1)"], "impulsi in t = 0"),
            (["1/((S+1)(S+2)(S+3)(S+4)(S+5)(S+6)(S^2+1)(S^2+2)(S^2+3)(S^2+4)(S^2+5))"], "troppi termini"),
            (["1/(S+1)^99999"], "esponente troppo grande"),
            (["1/0"], "denominatore nullo"),
            (["S^1.5"], "non \u00e8 un rapporto di polinomi"),
            (["1/(S+1e39)"], "il polo vale circa -1.000E+39, oltre il campo dei numeri del programma"),
            (["1e-40/(S+1)"], "vale circa 1.000E-40, sotto il campo dei numeri del programma"),
            (["1/(S+1e-63)"], "il polo vale circa -1.000E-63, sotto il campo dei numeri del programma"),
            (["--expand", "1/(S^2+1e-40S+1)"], "il coefficiente M di un trinomio vale circa 1.000E-40, sotto"),
        ]
        for args, message in cases:
            done = self.run_program(*args)
            self.assertEqual(done.returncode, 2, args)
            self.assertEqual(done.stdout, b"", args)  # no screen, no terminal mode
            self.assertIn(message, done.stderr.decode("utf-8"), args)
            self.assertTrue(done.stderr.startswith(b"antitrasformate: F1(S): "), args)
        # In a terminal too: nothing is written to it.
        with Pyte(80, 25, args=["S^2/(S+1)"]) as term:
            self.assertEqual(term.wait_exit(), 2)
            self.assertNotIn(b"\x1b[?1049h", bytes(term.raw))
            self.assertIn(b"impulsi", bytes(term.raw))  # standard error is the same terminal

    def test_expand_prints_the_terms(self):
        done = self.run_program("--expand", "1/((S + 1)^2 (S + 1.000001))")
        self.assertEqual(done.returncode, 0)
        self.assertEqual(done.stdout.decode(),
                         "F1(S) = 1/((S + 1)^2 (S + 1.000001))\n"
                         "      = 1/(S^3 + (3000001/1000000)S^2 + (1500001/500000)S + 1000001/1000000)\n"
                         "1e12/(S + 1.000001)^1\n-1e12/(S + 1)^1\n1e6/(S + 1)^2\n")

    def test_expand_writes_numbers_plainly_unless_much_longer(self):
        cases = [
            ("20/(S+10)", "20/(S + 10)", "20/(S + 10)^1\n"),
            ("250/(S^2+30S+1000)", "250/(S^2 + 30S + 1000)", "(0*S + 250)/(S^2 + 30*S + 1000)^1\n"),
            ("0.001/(S+1.000001)", "(1/1000)/(S + 1000001/1000000)", "0.001/(S + 1.000001)^1\n"),
            ("1e-12/(S-3e24)", "(1/1000000000000)/(S - 3000000000000000000000000)", "1e-12/(S - 3e24)^1\n"),
            ("(S+3)/((S+1)(S^2+2S+5))", "(S + 3)/(S^3 + 3S^2 + 7S + 5)",
             "0.5/(S + 1)^1\n(-0.5*S + 0.5)/(S^2 + 2*S + 5)^1\n"),
        ]
        for function, read, terms in cases:
            done = self.run_program("--expand", function)
            self.assertEqual(done.returncode, 0, function)
            self.assertEqual(done.stdout.decode(), "F1(S) = " + function + "\n      = " + read + "\n" + terms)

    def test_a_function_copied_from_a_page_is_read_as_it_shows(self):
        # The bytes of a copy: a Unicode minus, a dot for the product, a
        # superscript, a no-break space and the line's end.
        typed = "2\u00b7(S \u2212 1)/(S\u00b2\u00a0+ 2S + 5)\r\n"
        done = self.run_program("--expand", typed)
        self.assertEqual(done.returncode, 0, done.stderr)
        self.assertTrue(done.stdout.decode().startswith(
            "F1(S) = " + typed.rstrip("\r\n") + "\n      = (2S - 2)/(S^2 + 2S + 5)\n"), done.stdout)

    def test_both_functions_refused_each_with_its_caret(self):
        done = self.run_program("1/(S+1)(S+2)", "1/(S\u00b2 2S+5)")
        self.assertEqual(done.returncode, 2)
        self.assertEqual(done.stdout, b"")
        self.assertEqual(done.stderr.decode(),
                         "antitrasformate: F1(S): il grado del numeratore (1) non \u00e8 minore di quello del "
                         "denominatore (1): F(S) avrebbe una parte polinomiale, cio\u00e8 impulsi in t = 0, che il "
                         "grafico non pu\u00f2 mostrare; forse 1/((S+1)(S+2))?\n"
                         "F2(S): errore di sintassi alla colonna 7: manca un + o un * prima di questo numero?\n"
                         "  1/(S\u00b2 2S+5)\n"
                         "        ^\n")

    def test_a_letter_after_a_dash_is_an_option(self):
        done = self.run_program("-x", "1/(S+1)")
        self.assertEqual(done.returncode, 2)
        self.assertEqual(done.stderr.decode(),
                         "antitrasformate: opzione sconosciuta: -x (antitrasformate --help dice come si usa)\n")
        done = self.run_program("--expand", "-s/(s^2+1)")
        self.assertEqual(done.returncode, 0, done.stderr)
        self.assertTrue(done.stdout.startswith(b"F1(S) = -s/(s^2+1)\n      = (-S)/(S^2 + 1)\n"), done.stdout)


if __name__ == "__main__":
    unittest.main()
