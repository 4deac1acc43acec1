#!/usr/bin/python3
"""Two functions through the entry dialogue and the formula listing, in a
real terminal (tmux).

Function 1 has two real poles and one trinomial, function 2 two trinomials
and no real pole; one answer of function 2 is rejected on the way. The
screens at the introduction, at the last prompt of each function and at
every listing page are compared row by row with what the program must
draw, the colours of every written cell included (7 light grey, 15 white,
143 blinking white). After the last page the run is ended with Ctrl-C: the
exit code is 255 and the terminal's settings are the ones from before.
"""

import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from harness import INTRO_PROMPT, INTRODUCTION, ScriptError, Tmux, prompt_waiting  # noqa: E402

DEG = "\u00b0"
A_GRAVE = "\u00e0"
PAGE_PROMPT = "Premi il tasto INVIO per continuare ..."


def place(*fields):
    """One row made of (column, text) pairs, columns from 1."""
    row = ""
    for column, text in fields:
        row = row.ljust(column - 1) + text
    return row


INTRODUCTION_COLOURS = {1: 15, 3: 15, 24: 143}


def header(s):
    return "*********************** Introduzione della funzione %d ************************" % s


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

# Step index -> the screen expected at that step, row by row from row 1.
EXPECTED = {
    0: INTRODUCTION,
    14: [
        header(1),
        POLES_COUNT + "2",
        place((1, pole(1) + "-1"), (34, MULT + "1"), (59, RESIDUE + "2")),
        place((1, pole(2) + "-3"), (34, MULT + "2"), (59, RESIDUE + "0.5")),
        "",
        TRINOMIALS_COUNT + "1",
        place((1, trin_m(1) + "0"), (34, trin_n(1) + "4"), (65, MOLT + "1")),
        place((1, TRIN_B + "0"), (34, TRIN_C.rstrip())),
    ],
    28: [
        header(2),
        POLES_COUNT + "0",
        "",
        TRINOMIALS_COUNT + "2",
        place((1, trin_m(1) + "2"), (34, trin_n(1) + "5"), (65, MOLT + "1")),
        place((1, TRIN_B + "1"), (34, TRIN_C + "3")),
        place((1, trin_m(2) + "-2"), (34, trin_n(2) + "-3"), (65, MOLT + "1")),
        place((1, TRIN_B + "-1"), (34, TRIN_C.rstrip())),
    ],
    29: [
        "Poli reali della funzione 1 :",
        "",
        "     2.000E+00                 1",
        "------------------   --->   ------- * t^(0) *  2.000E+00 * e^(-1.000E+00*t)",
        " (S+ 1.000E+00)^1           (1-1)!",
        "",
        "     5.000E-01                 1",
        "------------------   --->   ------- * t^(1) *  5.000E-01 * e^(-3.000E+00*t)",
        " (S+ 3.000E+00)^2           (2-1)!",
        "",
        PAGE_PROMPT,
    ],
    30: [
        "Trinomi generanti poli immaginari della funzione 1 :",
        "",
        "   0.0*S+  2.0                  1",
        "---------------------  --->  -------*t^(0)*  1.0*e^(  0.0*t)*sin(  2.0*t+  0.0)",
        "(S^2+  0.0*S+  4.0)^1         (1-1)!",
        "",
        PAGE_PROMPT,
    ],
    31: [
        "Trinomi generanti poli immaginari della funzione 2 :",
        "",
        "   1.0*S+  3.0                  1",
        "---------------------  --->  -------*t^(0)*  1.4*e^( -1.0*t)*sin(  2.0*t+  0.8)",
        "(S^2+  2.0*S+  5.0)^1         (1-1)!",
        "  -1.0*S-  4.0                  1",
        # S^2 - 2S - 3 = (S - 3)(S + 1): two exponentials, -1.75 e^(3t) + 0.75 e^(-t)
        "---------------------  --->  -------*t^(0)*-1.750E+00*e^( 3.000E+00*t)",
        "(S^2-  2.0*S-  3.0)^1         (1-1)!",
        "                                1",
        "                          +  -------*t^(0)* 7.500E-01*e^(-1.000E+00*t)",
        "                              (1-1)!",
        "",
        PAGE_PROMPT,
    ],
}

SGR = re.compile(r"\x1b\[([0-9;]*)m")


def cell_colours(rows_with_sgr):
    """The colour (fg | 0x80 for blink) of every written cell, row by row,
    from the pane's rows with their SGR sequences. The state carries on
    from one row to the next, as tmux writes only the changes."""
    fg, blink = 7, False
    result = []
    for line in rows_with_sgr:
        colours = []
        pos = 0
        for m in SGR.finditer(line):
            colours += [fg | (0x80 if blink else 0)] * len(line[pos:m.start()])
            pos = m.end()
            for p in (m.group(1) or "0").split(";"):
                n = int(p or 0)
                if n == 0:
                    fg, blink = 7, False
                elif n == 5:
                    blink = True
                elif n == 25:
                    blink = False
                elif 30 <= n <= 37:
                    fg = n - 30
                elif 90 <= n <= 97:
                    fg = n - 90 + 8
        colours += [fg | (0x80 if blink else 0)] * len(line[pos:])
        result.append(colours)
    return result


def padded(rows):
    return rows + [""] * (25 - len(rows))


def check_screen(step, rows, colours, expected, special_colours):
    failures = []
    for r in range(25):
        want = expected[r] if r < len(expected) else ""
        if rows[r] != want:
            failures.append("step %d row %d:\n  got  %r\n  want %r" % (step, r + 1, rows[r], want))
        colour = special_colours.get(r + 1, 7)
        got = colours[r][:len(want.rstrip())] if r < len(colours) else []
        if got != [colour] * len(want.rstrip()):
            failures.append("step %d row %d: colours %r, want all %d" % (step, r + 1, got, colour))
    return failures


def main():
    failures = []
    with Tmux(columns=80, rows=25) as term:
        seen = []
        colours = []
        for step, (prompt, answer) in enumerate(SCRIPT):
            term.wait_for(lambda t, p=prompt: prompt_waiting(t.rows(), t.cursor(), p), label=repr(prompt))
            if step in EXPECTED:
                # The same prompt may still wait on the screen before: wait
                # (bounded) for the screen that this step must show.
                want = padded(EXPECTED[step])
                try:
                    term.wait_for(lambda t, w=want: t.rows() == w, timeout=5, label="step %d" % step)
                except ScriptError:
                    pass  # compared below, with the differences shown
            seen.append(term.rows())
            colours.append(cell_colours(term.rows_with_attributes()))
            term.send_line(answer)
        for step, expected in EXPECTED.items():
            special = INTRODUCTION_COLOURS if step == 0 else {}
            if expected[-1] == PAGE_PROMPT:
                special = {len(expected): 143}
            failures += check_screen(step, seen[step], colours[step], expected, special)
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
    print("ok: %d screens compared" % len(EXPECTED))
    return 0


if __name__ == "__main__":
    sys.exit(main())
