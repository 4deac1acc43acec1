#!/usr/bin/python3
"""The graph in real terminal emulators, looked at in screenshots: xterm as
a VT340 (sixel) with its default font at 80 x 24 and 80 x 25, in a large
window, enlarged to full HD during and before the graph and at 53 x 15 in
a window with spare pixels; kitty (its graphics protocol) if it starts with
software OpenGL, alone and with tmux inside; Konsole in a large window,
whose black is its own. In each the title's row is on the screen, every grid line of the
graph is there, the picture lies inside the window above its last text row,
and it grows with the window; a resize during the graph leaves nothing of
the old picture. A terminal that cannot start here is skipped with the
reason. Set ANTI_SCREENSHOTS to a folder to keep the screenshots."""

import os
import sys
import time
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from needs import require  # noqa: E402

require("pexpect", "pyte", "sympy", "mpmath")

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from harness import MINIMAL_CYCLE_LINES  # noqa: E402
from test_expand import F1, F2, FINAL_INSTANT, LIGHT_BLUE, SAMPLES, YELLOW, true_samples  # noqa: E402
from xsession import RealTerminal, Unavailable, XServer  # noqa: E402

# The graph of MINIMAL_CYCLE: e^-t over 0 … 1 s. The time axis runs from
# -0.1 to 1 and the values from -0.0632 to 1, both with spacing 0.1: 9
# vertical grid lines right of zero and none left of it, 9 horizontal lines
# above zero and none below.
VERTICAL_LINES = 9
HORIZONTAL_LINES = 9

# The graph's colours; sixel sends them in percent, so they come back within
# a step or two.
CYAN = (0, 170, 170)
LIGHT_RED = (255, 85, 85)
MAGENTA = (170, 0, 170)
WHITE = (255, 255, 255)
BLACK = (0, 0, 0)


def near(pixel, colour, tolerance=4):
    return all(abs(a - b) <= tolerance for a, b in zip(pixel, colour))


def runs(pixels, colour):
    """Lengths of the runs of a colour along a line of pixels."""
    lengths, length = [], 0
    for p in pixels:
        if near(p, colour):
            length += 1
        elif length:
            lengths.append(length)
            length = 0
    if length:
        lengths.append(length)
    return lengths


def first_run(pixels, colour, start=0):
    """(first, last) index of the first run of a colour from `start`."""
    i = start
    while i < len(pixels) and not near(pixels[i], colour):
        i += 1
    j = i
    while j + 1 < len(pixels) and near(pixels[j + 1], colour):
        j += 1
    return i, j


def has_graph(shot):
    step = 7
    return sum(1 for i in range(0, shot.width * shot.height, step)
               if near(shot.rgb[3 * i:3 * i + 3], CYAN)) * step > 20000


class Graph:
    """Where the parts of the graph lie in a screenshot."""

    def __init__(self, shot):
        self.shot = shot
        w, h = shot.width, shot.height
        cyan = [(x, y) for y in range(0, h, 8) for x in range(0, w, 8) if near(shot.at(x, y), CYAN)]
        assert cyan, "no plot area"
        cx = sorted(p[0] for p in cyan)[len(cyan) // 2]
        cy = sorted(p[1] for p in cyan)[len(cyan) // 2]
        row = self.row(cy)
        column = self.column(cx)
        self.left = next(x for x in range(w) if near(row[x], CYAN))
        self.right = next(x for x in range(w - 1, -1, -1) if near(row[x], CYAN))
        self.top = next(y for y in range(h) if near(column[y], CYAN))
        self.bottom = next(y for y in range(h - 1, -1, -1) if near(column[y], CYAN))
        # The frame: the light red just outside the plot area.
        self.frame = 0
        while self.left - self.frame - 1 >= 0 and near(row[self.left - self.frame - 1], LIGHT_RED):
            self.frame += 1
        # The zero lines: magenta, the vertical one just under the top frame.
        self.zero_x = first_run(self.row(self.top + 1), MAGENTA, self.left)
        self.zero_y = first_run(self.column((self.left + self.zero_x[0]) // 2), MAGENTA, self.top)

    def row(self, y):
        return [self.shot.at(x, y) for x in range(self.shot.width)]

    def column(self, x):
        return [self.shot.at(x, y) for y in range(self.shot.height)]

    def horizontal_grid_lines(self):
        """Light red runs across a column between the left frame and the
        vertical zero line, from the top frame down to the zero line."""
        column = self.column((self.left + self.zero_x[0]) // 2)
        return runs(column[self.top:self.zero_y[0]], LIGHT_RED)

    def vertical_grid_lines(self):
        """Light red runs along a row between the horizontal zero line and
        the bottom frame, right of the vertical zero line."""
        row = self.row((self.zero_y[1] + self.bottom) // 2)
        return runs(row[self.zero_x[1] + 1:self.right + 1], LIGHT_RED)

    def title_pixels(self):
        """White pixels above the top frame line."""
        return sum(1 for y in range(0, self.top - self.frame) for x in range(self.left, self.right + 1)
                   if near(self.shot.at(x, y), WHITE))

    def coloured(self, xs, ys):
        """Pixels of anything but black in the columns and rows given."""
        return sum(1 for y in ys for x in xs if not near(self.shot.at(x, y), BLACK, 12))


class OnAnXServer:
    """An X server of the class's own for its tests (they run side by side
    with the other classes'), and how they show the graph and check it."""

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

    def show_graph(self, kind, columns, rows, name, then=None, before=None, seen=has_graph):
        """Runs one cycle up to the graph in the terminal; returns the
        Graph seen (after `then(term)`, when given, has run; `before(term)`
        runs at the introduction) and the terminal's border, and checks the
        program ends with 0 once the graph is closed."""
        try:
            term = RealTerminal(self.x, kind, columns, rows)
        except Unavailable as why:
            self.skipTest(str(why))
        with term:
            term.wait_started()
            if before is not None:
                before(term)
            term.type_lines(MINIMAL_CYCLE_LINES[:9])
            shot = term.wait_for(seen, "the graph")
            time.sleep(0.3)  # the whole picture
            shot = term.screenshot()
            if then is not None:
                shot = then(term, shot)
            if self.keep:
                shot.save_png(os.path.join(self.keep, "%s.png" % name))
            term.type_lines(["", "n", "n"])
            self.assertEqual(term.exit_code(), 0)
        return Graph(shot), term.border

    def check_graph(self, graph, border, rows):
        shot = graph.shot
        self.assertEqual(graph.horizontal_grid_lines(), [graph.frame // 3] * HORIZONTAL_LINES)
        self.assertEqual(graph.vertical_grid_lines(), [graph.frame // 3] * VERTICAL_LINES)
        self.assertEqual(graph.zero_x[1] - graph.zero_x[0] + 1, graph.frame, "zero line as thick as the frame")
        self.assertGreater(graph.title_pixels(), 100, "the title's row is on the screen")
        self.assertGreater(graph.top, 10, "the title above the frame")
        # Inside the window, nothing on the last text row: the picture ends
        # above it.
        cell = (shot.height - 2 * border) // rows
        self.assertLess(graph.right + graph.frame, shot.width - border)
        last_row = range(border + (rows - 1) * cell, border + rows * cell)
        # Short of the right edge: the window may have spare pixels there
        # that make no whole cell, in the terminal's own background.
        self.assertEqual(graph.coloured(range(border, shot.width - border - 8, 2), last_row), 0,
                         "the last row is free")


class XtermTest(OnAnXServer, unittest.TestCase):
    """xterm as a VT340 at 80 x 24, 80 x 25 and 266 x 76, and with functions given as arguments."""

    def test_xterm(self):
        sizes = {}
        for columns, rows in ((80, 24), (80, 25), (266, 76)):
            with self.subTest(size="%dx%d" % (columns, rows)):
                graph, border = self.show_graph("xterm", columns, rows, "xterm_%dx%d" % (columns, rows))
                self.check_graph(graph, border, rows)
                sizes[(columns, rows)] = graph.right - graph.left
        if len(sizes) == 3:
            self.assertGreater(sizes[(266, 76)], 1.5 * sizes[(80, 25)], "larger windows, larger graphs")

    def test_xterm_draws_functions_given_as_arguments_on_their_true_curves(self):
        # Two functions typed whole on the command line: after the
        # introduction and the three listing pages, the final instant. Each
        # curve's true samples, mapped as the graph maps them and scaled to
        # the picture xterm shows (drawn again at about 0.6 of 640 x 480),
        # have a pixel of their colour within 2 pixels of the screen: one of
        # the picture's own rounding, and one for placing the plot area
        # from the screenshot.
        try:
            term = RealTerminal(self.x, "xterm", 80, 25, args=[F1, F2])
        except Unavailable as why:
            self.skipTest(str(why))
        with term:
            term.wait_started()
            term.type_lines(["", "", "", "", str(FINAL_INSTANT)])
            term.wait_for(has_graph, "the graph")
            time.sleep(0.3)  # the whole picture
            shot = term.screenshot()
            if self.keep:
                shot.save_png(os.path.join(self.keep, "xterm_arguments.png"))
            term.type_lines(["", "n", "n"])
            self.assertEqual(term.exit_code(), 0)
        graph = Graph(shot)
        curves = [true_samples(F1), true_samples(F2)]
        y_min, y_max = min(min(c) for c in curves), max(max(c) for c in curves)
        # The plot area inside the frame: columns 81 … 634, rows 21 … 459 of the graph.
        sx = (graph.right - graph.left + 1) / 554
        sy = (graph.bottom - graph.top + 1) / 439
        radius = 2
        # The second curve is drawn over the first where they meet.
        for samples, colours in ((curves[0], (YELLOW, LIGHT_BLUE)), (curves[1], (LIGHT_BLUE,))):
            missed = 0
            for i, v in enumerate(samples):
                t = i * FINAL_INSTANT / (SAMPLES - 1)
                gx = round((t + FINAL_INSTANT / 10) * 555 / (FINAL_INSTANT * 1.1) + 80)
                gy = round((v - y_min) * -440 / (y_max - y_min) + 460)
                x = round(graph.left + (gx - 81 + 0.5) * sx - 0.5)
                y = round(graph.top + (gy - 21 + 0.5) * sy - 0.5)
                if not any(near(shot.at(x + dx, y + dy), colour, 12) for colour in colours
                           for dx in range(-radius, radius + 1) for dy in range(-radius, radius + 1)
                           if 0 <= x + dx < shot.width and 0 <= y + dy < shot.height):
                    missed += 1
            self.assertEqual(missed, 0, "samples of the curve %s with no pixel of it nearby" % (colours[0],))


class XtermResizedTest(OnAnXServer, unittest.TestCase):
    """xterm resized during the graph, and before it to a window with spare pixels."""

    def test_xterm_resized_during_the_graph(self):
        before = []

        def shrink(term, shot):
            before.append(Graph(shot))
            term.resize(370, 250)
            time.sleep(0.2)
            return term.wait_for(lambda s: s.width < shot.width and has_graph(s), "the graph redrawn", 10)
        graph, border = self.show_graph("xterm", 80, 25, "xterm_shrunk", shrink)
        rows = (graph.shot.height - 2 * border) // 13  # xterm's default font: 13 pixels a row
        self.check_graph(graph, border, rows)
        self.assertLess(graph.right, before[0].right, "a smaller graph")
        # Nothing of the old, larger picture where it stood beyond the new
        # one (short of the range end that may reach past the frame).
        old_right = min(before[0].right + before[0].frame, graph.shot.width - border)
        self.assertEqual(graph.coloured(range(graph.right + graph.frame + 30, old_right),
                                        range(border, border + rows * 13)), 0)

    def test_xterm_with_spare_pixels(self):
        # 53 x 15 cells of 6 x 13 in a window of 322 x 210 pixels: 11 spare
        # pixels below the last row besides the border. The picture stays
        # above the last row, the title on the screen.
        def spare(term):
            term.resize(322, 210)
            term.wait_for(lambda s: (s.width, s.height) == (322, 210), "the window at 322 x 210")

        def small_graph(shot):
            return sum(1 for y in range(0, shot.height, 2) for x in range(0, shot.width, 2)
                       if near(shot.at(x, y), CYAN)) > 2000

        graph, border = self.show_graph("xterm", 53, 15, "xterm_53x15", before=spare, seen=small_graph)
        shot = graph.shot
        last_row = range(border + 14 * 13, border + 15 * 13)
        self.assertEqual(graph.coloured(range(border, shot.width - border, 2), last_row), 0, "the last row is free")
        self.assertGreater(graph.title_pixels(), 20, "the title's row is on the screen")


class XtermMaximisedTest(OnAnXServer, unittest.TestCase):
    """xterm enlarged to full HD during the graph and before it."""

    def test_xterm_maximised(self):
        # xterm says how large a sixel picture it takes as the smaller of its
        # window and 1000 x 1000: enlarged to full HD during the graph, or
        # before it, the graph still shows, within 1000 pixels.
        full_hd = (1920, 1080)
        before = []

        def maximise_during(term, shot):
            before.append(Graph(shot))
            term.resize(*full_hd)
            width = before[0].right - before[0].left
            return term.wait_for(lambda s: s.width > 1800 and has_graph(s) and Graph(s).right - Graph(s).left > 1.3 * width,
                                 "the graph in full HD")

        def maximise_before(term):
            term.resize(*full_hd)
            term.wait_for(lambda s: s.width > 1800, "the window in full HD")

        for when, then, first in (("during", maximise_during, None), ("before", None, maximise_before)):
            with self.subTest(when=when):
                graph, border = self.show_graph("xterm", 80, 25, "xterm_maximised_%s" % when, then, first)
                rows = (graph.shot.height - 2 * border) // 13  # xterm's default font: 13 pixels a row
                self.check_graph(graph, border, rows)
                self.assertLessEqual(graph.right - graph.left, 1000, "within xterm's largest picture")
                if before:
                    self.assertGreater(graph.right - graph.left, 1.3 * (before[0].right - before[0].left))


class KittyTest(OnAnXServer, unittest.TestCase):
    """kitty, alone and with tmux inside."""

    def test_kitty(self):
        graph, border = self.show_graph("kitty", 80, 25, "kitty_80x25")
        self.check_graph(graph, border, 25)

    def test_tmux_in_kitty(self):
        # tmux with its passthrough on, in kitty: the kitty image, inside
        # the pane (the whole window, with no status line), above its last row.
        graph, border = self.show_graph("tmux-kitty", 80, 25, "tmux_in_kitty")
        self.check_graph(graph, border, 25)


class KonsoleTest(OnAnXServer, unittest.TestCase):
    """Konsole in a large window."""

    def test_konsole_large(self):
        # Konsole's black is not pure black: the picture's black is the
        # window's, so no box shows round the picture.
        graph, border = self.show_graph("konsole", 160, 50, "konsole_large")
        shot = graph.shot
        inside = shot.at(graph.right - 5, graph.top - graph.frame - 4)  # above the frame's right end: the picture's
        outside = shot.at(shot.width // 2, shot.height - 8)  # the window's last row: its own
        self.assertEqual(inside, outside)
        self.assertEqual(inside, (35, 38, 39), "Konsole's black")


if __name__ == "__main__":
    unittest.main(verbosity=2)
