#!/usr/bin/python3
"""What the program says on standard error when something fails is Italian,
in its own words, never the C library's English: a display driver missing
or unreadable, a font missing, a --png or --csv file that cannot be written
(its folder missing, a full device), standard output on a full device, a
terminal that cannot be set up. Each message is checked whole, and for
English words (with the paths taken out, which are the user's)."""

import errno
import os
import re
import resource
import shutil
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from harness import (BINARY, DEFAULT_TIMEOUT, ENV, MINIMAL_CYCLE_LINES, RESOURCES,  # noqa: E402
                     run_piped, transcript_pages)

# A whole run of one graph that ends with exit code 0.
WHOLE_RUN = MINIMAL_CYCLE_LINES + ["n"]

# Words of the English messages, and of the C library's reasons.
ENGLISH = re.compile(r"\b(cannot|missing|no such|not|write|error|failed|denied|space left|device|looked for|"
                     r"directory|malformed|empty|too|stroked|font:|built-in|the|is a|read)\b", re.I)


def english_words(err):
    """The English words in a message, paths left out."""
    without_paths = " ".join(word for word in err.split() if "/" not in word)
    return ENGLISH.findall(without_paths)


def installed_folder():
    """The installed folder beside the program (none in a build folder)."""
    return os.path.join(os.path.dirname(os.path.dirname(os.path.realpath(BINARY))), "share", "antitrasformate")


class ItalianMessages:
    def setUp(self):
        self.dir = tempfile.mkdtemp(prefix="anti-messages-")

    def tearDown(self):
        shutil.rmtree(self.dir, ignore_errors=True)

    def assert_italian(self, err, expected, *reasons):
        """`err` is `expected` (one message a line), without English words
        nor the C library's reasons for the errno values `reasons`."""
        self.assertEqual(err, "".join("antitrasformate: %s\n" % line for line in expected))
        self.assertEqual(english_words(err), [], err)
        for reason in reasons:
            self.assertNotIn(os.strerror(reason), err)

    def resources(self, driver=True, font=True):
        """A folder with the resource files, some left out."""
        for name in os.listdir(RESOURCES):
            if (name.endswith(".drv") and driver) or (not name.endswith(".drv") and font):
                shutil.copy(os.path.join(RESOURCES, name), self.dir)
        return self.dir


class ResourceMessagesTest(ItalianMessages, unittest.TestCase):

    def test_a_missing_driver(self):
        folder = self.resources(driver=False)
        code, out, err = run_piped(WHOLE_RUN, cwd=folder)
        self.assertEqual(code, 1)
        self.assertEqual(transcript_pages(out)[-1], ["Errore grafico: grafica non inizializzata"])
        self.assert_italian(err, ["il driver grafico display.drv manca (cercato in %s/display.drv, %s/display.drv)"
                                  % (os.path.realpath(folder), installed_folder())], errno.ENOENT)

    def test_a_driver_that_cannot_be_read(self):
        # A link that leads to itself: unreadable for root too.
        folder = self.resources(driver=False)
        os.symlink("display.drv", os.path.join(folder, "display.drv"))
        code, _, err = run_piped(WHOLE_RUN, cwd=folder)
        self.assertEqual(code, 1)
        self.assert_italian(err, ["il driver grafico display.drv non si può leggere: troppi livelli di "
                                  "collegamenti simbolici"], errno.ELOOP)

    def test_a_missing_font(self):
        folder = self.resources(font=False)
        code, out, err = run_piped(WHOLE_RUN, cwd=folder)
        self.assertEqual(code, 0)
        self.assertIn("GRAFICO DELLA ANTITRASFORMATA", out)
        self.assert_italian(err, ["il font a tratti strokes.font manca (cercato in %s/strokes.font, %s/strokes.font); "
                                  "i testi del grafico sono stati scritti con il font incorporato"
                                  % (os.path.realpath(folder), installed_folder())], errno.ENOENT)


class WriteMessagesTest(ItalianMessages, unittest.TestCase):

    def run_together(self, *options):
        """Standard output and error in one pipe, in the order written:
        (exit code, everything as text)."""
        data = "".join(line + "\n" for line in WHOLE_RUN).encode()
        done = subprocess.run([BINARY, *options], input=data, stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                              cwd=RESOURCES, env=ENV, timeout=DEFAULT_TIMEOUT)
        return done.returncode, done.stdout.decode()

    def test_a_png_in_a_missing_folder_is_said_after_the_graph(self):
        code, both = self.run_together("--png", "/nonexistent/g.png")
        self.assertEqual(code, 1)
        screens, _, err = both.rpartition("Vuoi continuare (S/N) ? : n\n")
        # The graph was shown, the run went on to its end, and only then was
        # the failure said.
        self.assertIn("GRAFICO DELLA ANTITRASFORMATA", screens)
        self.assert_italian(err, ["non posso scrivere /nonexistent/g.png: file o cartella inesistente"],
                            errno.ENOENT)

    def test_a_png_or_csv_on_a_full_device(self):
        for option in ("--png", "--csv"):
            with self.subTest(option=option):
                code, both = self.run_together(option, "/dev/full")
                self.assertEqual(code, 1)
                screens, _, err = both.rpartition("Vuoi continuare (S/N) ? : n\n")
                self.assertIn("GRAFICO DELLA ANTITRASFORMATA", screens)
                self.assert_italian(err, ["non posso scrivere /dev/full: spazio esaurito sul dispositivo"],
                                    errno.ENOSPC)

    def test_standard_output_on_a_full_device(self):
        data = "".join(line + "\n" for line in WHOLE_RUN).encode()
        with open("/dev/full", "wb") as full:
            done = subprocess.run([BINARY], input=data, stdout=full, stderr=subprocess.PIPE, cwd=RESOURCES,
                                  env=ENV, timeout=DEFAULT_TIMEOUT)
        self.assertEqual(done.returncode, 1)
        self.assert_italian(done.stderr.decode(), ["non posso scrivere sullo standard output: spazio esaurito sul "
                                                   "dispositivo"], errno.ENOSPC)

    def test_help_and_version_on_a_full_device(self):
        for option in ("--help", "--version", "--expand"):
            with self.subTest(option=option):
                arguments = [option] + (["1/(S+1)"] if option == "--expand" else [])
                with open("/dev/full", "wb") as full:
                    done = subprocess.run([BINARY, *arguments], stdin=subprocess.DEVNULL, stdout=full,
                                          stderr=subprocess.PIPE, cwd=RESOURCES, env=ENV, timeout=DEFAULT_TIMEOUT)
                self.assertEqual(done.returncode, 1)
                self.assert_italian(done.stderr.decode(), ["non posso scrivere sullo standard output: spazio "
                                                           "esaurito sul dispositivo"], errno.ENOSPC)

    def test_a_terminal_that_cannot_be_set_up(self):
        # Room for the three standard descriptors and one more (the loader
        # opens the libraries one at a time): the pipe the program wakes
        # itself with, two descriptors, cannot be made.
        def four_descriptors():
            resource.setrlimit(resource.RLIMIT_NOFILE, (4, 4))

        done = subprocess.run([BINARY], input=b"", capture_output=True, cwd=RESOURCES, env=ENV,
                              timeout=DEFAULT_TIMEOUT, preexec_fn=four_descriptors)
        self.assertEqual(done.returncode, 1)
        self.assert_italian(done.stderr.decode(), ["non posso preparare il terminale (pipe: troppi file aperti)"],
                            errno.EMFILE)


if __name__ == "__main__":
    unittest.main()
