#!/usr/bin/python3
"""The page as people use it, in headless Chromium.

- Keys a browser's text field knows but the program does not (Tab, the
  arrows, Home, End, Delete, the page keys) do nothing; Ctrl-A selects the
  screen's text and Ctrl-C then copies it; a paste of several lines is one
  answer per line, the very screens of the terminal program.
- A 1 MiB paste: at most 4096 keys wait, the browser gets its turns while
  the program takes them, and Ctrl-C ends the program in the middle of it.
- Leaving the page asks first while a session is under way, and not before
  nor after.
- A screen reader is told every row that changes and each question asked,
  and the graph is described in words (title, texts, the curve's colour).
- A phone: the text stays at least 10 CSS px, the cursor's row in view, in
  portrait the page says the phone is better turned.
- Printed: dark on white, the text screen and the graph each on one page.
- A huge window: the graph is drawn at no more than the program's largest
  picture and scaled up to the canvas; a failure in the page's part ends
  the run with its reason and "Ricomincia".
- Opened from a file: the folder's page says in Italian why it cannot run
  and offers "Riprova"; the self-contained page runs and draws the graph
  the terminal program draws.
"""
import base64
import os
import re
import sys
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from needs import require  # noqa: E402

require("selenium")

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from page import ENDED_BY_BREAK, WEB_DIR, Page, native_graphs, transcript  # noqa: E402
from harness import GRAPH, INTRODUCTION, MINIMAL_CYCLE  # noqa: E402

HOW_MANY = "Quante funzioni vuoi graficizzare ? (1 o 2) : "
CYCLE_LINES = [answer for _, answer in MINIMAL_CYCLE]
UP_TO_GRAPH = CYCLE_LINES[:[step[0] for step in MINIMAL_CYCLE].index(GRAPH)]
MIB = 1 << 20


def first_row(page):
    return page.rows()[0].rstrip(" ")


def paste(page, text=None, script=None):
    """A paste into the page's keyboard field, of `text` or of the text a
    JS expression makes; returns the keys waiting just after it."""
    source = "arguments[0]" if script is None else script
    return page.js("""
        const data = new DataTransfer();
        data.setData('text/plain', %s);
        document.getElementById('keys').dispatchEvent(
          new ClipboardEvent('paste', {clipboardData: data, bubbles: true, cancelable: true}));
        return antitrasformate.keysWaiting;""" % source, text)


def spoken(page):
    return page.js("return Array.from(document.getElementById('spoken').children, p => p.textContent).join('\\n');")


def leaving_is_asked(page):
    return page.js("const e = new Event('beforeunload', {cancelable: true}); window.dispatchEvent(e);"
                   "return e.defaultPrevented;")


class Keys(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.page = Page()
        cls.page.open(1024, 768)

    @classmethod
    def tearDownClass(cls):
        cls.page.close()

    def test_keys_the_program_does_not_know_do_nothing(self):
        from selenium.webdriver.common.keys import Keys as K
        page = self.page
        page.restart()
        page.type_line("")
        page.type_text("12")
        for key in [K.TAB, K.LEFT, K.DELETE, K.HOME, K.DELETE, K.END, K.UP, K.DOWN, K.PAGE_UP, K.PAGE_DOWN,
                    K.SHIFT + K.TAB + K.SHIFT, K.RIGHT]:
            before = page.js("return antitrasformate.keysIn;")
            page._actions().send_keys(key).perform()
            page.type_text("3")  # a key after it, to know that it has been handled
            self.assertEqual(page.js("return antitrasformate.keysIn;"), before + 1, repr(key))
            self.assertEqual(first_row(page), HOW_MANY + "123", repr(key))
            self.assertEqual(page.js("return document.activeElement.id;"), "keys", repr(key))
            page.press(K.BACKSPACE)
        self.assertEqual(page.js("return antitrasformate.state;"), "running")

    def test_ctrl_a_selects_the_screen_and_ctrl_c_then_copies(self):
        from selenium.webdriver.common.keys import Keys as K
        page = self.page
        page.restart()
        page.js("window.copied = null; document.addEventListener('copy', () => {"
                "window.copied = getSelection().toString(); });")
        page._actions().key_down(K.CONTROL).send_keys("a").key_up(K.CONTROL).perform()
        selected = page.js("return getSelection().toString();")
        for row in (INTRODUCTION[0], INTRODUCTION[2], INTRODUCTION[23]):
            self.assertIn(row.strip(), selected)
        keys_in = page.js("return antitrasformate.keysIn;")
        page.ctrl_c()
        page.wait_for("window.copied !== null", "the copy")
        self.assertEqual(page.js("return window.copied;"), selected)
        self.assertEqual(page.js("return [antitrasformate.state, antitrasformate.keysIn];"), ["running", keys_in])
        # Typing again gives the keyboard back to the program.
        page.type_line("")
        self.assertEqual(first_row(page), HOW_MANY.rstrip(" "))
        self.assertEqual(page.js("return document.activeElement.id;"), "keys")
        self.assertEqual(page.js("return getSelection().toString();"), "")

    def test_a_paste_of_several_lines_is_one_answer_per_line(self):
        page = self.page
        page.restart()
        lines = CYCLE_LINES[:7]  # up to the listing's page
        code, pages = transcript(lines)
        before = page.js("return antitrasformate.keysIn;")
        text = "\r\n".join(lines) + "\r\n"
        paste(page, text)
        page.wait_taken(before + len(text) - len(lines))  # a line end of two characters is one Enter
        self.assertEqual(page.screen_rows(), pages[len(lines)])

    def test_leaving_asks_while_a_session_is_under_way(self):
        page = self.page
        page.restart()
        self.assertFalse(leaving_is_asked(page))  # nothing done yet
        page.type_line("")
        self.assertTrue(leaving_is_asked(page))
        page.ctrl_c()
        self.assertEqual(page.wait_ended(), 255)
        self.assertFalse(leaving_is_asked(page))


class Flood(unittest.TestCase):
    def test_a_paste_of_a_mebibyte_keeps_the_page_responsive(self):
        with Page() as page:
            page.open(1024, 768)
            page.type_line("")
            # A timer of the page notes, each time it runs, how far the
            # program has got: it runs only when the browser has its turn.
            page.js("window.turns = []; window.turnTimer = setInterval(() => turns.push("
                    "[antitrasformate.keysTaken, antitrasformate.keysIn, antitrasformate.keysWaiting]), 0);")
            taken = page.js("return antitrasformate.keysTaken;")
            waiting = paste(page, script="'7'.repeat(%d)" % MIB)
            self.assertEqual(waiting, 4096)
            page.wait_taken(taken + MIB)
            turns = page.js("clearInterval(turnTimer); return turns;")
            self.assertTrue(all(w <= 4096 for _, _, w in turns))
            during = [t for t, k, _ in turns if taken < t < taken + MIB]
            self.assertGreaterEqual(len(during), 3, "the browser had no turn during the paste")
            self.assertTrue(first_row(page).startswith(HOW_MANY + "7"))
            self.assertEqual(page.js("return antitrasformate.state;"), "running")
            # Ctrl-C gets through in the middle of a paste, and what was
            # still to come goes.
            taken = page.js("return antitrasformate.keysTaken;")
            paste(page, script="'7'.repeat(%d)" % (8 * MIB))
            page.wait_for("antitrasformate.keysTaken > %d" % (taken + 10000), "the paste to be under way")
            page.ctrl_c()
            self.assertEqual(page.wait_ended(), 255)
            self.assertEqual(page.message(), ENDED_BY_BREAK)
            self.assertLess(page.js("return antitrasformate.keysTaken;"), taken + 8 * MIB)


class ScreenReader(unittest.TestCase):
    def test_every_question_and_changed_row_is_said_and_the_graph_described(self):
        with Page() as page:
            page.open(1024, 768)
            said = spoken(page)
            for row in (INTRODUCTION[0], INTRODUCTION[2], INTRODUCTION[23]):
                self.assertIn(row.strip(), said)
            # A question asked again is said again.
            page.type_line("")
            page.type_line("7")
            self.assertEqual(spoken(page).strip(), HOW_MANY.strip())
            # Typing is not said (the reader echoes it): what was said stays.
            page.type_text("1")
            self.assertEqual(spoken(page).strip(), HOW_MANY.strip())
            page.restart()
            steps = MINIMAL_CYCLE
            for (_, answer), (question, _) in zip(steps, steps[1:]):
                page.type_line(answer)
                if question == GRAPH:
                    said = spoken(page)
                    self.assertIn("Grafico delle risposte nel tempo", said)
                    self.assertIn("La curva è in giallo", said)
                    self.assertIn("scala 1:", said)
                    self.assertEqual(page.js("return document.getElementById('graph').getAttribute('aria-label');"),
                                     said.strip())
                else:
                    self.assertIn(question.strip(), spoken(page), "after %r" % answer)


class Phone(unittest.TestCase):
    def assert_readable_with_the_cursor_in_view(self, page):
        font = page.js("return parseFloat(getComputedStyle(document.getElementById('screen')).fontSize);")
        self.assertGreaterEqual(font, 10)
        inside = page.js("""
            const c = document.querySelector('#screen .cursor').getBoundingClientRect();
            const d = document.getElementById('display').getBoundingClientRect();
            return c.top >= d.top - 0.5 && c.bottom <= d.bottom + 0.5 && c.left >= d.left - 0.5 && c.right <= d.right + 0.5;""")
        self.assertTrue(inside)

    def test_text_stays_readable_and_the_cursor_in_view_in_both_orientations(self):
        with Page() as page:
            page.open(390, 844, scale=3, mobile=True)
            self.assert_readable_with_the_cursor_in_view(page)
            self.assertTrue(page.js("return !document.getElementById('turn').hidden;"))
            for line in CYCLE_LINES[:3]:
                page.type_line(line)
            self.assert_readable_with_the_cursor_in_view(page)
            # Landscape, with the on-screen keyboard taking most of the height.
            page.set_size(844, 200, 3, True)
            page.wait_for("innerHeight === 200")
            page.js("return new Promise(r => requestAnimationFrame(() => requestAnimationFrame(r)));")
            page.type_text("-")
            self.assert_readable_with_the_cursor_in_view(page)
            self.assertTrue(page.js("return document.getElementById('turn').hidden;"))


def pdf_pages(page):
    data = base64.b64decode(page.driver.execute_cdp_cmd("Page.printToPDF", {})["data"])
    return len(re.findall(rb"/Type\s*/Page(?!s)", data))


class Printing(unittest.TestCase):
    def test_dark_on_white_and_one_page_each(self):
        with Page() as page:
            page.open(1024, 768)
            page.driver.execute_cdp_cmd("Emulation.setEmulatedMedia", {"media": "print"})
            colours = page.js("""
                const s = getComputedStyle(document.querySelector('#screen .f15'));
                return [s.color, getComputedStyle(document.body).backgroundColor,
                        getComputedStyle(document.querySelector('#screen')).color];""")
            self.assertEqual(colours, ["rgb(0, 0, 0)", "rgb(255, 255, 255)", "rgb(0, 0, 0)"])
            page.driver.execute_cdp_cmd("Emulation.setEmulatedMedia", {"media": ""})
            self.assertEqual(pdf_pages(page), 1)
            for line in UP_TO_GRAPH:
                page.type_line(line)
            self.assertTrue(page.graph_shown())
            self.assertEqual(pdf_pages(page), 1)


class Limits(unittest.TestCase):
    def test_a_huge_canvas_is_drawn_at_a_whole_fraction_and_scaled_by_a_whole_factor(self):
        # Beyond the largest picture drawn for the page (2880 x 2160), the
        # canvas of 4000 x 3000 device pixels is drawn at half its size.
        native, = native_graphs(CYCLE_LINES + ["n"], [(2000, 1500)])
        with Page() as page:
            page.open(800, 600, display=True)
            for line in UP_TO_GRAPH:
                page.type_line(line)
            page.fit_display(4000, 3000)
            page.wait_for("antitrasformate.idle() && document.getElementById('graph').width === 2000")
            self.assertEqual(page.js("return antitrasformate.graphImageSize();"), {"width": 2000, "height": 1500})
            shown = page.js("const r = document.getElementById('graph').getBoundingClientRect();"
                            "return [r.width, r.height];")
            self.assertEqual(shown, [4000, 3000])
            width, height, rgba = page.canvas()
            self.assertEqual((width, height), (2000, 1500))
            expected = bytearray(width * height * 4)
            for channel in range(3):
                expected[channel::4] = native[(2000, 1500)][channel::3]
            expected[3::4] = b"\xff" * (width * height)
            self.assertTrue(bytes(expected) == rgba, "the graph differs from the native one at 2000 x 1500")
            page.type_line("")
            self.assertFalse(page.graph_shown())
            self.assertEqual(page.js("return antitrasformate.state;"), "running")

    def test_a_failure_in_the_page_ends_the_run_with_its_reason(self):
        with Page() as page:
            page.open(800, 600)
            for line in UP_TO_GRAPH[:-1]:
                page.type_line(line)
            page.js("window.RealImageData = ImageData;"
                    "window.ImageData = function () { throw new RangeError('troppi pixel'); };")
            page.type_text(UP_TO_GRAPH[-1])
            page._actions().send_keys("\n").perform()
            page.wait_for("antitrasformate.state === 'ended'", "the end of the run")
            self.assertEqual(page.message(), "Il programma si è fermato per un errore: troppi pixel.")
            self.assertEqual(page.js("return document.activeElement.id;"), "again")
            page.js("window.ImageData = RealImageData;")
            page.js("document.getElementById('again').click();")
            page.wait_idle()
            self.assertEqual(page.screen_rows(), [row.rstrip(" ") for row in INTRODUCTION][:len(page.screen_rows())])


class FromAFile(unittest.TestCase):
    def test_the_folder_page_says_why_and_the_single_file_runs(self):
        native = native_graphs(CYCLE_LINES + ["n"])
        with Page() as page:
            page.set_size(800, 600)
            page.driver.get("file://" + os.path.abspath(os.path.join(WEB_DIR, "index.html")))
            page.wait_for("antitrasformate.state === 'failed'", "the failure")
            self.assertIn("antitrasformate.html", page.message())
            self.assertTrue(page.message().startswith("Non è stato possibile avviare il programma: "))
            self.assertTrue(page.js("return !document.getElementById('retry').hidden;"))
            self.assertTrue(page.js("return document.getElementById('loading').hidden;"))
            self.assertEqual(page.js("return document.getElementById('loading').textContent;"),
                             "Caricamento del programma\u2026")
            page.open(640, 480, display=True)  # (for the size)
            page.driver.get("file://" + os.path.abspath(os.path.join(WEB_DIR, "antitrasformate.html")))
            page.wait_for("window.antitrasformate && antitrasformate.idle()", "the first screen")
            page.fit_display(640, 480)
            self.assertTrue(page.js("return document.getElementById('loading').hidden;"))
            self.assertEqual(page.screen_rows(), [row.rstrip(" ") for row in INTRODUCTION][:len(page.screen_rows())])
            for line in UP_TO_GRAPH:
                page.type_line(line)
            self.assertEqual(page.frame(), native[0]["indices"])
            self.assertEqual(page.js("return performance.getEntriesByType('resource').length;"), 0)


if __name__ == "__main__":
    unittest.main()
