#!/usr/bin/python3
"""Selecting, copying and pasting in the page, and what a screen reader is
told, in headless Chromium.

- The mouse selects the text screen's text as in any page (a drag, a double
  click); Ctrl-C then copies it and is no Ctrl-Break: the program runs on,
  and the next key is the program's again.
- At the graph, Ctrl-A selects the graph (outlined) and Ctrl-C copies it:
  the 1280 x 960 picture "Salva grafico" saves, with its description as
  text, or the description alone where the browser will not take the
  picture; the program runs on.
- A paste reaches the program right after a selection: Ctrl+V, Shift+Insert,
  and a paste event on the screen (what the context menu's Paste sends).
- The live region reads a listing page's fractions as fractions
  ("NUMERATORE fratto DENOMINATORE"), and the graph of the whole
  two-function session is described by its time and value spans and each
  curve's shape.
"""
import os
import sys
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from needs import require  # noqa: E402

require("selenium")

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))
from page import Page  # noqa: E402
from harness import GRAPH, MINIMAL_CYCLE  # noqa: E402
from test_session import SESSION  # noqa: E402

HOW_MANY = "Quante funzioni vuoi graficizzare ? (1 o 2) : "
CYCLE_LINES = [answer for _, answer in MINIMAL_CYCLE]
UP_TO_GRAPH = CYCLE_LINES[:[step[0] for step in MINIMAL_CYCLE].index(GRAPH)]
SESSION_LINES = [answer for _, answer, _ in SESSION]
# The session's first listing page (the real poles of function 1) and its
# graphs.
FIRST_LISTING = [what for _, _, what in SESSION].index("the real poles of function 1")
SESSION_GRAPHS = [i for i, step in enumerate(SESSION) if step[0] is GRAPH]


def actions(page):
    from selenium.webdriver.common.action_chains import ActionChains
    return ActionChains(page.driver, duration=50)


def ctrl(page, letter):
    from selenium.webdriver.common.keys import Keys
    actions(page).key_down(Keys.CONTROL).send_keys(letter).key_up(Keys.CONTROL).perform()


def selected(page):
    return page.js("return getSelection().toString();")


def running(page):
    return page.js("return antitrasformate.state;") == "running"


def first_row(page):
    return page.rows()[0].rstrip(" ")


def spoken(page):
    return page.js("return Array.from(document.getElementById('spoken').children, p => p.textContent);")


def put_on_clipboard(page, text):
    """The text on the clipboard as a user puts it there: typed in the first
    function's field, selected and copied (the field is emptied again)."""
    field = page.driver.find_element("id", "f1")
    field.clear()
    field.send_keys(text)
    ctrl(page, "a")
    ctrl(page, "c")
    field.clear()


def click_screen(page):
    """A plain click on the text screen: the keyboard is the program's."""
    page.driver.find_element("id", "screen").click()
    page.wait_for("document.activeElement.id === 'keys'", "the keyboard's field to have the focus")


class MouseSelection(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.page = Page()
        cls.page.open(1024, 768)

    @classmethod
    def tearDownClass(cls):
        cls.page.close()

    def test_a_drag_selects_and_ctrl_c_copies_without_ending(self):
        page = self.page
        rows = page.driver.find_elements("css selector", "#screen > div")
        # From the start of the introduction's second row to the middle of
        # its fifth.
        # The hand is slower than the page: the button is held a moment
        # before the pointer moves, and it moves in steps.
        drag = actions(page).move_to_element_with_offset(rows[1], -rows[1].size["width"] // 2 + 2, 0) \
            .click_and_hold().pause(0.2)
        for step in range(1, 5):
            drag = drag.move_by_offset(rows[1].size["width"] // 10, rows[1].size["height"] * 3 // 4).pause(0.05)
        drag.release().perform()
        text = selected(page)
        self.assertGreater(len(text), 40, "the drag selected %r" % text)
        self.assertIn(page.rows()[2].strip()[:20], text)
        keys_in = page.js("return antitrasformate.keysIn;")
        ctrl(page, "c")
        self.assertTrue(running(page))
        self.assertEqual(page.js("return antitrasformate.keysIn;"), keys_in)
        self.assertEqual(selected(page), text, "Ctrl-C leaves the selection")
        # The next key is the program's.
        page.type_line("")
        self.assertEqual(first_row(page), HOW_MANY.rstrip(" "))
        self.assertEqual(page.js("return document.activeElement.id;"), "keys")

    def test_a_double_click_selects_a_word_and_a_click_gives_the_keyboard_back(self):
        page = self.page
        row = page.driver.find_elements("css selector", "#screen > div")[0]
        word = page.rows()[0].split()[0]
        # Its first word, at the start of the first row.
        offset = (len(page.rows()[0]) - len(page.rows()[0].lstrip(" ")) + 1) * row.size["width"] // 80
        actions(page).move_to_element_with_offset(row, -row.size["width"] // 2 + offset, 0).double_click().perform()
        self.assertEqual(selected(page).strip(), word)
        ctrl(page, "c")
        self.assertTrue(running(page))
        click_screen(page)
        self.assertEqual(selected(page), "")


class Pasting(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.page = Page()
        cls.page.open(1024, 768)
        cls.page.type_line("")

    @classmethod
    def tearDownClass(cls):
        cls.page.close()

    def paste_after(self, select, paste, expected):
        """At the question, the line emptied (Esc), `select`, then `paste`:
        the question shows `expected`."""
        from selenium.webdriver.common.keys import Keys
        page = self.page
        click_screen(page)
        page.press(Keys.ESCAPE)
        select()
        self.assertNotEqual(selected(page), "")
        keys_in = page.js("return antitrasformate.keysIn;")
        paste()
        page.wait_taken(keys_in + 1)
        self.assertTrue(running(page))
        self.assertEqual(first_row(page), HOW_MANY + expected)
        self.assertEqual(page.js("return document.activeElement.id;"), "keys")

    def test_ctrl_v_after_ctrl_a(self):
        page = self.page
        put_on_clipboard(page, "2")
        self.paste_after(lambda: ctrl(page, "a"), lambda: ctrl(page, "v"), "2")

    def test_ctrl_v_after_a_double_click(self):
        page = self.page
        put_on_clipboard(page, "1")
        row = page.driver.find_elements("css selector", "#screen > div")[0]
        self.paste_after(
            lambda: actions(page).move_to_element_with_offset(row, -row.size["width"] // 2 + 10, 0)
            .double_click().perform(),
            lambda: ctrl(page, "v"), "1")

    def test_shift_insert_after_ctrl_a(self):
        from selenium.webdriver.common.keys import Keys
        page = self.page
        put_on_clipboard(page, "2")
        self.paste_after(lambda: ctrl(page, "a"),
                         lambda: actions(page).key_down(Keys.SHIFT).send_keys(Keys.INSERT).key_up(Keys.SHIFT).perform(),
                         "2")

    def test_a_paste_on_the_screen_as_the_context_menu_sends_it(self):
        page = self.page
        self.paste_after(lambda: ctrl(page, "a"), lambda: page.js("""
            const data = new DataTransfer();
            data.setData('text/plain', '1');
            document.getElementById('screen').dispatchEvent(
              new ClipboardEvent('paste', {clipboardData: data, bubbles: true, cancelable: true}));"""), "1")

    def test_the_fields_keep_their_own_paste(self):
        page = self.page
        put_on_clipboard(page, "S+1")
        click_screen(page)
        field = page.driver.find_element("id", "f2")
        field.clear()
        field.click()
        keys_in = page.js("return antitrasformate.keysIn;")
        ctrl(page, "v")
        page.wait_for("document.getElementById('f2').value === 'S+1'", "the paste into the field")
        self.assertEqual(page.js("return antitrasformate.keysIn;"), keys_in)
        field.clear()


class GraphCopy(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.page = Page()
        cls.page.open(800, 600)
        cls.page.driver.execute_cdp_cmd("Browser.grantPermissions", {
            "origin": cls.page.url.rstrip("/"), "permissions": ["clipboardReadWrite", "clipboardSanitizedWrite"]})
        cls.help_at_the_screen = cls.page.js("return document.getElementById('help').textContent;")
        for line in UP_TO_GRAPH:
            cls.page.type_line(line)
        cls.page.wait_idle()

    @classmethod
    def tearDownClass(cls):
        cls.page.close()

    def clipboard(self):
        """The clipboard's types and its text, or None where it cannot be read."""
        return self.page.js("""
            const done = arguments[arguments.length - 1];
            navigator.clipboard.read().then(async (items) => {
              const types = items.flatMap((item) => item.types);
              let text = '';
              for (const item of items) {
                if (item.types.includes('text/plain')) text = await (await item.getType('text/plain')).text();
              }
              let png = null;
              for (const item of items) {
                if (!item.types.includes('image/png')) continue;
                const picture = await createImageBitmap(await item.getType('image/png'));
                png = [picture.width, picture.height];
              }
              done([types, text, png]);
            }, () => done(null));""", asynchronous=True)

    def test_ctrl_a_selects_the_graph_and_ctrl_c_copies_it(self):
        page = self.page
        self.assertTrue(page.graph_shown())
        help_text = page.js("return document.getElementById('help').textContent;")
        self.assertIn("Ctrl+C lo copia come immagine", help_text)
        self.assertNotEqual(help_text, self.help_at_the_screen)
        ctrl(page, "a")
        self.assertTrue(page.js("return document.getElementById('graph').classList.contains('selected');"))
        ctrl(page, "c")
        page.wait_idle()
        self.assertTrue(running(page))
        self.assertTrue(page.graph_shown())
        description = page.js("return document.getElementById('graph').getAttribute('aria-label');")
        held = self.clipboard()
        if held is not None:
            types, text, png = held
            if "image/png" in types:
                self.assertEqual(png, [1280, 960])
            self.assertEqual(text, description)
        # Any other key leaves the selection; Enter goes on.
        page.type_line("")
        self.assertFalse(page.graph_shown())
        self.assertFalse(page.js("return document.getElementById('graph').classList.contains('selected');"))
        self.assertEqual(page.js("return document.getElementById('help').textContent;"), self.help_at_the_screen)


class Spoken(unittest.TestCase):
    """The whole two-function session: what the live region says."""

    @classmethod
    def setUpClass(cls):
        cls.listing = None
        cls.descriptions = []
        with Page() as page:
            page.open(640, 480, display=True)
            for i, line in enumerate(SESSION_LINES):
                page.wait_idle()
                if i == FIRST_LISTING:
                    cls.listing = spoken(page)
                if i in SESSION_GRAPHS:
                    cls.descriptions.append(page.js(
                        "return document.getElementById('graph').getAttribute('aria-label');"))
                page.type_line(line)
            page.wait_ended()

    def test_a_listing_page_reads_its_fractions_as_fractions(self):
        self.assertEqual(self.listing, [
            "Poli reali della funzione 1 :",
            "3.000E+00 fratto (S più 2.000E+00) alla 1 corrisponde a 1 fratto (1 meno 1) fattoriale "
            "per t alla (0) per 3.000E+00 per e alla ( meno 2.000E+00 per t)",
            "Premi il tasto INVIO per continuare ...",
        ])

    def test_the_graphs_are_described_by_time_values_and_shapes(self):
        self.assertEqual(len(self.descriptions), 2)
        first, second = self.descriptions
        self.assertIn("Tempo da 0 a 10 secondi; valori da -1.427E-01 a 4.000E+00.", first)
        self.assertIn("Tempo da 0 a 5 secondi; valori da -1.429E-01 a 4.000E+00.", second)
        # Function 1 swings below zero and back; function 2 decays.
        self.assertIn("Curva 1, in giallo: massimo 4.000E+00 a 0 secondi, minimo -1.429E-01 a 1.875 secondi, "
                      "alla fine -9.183E-03; attraversa lo zero 3 volte.", second)
        self.assertIn("Curva 2, in azzurro: massimo 1.000E+00 a 0 secondi, minimo 8.208E-02 a 5 secondi, "
                      "alla fine 8.208E-02; non attraversa lo zero.", second)
        self.assertTrue(second.endswith("Premi Invio per continuare."))


if __name__ == "__main__":
    unittest.main()
