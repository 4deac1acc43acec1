"""The installed program: `cmake --install` into a prefix that is then
moved, and the Debian package built by scripts/package, unpacked and run
from another folder; the package's files, its control fields and what
lintian says of it.

Environment: ANTI_BINARY_DIR (the build folder to install and pack),
ANTI_SOURCE_DIR (the source tree), ANTI_BINARY (the program, for the
harness).
"""
import gzip
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

SOURCE = os.environ["ANTI_SOURCE_DIR"]
BUILD = os.environ["ANTI_BINARY_DIR"]
sys.path.insert(0, os.path.join(SOURCE, "tests", "e2e"))
from harness import INTRO_PROMPT, MINIMAL_CYCLE_LINES, Tmux, run_piped  # noqa: E402

# What the package holds: the program, its two files, the manual page and
# the documentation.
PACKAGE_FILES = {
    "./usr/bin/antitrasformate",
    "./usr/share/antitrasformate/display.drv",
    "./usr/share/antitrasformate/strokes.font",
    "./usr/share/man/man1/antitrasformate.1.gz",
    "./usr/share/doc/antitrasformate/README.md.gz",
    "./usr/share/doc/antitrasformate/changelog.gz",
    "./usr/share/doc/antitrasformate/copyright",
}
SESSION = MINIMAL_CYCLE_LINES + ["N"]


def read(path):
    with open(path, "rb") as f:
        return f.read()


class Installed(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.mkdtemp(prefix="anti-install-")
        # The folder the program is started in: nothing of its own there.
        self.elsewhere = os.path.join(self.dir, "elsewhere")
        os.mkdir(self.elsewhere)

    def tearDown(self):
        shutil.rmtree(self.dir, ignore_errors=True)

    def assert_runs_from_elsewhere(self, program):
        # A whole session with its graph (the driver read at start-up and at
        # the graph), in transcript mode.
        code, out, err = run_piped(SESSION, binary=program, cwd=self.elsewhere)
        self.assertEqual((code, err), (0, ""))
        self.assertIn("GRAFICO DELLA ANTITRASFORMATA", out)
        # And in a terminal, up to the introduction.
        with Tmux(binary=program, cwd=self.elsewhere) as term:
            term.wait_for(INTRO_PROMPT)

    def test_a_moved_install_finds_its_files(self):
        first = os.path.join(self.dir, "first")
        subprocess.run(["cmake", "--install", BUILD, "--prefix", first], check=True, capture_output=True)
        moved = os.path.join(self.dir, "moved")
        os.rename(first, moved)
        program = os.path.join(moved, "bin", "antitrasformate")
        for name in ("display.drv", "strokes.font"):
            self.assertEqual(read(os.path.join(moved, "share", "antitrasformate", name)),
                             read(os.path.join(SOURCE, "resources", name)))
        self.assertTrue(os.path.isfile(os.path.join(moved, "share", "man", "man1", "antitrasformate.1")))
        self.assertTrue(os.path.isfile(os.path.join(moved, "share", "doc", "antitrasformate", "README.md")))
        self.assert_runs_from_elsewhere(program)
        # Started through a link in another folder (as from a bin/ on the
        # PATH), the program is where the link leads, and so are its files.
        link = os.path.join(self.dir, "link")
        os.symlink(program, link)
        self.assert_runs_from_elsewhere(link)

        # Without the font anywhere the graph is drawn all the same, and
        # standard error says where the font was looked for.
        os.rename(os.path.join(moved, "share", "antitrasformate", "strokes.font"), os.path.join(self.dir, "font"))
        code, out, err = run_piped(SESSION, binary=program, cwd=self.elsewhere)
        self.assertEqual(code, 0)
        self.assertIn("GRAFICO DELLA ANTITRASFORMATA", out)
        self.assertEqual(err, "antitrasformate: il font a tratti strokes.font manca (cercato in %s/strokes.font, "
                              "%s/share/antitrasformate/strokes.font); i testi del grafico sono stati scritti con "
                              "il font incorporato\n" % (os.path.realpath(self.elsewhere), os.path.realpath(moved)))

        # A driver in the current directory comes first, also a broken one.
        with open(os.path.join(self.elsewhere, "display.drv"), "w") as f:
            f.write("antitrasformate-display 1\n")
        code, _, err = run_piped(SESSION, binary=program, cwd=self.elsewhere)
        self.assertEqual((code, err), (1, "antitrasformate: il driver grafico display.drv finisce troppo presto, "
                                          "dopo la riga 1\n"))

        # Without a driver in either place, both places are named.
        os.remove(os.path.join(self.elsewhere, "display.drv"))
        os.remove(os.path.join(moved, "share", "antitrasformate", "display.drv"))
        code, _, err = run_piped(SESSION, binary=program, cwd=self.elsewhere)
        self.assertEqual((code, err), (1, "antitrasformate: il driver grafico display.drv manca (cercato in "
                                          "%s/display.drv, %s/share/antitrasformate/display.drv)\n"
                                          % (os.path.realpath(self.elsewhere), os.path.realpath(moved))))

    def test_the_package_holds_the_installed_program_and_runs_unpacked(self):
        out = os.path.join(self.dir, "out")
        done = subprocess.run(["sh", os.path.join(SOURCE, "scripts", "package"), "--build", BUILD, out],
                              check=True, capture_output=True, text=True)
        deb = done.stdout.strip().splitlines()[-1]
        arch = subprocess.run(["dpkg", "--print-architecture"], check=True, capture_output=True,
                              text=True).stdout.strip()
        self.assertRegex(os.path.basename(deb), r"^antitrasformate_[0-9.]+_%s\.deb$" % arch)

        listing = subprocess.run(["dpkg-deb", "-c", deb], check=True, capture_output=True, text=True).stdout
        entries = [line.split()[-1] for line in listing.splitlines()]
        files = {e for e in entries if not e.endswith("/")}
        self.assertEqual(files, PACKAGE_FILES)
        owners = {line.split()[1] for line in listing.splitlines()}
        self.assertEqual(owners, {"root/root"})

        def field(name):
            return subprocess.run(["dpkg-deb", "-f", deb, name], check=True, capture_output=True,
                                  text=True).stdout.strip()
        self.assertEqual(field("Package"), "antitrasformate")
        self.assertEqual(field("Architecture"), arch)
        depends = [d.split()[0] for d in field("Depends").split(", ")]
        for library in ("libc6", "libstdc++6", "zlib1g"):
            self.assertIn(library, depends)

        root = os.path.join(self.dir, "root")
        subprocess.run(["dpkg-deb", "-x", deb, root], check=True)
        manual = gzip.decompress(read(os.path.join(root, "usr/share/man/man1/antitrasformate.1.gz"))).decode()
        for section in (".SH NOME", ".SH OPZIONI", ".SH FILE", '.SH "CODICI DI USCITA"', ".SH ESEMPI",
                        "\\-\\-png", "\\-\\-csv"):
            self.assertIn(section, manual)
        # Unpacked somewhere else than /usr: the program still finds its files.
        self.assert_runs_from_elsewhere(os.path.join(root, "usr", "bin", "antitrasformate"))

        lintian = shutil.which("lintian")
        if lintian:
            said = subprocess.run([lintian, deb], capture_output=True, text=True).stdout
            self.assertEqual([line for line in said.splitlines() if line[:2] in ("E:", "W:")], [], said)


if __name__ == "__main__":
    unittest.main()
