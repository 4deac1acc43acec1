#!/usr/bin/python3
"""A whole two-function session in the page, compared with the terminal
program.

The answers are those of the end-to-end session (tests/e2e/test_session.py:
two functions, three listing pages, a rejected and an accepted final
instant, two graphs, "N" at the end). They are typed as key events into the
page in headless Chromium, its program area 640 x 480 CSS pixels at device scale 1, so
that the graph's canvas is 640 x 480 device pixels: the reference drawing
itself.

- Every text screen the page shows at the start of a line, and the last
  one, equals the page of the terminal program's transcript for the same
  lines, character for character.
- Every graph the program handed the page equals the native framebuffer of
  the same session (tests/browser/graph_dump), index for index, and the
  canvas shows exactly its colours, pixel for pixel.
- The program ends with exit code 0 and the page says so; nothing was
  fetched after the page had loaded, and nothing kept (no cookie, no
  storage).
"""
import os
import sys
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from needs import require  # noqa: E402

require("selenium")

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))
from page import ENDED_NORMALLY, Page, canvas_mismatches, native_graphs, transcript  # noqa: E402
from test_session import SESSION  # noqa: E402

LINES = [answer for _, answer, _ in SESSION]
LOADED = {"/", "/style.css", "/antitrasformate.js", "/page.js", "/save.js", "/panels.js", "/antitrasformate.wasm"}


def is_braille_page(rows):
    """A transcript's graph: braille symbols, with the graph's texts."""
    return sum(1 for row in rows for ch in row if "\u2800" <= ch <= "\u28ff") > 1000


class Session(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.code, cls.pages = transcript(LINES)
        cls.graphs = native_graphs(LINES)
        with Page() as page:
            page.open(640, 480, display=True)
            cls.loaded = page.requests()
            cls.steps = page.play(LINES)
            cls.exit_code = page.js("return antitrasformate.exitCode;")
            cls.message = page.message()
            cls.after = page.requests()[len(cls.loaded):]
            cls.cookies = page.js("return document.cookie;")
            cls.stored = page.js("return localStorage.length + sessionStorage.length;")

    def test_the_native_session_is_what_the_test_expects(self):
        self.assertEqual(self.code, 0)
        self.assertEqual(len(self.pages), len(LINES) + 1)
        self.assertEqual(len(self.graphs), 2)

    def test_every_text_screen_equals_the_transcript(self):
        self.assertEqual(len(self.steps), len(self.pages))
        texts = 0
        for i, (step, page) in enumerate(zip(self.steps, self.pages)):
            if step[0] != "text":
                self.assertTrue(is_braille_page(page), "step %d: a graph in the page, text in the transcript" % i)
                continue
            texts += 1
            self.assertEqual(step[1], page, "step %d (before line %r)" % (i, LINES[i] if i < len(LINES) else None))
        self.assertEqual(texts, len(self.pages) - 2)

    def test_every_graph_equals_the_native_framebuffer(self):
        graphs = [step for step in self.steps if step[0] == "graph"]
        self.assertEqual(len(graphs), len(self.graphs))
        for n, ((_, frame, canvas), native) in enumerate(zip(graphs, self.graphs), start=1):
            self.assertEqual(len(frame), 640 * 480)
            differ = sum(1 for a, b in zip(frame, native["indices"]) if a != b)
            self.assertEqual(differ, 0, "graph %d: %d pixels differ from the native framebuffer" % (n, differ))
            bad = canvas_mismatches(canvas, native["rgb"])
            self.assertEqual(bad, 0, "graph %d: %d canvas pixels differ from the framebuffer's colours" % (n, bad))
        # The two graphs are not the same picture (another final instant).
        self.assertNotEqual(graphs[0][1], graphs[1][1])

    def test_the_end_is_said(self):
        self.assertEqual(self.exit_code, 0)
        self.assertEqual(self.message, ENDED_NORMALLY)

    def test_nothing_is_fetched_after_the_page_has_loaded_nor_kept(self):
        self.assertEqual(set(self.loaded), LOADED)
        self.assertEqual(self.after, [])
        self.assertEqual(self.cookies, "")
        self.assertEqual(self.stored, 0)


if __name__ == "__main__":
    unittest.main()
