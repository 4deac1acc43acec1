#!/usr/bin/python3
"""A short hostile-input soak with a fixed seed, so that every run sends the
same inputs; scripts/soak runs a longer one by hand, with a new seed each
time."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import soak  # noqa: E402
from harness import DEFAULT_TIMEOUT  # noqa: E402

if __name__ == "__main__":
    sys.exit(soak.main(["--inputs", os.environ.get("ANTI_SOAK_INPUTS", "300"),
                        "--seed", os.environ.get("ANTI_SOAK_SEED", "1226"),
                        # A count of inputs, not a budget of time: the same
                        # inputs however loaded the machine.
                        "--seconds", "0",
                        # A redraw that does not come is a hang at any
                        # threshold: the harness's time-out for any wait.
                        "--answer-within", str(DEFAULT_TIMEOUT)]))
