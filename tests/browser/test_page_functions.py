#!/usr/bin/python3
"""The page's fields for whole functions F(S), and links that carry them.

- A page opened from a link "#F1=...&F2=..." shows the two functions in its
  fields and starts the program with them: the entry is answered from
  their partial fractions, and the graph's curves lie within 1 px of the
  curves of the terminal program given the true partial fractions by hand.
- "Traccia" starts the program anew with what the fields hold and puts
  them in the page's address; a function the program cannot take is
  refused beside its field, in Italian, and nothing is started.
"""
import os
import sys
import unittest
import urllib.parse

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from needs import require  # noqa: E402

require("selenium")

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from page import Page, native_graphs  # noqa: E402

F1 = "1/((S+1)(S+2))"
F2 = "(S + 3)/((S + 1)(S^2 + 2S + 5))"
# Their partial fractions, typed into the entry: 1/(S + 1) - 1/(S + 2), and
# 0.5/(S + 1) + (-0.5 S + 0.5)/(S^2 + 2S + 5).
TYPED = ["", "2",
         "2", "-1", "1", "1", "-2", "1", "-1", "0",
         "1", "-1", "1", "0.5", "1", "2", "5", "1", "-0.5", "0.5"]
LISTING_PAGES = 3
FINAL_INSTANT = "5"
PAGE_PROMPT = "Premi il tasto INVIO per continuare ..."
FINAL_PROMPT = "Istante finale"
FIRST_CURVE, SECOND_CURVE = 14, 9


def curve_rows(indices, colour):
    """Per column of the 640 x 480 drawing, the rows of that colour."""
    columns = {}
    for y in range(480):
        row = indices[y * 640:(y + 1) * 640]
        x = row.find(bytes([colour]))
        while x >= 0:
            columns.setdefault(x, []).append(y)
            x = row.find(bytes([colour]), x + 1)
    return columns


def link(functions):
    return "#" + "&".join("F%d=%s" % (i + 1, urllib.parse.quote(f, safe="-_.!~*'()")) for i, f in enumerate(functions))


class Link(unittest.TestCase):
    def assert_curves_within_a_pixel(self, got, want, colour):
        got_rows, want_rows = curve_rows(got, colour), curve_rows(want, colour)
        self.assertEqual(sorted(got_rows), sorted(want_rows))
        for x, rows in want_rows.items():
            self.assertLessEqual(abs(min(got_rows[x]) - min(rows)), 1, "column %d" % x)
            self.assertLessEqual(abs(max(got_rows[x]) - max(rows)), 1, "column %d" % x)

    def test_a_link_with_two_functions_draws_their_transforms(self):
        native, = native_graphs(TYPED + [""] * LISTING_PAGES + [FINAL_INSTANT, "", "n", "N"])
        with Page() as page:
            page.open(640, 480, display=True, address=link([F1, F2]))
            self.assertEqual(page.js("return [f1.value, f2.value];"), [F1, F2])
            page.type_line("")  # the introduction
            listed = 0
            while FINAL_PROMPT not in "".join(page.rows()):
                self.assertIn(PAGE_PROMPT, "".join(page.rows()))
                page.type_line("")
                listed += 1
            self.assertEqual(listed, LISTING_PAGES)
            page.type_line(FINAL_INSTANT)
            self.assertTrue(page.graph_shown())
            frame = page.frame()
            self.assert_curves_within_a_pixel(frame, native["indices"], FIRST_CURVE)
            self.assert_curves_within_a_pixel(frame, native["indices"], SECOND_CURVE)
            page.screenshot(os.environ.get("ANTI_LINK_SHOT", os.devnull))


class Fields(unittest.TestCase):
    def test_traccia_starts_anew_and_refuses_beside_the_field(self):
        from selenium.webdriver.common.keys import Keys
        with Page() as page:
            page.open(1024, 768)
            self.assertEqual(page.js("return [f1.value, f2.value, location.hash];"), ["", "", ""])
            runs = page.js("return antitrasformate.runs;")
            # A syntax error in the second function: said beside it, with the
            # expression and a caret; the first field has nothing to say.
            page.driver.find_element("id", "f1").send_keys(F1)
            page.driver.find_element("id", "f2").send_keys("1/(S+1")
            page.driver.find_element("id", "draw").click()
            page.wait_for("antitrasformate.runs === %d && antitrasformate.state === 'ended'" % (runs + 1))
            self.assertEqual(page.js("return antitrasformate.exitCode;"), 2)
            error = page.js("return document.getElementById('f2-error').textContent;")
            self.assertIn("1/(S+1", error)
            self.assertIn("^", error)
            self.assertNotIn("F2(S)", error)
            self.assertEqual(page.js("return document.getElementById('f1-error').textContent;"), "")
            self.assertEqual(page.js("return document.getElementById('f2').getAttribute('aria-invalid');"), "true")
            self.assertEqual(page.js("return document.activeElement.id;"), "f2")
            self.assertEqual(page.js("return location.hash;"), link([F1, "1/(S+1"]))
            # Mended, the two are drawn: the program starts and the error goes.
            page.driver.find_element("id", "f2").send_keys(")" + Keys.ENTER)
            page.wait_for("antitrasformate.runs === %d && antitrasformate.idle()" % (runs + 2))
            self.assertEqual(page.js("return document.getElementById('f2-error').textContent;"), "")
            self.assertEqual(page.js("return location.hash;"), link([F1, "1/(S+1)"]))
            self.assertEqual(page.js("return document.activeElement.id;"), "keys")
            # A field's text is a function, never an option of the program.
            page.js("f1.value = '--help'; f2.value = ''; document.getElementById('draw').click();")
            page.wait_for("antitrasformate.runs === %d && antitrasformate.state === 'ended'" % (runs + 3))
            self.assertEqual(page.js("return antitrasformate.exitCode;"), 2)
            self.assertIn("--help", page.js("return document.getElementById('f1-error').textContent;"))
            page.js("f1.value = arguments[0]; document.getElementById('draw').click();", F1)
            page.wait_for("antitrasformate.runs === %d && antitrasformate.idle()" % (runs + 4))
            # Keys typed into a field are not the program's.
            keys_in = page.js("return antitrasformate.keysIn;")
            page.driver.find_element("id", "f1").send_keys("x")
            self.assertEqual(page.js("return antitrasformate.keysIn;"), keys_in)
            self.assertEqual(page.js("return f1.value;"), F1 + "x")


if __name__ == "__main__":
    unittest.main()
