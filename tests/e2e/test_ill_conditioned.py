"""Every sample of the real binary's graphs against the true responses of
tests/data/ill_conditioned_reference.txt (tests/reference/
ill_conditioned_reference.py: mpmath from the exact partial fractions):
close real roots of high multiplicity, close complex pairs, perfect squares
and cancelled roots typed with decimals, fifteen poles in a short window,
roots fifteen orders of magnitude apart, and textbook functions beside
them; each function given whole on the command line or typed by hand.

Each case runs the program in transcript mode with --csv, from the folder
of its driver and font: the introduction, the entry's answers (by hand),
the listing pages, the final instant, Enter at the graph, "n" and "n".
Every sample must lie within 1e-10 of the curve's largest absolute value
over the window. A case marked known_fault in the table is drawn wrong
today: its largest error is reported and it is skipped (when it comes
right, the table says so: then its mark is due to come out, in
KNOWN_FAULTS of the reference script). Each
class prints a table of its cases and their largest errors, relative to
the curve's largest absolute value.
"""
import math
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from harness import BINARY, DEFAULT_TIMEOUT, ENV, RESOURCES  # noqa: E402

TABLE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data", "ill_conditioned_reference.txt")
TOLERANCE = 1e-10  # of the curve's largest absolute value
SAMPLES = 201
# Enters for the listing pages: more than any listing has; those left over
# are answered again by the final-instant prompt, which asks until it has a
# number.
LISTING_ENTERS = 12


def read_table():
    cases, case = [], None
    with open(TABLE) as f:
        for line in f:
            line = line.rstrip("\n")
            if not line or line.startswith("#"):
                continue
            word, _, rest = line.partition(" ")
            if word == "case":
                case = {"name": rest, "whole": [], "answers": [], "samples": [], "known_fault": False}
            elif word == "group":
                case["group"] = rest
            elif word == "known_fault":
                case["known_fault"] = True
            elif word == "whole":
                case["whole"].append(rest)
            elif word == "answer":
                case["answers"].append(rest)
            elif word == "final":
                case["final"] = rest
            elif word == "sample":
                case["samples"].append([float(v) for v in rest.split()])
            elif word == "end":
                cases.append(case)
                case = None
            else:
                raise ValueError("%s: unknown line %r" % (TABLE, line))
    return cases


CASES = read_table()


def run_case(case, folder):
    """The samples the program wrote for the case: rows of (t, f1[, f2])."""
    csv = os.path.join(folder, "campioni.csv")
    lines = [""] + case["answers"] + [""] * LISTING_ENTERS + [case["final"], "", "n", "n"]
    data = "".join(line + "\n" for line in lines).encode()
    done = subprocess.run([BINARY, "--csv", csv, *case["whole"]], input=data, capture_output=True,
                          cwd=RESOURCES, env=ENV, timeout=DEFAULT_TIMEOUT * 3)
    if done.returncode != 0:
        raise AssertionError("%s: exit code %d: %s" % (case["name"], done.returncode, done.stderr.decode()))
    with open(csv) as f:
        rows = f.read().split("\n")
    functions = max(len(case["whole"]), int(case["answers"][0]) if case["answers"] else 0)
    assert rows[0] == ",".join(["t"] + ["f%d" % (k + 1) for k in range(functions)]), rows[0]
    assert rows[-1] == ""
    return [[float(v) for v in row.split(",")] for row in rows[1:-1]]


def largest_error(case, rows):
    """The largest error of any curve's samples, relative to the largest
    absolute value of the true curve; and what was wrong besides values."""
    truth = case["samples"]
    if len(rows) != SAMPLES:
        return float("inf"), "%d samples" % len(rows)
    worst = 0.0
    for i, (got, want) in enumerate(zip(rows, truth)):
        if abs(got[0] - want[0]) > 1e-12 * truth[-1][0]:
            return float("inf"), "instant %d is %r, not %r" % (i, got[0], want[0])
    for k in range(1, len(truth[0])):
        scale = max(abs(row[k]) for row in truth)
        # a sample that is no number (nan, inf) is as wrong as can be
        error = max(abs(got[k] - want[k]) if math.isfinite(got[k]) else math.inf for got, want in zip(rows, truth))
        worst = max(worst, error / scale if scale else error)
    return worst, ""


class IllConditioned:
    """The cases of one group (the class's name)."""

    @classmethod
    def setUpClass(cls):
        cls.folder = tempfile.mkdtemp(prefix="anti-ill-")
        cls.measured = []

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.folder, ignore_errors=True)
        width = max([len(name) for name, *_ in cls.measured] + [4])
        lines = ["", "%s: largest error of each case, relative to the curve's largest value" % cls.__name__]
        for name, error, fault in cls.measured:
            note = ""
            if fault:
                note = "known fault" if error > TOLERANCE else "known fault, now right: the mark can come out"
            lines.append("  %-*s  %-9s %s" % (width, name, "%.1e" % error, note))
        sys.stderr.write("\n".join(lines) + "\n")

    def cases(self):
        cases = [case for case in CASES if case["group"] == type(self).__name__]
        self.assertTrue(cases, "no cases of this group in the table")
        return cases

    def test_every_sample_is_true(self):
        for case in self.cases():
            with self.subTest(case=case["name"]):
                rows = run_case(case, self.folder)
                error, other = largest_error(case, rows)
                type(self).measured.append((case["name"], error, case["known_fault"]))
                if case["known_fault"]:
                    if other or error > TOLERANCE:
                        self.skipTest("known fault: largest error %.1e" % error)
                    continue  # right now: the table says so
                self.assertFalse(other, other)
                self.assertLessEqual(error, TOLERANCE,
                                     "%s: largest error %.3g of the curve's largest value" % (case["name"], error))


class Textbook(IllConditioned, unittest.TestCase):
    pass


class CloseRealRoots(IllConditioned, unittest.TestCase):
    pass


class CloseRealRootsByHand(IllConditioned, unittest.TestCase):
    pass


class ClosePairs(IllConditioned, unittest.TestCase):
    pass


class TypedSquares(IllConditioned, unittest.TestCase):
    pass


class ManyPoles(IllConditioned, unittest.TestCase):
    pass


class WideRoots(IllConditioned, unittest.TestCase):
    pass


class Worst(IllConditioned, unittest.TestCase):
    pass


class TableTest(unittest.TestCase):
    def test_every_case_belongs_to_a_class_and_has_its_samples(self):
        groups = {cls.__name__ for cls in IllConditioned.__subclasses__()}
        for case in CASES:
            self.assertIn(case["group"], groups, case["name"])
            self.assertEqual(len(case["samples"]), SAMPLES, case["name"])
            self.assertTrue(case["whole"] or case["answers"], case["name"])


if __name__ == "__main__":
    unittest.main()
