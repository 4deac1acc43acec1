#!/usr/bin/python3
"""--png and --csv naming one file, refused by the real binary before
anything starts: the same name, the same written otherwise, through a
symbolic link or a hard link, or met by a later graph's numbered name.
Each ends with exit code 2 and one line on standard error, before the
terminal is touched (in a pseudo-terminal nothing but that line is written
to it) and before any file is made or changed; piped, standard output
stays empty."""

import os
import shutil
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from needs import require  # noqa: E402

require("pexpect", "pyte")

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from harness import BINARY, DEFAULT_TIMEOUT, ENV, RESOURCES, Pyte  # noqa: E402

SAME = ("le opzioni --png e --csv nominano lo stesso file (", "): ognuna ne vuole uno suo")
OVERLAP = ("le opzioni --png e --csv nominano file che si sovrappongono (",
           "): il grafico 2 di --png andrebbe nel file del grafico 1 di --csv")


class SameFileRefusedTest(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.mkdtemp(prefix="anti-refused-")
        with open(self.path("esiste.png"), "wb") as f:
            f.write(b"un grafico di prima")
        os.symlink("same.out", self.path("link"))  # to a file not yet made
        os.symlink("esiste.png", self.path("esiste-link.png"))
        os.link(self.path("esiste.png"), self.path("esiste-hard.png"))
        self.before = self.listing()

    def tearDown(self):
        shutil.rmtree(self.dir, ignore_errors=True)

    def path(self, name):
        return os.path.join(self.dir, name)

    def listing(self):
        """Each name with its link's target or its file's bytes."""
        entries = []
        for name in sorted(os.listdir(self.dir)):
            if os.path.islink(self.path(name)):
                entries.append((name, "->", os.readlink(self.path(name))))
            else:
                with open(self.path(name), "rb") as f:
                    entries.append((name, f.read()))
        return entries

    def assert_refused(self, args, why):
        """Refused piped and in a terminal, nothing else written, no file
        touched; why: how the message begins and ends."""
        begins, ends = why
        done = subprocess.run([BINARY, *args], stdin=subprocess.DEVNULL, capture_output=True, cwd=RESOURCES,
                              env=ENV, timeout=DEFAULT_TIMEOUT)
        self.assertEqual((done.returncode, done.stdout), (2, b""), args)
        err = done.stderr.decode()
        self.assertTrue(err.startswith("antitrasformate: " + begins), err)
        self.assertTrue(err.endswith(ends + "\n"), err)
        self.assertEqual(err.count("\n"), 1, err)
        with Pyte(80, 25, args=args) as term:
            self.assertEqual(term.wait_exit(), 2, args)
            # The terminal is sent the line of standard error and nothing
            # else: no query, no mode, no screen.
            self.assertEqual(bytes(term.raw), err.replace("\n", "\r\n").encode(), args)
        self.assertEqual(self.listing(), self.before, args)

    def test_one_name_twice(self):
        same = self.path("same.out")
        for args in (["--png", same, "--csv", same],
                     ["--png=" + same, "--csv=" + same, "1/(S+1)"],
                     ["--png", same, "--csv", os.path.join(self.dir, ".", "same.out")],
                     ["--png", os.path.join(self.dir, "no", "..", "same.out"), "--csv", same]):
            with self.subTest(args=args):
                self.assert_refused(args, SAME)

    def test_one_file_through_a_link(self):
        for png, csv in (("same.out", "link"),  # the link leads to a file not yet made
                         ("esiste.png", "esiste-link.png"),
                         ("esiste-link.png", "esiste-hard.png")):
            with self.subTest(png=png, csv=csv):
                self.assert_refused(["--png", self.path(png), "--csv", self.path(csv)], SAME)

    def test_a_later_graph_on_the_other_file(self):
        for png, csv in (("g", "g-2"), ("g.png", "g-2.png")):
            with self.subTest(png=png, csv=csv):
                self.assert_refused(["--png", self.path(png), "--csv", self.path(csv)], OVERLAP)


if __name__ == "__main__":
    unittest.main()
