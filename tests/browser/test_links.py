#!/usr/bin/python3
"""The page's address, its fields, leaving a session and a page that could
not load its program.

- The address is read as a link: a "+" written by hand is a plus, so
  "#F1=1/(S+1)" shows and draws what "#F1=1%2F(S%2B1)", the page's own
  link, does, screen for screen the terminal program given 1/(S+1).
- A control character in a function (but a line end at its end, which the
  reading drops) and a "%" that writes no character are refused beside the
  function's field, in Italian, with the text and a caret; nothing starts.
- A session under way (the program has taken a key since it started) is
  not left without asking: "Traccia", a new address, Back and Forward ask;
  answered no, the session goes on and the address is its own link again.
- A page whose antitrasformate.js did not load says so in Italian and its
  "Riprova" loads the page again.
- A function in the second field alone is the program's function 1, and a
  note beside the fields says so; refused, it is refused beside field 2.
"""
import itertools
import os
import shutil
import subprocess
import sys
import tempfile
import time
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from needs import require  # noqa: E402

require("selenium")

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from page import TIMEOUT, WEB_DIR, Page, ScriptError, _Server  # noqa: E402
from harness import BINARY, ENV, RESOURCES, transcript_pages  # noqa: E402

ENDED_REFUSED = ("Le funzioni non si possono tracciare: correggi quanto segnato accanto al campo e premi "
                 "Traccia.")
LEAVE_QUESTION = "La sessione in corso andrà persa. Ricominciare il programma?"
LONE_NOTE = "Una sola funzione, nel campo 2: il programma la tratta come funzione 1."
# One function's session: the introduction, its listing, the final instant,
# the graph, no new interval, no more.
SESSION = ["", "", "5", "", "n", "N"]


def native_pages(functions, lines):
    """The terminal program's screens, given these functions and lines."""
    done = subprocess.run([BINARY, "--"] + functions, input="".join(line + "\n" for line in lines).encode(),
                          capture_output=True, cwd=RESOURCES or None, env=ENV, timeout=TIMEOUT)
    return done.returncode, transcript_pages(done.stdout.decode("utf-8"))


LOADS = itertools.count(1)


def load(page, address):
    """Load the page anew (a new query, so not a move within the page) with
    this address and wait until the program waits or has ended. A session
    under way is ended first (Ctrl-C), so that leaving it asks nothing."""
    if page.js("return !!window.antitrasformate && antitrasformate.state === 'running';"):
        page.ctrl_c()
        page.wait_ended()
    page.driver.get(page.url + "?load=%d" % next(LOADS) + address)
    page.wait_for("window.antitrasformate && (antitrasformate.idle() || antitrasformate.state === 'ended' || "
                  "antitrasformate.state === 'failed')", "the page to start or refuse")


def field_state(page):
    """Each field's value, error text and aria-invalid, and the focused element's id."""
    return page.js("""
        return [[f1.value, document.getElementById('f1-error').textContent, f1.getAttribute('aria-invalid')],
                [f2.value, document.getElementById('f2-error').textContent, f2.getAttribute('aria-invalid')],
                document.activeElement.id];""")


def answer_alert(page, accept):
    """Wait for the page's question, answer it, and return its text."""
    from selenium.webdriver.support import expected_conditions
    from selenium.webdriver.support.ui import WebDriverWait
    WebDriverWait(page.driver, TIMEOUT).until(expected_conditions.alert_is_present())
    alert = page.driver.switch_to.alert
    text = alert.text
    if accept:
        alert.accept()
    else:
        alert.dismiss()
    return text


def later(page, script):
    """Run a script after this call has returned, so that a question it
    asks does not hold the call."""
    page.js("setTimeout(() => { %s }, 0);" % script)


class HandWrittenLink(unittest.TestCase):
    def test_a_plus_is_a_plus_and_the_pages_own_link_means_the_same(self):
        code, native = native_pages(["1/(S+1)"], SESSION)
        self.assertEqual(code, 0)
        with Page() as page:
            sessions = []
            for address in ("#F1=1/(S+1)", "#F1=1%2F(S%2B1)"):
                load(page, address)
                self.assertEqual(field_state(page)[0], ["1/(S+1)", "", None], address)
                sessions.append(page.play(SESSION))
            hand, own = sessions
            self.assertEqual(hand, own)
            self.assertEqual(len(hand), len(native))
            for i, (step, screen) in enumerate(zip(hand, native)):
                if step[0] == "text":
                    self.assertEqual(step[1], screen, "step %d" % i)
            # The listing's pole is -1, not 0 (the blank of a form's reading).
            listing = "\n".join(hand[1][1])
            self.assertIn("(S+ 1.000E+00)^1", listing)


class RefusedLinks(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.page = Page()

    @classmethod
    def tearDownClass(cls):
        cls.page.close()

    def assert_refused(self, address, which, value, first, shown, column):
        page = self.page
        load(page, address)
        self.assertEqual(page.js("return [antitrasformate.state, antitrasformate.exitCode];"), ["ended", 2], address)
        self.assertEqual(page.message(), ENDED_REFUSED)
        state = field_state(page)
        field, other = state[which], state[1 - which]
        self.assertEqual(field[0], value, address)
        self.assertEqual(field[2], "true", address)
        self.assertEqual(other[1:], ["", None], address)
        self.assertEqual(state[2], "f%d" % (which + 1), address)
        error = page.js("return document.getElementById(arguments[0]).firstChild.textContent;",
                        "f%d-error" % (which + 1))
        self.assertEqual(error, first, address)
        caret = page.js("return document.querySelector(arguments[0]).textContent;", "#f%d-error pre" % (which + 1))
        self.assertEqual(caret, "  " + shown + "\n  " + " " * (column - 1) + "^", address)
        # Nothing of a program shows.
        self.assertEqual(page.screen_rows(), [])

    def test_control_characters_are_refused_beside_their_field(self):
        cases = [
            # address, field, its value in the field, the message, the text shown, the column
            ("#F1=1/(S%2B1)%00junk", 0, "1/(S+1)\x00junk",
             "errore di sintassi alla colonna 8: carattere di controllo non ammesso (U+0000)", "1/(S+1)\u2400junk", 8),
            # The field cannot hold a line end; the message shows where it was.
            ("#F1=1/(S%2B1)%0Ajunk", 0, "1/(S+1)junk",
             "errore di sintassi alla colonna 8: carattere di controllo non ammesso (U+000A)", "1/(S+1)\u240ajunk", 8),
            ("#F1=1/(S%2B1)&F2=%091/S", 1, "\t1/S",
             "errore di sintassi alla colonna 1: carattere di controllo non ammesso (U+0009)", "\u24091/S", 1),
            ("#F2=1/S%7F", 1, "1/S\x7f",
             "errore di sintassi alla colonna 4: carattere di controllo non ammesso (U+007F)", "1/S\u2421", 4),
        ]
        for case in cases:
            with self.subTest(address=case[0]):
                self.assert_refused(*case)

    def test_a_percent_that_writes_no_character_is_refused(self):
        cases = [
            ("#F1=1/(S%ZZ1)", 0, "1/(S%ZZ1)", "%ZZ", "1/(S%ZZ1)", 5),
            ("#F1=1/(S%2B1)&F2=(S+2)/S%", 1, "(S+2)/S%", "%", "(S+2)/S%", 8),
            ("#F1=2%FF/S", 0, "2%FF/S", "%FF", "2%FF/S", 2),
            # Two bytes of a character of three: both stay as they are.
            ("#F1=1%E2%82/S", 0, "1%E2%82/S", "%E2", "1%E2%82/S", 2),
        ]
        for address, which, value, sequence, shown, column in cases:
            with self.subTest(address=address):
                first = ("nell'indirizzo della pagina, \"%s\" alla colonna %d non è un carattere scritto con \"%%\" "
                         "(il segno \"%%\" si scrive %%25)" % (sequence, column))
                self.assert_refused(address, which, value, first, shown, column)

    def test_a_line_end_at_the_end_is_dropped(self):
        page = self.page
        for address in ("#F1=1/(S%2B1)%0D%0A", "#F1=1/(S+1)%0A&F2=2/(S+2)%0D"):
            with self.subTest(address=address):
                load(page, address)
                self.assertTrue(page.js("return antitrasformate.idle();"), address)
                self.assertEqual(field_state(page)[0], ["1/(S+1)", "", None])
                page.type_line("")
                self.assertIn("(S+ 1.000E+00)^1", "\n".join(page.rows()))

    def test_a_character_written_with_percent_is_that_character(self):
        # "%C3%A0" is "à": the program's own refusal, beside the field.
        page = self.page
        load(page, "#F1=1/(S%C3%A0)")
        self.assertEqual(page.js("return antitrasformate.exitCode;"), 2)
        state = field_state(page)
        self.assertEqual(state[0][0], "1/(S\u00e0)")
        self.assertIn("carattere non ammesso", state[0][1])

    def test_a_control_character_in_a_field_is_refused_by_traccia(self):
        page = self.page
        load(page, "")
        runs = page.js("return antitrasformate.runs;")
        page.js("f1.value = '1/(S+1)\\u0001'; document.getElementById('draw').click();")
        page.wait_for("antitrasformate.runs === %d && antitrasformate.state === 'ended'" % (runs + 1))
        state = field_state(page)
        self.assertEqual(state[0][2], "true")
        self.assertIn("(U+0001)", state[0][1])
        self.assertEqual(state[2], "f1")


class Leaving(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.page = Page()

    @classmethod
    def tearDownClass(cls):
        cls.page.close()

    def session_under_way(self, address):
        load(self.page, address)
        self.page.type_line("")  # past the introduction: a key taken
        return self.page.rows(), self.page.js("return antitrasformate.runs;")

    def assert_kept(self, rows, runs, address):
        page = self.page
        self.assertEqual(page.js("return [antitrasformate.state, antitrasformate.runs, location.hash];"),
                         ["running", runs, address])
        self.assertEqual(page.rows(), rows)
        page.wait_idle()

    def test_traccia_asks_and_no_keeps_the_session(self):
        page = self.page
        rows, runs = self.session_under_way("#F1=1%2F(S%2B1)")
        page.js("f1.value = '2/(S+2)';")
        later(page, "document.getElementById('draw').click();")
        self.assertEqual(answer_alert(page, accept=False), LEAVE_QUESTION)
        self.assert_kept(rows, runs, "#F1=1%2F(S%2B1)")
        later(page, "document.getElementById('draw').click();")
        answer_alert(page, accept=True)
        page.wait_for("antitrasformate.runs === %d && antitrasformate.idle()" % (runs + 1))
        self.assertEqual(page.js("return location.hash;"), "#F1=2%2F(S%2B2)")

    def test_a_new_address_asks_and_no_puts_the_address_back(self):
        page = self.page
        rows, runs = self.session_under_way("#F1=1/(S+1)")
        later(page, "location.hash = '#F1=2/(S+2)';")
        self.assertEqual(answer_alert(page, accept=False), LEAVE_QUESTION)
        self.assert_kept(rows, runs, "#F1=1/(S+1)")
        self.assertEqual(page.js("return f1.value;"), "1/(S+1)")
        later(page, "location.hash = '#F1=2/(S+2)';")
        answer_alert(page, accept=True)
        page.wait_for("antitrasformate.runs === %d && antitrasformate.idle()" % (runs + 1))
        self.assertEqual(page.js("return [f1.value, location.hash];"), ["2/(S+2)", "#F1=2/(S+2)"])

    def test_back_and_forward_ask(self):
        page = self.page
        load(page, "#F1=1/S")
        # Not under way: a new address starts at once.
        for address in ("#F1=2/S", "#F1=3/S"):
            runs = page.js("return antitrasformate.runs;")
            page.js("location.hash = arguments[0];", address)
            page.wait_for("antitrasformate.runs === %d && antitrasformate.idle()" % (runs + 1))
        self.assertEqual(page.js("return f1.value;"), "3/S")
        page.type_line("")
        rows, runs = page.rows(), page.js("return antitrasformate.runs;")
        later(page, "history.back();")
        self.assertEqual(answer_alert(page, accept=False), LEAVE_QUESTION)
        page.wait_for("location.hash === '#F1=3/S'")
        self.assert_kept(rows, runs, "#F1=3/S")
        later(page, "history.back();")
        answer_alert(page, accept=True)
        page.wait_for("antitrasformate.runs === %d && antitrasformate.idle()" % (runs + 1))
        self.assertEqual(page.js("return [f1.value, location.hash];"), ["1/S", "#F1=1/S"])
        page.type_line("")
        rows, runs = page.rows(), page.js("return antitrasformate.runs;")
        later(page, "history.forward();")
        self.assertEqual(answer_alert(page, accept=False), LEAVE_QUESTION)
        page.wait_for("location.hash === '#F1=1/S'")
        self.assert_kept(rows, runs, "#F1=1/S")

    def test_an_ended_or_untouched_session_is_left_without_asking(self):
        page = self.page
        load(page, "#F1=1/S")
        runs = page.js("return antitrasformate.runs;")
        page.js("location.hash = '#F1=2/S';")
        page.wait_for("antitrasformate.runs === %d && antitrasformate.idle()" % (runs + 1))
        page.type_line("")
        page.ctrl_c()
        page.wait_ended()
        page.js("location.hash = '#F1=3/S';")
        page.wait_for("antitrasformate.runs === %d && antitrasformate.idle()" % (runs + 2))
        self.assertEqual(page.js("return f1.value;"), "3/S")


class LoadFailure(unittest.TestCase):
    def test_a_missing_script_is_said_in_italian_and_riprova_reloads(self):
        folder = tempfile.mkdtemp(prefix="anti-web-")
        server = None
        try:
            for name in os.listdir(WEB_DIR):
                if name != "antitrasformate.js":
                    shutil.copy(os.path.join(WEB_DIR, name), folder)
            server = _Server(folder)
            with Page() as page:
                page.driver.get("http://127.0.0.1:%d/" % server.port)
                page.wait_for("window.antitrasformate && antitrasformate.state === 'failed'")
                self.assertEqual(page.message(),
                                 "Non è stato possibile avviare il programma: una parte del programma "
                                 "(antitrasformate.js) non si è potuta scaricare; controlla la connessione e premi "
                                 "Riprova per ricaricare la pagina.")
                self.assertEqual(page.js("return [again.hidden, retry.hidden, document.activeElement.id];"),
                                 [True, False, "retry"])
                loads = server.requests.count("/")
                page.js("window.before = true;")
                page.driver.find_element("id", "retry").click()
                deadline = time.monotonic() + TIMEOUT
                while server.requests.count("/") == loads:
                    if time.monotonic() > deadline:
                        raise ScriptError("Riprova did not load the page again")
                    time.sleep(0.01)
                page.wait_for("!window.before && window.antitrasformate && antitrasformate.state === 'failed'")
        finally:
            if server:
                server.close()
            shutil.rmtree(folder, ignore_errors=True)


class LoneSecondField(unittest.TestCase):
    def test_a_lone_second_field_is_function_1_and_refused_beside_field_2(self):
        with Page() as page:
            load(page, "")
            self.assertTrue(page.js("return f1.placeholder.startsWith('es. ') && lone.hidden;"))
            runs = page.js("return antitrasformate.runs;")
            page.js("f2.value = '1/(S+1'; document.getElementById('draw').click();")
            page.wait_for("antitrasformate.runs === %d && antitrasformate.state === 'ended'" % (runs + 1))
            self.assertEqual(page.js("return antitrasformate.exitCode;"), 2)
            state = field_state(page)
            self.assertEqual(state[0], ["", "", None])
            self.assertEqual(state[1][2], "true")
            self.assertIn("manca la \")\"", state[1][1])
            self.assertIn("^", state[1][1])
            self.assertEqual(state[2], "f2")
            self.assertEqual(page.js("return [lone.hidden, lone.textContent];"), [False, LONE_NOTE])
            # Mended, it is drawn as function 1.
            page.js("f2.value = '1/(S+1)'; document.getElementById('draw').click();")
            page.wait_for("antitrasformate.runs === %d && antitrasformate.idle()" % (runs + 2))
            self.assertEqual(page.js("return location.hash;"), "#F2=1%2F(S%2B1)")
            page.type_line("")
            self.assertIn("Poli reali della funzione 1 :", "\n".join(page.rows()))
            self.assertFalse(page.js("return lone.hidden;"))
            # Both fields: no note.
            page.js("f1.value = '2/(S+2)';")
            later(page, "document.getElementById('draw').click();")
            answer_alert(page, accept=True)
            page.wait_for("antitrasformate.runs === %d && antitrasformate.idle()" % (runs + 3))
            self.assertTrue(page.js("return lone.hidden;"))
            # A link with F2 alone: the same.
            load(page, "#F2=1/(S+1)")
            self.assertEqual(field_state(page)[:2], [["", "", None], ["1/(S+1)", "", None]])
            self.assertFalse(page.js("return lone.hidden;"))


if __name__ == "__main__":
    unittest.main()
