#!/usr/bin/python3
"""The page around the program, in headless Chromium.

- The keyboard is the program's as soon as the page is open; letters,
  digits, "à", Backspace, Esc and Enter edit the line as in the terminal;
  an on-screen keyboard's text (which comes as input, not as keys) too;
  Ctrl-C with text selected copies it.
- The text screen is text: the colours, the blinking prompt and the cursor
  are where the program put them.
- Ctrl-C ends the program with exit code 255 and the page says so; a
  program without its display driver ends at once with exit code 1, its
  last screen the terminal program's; "Ricomincia" starts the program
  again in place, without fetching anything.
- A resize refits the text screen (4:3, as large as the window allows) and
  has the program draw the graph again for the new canvas, the largest 4:3
  box of the window in device pixels: pixel for pixel what the native
  display draws at that size.
"""
import os
import shutil
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from needs import require  # noqa: E402

require("selenium")

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from page import (  # noqa: E402
    ENDED_BY_BREAK, ENDED_WITHOUT_GRAPHICS, RESOURCES, Page, canvas_mismatches, native_graphs, transcript)
from harness import GRAPH, INTRODUCTION, MINIMAL_CYCLE, run_piped, transcript_pages  # noqa: E402

HOW_MANY = "Quante funzioni vuoi graficizzare ? (1 o 2) : "
A_GRAVE = "\u00e0"
CYCLE_LINES = [answer for _, answer in MINIMAL_CYCLE]
UP_TO_GRAPH = CYCLE_LINES[:[step[0] for step in MINIMAL_CYCLE].index(GRAPH)]


def cursor_of(page):
    """(column, row) of the cursor cell, both from 1, or None."""
    return page.js("""
        const rows = document.getElementById('screen').children;
        for (let r = 0; r < rows.length; r += 1) {
          const cursor = rows[r].querySelector('.cursor');
          if (!cursor) continue;
          const range = document.createRange();
          range.setStart(rows[r], 0);
          range.setEndBefore(cursor);
          return [range.toString().length + 1, r + 1];
        }
        return null;""")


def first_row(page):
    return page.rows()[0].rstrip(" ")


def spans(page, row):
    """(text, class) of each span of a row (1 ... 25)."""
    return page.js("return Array.from(document.getElementById('screen').children[arguments[0] - 1]"
                   ".querySelectorAll('span'), s => [s.textContent, s.className]);", row)


def panel_box(page):
    """The text panel's place and size within the program's area, and the window's size."""
    return page.js("const r = document.getElementById('screen').getBoundingClientRect();"
                   "const d = document.getElementById('display').getBoundingClientRect();"
                   "return [r.left - d.left, r.top - d.top, r.width, r.height, innerWidth, innerHeight];")


def canvas_box(page):
    """The canvas's size in pixels, and its place and size in CSS pixels within the program's area."""
    return page.js("const c = document.getElementById('graph'); const r = c.getBoundingClientRect();"
                   "const d = document.getElementById('display').getBoundingClientRect();"
                   "return [c.width, c.height, r.left - d.left, r.top - d.top, r.width, r.height, devicePixelRatio];")


class Keyboard(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.page = Page()
        cls.page.open(1024, 768)

    @classmethod
    def tearDownClass(cls):
        cls.page.close()

    def test_keys_edit_the_line_as_in_the_terminal(self):
        from selenium.webdriver.common.keys import Keys
        page = self.page
        self.assertEqual(page.js("return document.activeElement.id;"), "keys")
        self.assertEqual(page.screen_rows(), [row.rstrip(" ") for row in INTRODUCTION])
        page.type_line("")
        self.assertEqual(first_row(page), HOW_MANY.rstrip(" "))
        cases = [
            (lambda: page.type_text("12"), HOW_MANY + "12"),
            (lambda: page.press(Keys.BACKSPACE), HOW_MANY + "1"),
            (lambda: page.type_text("S" + A_GRAVE), HOW_MANY + "1S" + A_GRAVE),
            (lambda: page.press(Keys.ESCAPE), HOW_MANY),
            (lambda: page.type_text(A_GRAVE + "9"), HOW_MANY + A_GRAVE + "9"),
            (lambda: page.press(Keys.ENTER), HOW_MANY),  # not a count: asked again in place
        ]
        for act, row in cases:
            act()
            self.assertEqual(first_row(page), row.rstrip(" "))
            self.assertEqual(cursor_of(page), [len(row) + 1, 1], row)
        # An on-screen keyboard: its text arrives in the field, not as keys.
        before = page.js("return antitrasformate.keysIn;")
        page.driver.execute_cdp_cmd("Input.insertText", {"text": "2"})
        page.wait_taken(before + 1)
        self.assertEqual(first_row(page), HOW_MANY + "2")
        page.js("const k = document.getElementById('keys'); k.value = '';"
                "k.dispatchEvent(new InputEvent('input', {inputType: 'deleteContentBackward'}));")
        page.wait_taken(before + 2)
        self.assertEqual(first_row(page), HOW_MANY.rstrip(" "))
        # A click on the screen leaves the keyboard with the program.
        page.driver.find_element("id", "screen").click()
        self.assertEqual(page.js("return document.activeElement.id;"), "keys")
        # With text selected, Ctrl-C copies it and is no Ctrl-Break.
        page.js("const range = document.createRange();"
                "range.selectNodeContents(document.getElementById('screen').children[0]);"
                "getSelection().removeAllRanges(); getSelection().addRange(range);")
        keys_in = page.js("return antitrasformate.keysIn;")
        page.ctrl_c()
        page.type_text("1")
        self.assertEqual(page.js("return [antitrasformate.state, antitrasformate.keysIn];"), ["running", keys_in + 1])
        self.assertEqual(first_row(page), HOW_MANY + "1")


class TextScreen(unittest.TestCase):
    def test_colours_blink_and_cursor_of_the_introduction(self):
        with Page() as page:
            page.open(1024, 768)
            self.assertEqual(spans(page, 1), [[INTRODUCTION[0], "f15"]])
            self.assertEqual(spans(page, 3), [[INTRODUCTION[2], "f15"]])
            self.assertEqual(spans(page, 5), [])  # colour 7 on black is the panel's own
            prompt = INTRODUCTION[23]
            self.assertEqual(spans(page, 24), [[prompt, "f15 k"], [" ", "f7 cursor"]])
            self.assertEqual(cursor_of(page), [len(prompt) + 1, 24])
            # The blinking text is there whether it is lit or not.
            lit = set()
            for _ in range(40):
                lit.add(page.js("return getComputedStyle(document.querySelector('.k')).color;"))
                if len(lit) == 2:
                    break
                page.js("return new Promise(r => setTimeout(r, 50));")
            self.assertEqual(lit, {"rgb(255, 255, 255)", "rgba(0, 0, 0, 0)"})
            self.assertEqual(page.rows()[23].rstrip(" "), prompt)


class Ends(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.page = Page()
        cls.page.open(1024, 768)
        cls.loaded = len(cls.page.requests())

    @classmethod
    def tearDownClass(cls):
        cls.page.close()

    def test_ctrl_c_ends_with_255_and_a_new_start_begins_again(self):
        from selenium.webdriver.common.keys import Keys
        page = self.page
        page.wait_idle()
        first = page.screen_rows()
        page.type_line("")
        page.type_text("1")
        page.ctrl_c()
        self.assertEqual(page.wait_ended(), 255)
        self.assertEqual(page.message(), ENDED_BY_BREAK)
        self.assertEqual(page.screen_rows(), [HOW_MANY + "1^C"])
        self.assertIsNone(cursor_of(page))
        # Keys now go nowhere but to the button, which has the focus: Enter
        # on it starts the program again, in place.
        self.assertEqual(page.js("return document.activeElement.id;"), "again")
        page._actions().send_keys(Keys.ENTER).perform()
        page.wait_idle()
        self.assertEqual(page.js("return antitrasformate.state;"), "running")
        self.assertIsNone(page.message())
        self.assertEqual(page.screen_rows(), first)
        self.assertEqual(page.js("return document.activeElement.id;"), "keys")
        page.type_line("")
        self.assertEqual(page.screen_rows(), [HOW_MANY.rstrip(" ")])
        self.assertEqual(page.requests()[self.loaded:], [])

    def test_without_the_display_driver_the_program_ends_at_once_with_1(self):
        page = self.page
        runs = page.js("return antitrasformate.runs;")
        page.js("antitrasformate.beforeStart = (program) => program.FS.unlink('/display.drv');"
                "antitrasformate.restart();")
        page.wait_for("antitrasformate.runs === %d" % (runs + 1), "the new start")
        page.js("antitrasformate.beforeStart = null;")
        self.assertEqual(page.wait_ended(), 1)
        self.assertEqual(page.message(), ENDED_WITHOUT_GRAPHICS)
        # What the terminal program says on standard error, in the page's
        # file system (its current directory is /).
        self.assertEqual(page.js("return antitrasformate.why;"),
                         "il driver grafico display.drv manca (cercato in /display.drv)")
        # The terminal program in a folder with the font and no driver.
        folder = tempfile.mkdtemp(prefix="anti-nodriver-")
        try:
            shutil.copy(os.path.join(RESOURCES, "strokes.font"), folder)
            code, out, _ = run_piped([], cwd=folder)
        finally:
            shutil.rmtree(folder, ignore_errors=True)
        self.assertEqual(code, 1)
        self.assertEqual(page.screen_rows(), transcript_pages(out)[-1])
        self.assertTrue(page.screen_rows())


class Resize(unittest.TestCase):
    def assert_panel_fits(self, page, width, height):
        left, top, w, h, _, _ = panel_box(page)
        shown_width, shown_height = page.display_size()
        self.assertEqual((shown_width, int(shown_height)), (width, height))
        width, height = shown_width, shown_height
        self.assertAlmostEqual(w / h, 4 / 3, delta=0.01)
        # As large as the window allows: one side fills it, the other is centred.
        self.assertAlmostEqual(max(w / width, h / height), 1.0, delta=0.01)
        self.assertAlmostEqual(left * 2 + w, width, delta=1)
        self.assertAlmostEqual(top * 2 + h, height, delta=1)

    def test_a_resize_refits_the_screen_and_redraws_the_graph(self):
        # (CSS width, height of the program's area, device scale) -> the
        # graph's canvas in device pixels: the largest 4:3 box of the area (in steps of 3 device
        # pixels at device scale 3, a whole CSS pixel, so that the browser
        # need not resample it).
        sizes = [((1400, 1000, 1), (1333, 1000)), ((800, 600, 2), (1600, 1200)), ((1366, 768, 1), (1024, 768)),
                 ((390, 844, 3), (1170, 876)), ((500, 400, 1), (500, 375)), ((640, 480, 1), (640, 480))]
        native, = native_graphs(CYCLE_LINES + ["n"], [canvas for _, canvas in sizes])
        with Page() as page:
            page.open(800, 600, display=True)
            self.assert_panel_fits(page, 800, 600)
            for width, height in [(1366, 768), (600, 800), (1000, 500)]:
                page.fit_display(width, height)
                self.assert_panel_fits(page, width, height)
            for line in UP_TO_GRAPH:
                page.type_line(line)
            self.assertTrue(page.graph_shown())
            self.assertEqual(page.frame(), native["indices"])
            for (width, height, scale), (c_width, c_height) in sizes:
                page.set_size(width, height, scale)
                page.fit_display(width, height, scale)
                page.wait_for("document.getElementById('display').getBoundingClientRect().width === %d && "
                              "devicePixelRatio === %d && antitrasformate.idle() && "
                              "document.getElementById('graph').width === %d" % (width, scale, c_width))
                got_width, got_height, left, top, shown_w, shown_h, ratio = canvas_box(page)
                self.assertEqual((got_width, got_height), (c_width, c_height))
                # One device pixel per canvas pixel, on whole device pixels, centred.
                # (CSS lengths are kept in 1/64 px.)
                self.assertAlmostEqual(shown_w * ratio, c_width, delta=0.05)
                self.assertAlmostEqual(shown_h * ratio, c_height, delta=0.05)
                self.assertAlmostEqual(left * ratio, round(left * ratio), delta=0.05)
                self.assertAlmostEqual(top * ratio, round(top * ratio), delta=0.05)
                self.assertLessEqual(abs(width * ratio - 2 * left * ratio - c_width), 1.1)
                self.assertLessEqual(abs(height * ratio - 2 * top * ratio - c_height), 1.1)
                # The graph drawn at that size, as the native display draws it.
                bad = canvas_mismatches(page.canvas(), native[(c_width, c_height)], (c_width, c_height))
                self.assertEqual(bad, 0, "at %d x %d" % (c_width, c_height))
                # And the screen shows the canvas as it is: never scaled, never smoothed.
                self.assertEqual(page.shown_mismatches(), 0, "at %d x %d" % (c_width, c_height))
            self.assertEqual(page.frame(), native["indices"])
            page.type_line("")
            self.assertFalse(page.graph_shown())
            self.assert_panel_fits(page, 640, 480)


if __name__ == "__main__":
    unittest.main()
