#!/usr/bin/python3
"""Terminals that answer slowly, late, or not at all, in a pyte
pseudo-terminal.

  - Over a slow link (the replies 1.5 s late, one byte every 60 ms) the
    replies are still replies: none of their bytes reach a field, and the
    ESC that opens them erases nothing that was typed.
  - A terminal that answers after the first graph has been drawn (typed
    ahead from the start) still has its answer taken: the graph is then
    shown again the way the answer says.
  - The terminal's colour 0, when it tells it, is the picture's black.
  - Inside tmux without its passthrough on, the terminal outside answers
    nothing: the graph is drawn in symbols.
"""

import os
import re
import sys
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from needs import require  # noqa: E402

require("pexpect", "pyte")

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from harness import (CLOSING_QUESTION, DEFAULT_TIMEOUT, MINIMAL_CYCLE, Pyte, Tmux, graph_cells,  # noqa: E402
                     prompt_waiting, run_script)

QUANTE = MINIMAL_CYCLE[1][0]
POLI = MINIMAL_CYCLE[2][0]


class SlowTerminalTest(unittest.TestCase):

    def test_a_reply_coming_slowly_is_no_typing(self):
        # The count is typed while the reply trickles in; its ESC comes more
        # than the 40 ms after which an ESC typed alone is an Esc.
        with Pyte(80, 25, da1="62;4", reply_delay=1.5, reply_pace=0.06) as term:
            term.wait_for(lambda t: prompt_waiting(t.rows(), t.cursor(), MINIMAL_CYCLE[0][0]),
                          label="the introduction")
            term.send_line("")
            term.wait_for(lambda t: prompt_waiting(t.rows(), t.cursor(), QUANTE), label="the count")
            term.send(b"1")
            self.assertTrue(term.replies_sent.wait(DEFAULT_TIMEOUT), "the replies were not all sent")
            term.wait_for(lambda t: QUANTE + "1" in t.text(), label="the count typed")
            term.pump(0.3)
            self.assertNotIn("[?62", term.text())
            term.send(b"\r")  # the count as it was typed: with anything in it, it would be asked again
            term.wait_for(lambda t: prompt_waiting(t.rows(), t.cursor(), POLI), label="the pole count")
            self.assertNotIn("62;4c", term.text())
            term.send(b"\x03")
            self.assertEqual(term.wait_exit(), 255)

    def test_an_answer_after_the_first_graph_still_counts(self):
        # Every answer typed ahead at once: the first graph comes before the
        # terminal's answer (a second late), as symbols; once the answer
        # (kitty) is in, the graph is shown again as an image.
        with Pyte(80, 25, kitty=True, pixels=(800, 500), reply_delay=1.0) as term:
            term.wait_for(lambda t: b"\x1b[c" in t.raw, label="the queries")
            term.send(b"".join(answer.encode() + b"\r" for _, answer in MINIMAL_CYCLE[:9]))
            term.wait_for(lambda t: graph_cells(t.rows()) >= 50, label="the graph as symbols")
            self.assertNotIn(b"\x1b_Ga=T", bytes(term.raw))
            term.wait_for(lambda t: b"\x1b_Ga=T" in t.raw, label="the graph as a kitty image")
            term.send_line("")
            term.wait_for(lambda t: prompt_waiting(t.rows(), t.cursor(), MINIMAL_CYCLE[10][0]),
                          label="the interval question")
            raw = bytes(term.raw)
            self.assertIn(b"\x1b_Ga=d", raw[raw.rfind(b"\x1b_Ga=T"):])  # the image taken away
            term.send(b"\x03")
            self.assertEqual(term.wait_exit(), 255)

    def test_the_terminals_colour_0_is_the_pictures_black(self):
        # A sixel terminal whose colour 0 is Konsole's charcoal: the picture's
        # black register says 14 % 15 % 15 % (35, 38, 39 of 255).
        with Pyte(80, 25, da1="62;4", pixels=(800, 500), colour0="rgb:2323/2626/2727") as term:
            for prompt, answer in MINIMAL_CYCLE[:9]:
                term.wait_for(lambda t, p=prompt: prompt_waiting(t.rows(), t.cursor(), p), label=repr(prompt))
                term.send_line(answer)
            term.wait_for(lambda t: b"\x1bP0;1;0q" in t.raw and b"\x1b\\" in t.raw[t.raw.rfind(b"\x1bP0;1;0q"):],
                          label="the sixel picture")
            raw = bytes(term.raw)
            sixel = raw[raw.rfind(b"\x1bP0;1;0q"):]
            registers = dict((int(n), (int(r), int(g), int(b)))
                             for n, r, g, b in re.findall(rb"#(\d+);2;(\d+);(\d+);(\d+)", sixel))
            self.assertEqual(registers.get(0), (14, 15, 15))
            self.assertNotIn((0, 0, 0), registers.values())
            self.assertNotIn("rgb:", term.text())
            term.send(b"\x03")
            self.assertEqual(term.wait_exit(), 255)

    def test_tmux_without_its_passthrough_draws_symbols(self):
        with Tmux(80, 25) as term:
            run_script(term, MINIMAL_CYCLE[:9])
            term.wait_for(lambda t: graph_cells(t.rows()) >= 50, label="the graph in symbols")
            run_script(term, MINIMAL_CYCLE[9:] + [(CLOSING_QUESTION, "n")])
            self.assertEqual(term.wait_exit(), 0)


if __name__ == "__main__":
    unittest.main(verbosity=2)
