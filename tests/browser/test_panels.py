#!/usr/bin/python3
"""The page's "Svolgimento", "Verifica" and "Guida".

- "Svolgimento" opens a panel beside the screen (below it in a narrow
  window, never over it) with the worked solution of the fields' functions, as the program run with --steps writes it (one
  section per function), and fills it again at each start from the fields
  while it is open; a function the program refuses is said there as text,
  in the program's words. The panel's run never disturbs the session under
  way: its screen, its keys and, from a click, its focus stay the
  program's.
- From the keyboard the buttons take the reader to the panel's heading,
  Tab goes on from it to the program's keyboard, and what is typed there
  reaches the program.
- What the panel shows passes an allow-list: a script, an event handler, a
  picture, a link or a style are dropped, the text and the MathML formulas
  kept (a fraction drawn as one, its numerator above its denominator).
- "Verifica" starts the program with --check before the functions, and
  the page's address carries it (&verifica=1), so that a link opens the
  check; "Traccia" starts it without.
- "Guida" opens the guide (guide.html), in the folder page and in the
  one-file page alike, which then fetches nothing.
- Printed, an open panel comes after the screen, on a page of its own.

With ANTI_SCREENSHOTS set to a folder, the screenshots of
docs/screenshots/page-steps-laptop.png, page-steps-phone.png,
page-check.png and page-guide.png are written there.
"""
import html.parser
import os
import re
import subprocess
import sys
import unittest
import urllib.parse

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from needs import require  # noqa: E402

require("selenium")

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from page import WEB_DIR, Page  # noqa: E402
from harness import BINARY  # noqa: E402
from test_print_and_phone import pdf_pages  # noqa: E402

F1 = "1/((S+1)(S+2))"
F2 = "(S + 3)/((S + 1)(S^2 + 2S + 5))"
BROKEN = "(S+1)/(S+2"
# Two functions whose worked solutions hold formulas wider than a phone.
LONG = ["(S + 3)/((S + 1)^2 (S^2 + 2S + 5))", "1/((S+1)(S+2)(S+3)(S+4)(S+5)(S+6))"]
INTRODUCTION_MARK = "PROGRAMMA PER IL TRACCIAMENTO"
HOW_MANY = "Quante funzioni vuoi graficizzare ? (1 o 2) :"
SHOTS = os.environ.get("ANTI_SCREENSHOTS", "")

# A worked solution of the shape the program writes, with what may never
# reach the page mixed in.
FIXTURE = [
    '<section class="steps"><h2>Svolgimento di F1(S)</h2>',
    '<p>La funzione: <math><mrow><mi>F</mi><mo>(</mo><mi>S</mi><mo>)</mo><mo>=</mo>'
    '<mfrac id="fraction"><mn>1</mn><mrow><mo>(</mo><mi>S</mi><mo>+</mo><mn>1</mn><mo>)</mo>'
    '<mo>(</mo><mi>S</mi><mo>+</mo><mn>2</mn><mo>)</mo></mrow></mfrac></mrow></math></p>',
    '<h3 class="passo">I poli</h3><ol><li>S = <math><mn>-1</mn></math></li><li>S = <math><mn>-2</mn></math></li></ol>',
    '<script>window.planted = "script";</script>',
    '<p onclick="window.planted = \'click\'" style="color: red" class="nota">Da cliccare</p>',
    '<img src="planted.png" onerror="window.planted = \'img\'">',
    '<p>Un <a href="planted.html">collegamento</a> e <b>un grassetto</b>.</p>',
    '<math><msup><mi onmouseover="window.planted = \'mi\'">e</mi><mrow><mo>-</mo><mi>t</mi></mrow></msup></math>',
    '<iframe src="planted.html"></iframe><style>body { display: none; }</style>',
    '</section>',
]
FIXTURE_ELEMENTS = ["section", "h3", "p", "math", "mrow", "mi", "mo", "mi", "mo", "mo", "mfrac", "mn", "mrow",
                    "mo", "mi", "mo", "mn", "mo", "mo", "mi", "mo", "mn", "mo", "h4", "ol", "li", "span", "math",
                    "mn", "li", "span", "math", "mn", "p", "p", "math", "msup", "mi", "mrow", "mo", "mi"]


def link(functions, check=False):
    parts = ["F%d=%s" % (i + 1, urllib.parse.quote(f, safe="-_.!~*'()")) for i, f in enumerate(functions)]
    return "#" + "&".join(parts + (["verifica=1"] if check else []))


def shoot(page, name):
    if SHOTS:
        os.makedirs(SHOTS, exist_ok=True)
        page.screenshot(os.path.join(SHOTS, name))


def steps_done(page):
    page.wait_for("document.getElementById('steps').getAttribute('aria-busy') === null && "
                  "document.getElementById('steps-body').hasChildNodes()", "the worked solution")


def panel_headings(page, panel, levels="h3, h4"):
    """The headings of a panel's text, below the panel's own h2: the
    fragment's h2 and h3 are the page's h3 and h4."""
    query = ", ".join("#%s-body %s" % (panel, level.strip()) for level in levels.split(","))
    return page.js("return Array.from(document.querySelectorAll(arguments[0]), h => h.textContent);", query)


def steps_headings(functions):
    """The headings of the worked solution as the terminal program writes
    it for --steps: each function's title and its numbered steps."""
    done = subprocess.run([BINARY, "--steps", "--"] + list(functions), capture_output=True, timeout=60)
    assert done.returncode == 0, done.stderr.decode()
    return [line for line in done.stdout.decode("utf-8").splitlines()
            if line.startswith("Svolgimento di ") or re.match(r"\d+\. ", line)]


def titles(headings):
    return [h for h in headings if h.startswith("Svolgimento di ")]


def active(page):
    return page.js("return document.activeElement.id;")


class GuideText(html.parser.HTMLParser):
    """The headings of guide.html, as its text says them."""

    def __init__(self):
        super().__init__()
        self.headings = []
        self.inside = False

    def handle_starttag(self, tag, attrs):
        if tag in ("h2", "h3"):
            self.inside = True
            self.headings.append("")

    def handle_endtag(self, tag):
        if tag in ("h2", "h3"):
            self.inside = False

    def handle_data(self, data):
        if self.inside:
            self.headings[-1] += data


def guide_headings():
    parser = GuideText()
    with open(os.path.join(WEB_DIR, "guide.html"), encoding="utf-8") as f:
        parser.feed(f.read())
    return parser.headings


def guide_source_headings(mark):
    """The headings of the guide's source, docs/guida.md, of one level
    ("#" or "##"), without their anchors."""
    source = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "docs", "guida.md")
    with open(source, encoding="utf-8") as f:
        return [re.sub(r"\s*\{#[\w-]+\}$", "", line[len(mark) + 1:].rstrip("\n"))
                for line in f if line.startswith(mark + " ")]


class Steps(unittest.TestCase):
    def test_the_fields_worked_solution_beside_a_session_it_leaves_alone(self):
        with Page() as page:
            page.open(1366, 768, address=link([F1, F2]))
            screen = page.rows()
            keys = page.js("return [antitrasformate.keysIn, antitrasformate.keysTaken, antitrasformate.runs];")
            page.driver.find_element("id", "steps-button").click()
            steps_done(page)
            headings = panel_headings(page, "steps")
            self.assertEqual(headings, steps_headings([F1, F2]))
            self.assertEqual(titles(headings), ["Svolgimento di F1(S)", "Svolgimento di F2(S)"])
            self.assertEqual(headings[1:3], ["1. La funzione", "2. Il denominatore scomposto"])
            self.assertEqual(panel_headings(page, "steps", "h3"), titles(headings))
            self.assertEqual(page.js("return document.querySelectorAll('#steps-body h2').length;"), 0)
            self.assertEqual(page.js("return document.querySelectorAll('#steps-body > section.steps').length;"), 2)
            self.assertEqual(page.js("return document.getElementById('steps-button').getAttribute('aria-expanded');"),
                             "true")
            # Beside the screen, not over it.
            panel = page.js("return document.getElementById('side').getBoundingClientRect().left;")
            area = page.js("return document.getElementById('display').getBoundingClientRect().right;")
            self.assertLessEqual(area, panel)
            # The session: its screen, its keys, its run and its focus.
            page.wait_idle()
            self.assertEqual(page.rows(), screen)
            self.assertEqual(page.js("return [antitrasformate.keysIn, antitrasformate.keysTaken, antitrasformate.runs];"),
                             keys)
            self.assertEqual(active(page), "keys")
            page.type_line("")
            self.assertNotIn(INTRODUCTION_MARK, "".join(page.rows()))
            # Traccia with one function: the panel follows.
            page.js("document.getElementById('f2').value = '';")
            page.js("window.confirm = () => true;")
            page.driver.find_element("id", "draw").click()
            page.wait_for("antitrasformate.runs === %d && antitrasformate.idle()" % (keys[2] + 1), "the new start")
            steps_done(page)
            self.assertEqual(panel_headings(page, "steps"), steps_headings([F1]))
            self.assertEqual(titles(panel_headings(page, "steps")), ["Svolgimento di F1(S)"])
            # Closed again: the panel's room goes back to the screen.
            page.driver.find_element("id", "steps-button").click()
            self.assertTrue(page.js("return document.getElementById('side').hidden;"))
            self.assertEqual(active(page), "keys")

    def test_a_function_refused_is_said_in_the_panel(self):
        with Page() as page:
            page.open(1024, 768)
            page.js("document.getElementById('f1').value = arguments[0];", BROKEN)
            page.driver.find_element("id", "steps-button").click()
            steps_done(page)
            said = page.js("const e = document.querySelector('#steps-body .error');"
                           "return e ? [e.localName, e.textContent, e.children.length] : null;")
            self.assertEqual(said, ["pre", "antitrasformate: F1(S): errore di sintassi alla colonna 11: manca la "
                                    "\")\" che chiude la \"(\" della colonna 7\n  (S+1)/(S+2\n            ^", 0])
            # The session goes on, its field untouched.
            self.assertEqual(page.js("return [antitrasformate.state, f1.getAttribute('aria-invalid')];"),
                             ["running", None])
            page.type_line("")
            self.assertEqual(page.screen_rows()[0], HOW_MANY)

    def test_empty_fields_say_what_to_do(self):
        with Page() as page:
            page.open(1024, 768)
            page.driver.find_element("id", "steps-button").click()
            steps_done(page)
            self.assertIn("Scrivi una funzione", page.js("return document.getElementById('steps-body').textContent;"))


class StepsByKeyboard(unittest.TestCase):
    def test_the_heading_is_reached_and_keys_stay_the_programs(self):
        from selenium.webdriver.common.keys import Keys
        with Page() as page:
            page.open(1366, 768, address=link([F1]))
            page.js("document.getElementById('steps-button').focus();")
            page._actions().send_keys(Keys.ENTER).perform()
            steps_done(page)
            self.assertEqual(active(page), "steps-title")
            # Back to the button and forward again, by Tab, to the heading.
            page._actions().key_down(Keys.SHIFT).send_keys(Keys.TAB).key_up(Keys.SHIFT).perform()
            self.assertEqual(active(page), "guide-button")
            page._actions().send_keys(Keys.TAB).perform()
            self.assertEqual(active(page), "steps-title")
            # Tab goes on, through the formulas too wide for the panel (each
            # scrolls sideways in its paragraph, by the arrows), out of the
            # panel, and is no key of the program's.
            keys_in = page.js("return antitrasformate.keysIn;")
            wide = page.js("return Array.from(document.querySelectorAll('#steps-body p, #steps-body li > .item'))"
                           ".filter(e => e.scrollWidth > e.clientWidth).length;")
            stops = []
            for _ in range(wide + 1):
                page._actions().send_keys(Keys.TAB).perform()
                if active(page) == "keys":
                    break
                stops.append(page.js("const e = document.activeElement;"
                                     "return [e.closest('#steps-body') !== null, e.scrollWidth > e.clientWidth];"))
            self.assertEqual(active(page), "keys")
            self.assertEqual(stops, [[True, True]] * len(stops))
            self.assertEqual(page.js("return antitrasformate.keysIn;"), keys_in)
            # What is typed at the heading is the program's.
            page.js("document.getElementById('steps-title').focus();")
            page.type_line("")
            self.assertEqual(active(page), "keys")
            self.assertNotIn(INTRODUCTION_MARK, "".join(page.rows()))

    def test_on_a_phone_the_panel_stands_below_the_screen(self):
        with Page() as page:
            page.driver.execute_cdp_cmd("Emulation.setTouchEmulationEnabled", {"enabled": True, "maxTouchPoints": 5})
            page.open(390, 844, 3, mobile=True, address=link([F1, F2]))
            page.driver.find_element("id", "steps-button").click()
            steps_done(page)
            display, panel = page.js("return ['display', 'side'].map(id => {"
                                     "const r = document.getElementById(id).getBoundingClientRect();"
                                     "return [r.left, r.top, r.right, r.bottom]; });")
            self.assertLessEqual(display[3], panel[1])
            self.assertEqual(panel[0], 0)
            self.assertEqual(panel[2], 390)
            self.assertLessEqual(panel[3], 844)
            self.assertGreater(display[3] - display[1], 200)
            self.assertEqual(panel_headings(page, "steps"), steps_headings([F1, F2]))


WIDTHS = """
const side = document.getElementById('side');
const wide = Array.from(document.querySelectorAll('#steps-body p, #steps-body li > .item'))
  .filter(e => e.scrollWidth > e.clientWidth);
return {page: document.documentElement.scrollWidth - innerWidth, panel: side.scrollWidth - side.clientWidth,
        wide: wide.length, barless: wide.filter(e => e.offsetHeight === e.clientHeight).length,
        cut: wide.filter(e => e.scrollHeight > e.clientHeight + 1).length,  // a pixel: rounding
        scrolls: wide.filter(e => { e.scrollLeft = e.scrollWidth; const moved = e.scrollLeft > 0;
                                    e.scrollLeft = 0; return moved; }).length};
"""


class LongFormulas(unittest.TestCase):
    # (width, height, scale, mobile, screenshot): a laptop and a phone.
    CASES = [(1366, 768, 1, False, "page-steps-laptop.png"), (390, 844, 3, True, "page-steps-phone.png")]

    def test_a_formula_wider_than_the_panel_scrolls_in_its_paragraph(self):
        for width, height, scale, mobile, name in self.CASES:
            with self.subTest(width=width), Page() as page:
                if mobile:
                    page.driver.execute_cdp_cmd("Emulation.setTouchEmulationEnabled",
                                                {"enabled": True, "maxTouchPoints": 5})
                page.open(width, height, scale, mobile=mobile, address=link(LONG))
                page.driver.find_element("id", "steps-button").click()
                steps_done(page)
                page.js("return document.fonts.ready.then(() => new Promise(r =>"
                        " requestAnimationFrame(() => requestAnimationFrame(() => requestAnimationFrame(r)))));")
                self.assertEqual(panel_headings(page, "steps"), steps_headings(LONG))
                widths = page.js(WIDTHS)
                # Neither the page nor the panel grows sideways; each wide
                # formula scrolls in its own paragraph, to its end, and none
                # is cut above or below.
                self.assertEqual([widths["page"], widths["panel"]], [0, 0])
                self.assertGreater(widths["wide"], 0)
                self.assertEqual(widths["scrolls"], widths["wide"])
                self.assertEqual(widths["cut"], 0)
                if not mobile:  # a phone's scroll bars take no room
                    self.assertEqual(widths["barless"], 0)
                # Fractions as fractions: each numerator above its bar's denominator.
                stacked = page.js("return Array.from(document.querySelectorAll('#steps-body mfrac'), f => {"
                                  "const [n, d] = Array.from(f.children, c => c.getBoundingClientRect());"
                                  "return n.bottom <= d.top + 0.5; });")
                self.assertTrue(stacked and all(stacked))
                shoot(page, name)


def boxes(page, *ids):
    return page.js("return arguments[0].map(id => {"
                   "const r = document.getElementById(id).getBoundingClientRect();"
                   "return [r.left, r.top, r.right, r.bottom]; });", list(ids))


def overlap(a, b):
    return a[0] < b[2] and b[0] < a[2] and a[1] < b[3] and b[1] < a[3]


class Places(unittest.TestCase):
    # (width, height, where the panel stands): beside the screen in a
    # window 900 px wide or wider than 3:2, below it otherwise.
    CASES = [(1366, 768, "beside"), (1024, 768, "beside"), (1920, 1080, "beside"), (844, 390, "beside"),
             (800, 600, "below"), (600, 800, "below")]

    def test_beside_or_below_the_screen_never_over_it(self):
        with Page() as page:
            page.open(1024, 768, address=link([F1, F2]))
            page.driver.find_element("id", "steps-button").click()
            steps_done(page)
            for width, height, where in self.CASES:
                with self.subTest(width=width, height=height):
                    page.set_size(width, height)
                    page.wait_for("innerWidth === %d && innerHeight === %d" % (width, height))
                    page.js("return new Promise(r => requestAnimationFrame(() => requestAnimationFrame(r)));")
                    display, side, saving = boxes(page, "display", "side", "saving")
                    if where == "beside":
                        self.assertLessEqual(display[2], side[0])
                        self.assertEqual(side[2], width)
                    else:
                        self.assertLessEqual(display[3], side[1])
                        self.assertEqual([side[0], side[2]], [0, width])
                        self.assertLessEqual(side[3] - side[1], 0.4 * height + 1)
                    self.assertLessEqual(side[3], height)
                    self.assertFalse(overlap(saving, side))
                    self.assertFalse(overlap(saving, display))
            # The program's area gets the whole window back when it closes.
            page.driver.find_element("id", "steps-button").click()
            page.js("return new Promise(r => requestAnimationFrame(() => requestAnimationFrame(r)));")
            self.assertTrue(page.js("return document.getElementById('side').hidden;"))
            self.assertEqual(boxes(page, "display")[0][2], 600)


class AllowList(unittest.TestCase):
    def test_scripts_handlers_pictures_and_links_are_dropped(self):
        with Page() as page:
            page.open(1366, 768)
            page.js("document.getElementById('steps-button').click();")
            steps_done(page)
            page.js("antitrasformatePanels.showSteps(arguments[0]);", FIXTURE)
            body = "document.getElementById('steps-body')"
            elements = page.js("return Array.from(%s.querySelectorAll('*'), e => e.localName);" % body)
            self.assertEqual(elements, FIXTURE_ELEMENTS)
            attributes = page.js("return Array.from(%s.querySelectorAll('*'), e => e.getAttributeNames()).flat();"
                                 % body)
            # None of the fragment's attributes but its classes; the page's own
            # says which fences keep to the text's size.
            self.assertEqual(sorted(set(attributes) - {"stretchy"}), ["class"])
            self.assertEqual(page.js("return Array.from(%s.querySelectorAll('[stretchy]'),"
                                     " e => e.localName + e.getAttribute('stretchy'));" % body),
                             ["mofalse"] * 4)
            self.assertEqual(page.js("return Array.from(%s.querySelectorAll('[class]'), e => e.className);" % body),
                             ["steps", "passo", "item", "item", "nota"])
            self.assertEqual(page.js("return Array.from(%s.querySelectorAll('p'), p => p.textContent);" % body)[1:],
                             ["Da cliccare", "Un collegamento e un grassetto."])
            self.assertEqual(page.js("return Array.from(%s.querySelectorAll('math'), m => m.namespaceURI);" % body),
                             ["http://www.w3.org/1998/Math/MathML"] * 4)
            page.js("for (const e of %s.querySelectorAll('*')) for (const kind of ['click', 'mouseover'])"
                    "  e.dispatchEvent(new MouseEvent(kind, {bubbles: true}));" % body)
            self.assertIsNone(page.js("return window.planted === undefined ? null : window.planted;"))
            self.assertFalse(any("planted" in path for path in page.requests()))
            self.assertEqual(page.js("return getComputedStyle(document.body).display;"), "grid")
            # The fraction is drawn as one: the numerator above the bar,
            # the denominator below.
            numerator, denominator = page.js(
                "const f = %s.querySelector('mfrac');"
                "return Array.from(f.children, c => { const r = c.getBoundingClientRect(); return [r.top, r.bottom]; });"
                % body)
            self.assertLessEqual(numerator[1], denominator[0])


class Check(unittest.TestCase):
    def test_verifica_starts_the_check_and_the_link_carries_it(self):
        with Page() as page:
            page.open(1366, 768)
            page.js("document.getElementById('f1').value = arguments[0];", F1)
            page.driver.find_element("id", "check").click()
            page.wait_for("antitrasformate.runs === 2 && antitrasformate.idle()", "the check's start")
            self.assertEqual(page.js("return antitrasformate.arguments;"), ["--check", "--", F1])
            self.assertEqual(page.js("return location.hash;"), link([F1], check=True))
            self.assertFalse(page.js("return document.getElementById('checking').hidden;"))
            self.assertEqual(active(page), "keys")
            for line in ("", "1", "2", "-1"):  # the student's own terms, from the entry's first question
                page.type_line(line)
            self.assertIn("Introduzione della funzione 1", page.screen_rows()[0])
            # The rest of the terms, the second residue wrong: the check's screen.
            for line in ("1", "1", "-2", "1", "1", "0"):
                page.type_line(line)
            shown = "\n".join(page.screen_rows())
            self.assertIn("Verifica delle frazioni parziali", shown)
            self.assertIn("sbagliato: il residuo", shown)
            self.assertIn("I termini introdotti non danno F1(S).", shown)
            shoot(page, "page-check.png")
            # Traccia: the same functions, without the check.
            page.js("window.confirm = () => true;")
            page.driver.find_element("id", "draw").click()
            page.wait_for("antitrasformate.runs === 3 && antitrasformate.idle()", "the plain start")
            self.assertEqual(page.js("return antitrasformate.arguments;"), ["--", F1])
            self.assertEqual(page.js("return location.hash;"), link([F1]))
            self.assertTrue(page.js("return document.getElementById('checking').hidden;"))
            # A function the program refuses: said beside its field, and no check is under way.
            page.js("document.getElementById('f1').value = arguments[0];", BROKEN)
            page.driver.find_element("id", "check").click()
            self.assertEqual(page.wait_ended(), 2)
            self.assertEqual(page.js("return [antitrasformate.arguments, f1.getAttribute('aria-invalid'),"
                                     " document.getElementById('checking').hidden];"),
                             [["--check", "--", BROKEN], "true", True])

    def test_a_link_opens_the_check(self):
        with Page() as page:
            page.open(1024, 768, address=link([F1, F2], check=True))
            self.assertEqual(page.js("return antitrasformate.arguments;"), ["--check", "--", F1, F2])
            self.assertEqual(page.js("return [f1.value, f2.value];"), [F1, F2])
            page.js("dispatchEvent(new Event('beforeprint'));")
            title = page.js("return document.getElementById('print-title').textContent;")
            page.js("dispatchEvent(new Event('afterprint'));")
            self.assertEqual(title, "Antitrasformate: F1(S) = %s; F2(S) = %s" % (F1, F2))


class Guide(unittest.TestCase):
    def test_the_guide_opens_in_the_folder_page(self):
        from selenium.webdriver.common.keys import Keys
        with Page() as page:
            page.open(1366, 768)
            page.js("document.getElementById('guide-button').focus();")
            page._actions().send_keys(Keys.ENTER).perform()
            page.wait_for("document.querySelector('#guide-body h3')", "the guide")
            self.assertEqual(active(page), "guide-title")
            self.assertEqual(panel_headings(page, "guide"), guide_headings())
            # The guide's own parts, at their levels under the panel's heading.
            self.assertEqual(panel_headings(page, "guide", "h3"), guide_source_headings("#"))
            self.assertEqual(panel_headings(page, "guide", "h4"), guide_source_headings("##"))
            self.assertEqual(panel_headings(page, "guide", "h3")[0], "Guida per lo studente")
            # Its texts drawn in columns keep their lines whole (each line of a
            # <pre> one line on the screen), scrolling sideways if need be;
            # neither the page nor the panel grows wider.
            shown_lines = page.js(
                "return Array.from(document.querySelectorAll('#guide-body pre'), pre => {"
                "  const range = document.createRange(); range.selectNodeContents(pre);"
                "  const tops = new Set(Array.from(range.getClientRects(), r => Math.round(r.top)));"
                "  return [pre.textContent.split('\\n').length, tops.size]; });")
            self.assertGreater(len(shown_lines), 0)
            self.assertEqual([lines for lines, _ in shown_lines], [tops for _, tops in shown_lines])
            self.assertEqual(page.js("const side = document.getElementById('side');"
                                     "return [document.documentElement.scrollWidth - innerWidth,"
                                     " side.scrollWidth - side.clientWidth];"), [0, 0])
            self.assertEqual(page.js("return document.querySelectorAll('#guide-body script, #guide-body [onclick]')"
                                     ".length;"), 0)
            self.assertEqual([p for p in page.requests() if p.endswith(".html")], ["/guide.html"])
            shoot(page, "page-guide.png")
            page._actions().send_keys(Keys.ENTER).perform()  # Enter at the heading: the program's
            page.wait_idle()
            self.assertEqual(page.screen_rows()[0], HOW_MANY)

    def test_the_one_file_page_has_the_guide_inside(self):
        with Page() as page:
            page.set_size(1366, 768)
            page.driver.get("file://" + os.path.abspath(os.path.join(WEB_DIR, "antitrasformate.html")))
            page.wait_for("window.antitrasformate && antitrasformate.idle()", "the first screen")
            page.driver.find_element("id", "guide-button").click()
            page.wait_for("document.querySelector('#guide-body h3')", "the guide")
            self.assertEqual(panel_headings(page, "guide"), guide_headings())
            self.assertEqual(page.js("return performance.getEntriesByType('resource').length;"), 0)
            # And the worked solution, from the page's own program.
            page.js("document.getElementById('f1').value = arguments[0];", F1)
            page.driver.find_element("id", "steps-button").click()
            steps_done(page)
            self.assertEqual(panel_headings(page, "steps"), steps_headings([F1]))


class Printing(unittest.TestCase):
    def test_an_open_panel_is_printed_after_the_screen(self):
        with Page() as page:
            page.open(1024, 768, address=link([F1]))
            self.assertEqual(pdf_pages(page), 1)
            page.driver.find_element("id", "steps-button").click()
            steps_done(page)
            # The worked solution takes a page or more of its own.
            self.assertGreaterEqual(pdf_pages(page), 2)
            # A panel of one line (a function refused): one page after the screen's.
            page.driver.find_element("id", "steps-button").click()
            page.js("document.getElementById('f1').value = arguments[0];", BROKEN)
            page.driver.find_element("id", "steps-button").click()
            steps_done(page)
            self.assertEqual(page.js("return document.querySelectorAll('#steps-body .error').length;"), 1)
            self.assertEqual(pdf_pages(page), 2)
            # In print, the panel below the screen.
            page.driver.execute_cdp_cmd("Emulation.setEmulatedMedia", {"media": "print"})
            display, panel = page.js("return ['display', 'side'].map(id => {"
                                     "const r = document.getElementById(id).getBoundingClientRect();"
                                     "return [r.top, r.bottom]; });")
            page.driver.execute_cdp_cmd("Emulation.setEmulatedMedia", {"media": ""})
            self.assertLessEqual(display[1], panel[0])

if __name__ == "__main__":
    unittest.main()
