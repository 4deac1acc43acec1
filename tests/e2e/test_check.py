#!/usr/bin/python3
"""The check of the fractions typed, in a real terminal (tmux).

`antitrasformate --check '(S+3)/((S+1)(S^2+2S+5))'`: the student types the
partial fractions by hand, right (0.5/(S + 1) and (-0.5 S + 0.5)/(S^2 +
2S + 5)) or wrong (the residue 0.4, B = 0.5). After the entry the screen
"Verifica delle frazioni parziali" says "giusto" or what is wrong for each
term, and asks whether to see the solution; S shows the right terms. Then
the run goes on with what was typed: the listing, the interval, the graph,
the closing question. Every text screen is compared row by row, colours and
cursor too, with the screen the program's own screen model shows for the
same command line and answers; exit code 0, the terminal as it was.

With ANTI_SCREENSHOTS set to a folder, the check's screens are written
there as text (check-right.txt, check-solution.txt, check-wrong.txt).
"""
import os
import shlex
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from harness import (  # noqa: E402
    HOW_MANY, PAGE_PROMPT, PAIR_COUNT, POLE, POLE_MULT, REAL_COUNT, RESIDUE, TRIN_B, TRIN_C, TRIN_M, TRIN_MULT, TRIN_N,
    BINARY, CLOSING_QUESTION, GRAPH, INTRO_PROMPT, ScriptError, Tmux, model_screens, prompt_waiting,
    tmux_differences)

FUNCTION = "(S+3)/((S+1)(S^2+2S+5))"
ARGS = ["--check", FUNCTION]

SOLUTION_QUESTION = "Vuoi vedere la soluzione (S/N) ? : "
FINAL_INSTANT = "Istante finale ( > 0 [s] e <  1.000E+01 [s] ) : "
KEEP_INTERVAL = "Vuoi modificare l'intervallo di tempo (S/N) ? : "


def entry(residue, b):
    return [
        (INTRO_PROMPT, ""), (HOW_MANY, "1"),
        (REAL_COUNT, "1"), (POLE, "-1"), (POLE_MULT, "1"), (RESIDUE, residue),
        (PAIR_COUNT, "1"), (TRIN_M, "2"), (TRIN_N, "5"), (TRIN_MULT, "1"), (TRIN_B, b), (TRIN_C, "0.5"),
    ]


# After the check: the listing's two pages, the interval, the graph, the end.
REST = [(PAGE_PROMPT, ""), (PAGE_PROMPT, ""), (FINAL_INSTANT, "1"), (GRAPH, ""), (KEEP_INTERVAL, "n"),
        (CLOSING_QUESTION, "n")]

TITLE = "Verifica delle frazioni parziali"


class CheckSession:
    """Runs a script under `--check FUNCTION` in tmux, comparing every text
    screen with the screen model's; gives the screens seen, by step."""

    def run_check(self, script):
        model = model_screens([answer for _, answer in script], ARGS)
        folder = tempfile.mkdtemp(prefix="anti-check-")
        wrapper = os.path.join(folder, "run")
        with open(wrapper, "w") as f:
            f.write("#!/bin/sh\nexec %s %s\n" % (shlex.quote(BINARY), " ".join(shlex.quote(a) for a in ARGS)))
        os.chmod(wrapper, 0o755)
        failures, seen = [], []
        with Tmux(columns=80, rows=25, binary=wrapper) as term:
            for step, (prompt, answer) in enumerate(script):
                if prompt is GRAPH:
                    term.wait_for(lambda t: t.graph_shown(), label="the graph")
                else:
                    term.wait_for(lambda t, p=prompt: prompt_waiting(t.rows(), t.cursor(), p), label=repr(prompt))
                    try:
                        term.wait_for(lambda t, w=model[step]: t.rows() == w.rows and t.cursor() == w.cursor,
                                      timeout=5, label="step %d" % step)
                    except ScriptError:
                        pass  # compared below, with the differences shown
                    failures += tmux_differences("step %d (%s)" % (step, prompt.strip()), term, model[step])
                seen.append(term.rows())
                term.send_line(answer)
            code = term.wait_exit()
            self.assertEqual(code, 0)
            self.assertEqual(term.stty_before(), term.stty_after())
        os.remove(wrapper)
        os.rmdir(folder)
        self.assertEqual(failures, [], "\n".join(failures))
        return seen

    def keep(self, name, rows):
        folder = os.environ.get("ANTI_SCREENSHOTS")
        if folder:
            with open(os.path.join(folder, name), "w", encoding="utf-8") as f:
                f.write("\n".join(row.rstrip() for row in rows).rstrip("\n") + "\n")


class RightAnswers(CheckSession, unittest.TestCase):
    def test_every_term_right_and_the_solution(self):
        script = entry("0.5", "-0.5") + [(SOLUTION_QUESTION, "s"), (PAGE_PROMPT, "")] + REST
        seen = self.run_check(script)
        check = seen[len(entry("", ""))]
        self.assertEqual(check[0], TITLE)
        self.assertEqual(check[2], "F1(S) = " + FUNCTION)
        self.assertEqual(check[3].split(), ["0.5/(S", "+", "1)^1", "giusto"])
        self.assertEqual(check[4].split(), ["(-0.5*S", "+", "0.5)/(S^2", "+", "2*S", "+", "5)^1", "giusto"])
        self.assertEqual(check[5], "I termini introdotti danno F1(S).")
        solution = seen[len(entry("", "")) + 1]
        self.assertEqual(solution[0], "Le frazioni parziali giuste")
        self.assertEqual([row.strip() for row in solution[3:5]], ["0.5/(S + 1)^1", "(-0.5*S + 0.5)/(S^2 + 2*S + 5)^1"])
        # Then the listing of what was typed.
        self.assertEqual(seen[len(entry("", "")) + 2][0], "Poli reali della funzione 1 :")
        self.keep("check-right.txt", check)
        self.keep("check-solution.txt", solution)


class WrongAnswers(CheckSession, unittest.TestCase):
    def test_a_wrong_residue_and_a_wrong_b(self):
        script = entry("0.4", "0.5") + [(SOLUTION_QUESTION, "n")] + REST
        seen = self.run_check(script)
        check = seen[len(entry("", ""))]
        self.assertEqual(check[0], TITLE)
        self.assertEqual(check[3].split(), ["0.4/(S", "+", "1)^1", "sbagliato:", "il", "residuo"])
        self.assertEqual(check[4].split(), ["(0.5*S", "+", "0.5)/(S^2", "+", "2*S", "+", "5)^1", "sbagliato:", "B"])
        self.assertEqual(check[5], "I termini introdotti non danno F1(S).")
        # The listing shows what was typed, the wrong residue too.
        listing = seen[len(entry("", "")) + 1]
        self.assertEqual(listing[0], "Poli reali della funzione 1 :")
        self.assertIn("4.000E-01", listing[2])
        self.keep("check-wrong.txt", check)


if __name__ == "__main__":
    unittest.main()
