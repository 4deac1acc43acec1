#!/usr/bin/python3
"""The size of the pixel picture in a terminal that tells its cell, and in
one whose sizes cannot be believed: a pseudo-terminal whose kernel size says
80 x 25 cells in 80 x 25 pixels, answering the program's queries as kitty or
as a sixel terminal with cells of 1 x 1 pixel (CSI 4 ; 25 ; 80 t, CSI 6 ; 1
; 1 t) and, for sixel, a largest picture of 65535 x 1 (XTSMGRAPHICS). Such a
terminal gets the graph of a terminal that told nothing (the assumed cell of
8 x 16): kitty the 640 x 480 frame over 64 x 24 cells, sixel 512 x 384
pixels; one whose kernel size tells cells of 9 x 19 gets its block's own
pixels, also when it says its largest picture is 65535 x 1."""

import base64
import os
import re
import struct
import sys
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from needs import require  # noqa: E402

require("pexpect", "pyte")

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from harness import CLOSING_QUESTION, MINIMAL_CYCLE, Pyte, prompt_waiting  # noqa: E402

MODIFICARE = "Vuoi modificare l'intervallo di tempo (S/N) ? : "

# What a terminal of 1 x 1 pixel cells says: its text area of 80 x 25
# pixels, its cell of 1 x 1 (and, for sixel, its largest picture 65535 x 1).
ONE_PIXEL_CELLS = b"\x1b[6;1;1t"
ONE_PIXEL_HIGH_PICTURES = b"\x1b[?2;0;65535;1S"

_KITTY = re.compile(rb"\x1b_G([^;\x1b]*);([^\x1b]*)\x1b\\")
_SIXEL = re.compile(rb'\x1bP0;1;0q"1;1;(\d+);(\d+)')


def kitty_picture(raw):
    """The kitty image sent: (columns, rows) it is shown over, and the PNG's
    width and height; None before it is whole."""
    start = raw.find(b"\x1b_Ga=T")
    if start < 0:
        return None
    payload, cells = b"", None
    for m in _KITTY.finditer(raw, start):
        keys = dict(kv.split(b"=", 1) for kv in m.group(1).split(b","))
        if cells is None:
            cells = (int(keys[b"c"]), int(keys[b"r"]))
        payload += m.group(2)
        if keys.get(b"m") == b"0":
            png = base64.b64decode(payload)
            assert png[:8] == b"\x89PNG\r\n\x1a\n" and png[12:16] == b"IHDR"
            return cells, struct.unpack(">II", png[16:24])
    return None


def sixel_picture(raw):
    """The sixel picture's width and height (its raster attributes); None
    before it comes."""
    m = _SIXEL.search(raw[raw.find(b"\x1b[c"):])
    return (int(m.group(1)), int(m.group(2))) if m else None


class CellSizesTest(unittest.TestCase):
    """The pixel picture's size by what the terminal tells of its cell."""

    def picture(self, read, **answers):
        """Runs one cycle to the graph in a pyte terminal answering as
        `answers` say; returns what `read` finds in the output once it finds
        something, and checks the program ends with 0."""
        with Pyte(80, 25, **answers) as term:
            for prompt, answer in MINIMAL_CYCLE[:9]:
                term.wait_for(lambda t, p=prompt: prompt_waiting(t.rows(), t.cursor(), p), label=repr(prompt))
                term.send_line(answer)
            term.wait_for(lambda t: read(bytes(t.raw)) is not None, label="the picture")
            found = read(bytes(term.raw))
            term.send_line("")
            for prompt, answer in ((MODIFICARE, "n"), (CLOSING_QUESTION, "n")):
                term.wait_for(lambda t, p=prompt: prompt_waiting(t.rows(), t.cursor(), p), label=repr(prompt))
                term.send_line(answer)
            self.assertEqual(term.wait_exit(), 0)
        return found

    def test_kitty_of_one_pixel_cells_gets_the_frame_over_cells_of_the_assumed_shape(self):
        found = self.picture(kitty_picture, kitty=True, window_pixels=(80, 25), pixels=(80, 25),
                             replies=ONE_PIXEL_CELLS)
        self.assertEqual(found, ((64, 24), (640, 480)))

    def test_sixel_of_one_pixel_cells_gets_the_picture_of_the_assumed_cell(self):
        found = self.picture(sixel_picture, da1="62;4;22", window_pixels=(80, 25), pixels=(80, 25),
                             replies=ONE_PIXEL_CELLS + ONE_PIXEL_HIGH_PICTURES)
        self.assertEqual(found, (512, 384))

    def test_the_kernels_cell_when_it_is_believed(self):
        # 720 x 475 pixels for 80 x 25 cells: cells of 9 x 19, the block
        # above the last row 68 x 24 cells, 612 x 456 pixels.
        self.assertEqual(self.picture(kitty_picture, kitty=True, window_pixels=(720, 475)), ((68, 24), (612, 456)))
        self.assertEqual(self.picture(sixel_picture, da1="62;4;22", window_pixels=(720, 475)), (612, 456))

    def test_a_largest_picture_one_pixel_high_is_no_limit(self):
        # The cells of 9 x 19 believed, the largest picture of 65535 x 1 not:
        # the block's own pixels, not a graph one row high.
        self.assertEqual(self.picture(sixel_picture, da1="62;4;22", window_pixels=(720, 475),
                                      replies=ONE_PIXEL_HIGH_PICTURES), (612, 456))


if __name__ == "__main__":
    unittest.main(verbosity=2)
