#!/usr/bin/python3
"""A short hostile-input soak; scripts/soak runs a longer one by hand."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import soak  # noqa: E402

if __name__ == "__main__":
    sys.exit(soak.main(["--inputs", os.environ.get("ANTI_SOAK_INPUTS", "300"),
                        "--seconds", os.environ.get("ANTI_SOAK_SECONDS", "90"),
                        # A hang is a hang at any threshold; the test run
                        # shares the machine with every other test.
                        "--answer-within", "3"]))
