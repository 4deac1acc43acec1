#!/usr/bin/python3
"""A short hostile-input soak with fixed seeds, so that every run sends the
same inputs; scripts/soak runs a longer one by hand, with a new seed each
time. The soak is cut in three parts of equal length, each a test of its
own with a seed of its own, so that they run side by side.

ANTI_SOAK_INPUTS: the inputs of the three parts together (300);
ANTI_SOAK_SEED: the first part's seed (1226), the next parts' the ones after
it."""
import os
import sys
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from needs import require  # noqa: E402

require("pexpect", "pyte")

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import soak  # noqa: E402
from harness import DEFAULT_TIMEOUT  # noqa: E402

PARTS = 3
INPUTS = int(os.environ.get("ANTI_SOAK_INPUTS", "300"))
SEED = int(os.environ.get("ANTI_SOAK_SEED", "1226"))


class Part:
    """The soak's part number `part` (from 0) of PARTS."""

    part = 0

    def test_hostile_inputs(self):
        inputs = INPUTS // PARTS + (1 if self.part < INPUTS % PARTS else 0)
        code = soak.main(["--inputs", str(inputs), "--seed", str(SEED + self.part),
                          # A count of inputs, not a budget of time: the same
                          # inputs however loaded the machine.
                          "--seconds", "0",
                          # A redraw that does not come is a hang at any
                          # threshold: the harness's time-out for any wait.
                          "--answer-within", str(DEFAULT_TIMEOUT)])
        self.assertEqual(code, 0, "the soak failed: its report is above")


class FirstPart(Part, unittest.TestCase):
    part = 0


class SecondPart(Part, unittest.TestCase):
    part = 1


class ThirdPart(Part, unittest.TestCase):
    part = 2


if __name__ == "__main__":
    unittest.main(verbosity=2)
