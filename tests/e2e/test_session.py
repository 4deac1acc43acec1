#!/usr/bin/python3
"""A whole session of the real binary, in a terminal and as a transcript.

Two functions (a real pole and a complex pair, then a real pole), the three
listing pages, a final instant rejected (the bound itself) and one accepted,
the graph closed with Enter, "s" to change the interval, a second graph,
"n", then "N" at the closing question: exit code 0. Every text screen is
compared row by row with the screen built here from the dialogue's rules;
the graphs are checked to be there and to differ.

The same answers are typed twice: in a tmux pane (a real pseudo-terminal,
80 x 25), and with standard input and output both pipes (transcript mode:
each screen follows a form-feed line, the graph as braille).
"""
import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from harness import (  # noqa: E402
    CLOSING_QUESTION, GRAPH, INTRO_PROMPT, INTRODUCTION, Tmux, prompt_waiting, run_piped, run_script,
    transcript_pages)

COLUMNS, ROWS = 80, 25
DEG = "\u00b0"      # code page 437 byte 248
A_GRAVE = "\u00e0"  # code page 437 byte 133


# ---- The screens as the dialogue draws them ----------------------------------

class Canvas:
    """An 80 x 25 text screen: texts put at (column, row), both from 1."""

    def __init__(self):
        self.cells = [[" "] * COLUMNS for _ in range(ROWS)]

    def put(self, column, row, text):
        for i, ch in enumerate(text):
            self.cells[row - 1][column - 1 + i] = ch
        return self

    def rows(self):
        return trimmed(["".join(r).rstrip() for r in self.cells])


def trimmed(rows):
    """Rows with trailing blanks cut and trailing empty rows left out."""
    rows = [r.rstrip() for r in rows]
    while rows and not rows[-1]:
        rows.pop()
    return rows


def lines_screen(lines):
    """A screen written from row 1 down, one text per row."""
    canvas = Canvas()
    for row, text in enumerate(lines, start=1):
        canvas.put(1, row, text)
    return canvas.rows()


INTRO = lines_screen(INTRODUCTION)

HOW_MANY = "Quante funzioni vuoi graficizzare ? (1 o 2) : "
REAL_COUNT = "Quanti poli reali sono presenti ? ( < 6 ) : "
PAIR_COUNT = "Quanti trinomi originanti poli complessi sono presenti ? ( < 6 ) : "
POLE = "Valore 1" + DEG + " polo reale : "
POLE_MULT = "Molteplicit" + A_GRAVE + " : "
RESIDUE = "Residuo : "
TRIN_M = "Valore M 1" + DEG + " trin. : "
TRIN_N = "Valore N 1" + DEG + " trin. : "
TRIN_MULT = "Molt. : "
TRIN_B = "Valore residuo B  : "
TRIN_C = "Valore residuo C  : "


def entry_header(s):
    return "*********************** Introduzione della funzione %d ************************" % s


# The fields of each function: (column, row, prompt, answer). With P real
# poles the pair count stands on row P + 4 and the first pair on rows
# P + 5 and P + 6.
FUNCTION_1 = [
    (1, 2, REAL_COUNT, "1"),
    (1, 3, POLE, "-2"), (34, 3, POLE_MULT, "1"), (59, 3, RESIDUE, "3"),
    (1, 5, PAIR_COUNT, "1"),
    (1, 6, TRIN_M, "2"), (34, 6, TRIN_N, "5"), (65, 6, TRIN_MULT, "1"),
    (1, 7, TRIN_B, "1"), (34, 7, TRIN_C, "3"),
]
FUNCTION_2 = [
    (1, 2, REAL_COUNT, "1"),
    (1, 3, POLE, "-0.5"), (34, 3, POLE_MULT, "1"), (59, 3, RESIDUE, "1"),
    (1, 5, PAIR_COUNT, "0"),
]


def entry_steps(s, fields):
    """(prompt, answer, screen) for each field: the screen shows the earlier
    fields with their answers and this field's prompt."""
    steps = []
    for n, (column, row, prompt, answer) in enumerate(fields):
        canvas = Canvas().put(1, 1, entry_header(s))
        for c, r, p, a in fields[:n]:
            canvas.put(c, r, p + a)
        canvas.put(column, row, prompt)
        steps.append((prompt, answer, canvas.rows()))
    return steps


PAGE_PROMPT = "Premi il tasto INVIO per continuare ..."

# One real pole p = -2, k = 1, R = 3.
REAL_PAGE_1 = lines_screen([
    "Poli reali della funzione 1 :",
    "",
    "     3.000E+00                 1",
    "------------------   --->   ------- * t^(0) *  3.000E+00 * e^(-2.000E+00*t)",
    " (S+ 2.000E+00)^1           (1-1)!",
    "",
    PAGE_PROMPT,
])
# M = 2, N = 5, B = 1, C = 3, k = 1: Alpha -1, Omega 2, Amplitude 1.414,
# Phase 0.785.
PAIR_PAGE_1 = lines_screen([
    "Trinomi generanti poli immaginari della funzione 1 :",
    "",
    "   1.0*S+  3.0                  1",
    "---------------------  --->  -------*t^(0)*  1.4*e^( -1.0*t)*sin(  2.0*t+  0.8)",
    "(S^2+  2.0*S+  5.0)^1         (1-1)!",
    "",
    PAGE_PROMPT,
])
# One real pole p = -0.5, k = 1, R = 1.
REAL_PAGE_2 = lines_screen([
    "Poli reali della funzione 2 :",
    "",
    "     1.000E+00                 1",
    "------------------   --->   ------- * t^(0) *  1.000E+00 * e^(-5.000E-01*t)",
    " (S+ 5.000E-01)^1           (1-1)!",
    "",
    PAGE_PROMPT,
])

# The smallest magnitude among -2, Alpha -1 and -0.5 is 0.5: the bound is
# 10 / 0.5 = 20. No pole lies right of zero: no warning.
FINAL_PROMPT = "Istante finale ( > 0 [s] e <  2.000E+01 [s] ) : "
INTERVAL = lines_screen([
    "************ Introduzione dell'intervallo di tempo per i grafici ************",
    "",
    "Istante iniziale 0 [s].",
    FINAL_PROMPT,
])
CHANGE = "Vuoi modificare l'intervallo di tempo (S/N) ? : "
CHANGE_SCREEN = lines_screen([CHANGE])

SESSION = (
    [(INTRO_PROMPT, "", INTRO), (HOW_MANY, "2", lines_screen([HOW_MANY]))]
    + entry_steps(1, FUNCTION_1)
    + entry_steps(2, FUNCTION_2)
    + [
        (PAGE_PROMPT, "", REAL_PAGE_1),
        (PAGE_PROMPT, "", PAIR_PAGE_1),
        (PAGE_PROMPT, "", REAL_PAGE_2),
        (FINAL_PROMPT, "20", INTERVAL),   # the bound itself: asked again
        (FINAL_PROMPT, "10", INTERVAL),   # the rejected answer has vanished
        (GRAPH, "", None),
        (CHANGE, "s", CHANGE_SCREEN),
        (FINAL_PROMPT, "5", INTERVAL),    # the same screen, warning and bound
        (GRAPH, "", None),
        (CHANGE, "n", CHANGE_SCREEN),
        (CLOSING_QUESTION, "N", lines_screen([CHANGE + "n", CLOSING_QUESTION])),
    ]
)
FINAL_SCREEN = lines_screen([CHANGE + "n", CLOSING_QUESTION + "N"])
GRAPH_STEPS = [i for i, step in enumerate(SESSION) if step[0] is GRAPH]


def describe(i):
    prompt = SESSION[i][0]
    return "step %d (%s)" % (i, "the graph" if prompt is GRAPH else repr(prompt))


# ---- Colours in a tmux capture -------------------------------------------------

def cell_styles(line):
    """(character, foreground SGR code or None, blinking) of every cell of a
    line of `capture-pane -p -e`."""
    cells = []
    fg, blink = None, False
    i = 0
    while i < len(line):
        if line.startswith("\x1b[", i):
            end = i + 2
            while end < len(line) and not line[end].isalpha():
                end += 1
            if line[end] == "m":
                for p in (line[i + 2:end] or "0").split(";"):
                    code = int(p or 0)
                    if code == 0:
                        fg, blink = None, False
                    elif code == 5:
                        blink = True
                    elif code == 25:
                        blink = False
                    elif 30 <= code <= 37 or 90 <= code <= 97:
                        fg = code
                    elif code == 39:
                        fg = None
            i = end + 1
            continue
        cells.append((line[i], fg, blink))
        i += 1
    return cells


LIGHT_GREY = (None, 37)  # colour 7: the terminal's default or SGR 37
WHITE = 97               # colour 15


class Session(unittest.TestCase):

    def check_screens(self, screens):
        self.assertEqual(len(screens), len(SESSION))
        for i, (screen, (_, _, expected)) in enumerate(zip(screens, SESSION)):
            if expected is not None:
                self.assertEqual(trimmed(screen), expected, describe(i))

    def test_in_a_terminal(self):
        script = [(prompt, answer) for prompt, answer, _ in SESSION]
        with Tmux(columns=COLUMNS, rows=ROWS) as term:
            seen = []
            colours = {}
            # Run step by step, so that the colours of a few screens can be
            # captured while they are shown.
            for i, step in enumerate(script):
                expected = SESSION[i][2]
                if any(expected is s for s in (INTRO, REAL_PAGE_1, INTERVAL)):
                    term.wait_for(lambda t, p=step[0]: _waiting(t, p), label=repr(step[0]))
                    colours.setdefault(id(expected), term.rows_with_attributes())
                seen += run_script(term, [step])
            self.assertEqual(term.wait_exit(), 0)
            self.assertEqual(trimmed(term.rows()), FINAL_SCREEN)
            self.assertEqual(term.stty_before(), term.stty_after())
        self.check_screens(seen)
        for i in GRAPH_STEPS:
            self.assertGreaterEqual(_braille_cells(seen[i]), 50, describe(i))
        self.assertNotEqual(seen[GRAPH_STEPS[0]], seen[GRAPH_STEPS[1]])

        # The prompts that ask for Enter blink in white; the interval screen
        # is all light grey.
        intro = colours[id(INTRO)]
        prompt_cells = cell_styles(intro[23])
        self.assertEqual("".join(c for c, _, _ in prompt_cells).rstrip(), INTRO_PROMPT)
        for ch, fg, blink in prompt_cells[:len(INTRO_PROMPT)]:
            self.assertTrue(blink and fg == WHITE, "intro prompt %r" % ch)
        for ch, fg, blink in cell_styles(intro[0]):
            if ch != " ":
                self.assertTrue(fg == WHITE and not blink, "banner %r" % ch)
        page = colours[id(REAL_PAGE_1)]
        for ch, fg, blink in cell_styles(page[6])[:len(PAGE_PROMPT)]:
            self.assertTrue(blink and fg == WHITE, "page prompt %r" % ch)
        for row in colours[id(INTERVAL)][:4]:
            for ch, fg, blink in cell_styles(row):
                if ch != " ":
                    self.assertTrue(fg in LIGHT_GREY and not blink, "interval %r" % ch)

    def test_warning_in_a_terminal(self):
        # One function with a pole at +0.5: the blinking warning on row 3,
        # the prompt on row 6, the bound 20.
        warning = "Attenzione, la antitrasformata tende ad infinito !"
        expected = lines_screen([
            "************ Introduzione dell'intervallo di tempo per i grafici ************",
            "",
            warning,
            "",
            "Istante iniziale 0 [s].",
            FINAL_PROMPT,
        ])
        with Tmux(columns=COLUMNS, rows=ROWS) as term:
            run_script(term, [
                (INTRO_PROMPT, ""), (HOW_MANY, "1"), (REAL_COUNT, "1"), (POLE, "0.5"),
                (POLE_MULT, "1"), (RESIDUE, "1"), (PAIR_COUNT, "0"), (PAGE_PROMPT, "")])
            term.wait_for(lambda t: _waiting(t, FINAL_PROMPT), label="the final instant")
            self.assertEqual(trimmed(term.rows()), expected)
            self.assertEqual(term.cursor(), (len(FINAL_PROMPT), 5))
            rows = term.rows_with_attributes()
            cells = cell_styles(rows[2])
            self.assertEqual("".join(c for c, _, _ in cells).rstrip(), warning)
            for ch, fg, blink in cells[:len(warning)]:
                self.assertTrue(blink and fg == WHITE, "warning %r" % ch)
            for row in (rows[4], rows[5]):
                for ch, fg, blink in cell_styles(row):
                    if ch != " ":
                        self.assertTrue(fg in LIGHT_GREY and not blink, "row %r" % ch)
            run_script(term, [(FINAL_PROMPT, "19.99"), (GRAPH, ""), (CHANGE, ""),
                              (CLOSING_QUESTION, "n")])
            self.assertEqual(term.wait_exit(), 0)

    def test_as_a_transcript(self):
        code, out, err = run_piped([answer for _, answer, _ in SESSION])
        self.assertEqual(code, 0, err)
        pages = transcript_pages(out)
        # A page at every wait for a line, and the last screen.
        self.assertEqual(len(pages), len(SESSION) + 1)
        self.check_screens(pages[:len(SESSION)])
        self.assertEqual(trimmed(pages[-1]), FINAL_SCREEN)
        for i in GRAPH_STEPS:
            graph = pages[i]
            self.assertEqual(len(graph), ROWS, describe(i))
            for row in graph:
                self.assertEqual(len(row), COLUMNS, describe(i))
                self.assertTrue(all("\u2800" <= ch <= "\u28ff" or " " <= ch <= "~" for ch in row), describe(i))
            self.assertIn("GRAFICO DELL", graph[0], describe(i))
            lit = sum(1 for row in graph for ch in row if "\u2801" <= ch <= "\u28ff")
            self.assertGreater(lit, 100, describe(i))
        self.assertNotEqual(pages[GRAPH_STEPS[0]], pages[GRAPH_STEPS[1]])


def _waiting(term, prompt):
    return prompt_waiting(term.rows(), term.cursor(), prompt)


def _braille_cells(rows):
    return sum(1 for row in rows for ch in row if "\u2801" <= ch <= "\u28ff")


if __name__ == "__main__":
    unittest.main()
