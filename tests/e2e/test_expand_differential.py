#!/usr/bin/python3
"""--expand against partial fractions worked out exactly with sympy, for a
fixed handful of random F(S) written factored, multiplied out and as a sum,
and every class of refusal (the checker in tests/reference, which runs
thousands of cases by hand)."""

import os
import sys
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from needs import require  # noqa: E402

require("sympy", "mpmath")

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "reference"))

from harness import BINARY  # noqa: E402

import expansion_differential  # noqa: E402


class Differential(unittest.TestCase):
    def test_random_functions_expand_to_their_true_partial_fractions(self):
        counts, failures = expansion_differential.check(BINARY, 40, 7)
        self.assertGreater(counts["factored"], 30)
        self.assertGreater(counts["refusals"], 30)
        self.assertEqual(failures, [])


if __name__ == "__main__":
    unittest.main()
