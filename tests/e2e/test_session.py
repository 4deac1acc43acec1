#!/usr/bin/python3
"""A whole session of the real binary, in a terminal and as a transcript.

Two functions (a real pole and a complex pair, then a real pole), the three
listing pages, a final instant rejected (the bound itself) and one accepted,
the graph closed with Enter, "s" to change the interval, a second graph,
"n", then "N" at the closing question: exit code 0. Every text screen is
compared row by row, in the terminal with its colours and its cursor too,
with the screen the program's own screen model shows for the same answers
(tests/e2e/screen_model); the graphs are checked to be there and to differ.

The same answers are typed twice: in a tmux pane (a real pseudo-terminal,
80 x 25), and with standard input and output both pipes (transcript mode:
each screen follows a form-feed line, the graph as braille).
"""
import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from harness import (  # noqa: E402
    HOW_MANY, PAGE_PROMPT, PAIR_COUNT, POLE, POLE_MULT, REAL_COUNT, RESIDUE, TRIN_B, TRIN_C, TRIN_M, TRIN_MULT, TRIN_N,
    CLOSING_QUESTION, GRAPH, INTRO_PROMPT, ScriptError, Tmux, model_differences, model_screens, prompt_waiting, run_piped,
    run_script, tmux_differences, transcript_pages)

COLUMNS, ROWS = 80, 25

# The smallest magnitude among -2, Alpha -1 and -0.5 is 0.5: the bound is
# 10 / 0.5 = 20.
FINAL_PROMPT = "Istante finale ( > 0 [s] e <  2.000E+01 [s] ) : "
CHANGE = "Vuoi modificare l'intervallo di tempo (S/N) ? : "

# (the prompt the program waits at, or GRAPH; the answer; what the step is)
SESSION = [
    (INTRO_PROMPT, "", "the introduction"),
    (HOW_MANY, "2", "two functions"),
    # Function 1: a real pole -2 (k = 1, R = 3), a pair M = 2, N = 5
    # (k = 1, B = 1, C = 3).
    (REAL_COUNT, "1", ""), (POLE, "-2", ""), (POLE_MULT, "1", ""), (RESIDUE, "3", ""),
    (PAIR_COUNT, "1", ""), (TRIN_M, "2", ""), (TRIN_N, "5", ""), (TRIN_MULT, "1", ""), (TRIN_B, "1", ""),
    (TRIN_C, "3", ""),
    # Function 2: a real pole -0.5 (k = 1, R = 1), no pair.
    (REAL_COUNT, "1", ""), (POLE, "-0.5", ""), (POLE_MULT, "1", ""), (RESIDUE, "1", ""), (PAIR_COUNT, "0", ""),
    (PAGE_PROMPT, "", "the real poles of function 1"),
    (PAGE_PROMPT, "", "the pair of function 1"),
    (PAGE_PROMPT, "", "the real pole of function 2"),
    (FINAL_PROMPT, "20", "the bound itself: asked again"),
    (FINAL_PROMPT, "10", "the rejected answer has vanished"),
    (GRAPH, "", "the first graph"),
    (CHANGE, "s", ""),
    (FINAL_PROMPT, "5", "the same screen, warning and bound"),
    (GRAPH, "", "the second graph"),
    (CHANGE, "n", ""),
    (CLOSING_QUESTION, "N", ""),
]
LINES = [answer for _, answer, _ in SESSION]
GRAPH_STEPS = [i for i, step in enumerate(SESSION) if step[0] is GRAPH]


def describe(i):
    prompt, _, what = SESSION[i]
    return "step %d (%s)" % (i, what or ("the graph" if prompt is GRAPH else repr(prompt)))


class Session(unittest.TestCase):

    def setUp(self):
        self.model = model_screens(LINES)

    def assert_no_differences(self, failures):
        self.assertEqual(failures, [], "\n" + "\n".join(failures))

    def test_in_a_terminal(self):
        failures = []
        seen = []
        with Tmux(columns=COLUMNS, rows=ROWS) as term:
            for i, (prompt, answer, _) in enumerate(SESSION):
                if prompt is GRAPH:
                    term.wait_for(lambda t: t.graph_shown(), label="the graph")
                else:
                    want = self.model[i]
                    term.wait_for(lambda t, p=prompt: prompt_waiting(t.rows(), t.cursor(), p), label=repr(prompt))
                    # The same prompt may still wait on the screen before:
                    # wait (bounded) for the screen that this step must show.
                    try:
                        term.wait_for(lambda t, w=want: t.rows() == w.rows and t.cursor() == w.cursor, timeout=5,
                                      label=describe(i))
                    except ScriptError:
                        pass  # compared below, with the differences shown
                    failures += tmux_differences(describe(i), term, want)
                seen.append(term.rows())
                term.send_line(answer)
            self.assertEqual(term.wait_exit(), 0)
            failures += model_differences("the last screen", self.model[len(SESSION)], term.rows())
            self.assertEqual(term.stty_before(), term.stty_after())
        self.assert_no_differences(failures)
        for i in GRAPH_STEPS:
            self.assertTrue(self.model[i].graph, describe(i))
            self.assertGreaterEqual(_braille_cells(seen[i]), 50, describe(i))
        self.assertNotEqual(seen[GRAPH_STEPS[0]], seen[GRAPH_STEPS[1]])

    def test_warning_in_a_terminal(self):
        # One function with a pole at +0.5: the blinking warning above the
        # prompt, the bound 20.
        script = [(INTRO_PROMPT, ""), (HOW_MANY, "1"), (REAL_COUNT, "1"), (POLE, "0.5"), (POLE_MULT, "1"),
                  (RESIDUE, "1"), (PAIR_COUNT, "0"), (PAGE_PROMPT, "")]
        rest = [(FINAL_PROMPT, "19.99"), (GRAPH, ""), (CHANGE, ""), (CLOSING_QUESTION, "n")]
        model = model_screens([answer for _, answer in script + rest])
        with Tmux(columns=COLUMNS, rows=ROWS) as term:
            run_script(term, script)
            term.wait_for(lambda t: prompt_waiting(t.rows(), t.cursor(), FINAL_PROMPT), label="the final instant")
            self.assertIn("Attenzione, la antitrasformata tende ad infinito !", model[len(script)].rows)
            self.assert_no_differences(tmux_differences("the final instant", term, model[len(script)]))
            run_script(term, rest)
            self.assertEqual(term.wait_exit(), 0)

    def test_as_a_transcript(self):
        code, out, err = run_piped(LINES)
        self.assertEqual(code, 0, err)
        pages = transcript_pages(out)
        # A page at every wait for a line, and the last screen.
        self.assertEqual(len(pages), len(SESSION) + 1)
        failures = []
        for i, page in enumerate(pages):
            if i not in GRAPH_STEPS:
                failures += model_differences(describe(i) if i < len(SESSION) else "the last screen",
                                              self.model[i], page)
        self.assert_no_differences(failures)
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


def _braille_cells(rows):
    return sum(1 for row in rows for ch in row if "\u2801" <= ch <= "\u28ff")


if __name__ == "__main__":
    unittest.main()
