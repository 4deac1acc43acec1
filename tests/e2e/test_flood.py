#!/usr/bin/python3
"""A flood of input: a paste far beyond any answer, at a prompt, while a
graph is shown, and while the first graph waits for the terminal to say what it can
show (a terminal that answers nothing, so that the program waits out its
half second).

Input must cost memory bounded by a small constant: the program keeps at
most a few thousand keys waiting, the line editor drops what it cannot
take, and the screen or the graph is drawn only when the program is about
to wait. After the flood the program must still answer. How long a
megabyte takes is measured by bench/terminal_measure.py.
"""

import os
import select
import sys
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from needs import require  # noqa: E402

require("pexpect", "pyte")

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from harness import GRAPH, MINIMAL_CYCLE, SANITIZED, Pyte, prompt_waiting  # noqa: E402

QUANTE = "Quante funzioni vuoi graficizzare ? (1 o 2) : "
POLI = "Quanti poli reali sono presenti ? ( < 6 ) : "
MODIFICARE = "Vuoi modificare l'intervallo di tempo (S/N) ? : "
UP_TO_GRAPH = MINIMAL_CYCLE[:MINIMAL_CYCLE.index(next(s for s in MINIMAL_CYCLE if s[0] is GRAPH))]

MEGABYTE = 1 << 20
# The most the peak memory may grow by over a flood. Not checked under the
# sanitizers: they keep freed memory in quarantine, so their peak grows
# with every allocation made and freed, whatever is kept.
MEMORY_GROWTH_KB = None if SANITIZED else 4 * 1024


def peak_memory_kb(pid):
    with open("/proc/%d/status" % pid) as f:
        for line in f:
            if line.startswith("VmHWM:"):
                return int(line.split()[1])
    return 0


def flood(term, data):
    """Write all of data to the program as fast as it takes it, reading its
    output meanwhile so that neither side waits on the other."""
    fd = term.child.child_fd
    os.set_blocking(fd, False)
    view = memoryview(data)
    try:
        while view:
            try:
                view = view[os.write(fd, view[:65536]):]
            except BlockingIOError:
                select.select([fd], [fd], [], 1.0)
            term.pump(0)
    finally:
        os.set_blocking(fd, True)


class FloodTest(unittest.TestCase):

    def measure(self, term, data, then, prompt, what):
        pid = term.child.pid
        before = peak_memory_kb(pid)
        flood(term, data)
        term.send(then)
        term.wait_for(lambda t: prompt_waiting(t.rows(), t.cursor(), prompt), timeout=60, label=repr(prompt))
        growth = peak_memory_kb(pid) - before
        print("%s: %.1f MB handled, peak memory +%d KB" % (what, len(data) / MEGABYTE, growth), file=sys.stderr)
        if MEMORY_GROWTH_KB is not None:
            self.assertLess(growth, MEMORY_GROWTH_KB)

    def test_a_paste_at_a_prompt(self):
        with Pyte(80, 25) as term:
            term.wait_for(lambda t: prompt_waiting(t.rows(), t.cursor(), MINIMAL_CYCLE[0][0]), label="the intro")
            term.send_line("")
            term.wait_for(lambda t: prompt_waiting(t.rows(), t.cursor(), QUANTE), label="the count")
            # Esc clears the 126 characters kept; then a valid answer.
            self.measure(term, b"1" * MEGABYTE, b"\x1b1\r", POLI, "at a prompt")

    def test_a_paste_while_a_graph_is_shown(self):
        with Pyte(80, 25) as term:
            for prompt, answer in UP_TO_GRAPH:
                term.wait_for(lambda t, p=prompt: prompt_waiting(t.rows(), t.cursor(), p), label=repr(prompt))
                term.send_line(answer)
            term.wait_for(lambda t: t.graph_shown(), label="the graph")
            self.measure(term, b"x" * MEGABYTE, b"\r", MODIFICARE, "while a graph is shown")

    def test_a_paste_while_the_terminal_is_asked(self):
        # The terminal answers nothing: the queries go out with the first
        # screen, and the first graph waits for the replies until half a
        # second has passed since. The whole dialogue and the flood are
        # typed at once as the introduction shows, so that the flood pours
        # in while the program waits for them.
        with Pyte(80, 25, da1=None) as term:
            term.wait_for(lambda t: prompt_waiting(t.rows(), t.cursor(), MINIMAL_CYCLE[0][0]), label="the intro")
            answers = "".join(answer + "\r" for _, answer in UP_TO_GRAPH).encode()
            self.measure(term, answers + b"y" * (4 * MEGABYTE), b"\r", MODIFICARE, "while the terminal is asked")

if __name__ == "__main__":
    unittest.main(verbosity=2)
