#!/usr/bin/python3
"""Signals and faults: SIGTERM, SIGHUP and SIGINT while a prompt waits and
while a graph is shown; a missing or damaged display driver or font; a
terminal that answers no query; standard input closed while a graph is
shown. In every case the terminal must come back as it was (the settings of
`stty -g`, the cursor shown) with the right exit code."""

import os
import shutil
import signal
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from needs import require  # noqa: E402

require("pexpect", "pyte")

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from harness import BINARY, GRAPH, MINIMAL_CYCLE, RESOURCES, Pyte, Tmux, run_script  # noqa: E402

# The cycle up to the graph (the graph step itself is left out).
UP_TO_GRAPH = MINIMAL_CYCLE[:MINIMAL_CYCLE.index(next(s for s in MINIMAL_CYCLE if s[0] is GRAPH))]
AFTER_GRAPH = MINIMAL_CYCLE[len(UP_TO_GRAPH) + 1:]
UP_TO_FUNCTIONS = MINIMAL_CYCLE[:1]

EXPECTED_CODE = {signal.SIGINT: 255, signal.SIGTERM: 128 + signal.SIGTERM, signal.SIGHUP: 128 + signal.SIGHUP}


def resources_copy(driver=True, font=True, driver_text=None, font_text=None):
    """A folder with the program's resource files, some left out or broken."""
    folder = tempfile.mkdtemp(prefix="anti-res-")
    for name in os.listdir(RESOURCES):
        path = os.path.join(RESOURCES, name)
        is_driver = name.endswith(".drv")
        if is_driver and not driver:
            continue
        if not is_driver and not font:
            continue
        text = driver_text if is_driver else font_text
        if text is None:
            shutil.copy(path, folder)
        else:
            with open(os.path.join(folder, name), "wb") as f:
                f.write(text)
    return folder


class Restored:
    """Asserts on the terminal after the run."""

    def assert_restored(self, term, code):
        self.assertEqual(term.wait_exit(), code, term.text())
        self.assertEqual(term.stty_before(), term.stty_after())
        self.assertTrue(term.cursor_visible(), "the cursor stays hidden")


class SignalsTest(unittest.TestCase, Restored):
    def run_signal(self, sig, at_graph):
        with Tmux() as term:
            run_script(term, UP_TO_GRAPH if at_graph else UP_TO_FUNCTIONS + [
                ("Quante funzioni vuoi graficizzare ? (1 o 2) : ", "1")])
            if at_graph:
                term.wait_for(lambda t: t.graph_shown(), label="the graph")
            else:
                term.wait_for("Quanti poli reali")
            term.signal(sig)
            self.assert_restored(term, EXPECTED_CODE[sig])
            if sig == signal.SIGINT:
                # Ctrl-Break ends the line being typed with "^C": the text
                # screen comes back with it.
                self.assertIn("^C", term.text())
                self.assertFalse(term.graph_shown())

    def test_signals_at_a_prompt(self):
        for sig in (signal.SIGINT, signal.SIGTERM, signal.SIGHUP):
            with self.subTest(sig=sig.name):
                self.run_signal(sig, at_graph=False)

    def test_signals_while_a_graph_is_shown(self):
        for sig in (signal.SIGINT, signal.SIGTERM, signal.SIGHUP):
            with self.subTest(sig=sig.name):
                self.run_signal(sig, at_graph=True)


class ResourceFaultsTest(unittest.TestCase, Restored):
    def run_without_graphics(self, folder, why):
        """The driver is looked at before anything is asked: the line on the
        screen at once, the reason on standard error, exit code 1."""
        try:
            with Tmux(cwd=folder) as term:
                self.assert_restored(term, 1)
                rows = term.rows()
                self.assertEqual(rows[0], "Errore grafico: grafica non inizializzata")
                # The reason may run on over the next rows.
                self.assertEqual("".join(rows[1:]).rstrip(), "antitrasformate: il driver grafico display.drv " + why)
                self.assertNotIn("RIVU", term.text())
        finally:
            shutil.rmtree(folder, ignore_errors=True)

    def test_missing_driver_ends_with_code_1(self):
        # Looked for in the current directory, then in the installed folder
        # beside the program (none here: the build folder has no share/).
        folder = resources_copy(driver=False)
        installed = os.path.join(os.path.dirname(os.path.dirname(os.path.realpath(BINARY))), "share",
                                 "antitrasformate")
        self.run_without_graphics(folder, "manca (cercato in %s/display.drv, %s/display.drv)"
                                  % (os.path.realpath(folder), installed))

    def test_damaged_driver_ends_with_code_1(self):
        for text, why in ((b"", "è vuoto"),
                          (b"antitrasformate-display 1\nmode 2 640 480\n", "ha un errore alla riga 2"),
                          (b"\x00\xff" * 100, "ha un errore alla riga 1"),
                          (b"antitrasformate-display 999\n", "ha un errore alla riga 1"),
                          (b"antitrasformate-display 1\n", "finisce troppo presto, dopo la riga 1")):
            with self.subTest(text=text[:20]):
                self.run_without_graphics(resources_copy(driver_text=text), why)

    def test_a_driver_that_is_no_regular_file_ends_with_code_1(self):
        # a FIFO (opening it would wait for a writer for good), a link to
        # the terminal (the keys would be read as the driver), a folder
        for make in (os.mkfifo, lambda path: os.symlink("/dev/tty", path), os.mkdir):
            with self.subTest(make=make):
                folder = resources_copy(driver=False)
                make(os.path.join(folder, "display.drv"))
                self.run_without_graphics(folder, "non è un file regolare")

    def test_a_driver_gone_after_the_start_ends_at_the_graph(self):
        folder = resources_copy()
        try:
            with Tmux(cwd=folder) as term:
                run_script(term, UP_TO_GRAPH[:1])
                os.remove(os.path.join(folder, "display.drv"))
                run_script(term, UP_TO_GRAPH[1:])
                self.assert_restored(term, 1)
                self.assertIn("Errore grafico: grafica non inizializzata", term.text())
        finally:
            shutil.rmtree(folder, ignore_errors=True)

    def run_whole_cycle(self, folder):
        """One cycle with its graph and a "no" to going on: exit code 0."""
        try:
            with Tmux(cwd=folder) as term:
                run_script(term, MINIMAL_CYCLE + [("Vuoi continuare (S/N) ? : ", "n")])
                self.assert_restored(term, 0)
        finally:
            shutil.rmtree(folder, ignore_errors=True)

    def test_a_font_that_is_no_regular_file_gives_the_built_in_font(self):
        for make in (os.mkfifo, lambda path: os.symlink("/dev/tty", path)):
            folder = resources_copy(font=False)
            make(os.path.join(folder, "strokes.font"))
            self.run_whole_cycle(folder)

    def test_missing_or_damaged_font_still_draws_the_graph(self):
        for folder in (resources_copy(font=False), resources_copy(font_text=b"antitrasformate-font 1\nglyph 65\n")):
            self.run_whole_cycle(folder)


class InputFaultsTest(unittest.TestCase, Restored):
    def test_input_closed_while_a_graph_is_shown(self):
        with Tmux(stdin_pipe=True) as term:
            for _, answer in UP_TO_GRAPH:
                term.send_line(answer)
            term.wait_for(lambda t: t.graph_shown(), label="the graph")
            term.close_stdin()
            self.assert_restored(term, 255)

    def test_a_terminal_that_answers_no_query(self):
        # Nothing answers the queries: the graph comes all the same, in
        # symbols, once the short wait for replies has passed.
        with Pyte(80, 25, da1=None, env={"TERM": "xterm-256color"}) as term:
            run_script(term, UP_TO_GRAPH)
            term.wait_for(lambda t: sum(1 for row in t.rows() for ch in row if "\u2800" <= ch <= "\u28ff") >= 50,
                          label="the graph")
            term.send_line("")
            run_script(term, AFTER_GRAPH + [("Vuoi continuare (S/N) ? : ", "n")])
            self.assertEqual(term.wait_exit(), 0)


if __name__ == "__main__":
    unittest.main()
