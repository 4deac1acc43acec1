#!/usr/bin/python3
"""The graph as a kitty image through tmux's passthrough, in a real kitty
on a private X server, in four layouts: one pane with the status line at
the bottom, the status line on top, the right pane of split-window -h and
the bottom pane of split-window -v (the other pane an idle shell). In each
the picture lies inside the program's pane, nothing of it on the pane's
last row nor anywhere else in the window, and it stands in the pane where
it stands in a kitty window of the pane's size: the frame's place from the
pane's corner is that from the window's corner, within a cell. With a
second client on the session, where the pane stands for each is not sure:
the graph is then drawn in symbols. Set
ANTI_SCREENSHOTS to a folder to keep the screenshots (tmux-kitty-*.png). A
terminal that cannot start here is skipped with the reason."""

import os
import sys
import time
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from needs import require  # noqa: E402

require("pexpect", "pyte", "sympy", "mpmath")

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from harness import MINIMAL_CYCLE_LINES, graph_cells  # noqa: E402
from test_real_terminals import CYAN, LIGHT_RED, Graph, near  # noqa: E402
from xsession import TIMEOUT, RealTerminal, Unavailable, XServer  # noqa: E402

COLUMNS, ROWS = 80, 25


class Rect:
    """A rectangle of pixels: columns left … right - 1, rows top … bottom - 1."""

    def __init__(self, left, top, right, bottom):
        self.left, self.top, self.right, self.bottom = left, top, right, bottom

    def holds(self, x, y):
        return self.left <= x < self.right and self.top <= y < self.bottom

    def __repr__(self):
        return "(%d, %d) … (%d, %d)" % (self.left, self.top, self.right, self.bottom)


def graph_colour(pixel):
    return near(pixel, CYAN) or near(pixel, LIGHT_RED)


def graph_in(rect, step=3):
    """Whether a picture of the graph covers a tenth of the rectangle."""
    def seen(shot):
        cyan = sum(1 for y in range(rect.top, rect.bottom, step) for x in range(rect.left, rect.right, step)
                   if near(shot.at(x, y), CYAN))
        return cyan * step * step > 0.1 * (rect.right - rect.left) * (rect.bottom - rect.top)
    return seen


def frame_box(graph):
    """The frame's outer edges: left, top, right, bottom (inclusive)."""
    return (graph.left - graph.frame, graph.top - graph.frame, graph.right + graph.frame,
            graph.bottom + graph.frame)


def wait_for_the_introduction(term, pane):
    """Until the introduction is in the program's pane, before any key."""
    deadline = time.monotonic() + TIMEOUT
    while "INVIO per continuare" not in term.tmux("capture-pane", "-p", "-t", pane):
        if time.monotonic() > deadline:
            raise AssertionError("no introduction in the pane")
        time.sleep(0.1)


class InTmuxInKitty:
    """The layout of the class (tmux's configuration lines and the split, if
    any), on an X server of the class's own."""

    OPTIONS = ()
    SPLIT = None
    NAME = ""

    @classmethod
    def setUpClass(cls):
        try:
            cls.x = XServer()
        except Unavailable as why:
            raise unittest.SkipTest(str(why))
        cls.keep = os.environ.get("ANTI_SCREENSHOTS", "")

    @classmethod
    def tearDownClass(cls):
        cls.x.close()

    def open(self, kind, columns, rows, **layout):
        try:
            return RealTerminal(self.x, kind, columns, rows, **layout)
        except Unavailable as why:
            self.skipTest(str(why))

    def run_to_graph(self, term, seen, label, started):
        """One cycle up to the graph; the screenshot of the whole picture.
        The graph is then closed, its picture must go, and the program must
        end with 0."""
        started()
        term.type_lines(MINIMAL_CYCLE_LINES[:9])
        term.wait_for(seen, label)
        time.sleep(0.3)  # the whole picture
        shot = term.screenshot()
        # Closed, the picture goes with the graph.
        term.type_lines([""])
        term.wait_for(lambda s: not any(near(s.at(x, y), CYAN) for y in range(0, s.height, 4)
                                        for x in range(0, s.width, 4)), "the picture taken away")
        term.type_lines(["n", "n"])
        self.assertEqual(term.exit_code(), 0)
        return shot

    def pane(self, term):
        """The program's pane (the active one): its place and size in
        cells, and the status line's rows above the window."""
        panes = len(self.SPLIT or "") // 2 + 1
        deadline = time.monotonic() + TIMEOUT
        while True:
            lines = term.tmux("list-panes", "-F", "#{pane_active} #{pane_id} #{pane_left} #{pane_top} #{pane_width} "
                              "#{pane_height} #{status} #{status-position}").splitlines()
            active = [line.split()[1:] for line in lines if line.startswith("1 ")]
            if len(lines) == panes and len(active) == 1 and len(active[0]) == 7:
                fields = active[0]
                break
            if time.monotonic() > deadline:
                raise AssertionError("tmux did not tell the pane")
            time.sleep(0.1)
        pane, left, top, width, height = fields[0], int(fields[1]), int(fields[2]), int(fields[3]), int(fields[4])
        above = 1 if fields[5] == "on" and fields[6] == "top" else 0
        return pane, left, top + above, width, height

    def test_the_picture_stands_in_its_pane(self):
        layout = {"tmux_options": self.OPTIONS, "split": self.SPLIT}
        with self.open("tmux-kitty", COLUMNS, ROWS, **layout) as term:
            pane, left, top, width, height = self.pane(term)

            def started():
                wait_for_the_introduction(term, pane)
            first = term.screenshot()
            cell_width, cell_height = first.width // COLUMNS, first.height // ROWS
            rect = Rect(left * cell_width, top * cell_height, (left + width) * cell_width,
                        (top + height) * cell_height)
            shot = self.run_to_graph(term, graph_in(rect), "the graph in the pane %r" % rect, started)
        if self.keep:
            shot.save_png(os.path.join(self.keep, "tmux-kitty-%s.png" % self.NAME))

        # The same picture in kitty alone, in a window of the pane's size.
        with self.open("kitty", width, height) as alone:
            whole = Rect(0, 0, width * cell_width, height * cell_height)
            reference = self.run_to_graph(alone, graph_in(whole), "the graph", alone.wait_started)

        graph = Graph(shot)
        box = frame_box(graph)
        self.assertTrue(rect.holds(box[0], box[1]) and rect.holds(box[2], box[3]),
                        "the frame %s inside the pane %r" % (box, rect))
        outside = sum(1 for y in range(0, shot.height, 2) for x in range(0, shot.width, 2)
                      if not rect.holds(x, y) and graph_colour(shot.at(x, y)))
        self.assertEqual(outside, 0, "pixels of the graph outside the pane %r" % rect)
        last_row = range(rect.bottom - cell_height, rect.bottom)
        coloured = sum(1 for y in last_row for x in range(rect.left, rect.right)
                       if max(shot.at(x, y)) > 40)
        self.assertEqual(coloured, 0, "the pane's last row is free")
        # Where kitty alone puts it, from the pane's corner.
        expected = frame_box(Graph(reference))
        for side, at, want, corner, cell in zip(("left", "top", "right", "bottom"), box, expected,
                                                (rect.left, rect.top) * 2, (cell_width, cell_height) * 2):
            self.assertLessEqual(abs(at - corner - want), cell,
                                 "the frame's %s edge %d from the pane's corner, %d in kitty alone"
                                 % (side, at - corner, want))


class TmuxOnePaneTest(InTmuxInKitty, unittest.TestCase):
    """One pane, the status line at the bottom."""

    OPTIONS = ("set -g status on",)
    NAME = "one-pane"


class TmuxStatusOnTopTest(InTmuxInKitty, unittest.TestCase):
    """One pane, the status line on top."""

    OPTIONS = ("set -g status on", "set -g status-position top")
    NAME = "status-top"


class TmuxRightPaneTest(InTmuxInKitty, unittest.TestCase):
    """The right pane of split-window -h."""

    OPTIONS = ("set -g status on",)
    SPLIT = "-h"
    NAME = "right-pane"


class TmuxBottomPaneTest(InTmuxInKitty, unittest.TestCase):
    """The bottom pane of split-window -v."""

    OPTIONS = ("set -g status on",)
    SPLIT = "-v"
    NAME = "bottom-pane"


class TmuxTwoClientsTest(unittest.TestCase):
    """A second client attached to the session, of the same size: tmux
    hands an image to both, and the program cannot be sure where the pane
    stands in each. The graph is then drawn in symbols, inside the pane."""

    def test_symbols_when_the_place_is_not_sure(self):
        import pexpect
        try:
            x = XServer()
        except Unavailable as why:
            self.skipTest(str(why))
        with x:
            try:
                term = RealTerminal(x, "tmux-kitty", COLUMNS, ROWS, tmux_options=("set -g status on",))
            except Unavailable as why:
                self.skipTest(str(why))
            with term:
                wait_for_the_introduction(term, "%0")
                env = x.env(TERM="xterm-256color")
                other = pexpect.spawn("tmux", ["-L", term.tmux_socket, "attach"], env=env,
                                      dimensions=(ROWS, COLUMNS))
                read = []
                try:
                    # The other client's terminal is read meanwhile, so
                    # that tmux never waits for it.
                    def clients():
                        try:
                            read.append(other.read_nonblocking(1 << 16, timeout=0.05))
                        except (pexpect.TIMEOUT, pexpect.EOF):
                            pass
                        return term.tmux("display-message", "-p", "-t", "%0", "#{session_attached}").strip()
                    deadline = time.monotonic() + TIMEOUT
                    while clients() != "2":
                        if time.monotonic() > deadline:
                            self.fail("the second client did not attach")
                    term.type_lines(MINIMAL_CYCLE_LINES[:9])
                    deadline = time.monotonic() + TIMEOUT
                    while graph_cells(term.tmux("capture-pane", "-p", "-t", "%0").splitlines()) < 500:
                        clients()
                        if time.monotonic() > deadline:
                            self.fail("no graph in symbols in the pane")
                    shot = term.screenshot()
                    if os.environ.get("ANTI_SCREENSHOTS"):
                        shot.save_png(os.path.join(os.environ["ANTI_SCREENSHOTS"], "tmux-kitty-two-clients.png"))
                    term.type_lines(["", "n", "n"])
                    self.assertEqual(term.exit_code(), 0)
                finally:
                    other.close(force=True)


if __name__ == "__main__":
    unittest.main(verbosity=2)
