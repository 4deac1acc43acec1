#!/usr/bin/python3
"""Two functions through the entry dialogue and the formula listing, in a
real terminal (tmux).

Function 1 has two real poles and one trinomial, function 2 two trinomials
and no real pole; one answer of function 2 is rejected on the way. The
screen at every step (the introduction, every prompt, every listing page)
is compared row by row, the colour of every written cell included, with the
screen the program's own screen model shows for the same answers
(tests/e2e/screen_model): the terminal must show what the program drew.
After the last page the run is ended with Ctrl-C: the exit code is 255 and
the terminal's settings are the ones from before.
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from harness import INTRO_PROMPT, ScriptError, Tmux, model_screens, prompt_waiting, tmux_differences  # noqa: E402

DEG = "\u00b0"
A_GRAVE = "\u00e0"
PAGE_PROMPT = "Premi il tasto INVIO per continuare ..."


POLES_COUNT = "Quanti poli reali sono presenti ? ( < 6 ) : "
TRINOMIALS_COUNT = "Quanti trinomi originanti poli complessi sono presenti ? ( < 6 ) : "


def pole(j):
    return "Valore %d%s polo reale : " % (j, DEG)


MULT = "Molteplicit%s : " % A_GRAVE
RESIDUE = "Residuo : "


def trin_m(j):
    return "Valore M %d%s trin. : " % (j, DEG)


def trin_n(j):
    return "Valore N %d%s trin. : " % (j, DEG)


MOLT = "Molt. : "
TRIN_B = "Valore residuo B  : "
TRIN_C = "Valore residuo C  : "

SCRIPT = [
    (INTRO_PROMPT, "12"),  # typed text is dropped
    ("Quante funzioni vuoi graficizzare ? (1 o 2) : ", "2"),
    # function 1
    (POLES_COUNT, "2"),
    (pole(1), "-1"), (MULT, "1"), (RESIDUE, "2"),
    (pole(2), "-3"), (MULT, "2"), (RESIDUE, "0.5"),
    (TRINOMIALS_COUNT, "1"),
    (trin_m(1), "0"), (trin_n(1), "4"), (MOLT, "1"), (TRIN_B, "0"), (TRIN_C, "2"),
    # function 2
    (POLES_COUNT, "0"),
    (TRINOMIALS_COUNT, "2"),
    (trin_m(1), "1,5"), (trin_m(1), "2"), (trin_n(1), "5"), (MOLT, "7"), (MOLT, "1"),
    (TRIN_B, "1"), (TRIN_C, "3"),
    (trin_m(2), "-2"), (trin_n(2), "-3"), (MOLT, "1"), (TRIN_B, "-1"), (TRIN_C, "-4"),
    # the listing
    (PAGE_PROMPT, ""), (PAGE_PROMPT, "anything"), (PAGE_PROMPT, ""),
]

def main():
    failures = []
    model = model_screens([answer for _, answer in SCRIPT])
    with Tmux(columns=80, rows=25) as term:
        for step, (prompt, answer) in enumerate(SCRIPT):
            term.wait_for(lambda t, p=prompt: prompt_waiting(t.rows(), t.cursor(), p), label=repr(prompt))
            # The same prompt may still wait on the screen before: wait
            # (bounded) for the screen that this step must show.
            try:
                term.wait_for(lambda t, w=model[step]: t.rows() == w.rows and t.cursor() == w.cursor, timeout=5,
                              label="step %d" % step)
            except ScriptError:
                pass  # compared below, with the differences shown
            failures += tmux_differences("step %d" % step, term, model[step])
            term.send_line(answer)
        # On to the time interval dialogue: Ctrl-C ends the run there.
        term.wait_for("Istante finale")
        term.send_keys("C-c")
        code = term.wait_exit()
        if code != 255:
            failures.append("exit code %d, want 255" % code)
        if term.stty_before() != term.stty_after():
            failures.append("terminal settings changed")
    if failures:
        print("\n".join(failures))
        return 1
    print("ok: %d screens compared" % len(SCRIPT))
    return 0


if __name__ == "__main__":
    sys.exit(main())
