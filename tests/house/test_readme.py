#!/usr/bin/python3
"""The README stays a newcomer's page: at most 250 lines, with the two
commands that run the program and its tests; the rest belongs in
CONTRIBUTING, the manual page and bench/README.md."""

import os
import unittest

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))


class ReadmeTest(unittest.TestCase):

    def test_a_newcomers_page(self):
        with open(os.path.join(ROOT, "README.md"), encoding="utf-8") as f:
            text = f.read()
        self.assertLessEqual(text.count("\n"), 250, "README.md: move the detail to CONTRIBUTING.md or the manual page")
        self.assertIn("sh scripts/run", text)
        self.assertIn("sh scripts/test", text)


if __name__ == "__main__":
    unittest.main(verbosity=2)
