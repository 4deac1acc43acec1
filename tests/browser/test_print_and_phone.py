#!/usr/bin/python3
"""The save buttons' place, the graph at every scale, printing and the phone.

- The save buttons stand beside or below the graph, never over it, at
  laptop and phone sizes, and every button is at least 44 x 44 CSS px.
- "Salva sessione" after functions refused saves the terminal program's
  message for them; the last graph is saved (picture and samples, as the
  terminal program writes them) after it was closed too.
- On a full HD screen at device scale 2 the graph is drawn at its canvas's
  size in device pixels and shown pixel for pixel; on a larger screen at a
  whole fraction, scaled by a whole factor: on the screen every grid line
  has one width.
- Printed, the graph is its 1280 x 960 picture in print colours (white
  round the frame, dark texts and frame, the curves' own colours) under a
  title naming the functions (or saying they were typed at the keyboard).
- On a touch screen the help line is the touches' and an "Invio" key sends
  Enter to the program.
"""
import base64
import collections
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time
import unittest
import urllib.parse

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from needs import require  # noqa: E402

require("selenium")

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))
from page import RESOURCES, TIMEOUT, Page, native_graphs  # noqa: E402
from harness import BINARY, ENV, GRAPH, MINIMAL_CYCLE  # noqa: E402
from test_saving import decode_png_rgb  # noqa: E402

CYCLE_LINES = [answer for _, answer in MINIMAL_CYCLE]
UP_TO_GRAPH = CYCLE_LINES[:[step[0] for step in MINIMAL_CYCLE].index(GRAPH)]
KEPT = (1280, 960)
F1 = "1/(S+1)"
F2 = "(S+3)/((S+1)(S^2+2S+5))"
REFUSED = "S/(S"
# The graph's colours (plot/colours.hpp), as the standard palette gives them.
BLACK, CYAN, LIGHT_RED, WHITE = (0, 0, 0), (0, 170, 170), (255, 85, 85), (255, 255, 255)
# For print: black to white, white to black, light red to dark red.
PRINTED = {BLACK: WHITE, WHITE: BLACK, LIGHT_RED: (160, 0, 0)}


def link(functions):
    return "#" + "&".join("F%d=%s" % (i + 1, urllib.parse.quote(f, safe="-_.!~*'()")) for i, f in enumerate(functions))


def to_graph_from_link(page):
    """From the first screen of a page opened with functions to their graph:
    the listing's pages, then the final instant."""
    for _ in range(10):
        page.wait_idle()
        if page.graph_shown():
            return
        rows = page.screen_rows()
        page.type_line("5" if rows and rows[-1].startswith("Istante finale") else "")
    raise AssertionError("no graph came")


def settle(page):
    page.js("return new Promise(r => requestAnimationFrame(() => requestAnimationFrame(r)));")
    page.wait_idle()


def box(page, element):
    return page.js("const r = document.getElementById(arguments[0]).getBoundingClientRect();"
                   "return [r.left, r.top, r.right, r.bottom];", element)


def shown_buttons(page):
    return page.js("return Array.from(document.querySelectorAll('#saving button'))"
                   ".filter(b => b.offsetParent !== null).map(b => {"
                   "const r = b.getBoundingClientRect(); return [b.id, r.width, r.height]; });")


def overlap(a, b):
    return a[0] < b[2] and b[0] < a[2] and a[1] < b[3] and b[1] < a[3]


class SaveButtonsPlace(unittest.TestCase):
    def test_never_over_the_graph_and_a_fingers_size(self):
        sizes = [(1280, 800, 1, False), (1024, 768, 1, False), (640, 480, 1, False), (1920, 1080, 2, False),
                 (390, 844, 3, True), (844, 390, 3, True), (360, 640, 2, True)]
        with Page() as page:
            page.open(1280, 800, address=link([F1]))
            to_graph_from_link(page)
            for width, height, scale, mobile in sizes:
                page.set_size(width, height, scale, mobile)
                page.wait_for("innerWidth === %d && innerHeight === %d" % (width, height))
                settle(page)
                self.assertTrue(page.graph_shown())
                bar, graph = box(page, "saving"), box(page, "graph")
                self.assertFalse(overlap(bar, graph), "at %d x %d: %r over %r" % (width, height, bar, graph))
                self.assertLessEqual(bar[2], width + 0.01)
                self.assertLessEqual(bar[3], height + 0.01)
                buttons = shown_buttons(page)
                self.assertEqual([b[0] for b in buttons], ["save-graph", "save-data", "save-session"])
                for name, w, h in buttons:
                    self.assertGreaterEqual(min(w, h), 44, "%s at %d x %d" % (name, width, height))


class NoHoverLeftByATouch(unittest.TestCase):
    def test_hover_rules_only_for_a_pointer_that_hovers(self):
        with Page() as page:
            page.open(800, 600)
            found = page.js("""
                const found = [];
                const walk = (rules, hovering) => {
                  for (const rule of rules) {
                    if (rule instanceof CSSMediaRule) walk(rule.cssRules, hovering || /\\(hover: *hover\\)/.test(rule.conditionText));
                    else if (rule.selectorText && rule.selectorText.includes(':hover')) found.push([rule.selectorText, hovering]);
                  }
                };
                for (const sheet of document.styleSheets) walk(sheet.cssRules, false);
                return found;""")
        self.assertTrue(found)
        self.assertEqual([selector for selector, hovering in found if not hovering], [])


class SavingAfter(unittest.TestCase):
    def setUp(self):
        self.downloads = tempfile.mkdtemp(prefix="anti-downloads-")

    def tearDown(self):
        shutil.rmtree(self.downloads, ignore_errors=True)

    def allow_downloads(self, page):
        page.driver.execute_cdp_cmd("Page.setDownloadBehavior", {"behavior": "allow", "downloadPath": self.downloads})

    def saved(self, name):
        path = os.path.join(self.downloads, name)
        deadline = time.monotonic() + TIMEOUT

        # Chromium may make the file before it has written it, and writes
        # into a .crdownload beside it: saved is non-empty, with no download
        # under way.
        def written():
            return (os.path.exists(path) and os.path.getsize(path) > 0 and
                    not any(n.endswith(".crdownload") for n in os.listdir(self.downloads)))
        while not written():
            if time.monotonic() > deadline:
                raise AssertionError("%s was not saved; the folder holds %s" % (name, os.listdir(self.downloads)))
            time.sleep(0.02)
        with open(path, "rb") as f:
            return f.read()

    def test_the_session_after_a_refusal_is_the_programs_message(self):
        native = subprocess.run([BINARY, "--", REFUSED], stdin=subprocess.DEVNULL, capture_output=True,
                                cwd=RESOURCES, env=ENV, timeout=TIMEOUT)
        self.assertEqual(native.returncode, 2)
        with Page() as page:
            self.allow_downloads(page)
            page.driver.get(page.url + link([REFUSED]))
            page.wait_for("window.antitrasformate && antitrasformate.state === 'ended'")
            self.assertEqual(page.js("return antitrasformate.exitCode;"), 2)
            page.alt_key("s")
            saved = self.saved("antitrasformate-sessione.txt")
        self.assertTrue(saved)
        self.assertEqual(saved, native.stderr)

    def test_the_last_graph_is_saved_after_it_was_closed(self):
        native, = native_graphs(CYCLE_LINES + ["n"], [KEPT])
        done = subprocess.run([BINARY, "--csv", os.path.join(self.downloads, "native.csv")],
                              input="".join(line + "\n" for line in CYCLE_LINES + ["n"]).encode(),
                              capture_output=True, cwd=RESOURCES, env=ENV, timeout=TIMEOUT)
        self.assertEqual(done.returncode, 0)
        with open(os.path.join(self.downloads, "native.csv"), "rb") as f:
            native_csv = f.read()
        with Page() as page:
            self.allow_downloads(page)
            page.open(800, 600)
            for line in UP_TO_GRAPH:
                page.type_line(line)
            self.assertTrue(page.graph_shown())
            page.type_line("")
            self.assertFalse(page.graph_shown())
            self.assertEqual(page.js("return ['save-graph', 'save-data'].map(b => document.getElementById(b).hidden);"),
                             [False, False])
            page.js("document.getElementById('save-graph').click();")
            picture = self.saved("antitrasformate-grafico-1.png")
            page.alt_key("d")
            csv = self.saved("antitrasformate-dati-1.csv")
            # A new start lets the last run's graph go.
            page.restart()
            self.assertEqual(page.js("return ['save-graph', 'save-data'].map(b => document.getElementById(b).hidden);"),
                             [True, True])
        width, height, rgb = decode_png_rgb(picture)
        self.assertEqual((width, height), KEPT)
        self.assertTrue(rgb == native[KEPT], "the saved picture differs from the native one")
        self.assertEqual(csv.split(b"\n")[0], native_csv.split(b"\n")[0])
        self.assertEqual(len(csv.split(b"\n")), len(native_csv.split(b"\n")))


# Per row and per column of the screenshot where the canvas stands, the
# widths of the runs of the grid's colour with the plot area's colour on
# both sides (the grid lines, not the frame, which has the black margin on
# one side, nor a line a curve crosses).
GRID_RUNS = """
const [shot, grid, plot] = [arguments[0], arguments[1], arguments[2]];
const done = arguments[arguments.length - 1];
const c = document.getElementById('graph');
const picture = new Image();
picture.onload = () => {
  const ratio = devicePixelRatio;
  const r = c.getBoundingClientRect();
  const x0 = Math.round(r.left * ratio), y0 = Math.round(r.top * ratio);
  const w = Math.round(r.width * ratio), h = Math.round(r.height * ratio);
  const context = new OffscreenCanvas(picture.width, picture.height).getContext('2d');
  context.drawImage(picture, 0, 0);
  const d = context.getImageData(x0, y0, w, h).data;
  const is = (i, colour) => d[i] === colour[0] && d[i + 1] === colour[1] && d[i + 2] === colour[2];
  const widths = {};
  const scan = (count, length, at) => {
    for (let line = 0; line < count; line += 3) {
      let run = 0;
      let before = false;
      for (let k = 0; k < length; k += 1) {
        const i = at(line, k);
        if (is(i, grid)) { run += 1; continue; }
        const plotHere = is(i, plot);
        if (run > 0 && before && plotHere) widths[run] = (widths[run] || 0) + 1;
        run = 0;
        before = plotHere;
      }
    }
  };
  scan(h, w, (y, x) => 4 * (y * w + x));
  scan(w, h, (x, y) => 4 * (y * w + x));
  done({widths, size: [w, h]});
};
picture.src = 'data:image/png;base64,' + shot;
"""


class GraphAtEveryScale(unittest.TestCase):
    def grid_widths(self, page):
        shot = page.driver.execute_cdp_cmd("Page.captureScreenshot", {"format": "png"})["data"]
        found = page.js(GRID_RUNS, shot, list(LIGHT_RED), list(CYAN), asynchronous=True)
        return {int(w): n for w, n in found["widths"].items()}, found["size"]

    def test_full_hd_at_scale_2_pixel_for_pixel_with_one_width_of_grid_line(self):
        with Page() as page:
            page.open(1920, 1080, 2, address=link([F1]))
            to_graph_from_link(page)
            settle(page)
            width, height = page.js("const c = document.getElementById('graph'); return [c.width, c.height];")
            shown = page.js("const r = document.getElementById('graph').getBoundingClientRect();"
                            "return [r.width * 2, r.height * 2];")
            # The whole 4:3 box of the program's area, drawn at its size.
            self.assertGreater(width, 2560)
            self.assertEqual([width, height], [round(v) for v in shown])
            self.assertEqual(page.shown_mismatches(), 0)
            widths, size = self.grid_widths(page)
            self.assertEqual(size, [width, height])
            # s = width / 640 > 4: lines round(s) device pixels wide.
            self.assertEqual(set(widths), {round(width / 640)}, widths)

    def test_beyond_the_largest_picture_a_whole_factor(self):
        with Page() as page:
            page.open(2560, 1600, 2, address=link([F1]))
            to_graph_from_link(page)
            settle(page)
            width, height = page.js("const c = document.getElementById('graph'); return [c.width, c.height];")
            shown = page.js("const r = document.getElementById('graph').getBoundingClientRect();"
                            "return [r.width * 2, r.height * 2];")
            self.assertLessEqual(width, 2880)
            self.assertEqual([round(v) for v in shown], [2 * width, 2 * height])
            widths, size = self.grid_widths(page)
            self.assertEqual(size, [2 * width, 2 * height])
            self.assertEqual(set(widths), {2 * max(1, round(width / 640))}, widths)


def colour_counts(rgb):
    return collections.Counter(zip(rgb[0::3], rgb[1::3], rgb[2::3]))


PRINT_PICTURE = """
const c = document.getElementById('print-graph');
if (c.hidden || c.width === 0) return null;
const d = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
const counts = {};
for (let i = 0; i < d.length; i += 4) {
  const key = d[i] + ',' + d[i + 1] + ',' + d[i + 2];
  counts[key] = (counts[key] || 0) + 1;
}
const corner = Array.from(d.slice(0, 3));
return {size: [c.width, c.height], counts, corner};
"""


# The colours of the picture "Salva grafico" saves, while the graph is shown.
SAVED_PICTURE = """
const m = antitrasformate.module;
const address = m._anti_graph_rgba(1280, 960);
const d = m.HEAPU8.slice(address, address + 1280 * 960 * 4);
m._anti_graph_taken();
const counts = {};
for (let i = 0; i < d.length; i += 4) {
  const key = d[i] + ',' + d[i + 1] + ',' + d[i + 2];
  counts[key] = (counts[key] || 0) + 1;
}
return {counts};
"""


def pdf_pages(page):
    data = base64.b64decode(page.driver.print_page())
    return len(re.findall(rb"/Type\s*/Page(?!s)", data))


class Printing(unittest.TestCase):
    def test_the_graph_printed_as_its_picture_in_print_colours_under_the_functions(self):
        with Page() as page:
            page.open(1024, 768, address=link([F1, F2]))
            to_graph_from_link(page)
            saved = page.js(SAVED_PICTURE)
            page.js("dispatchEvent(new Event('beforeprint'));")
            printed = page.js(PRINT_PICTURE)
            title = page.js("const t = document.getElementById('print-title'); return t.hidden ? null : t.textContent;")
            page.js("dispatchEvent(new Event('afterprint'));")
            self.assertIsNone(page.js(PRINT_PICTURE))
            # A real print: the graph on the first page; the text screen and
            # the last graph after it, on two.
            self.assertEqual(pdf_pages(page), 1)
            page.type_line("")
            self.assertFalse(page.graph_shown())
            self.assertEqual(pdf_pages(page), 2)
        self.assertIsNotNone(printed)
        self.assertEqual(printed["size"], list(KEPT))
        self.assertEqual(printed["corner"], list(WHITE))
        self.assertEqual(title, "Antitrasformate: F1(S) = %s; F2(S) = %s" % (F1, F2))
        # Every colour of the picture as saved, the black margin white, the
        # white texts black, the light red frame dark red.
        counts = collections.Counter()
        for key, n in saved["counts"].items():
            colour = tuple(int(v) for v in key.split(","))
            counts[PRINTED.get(colour, colour)] += n
        got = {tuple(int(v) for v in key.split(",")): n for key, n in printed["counts"].items()}
        self.assertEqual(got, dict(counts))

    def test_functions_typed_at_the_keyboard(self):
        with Page() as page:
            page.open(1024, 768)
            for line in UP_TO_GRAPH:
                page.type_line(line)
            self.assertTrue(page.graph_shown())
            page.js("dispatchEvent(new Event('beforeprint'));")
            title = page.js("return document.getElementById('print-title').textContent;")
            printed = page.js(PRINT_PICTURE)
            page.js("dispatchEvent(new Event('afterprint'));")
        self.assertEqual(title, "Antitrasformate: funzioni inserite dalla tastiera")
        self.assertEqual(printed["size"], list(KEPT))

    def test_a_new_cycle_is_the_students_own(self):
        # Started from a link, then "S" to go on: the new functions are typed
        # at the questions, and the printed title says so.
        with Page() as page:
            page.open(1024, 768, address=link([F1, F2]))
            to_graph_from_link(page)
            for line in ("", "n", "s"):
                page.type_line(line)
            page.wait_idle()
            self.assertTrue(any("PROGRAMMA PER IL TRACCIAMENTO" in row for row in page.screen_rows()))
            page.js("dispatchEvent(new Event('beforeprint'));")
            title = page.js("return document.getElementById('print-title').textContent;")
            page.js("dispatchEvent(new Event('afterprint'));")
        self.assertEqual(title, "Antitrasformate: funzioni inserite dalla tastiera")


class Phone(unittest.TestCase):
    def test_the_touch_help_and_the_invio_key(self):
        with Page() as page:
            page.driver.execute_cdp_cmd("Emulation.setTouchEmulationEnabled", {"enabled": True, "maxTouchPoints": 5})
            page.open(390, 844, 3, mobile=True)
            self.assertTrue(page.js("return matchMedia('(pointer: coarse)').matches;"))
            help_shown = page.js("return Array.from(document.querySelectorAll('#help span'))"
                                 ".filter(s => s.offsetParent !== null).map(s => s.textContent.replace(/\\s+/g, ' '));")
            self.assertEqual(len(help_shown), 1)
            self.assertTrue(help_shown[0].startswith("Tocca lo schermo per la tastiera"), help_shown)
            buttons = shown_buttons(page)
            self.assertEqual(buttons[0][0], "enter-key")
            for name, w, h in buttons:
                self.assertGreaterEqual(min(w, h), 44, name)
            self.assertFalse(overlap(box(page, "enter-key"), box(page, "display")))
            first = page.screen_rows()
            before = page.js("return antitrasformate.keysIn;")
            page.driver.find_element("id", "enter-key").click()
            page.wait_taken(before + 1)
            self.assertNotEqual(page.screen_rows(), first)
            self.assertIn("Quante funzioni vuoi graficizzare ? (1 o 2) :", page.screen_rows()[-1])
            # The key took no focus: the keyboard is still the program's.
            self.assertEqual(page.js("return document.activeElement.id;"), "keys")
            # The on-screen keyboard open (the window a third lower): no key;
            # closed again: the key.
            page.set_size(390, 520, 3, mobile=True)
            page.wait_for("innerHeight === 520")
            settle(page)
            self.assertTrue(page.js("return document.getElementById('enter-key').hidden;"))
            page.set_size(390, 844, 3, mobile=True)
            page.wait_for("innerHeight === 844")
            settle(page)
            self.assertFalse(page.js("return document.getElementById('enter-key').hidden;"))

    def test_with_a_mouse_the_keys_help_and_no_invio_key(self):
        with Page() as page:
            page.open(1024, 768)
            self.assertFalse(page.js("return matchMedia('(pointer: coarse)').matches;"))
            help_shown = page.js("return Array.from(document.querySelectorAll('#help span'))"
                                 ".filter(s => s.offsetParent !== null).map(s => s.textContent);")
            self.assertEqual(len(help_shown), 1)
            self.assertTrue(help_shown[0].startswith("Tastiera del programma"))
            self.assertTrue(page.js("return document.getElementById('enter-key').hidden;"))


if __name__ == "__main__":
    unittest.main()
