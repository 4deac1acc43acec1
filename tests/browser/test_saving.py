#!/usr/bin/python3
"""The page's save buttons and keys, in the whole two-function session of
the end-to-end tests: at each graph "Salva grafico" (the button) and "Salva
dati" (the first time the button, the second Alt+D) save files equal to
those the terminal program writes with --png (decoded: the same pixels as
the native graph drawn at 1280 x 960) and --csv (byte for byte); at the end
"Salva sessione" (Alt+S) saves the terminal program's transcript of the
same lines, byte for byte. The graph's buttons are there from the first
graph on: the last graph can be saved after it was closed too."""
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import time
import unittest
import zlib

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from needs import require  # noqa: E402

require("selenium")

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))
from page import RESOURCES, TIMEOUT, Page, native_graphs  # noqa: E402
from harness import BINARY, ENV  # noqa: E402
from test_session import SESSION  # noqa: E402

LINES = [answer for _, answer, _ in SESSION]
KEPT = (1280, 960)


def shortest_text(value):
    """The text of a sample in the CSV: "%.15g", or more digits up to 17
    until it reads back to the same double."""
    for digits in (15, 16, 17):
        text = "%.*g" % (digits, value)
        if float(text) == value:
            return text
    return text


def decode_png_rgb(data):
    """(width, height, RGB bytes) of a PNG without interlacing: 8-bit RGB or
    RGBA (the browser's), or 4-bit palette (the terminal program's), every
    row filter undone."""
    assert data[:8] == b"\x89PNG\r\n\x1a\n"
    pos, packed, palette = 8, b"", b""
    while True:
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        pos += 12 + length
        if kind == b"IHDR":
            width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", body)
            assert (depth, colour) in ((8, 2), (8, 6), (4, 3)) and interlace == 0, (depth, colour, interlace)
        elif kind == b"PLTE":
            palette = body
        elif kind == b"IDAT":
            packed += body
        elif kind == b"IEND":
            break
    step = {2: 3, 6: 4, 3: 1}[colour]  # bytes a pixel, at least one
    stride = (width + 1) // 2 if colour == 3 else width * step
    raw = zlib.decompress(packed)
    out = bytearray()
    above = bytearray(stride)
    for y in range(height):
        filter_type = raw[y * (stride + 1)]
        row = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = row[i - step] if i >= step else 0
            b = above[i]
            c = above[i - step] if i >= step else 0
            if filter_type == 1:
                row[i] = (row[i] + a) & 255
            elif filter_type == 2:
                row[i] = (row[i] + b) & 255
            elif filter_type == 3:
                row[i] = (row[i] + (a + b) // 2) & 255
            elif filter_type == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                row[i] = (row[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        if colour == 3:
            for x in range(width):
                index = row[x // 2] >> 4 if x % 2 == 0 else row[x // 2] & 15
                out += palette[3 * index:3 * index + 3]
        else:
            out += row if step == 3 else bytes(row[k] for k in range(stride) if k % 4 != 3)
        above = row
    return width, height, bytes(out)


class Saving(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.native = tempfile.mkdtemp(prefix="anti-native-")
        data = "".join(line + "\n" for line in LINES).encode()
        done = subprocess.run([BINARY, "--png", os.path.join(cls.native, "g.png"),
                               "--csv", os.path.join(cls.native, "d.csv")],
                              input=data, capture_output=True, cwd=RESOURCES, env=ENV, timeout=TIMEOUT)
        cls.native_code, cls.native_transcript = done.returncode, done.stdout
        cls.graphs = native_graphs(LINES, [KEPT])
        cls.downloads = tempfile.mkdtemp(prefix="anti-downloads-")
        cls.hidden_before_graphs = []
        cls.shown_at_graphs = []
        cls.shown_after_graphs = []
        with Page() as page:
            page.driver.execute_cdp_cmd("Page.setDownloadBehavior",
                                        {"behavior": "allow", "downloadPath": cls.downloads})
            page.open(640, 480)
            graphs = 0
            for line in LINES:
                page.wait_idle()
                buttons = page.js("return ['save-graph', 'save-data'].map(b => !document.getElementById(b).hidden);")
                if page.graph_shown():
                    graphs += 1
                    cls.shown_at_graphs.append(buttons)
                    page.js("document.getElementById('save-graph').click();")
                    cls.wait_file("antitrasformate-grafico-%d.png" % graphs)
                    if graphs == 1:
                        page.js("document.getElementById('save-data').click();")
                    else:
                        page.alt_key("d")
                    cls.wait_file("antitrasformate-dati-%d.csv" % graphs)
                else:
                    (cls.hidden_before_graphs if graphs == 0 else cls.shown_after_graphs).append(buttons)
                page.type_line(line)
            page.wait_ended()
            page.alt_key("s")
            cls.wait_file("antitrasformate-sessione.txt")

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.native, ignore_errors=True)
        shutil.rmtree(cls.downloads, ignore_errors=True)

    @classmethod
    def wait_file(cls, name):
        path = os.path.join(cls.downloads, name)
        deadline = time.monotonic() + TIMEOUT
        while not os.path.exists(path):
            if time.monotonic() > deadline:
                raise AssertionError("%s was not saved; the folder holds %s" % (name, os.listdir(cls.downloads)))
            time.sleep(0.02)

    def read(self, folder, name):
        with open(os.path.join(folder, name), "rb") as f:
            return f.read()

    def test_the_graphs_buttons_are_there_from_the_first_graph_on(self):
        self.assertEqual(self.shown_at_graphs, [[True, True]] * 2)
        self.assertEqual({tuple(b) for b in self.hidden_before_graphs}, {(False, False)})
        self.assertEqual({tuple(b) for b in self.shown_after_graphs}, {(True, True)})

    def test_each_graph_is_saved_as_the_terminal_program_writes_it(self):
        self.assertEqual(self.native_code, 0)
        self.assertEqual(len(self.graphs), 2)
        for n, native_png, native_csv in ((1, "g.png", "d.csv"), (2, "g-2.png", "d-2.csv")):
            width, height, rgb = decode_png_rgb(self.read(self.downloads, "antitrasformate-grafico-%d.png" % n))
            self.assertEqual((width, height), KEPT)
            self.assertTrue(rgb == self.graphs[n - 1][KEPT], "graph %d: the saved picture differs" % n)
            # The terminal program's --png file: the same picture.
            width, height, rgb = decode_png_rgb(self.read(self.native, native_png))
            self.assertEqual((width, height), KEPT)
            self.assertTrue(rgb == self.graphs[n - 1][KEPT], "graph %d: the --png picture differs" % n)
            self.assert_same_samples(self.read(self.downloads, "antitrasformate-dati-%d.csv" % n),
                                     self.read(self.native, native_csv))

    def assert_same_samples(self, saved, native):
        """The same text but for the last digits of values that come from
        the exponential and the sine, whose last bit may differ between the
        browser's mathematics library and the system's. The digits are
        written by one rule in both (the fewest from 15 that read back to
        the very same double), so two equal doubles have the same text."""
        saved_rows = saved.decode().split("\n")
        native_rows = native.decode().split("\n")
        self.assertEqual(len(saved_rows), len(native_rows))
        self.assertEqual(saved_rows[0], native_rows[0])
        for a, b in zip(saved_rows[1:], native_rows[1:]):
            for text in (a.split(",") + b.split(",")) if a and b else []:
                self.assertEqual(text, shortest_text(float(text)), "the fewest digits from 15")
            if a == b:
                continue
            x, y = [float(v) for v in a.split(",")], [float(v) for v in b.split(",")]
            self.assertEqual(x[0], y[0], "the instants are the same")
            for u, v in zip(x[1:], y[1:]):
                self.assertAlmostEqual(u, v, delta=1e-13 * max(1.0, abs(v)))

    def test_the_session_is_saved_as_the_terminal_programs_transcript(self):
        self.assertEqual(self.read(self.downloads, "antitrasformate-sessione.txt"), self.native_transcript)


if __name__ == "__main__":
    unittest.main()
