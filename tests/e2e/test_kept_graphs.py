"""--png FILE and --csv FILE on the real binary, in a scripted session of
two graphs (the interval changed once) and in a terminal: the pictures at
1280 x 960, the samples of each graph in full, the dialogue itself
unchanged; a file that cannot be written, and options that are wrong (two
options on one file: test_refused_files.py)."""
import math
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from harness import (BINARY, DEFAULT_TIMEOUT, ENV, MINIMAL_CYCLE, MINIMAL_CYCLE_LINES, RESOURCES,  # noqa: E402
                     Tmux, run_script)

# The minimal cycle (1/(S + 1), final instant 1), then the interval changed
# to 2 for a second graph.
CHANGE = MINIMAL_CYCLE_LINES.index("n")
SESSION = MINIMAL_CYCLE_LINES[:CHANGE] + ["S", "2", "", "n", "N"]


def run(*options):
    data = "".join(line + "\n" for line in SESSION).encode()
    done = subprocess.run([BINARY, *options], input=data, capture_output=True, cwd=RESOURCES, env=ENV,
                          timeout=DEFAULT_TIMEOUT)
    return done.returncode, done.stdout.decode(), done.stderr.decode()


def png_size(path):
    with open(path, "rb") as f:
        head = f.read(33)
    assert head[:8] == b"\x89PNG\r\n\x1a\n" and head[12:16] == b"IHDR", path
    return struct.unpack(">II", head[16:24]), head[24:26]


class KeptGraphsTest(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.mkdtemp(prefix="anti-kept-")

    def tearDown(self):
        shutil.rmtree(self.dir, ignore_errors=True)

    def path(self, name):
        return os.path.join(self.dir, name)

    def test_every_graph_is_kept_and_the_dialogue_is_unchanged(self):
        plain = run()
        self.assertEqual(plain[0], 0)
        kept = run("--png", self.path("grafico.png"), "--csv=" + self.path("dati.csv"))
        self.assertEqual(kept, plain)
        self.assertEqual(sorted(os.listdir(self.dir)), ["dati-2.csv", "dati.csv", "grafico-2.png", "grafico.png"])
        for name in ("grafico.png", "grafico-2.png"):
            # 1280 x 960, 4-bit palette
            self.assertEqual(png_size(self.path(name)), ((1280, 960), b"\x04\x03"))
        for name, final in (("dati.csv", 1.0), ("dati-2.csv", 2.0)):
            with open(self.path(name)) as f:
                lines = f.read().split("\n")
            self.assertEqual(lines[0], "t,f1")
            self.assertEqual(lines[-1], "")
            rows = [tuple(float(v) for v in line.split(",")) for line in lines[1:-1]]
            self.assertEqual(len(rows), 201)
            for i, (t, f1) in enumerate(rows):
                # 201 instants from 0 to the final one; the response of
                # 1/(S + 1) is e^(-t), written with every digit.
                self.assertAlmostEqual(t, final * i / 200, delta=1e-15)
                self.assertAlmostEqual(f1, math.exp(-t), delta=1e-15)
            self.assertEqual(rows[-1][0], final)

    def test_in_a_terminal_the_graph_is_kept_too(self):
        # The program with its options, through a script: the harness runs
        # a program without arguments.
        wrapper = self.path("with-options")
        with open(wrapper, "w") as f:
            f.write("#!/bin/sh\nexec %s --png %s --csv %s\n" % (BINARY, self.path("g.png"), self.path("d.csv")))
        os.chmod(wrapper, 0o755)
        with Tmux(binary=wrapper) as term:
            run_script(term, MINIMAL_CYCLE + [("Vuoi continuare (S/N) ? : ", "N")])
            self.assertEqual(term.wait_exit(), 0, term.text())
            self.assertEqual(term.stty_before(), term.stty_after())
        self.assertEqual(png_size(self.path("g.png")), ((1280, 960), b"\x04\x03"))
        with open(self.path("d.csv")) as f:
            self.assertEqual(len(f.read().split("\n")), 203)  # header, 201 instants, the last line end
        self.assertEqual(sorted(os.listdir(self.dir)), ["d.csv", "g.png", "with-options"])

    def test_a_file_that_cannot_be_written_fails_the_run_at_its_end(self):
        plain = run()
        missing = self.path("no/such/grafico.png")
        code, out, err = run("--png", missing)
        self.assertEqual(out, plain[1])
        self.assertEqual(code, 1)
        self.assertEqual(err, "antitrasformate: non posso scrivere %s: file o cartella inesistente\n"
                              "antitrasformate: non posso scrivere %s: file o cartella inesistente\n"
                         % (missing, self.path("no/such/grafico-2.png")))

    def test_wrong_options_end_the_run_before_it_starts(self):
        folder = "l'opzione --png vuole il nome di un file, non di una cartella: "
        for options, why in ((["--png"], "l'opzione --png vuole il nome di un file"),
                             (["--csv", "a", "--csv", "b"], "l'opzione --csv è data due volte"),
                             (["--nonsense"], "opzione sconosciuta: --nonsense (antitrasformate --help dice come si usa)"),
                             (["--" + "x" * 131000],
                              "opzione sconosciuta: --%s... (antitrasformate --help dice come si usa)" % ("x" * 55)),
                             (["--png", "--csv", self.path("d.csv")],
                              "l'opzione --png vuole il nome di un file, non --csv (un file il cui nome comincia con "
                              "\"-\" si scrive ./--csv)"),
                             (["--png", "lab/"], folder + "lab/"),
                             (["--png", "."], folder + "."),
                             (["--version", "extra"], "l'opzione --version va data da sola: il programma scrive "
                              "soltanto la versione, e \"extra\" resterebbe senza effetto")):
            with self.subTest(options=options[:3]):
                code, out, err = run(*options)
                self.assertEqual((code, out, err), (2, "", "antitrasformate: %s\n" % why))
        # A folder that exists, without "/" (the first graph would fail,
        # the later ones would be written beside it as FOLDER-2 ...).
        os.mkdir(self.path("lab"))
        code, out, err = run("--png", self.path("lab"))
        self.assertEqual((code, out, err), (2, "", "antitrasformate: %s%s\n" % (folder, self.path("lab"))))
        self.assertEqual(os.listdir(self.dir), ["lab"])

    def test_short_help_and_version(self):
        for short, long in (("-h", "--help"), ("-v", "--version")):
            with self.subTest(option=short):
                done = subprocess.run([BINARY, short], capture_output=True, timeout=DEFAULT_TIMEOUT)
                self.assertEqual(done.returncode, 0)
                self.assertEqual(done.stdout, subprocess.run([BINARY, long], capture_output=True).stdout)
                self.assertEqual(done.stderr, b"")


if __name__ == "__main__":
    unittest.main()
