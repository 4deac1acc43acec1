"""Driving the browser edition in headless Chromium for the browser tests.

    with Page() as page:
        page.open(640, 480)              # CSS pixels, device scale 1
        page.wait_idle()
        page.type_line("2")
        rows = page.rows()               # the text screen, as the page shows it

The page (ANTI_WEB_DIR, the built folder) is served on 127.0.0.1 by an HTTP
server of this process on a free port, which notes every request; Chromium
(Debian's, through chromedriver and python3-selenium) runs headless with a
fresh profile and without any of its own network traffic. Keys are typed as
real key events into the page. The window's size and device scale are set
through the DevTools protocol (Emulation.setDeviceMetricsOverride), which
is also how a resize is done.

The native side of a comparison: `transcript(lines)` runs the terminal
program with its input and output pipes (each screen as plain text after a
form-feed line) and `native_graphs(lines)` the same lines through
tests/browser/graph_dump, which writes every graph shown as a 640 x 480 PGM
of palette indices and PPMs of their colours, at 640 x 480 and at the sizes
asked for.

Environment: ANTI_WEB_DIR, ANTI_BINARY (the terminal program),
ANTI_GRAPH_DUMP, ANTI_RESOURCE_DIR (the folder of the driver and the font).
"""

import base64
import functools
import http.server
import math
import os
import shutil
import subprocess
import sys
import tempfile
import threading
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))
from harness import run_piped, transcript_pages  # noqa: E402

WEB_DIR = os.environ.get("ANTI_WEB_DIR", "")
GRAPH_DUMP = os.environ.get("ANTI_GRAPH_DUMP", "")
RESOURCES = os.environ.get("ANTI_RESOURCE_DIR", "")
CHROMIUM = os.environ.get("ANTI_CHROMIUM", "/usr/bin/chromium")
CHROMEDRIVER = os.environ.get("ANTI_CHROMEDRIVER", "/usr/bin/chromedriver")

TIMEOUT = 15.0
FRAME_WIDTH, FRAME_HEIGHT = 640, 480

ENDED_NORMALLY = "Il programma è terminato."
ENDED_BY_BREAK = "Il programma è stato interrotto con Ctrl\u2011C."
ENDED_WITHOUT_GRAPHICS = "Il programma è terminato: la grafica non è disponibile."


# ---- The native program ---------------------------------------------------------

def transcript(lines):
    """The terminal program's screens for these typed lines: (exit code,
    list of pages, each a list of rows)."""
    code, out, err = run_piped(lines)
    return code, transcript_pages(out)


def read_netpbm(path):
    """(magic, width, height, maxval, pixel bytes) of a binary PGM or PPM."""
    with open(path, "rb") as f:
        data = f.read()
    fields = []
    pos = 0
    while len(fields) < 4:
        while data[pos:pos + 1].isspace():
            pos += 1
        start = pos
        while not data[pos:pos + 1].isspace():
            pos += 1
        fields.append(data[start:pos])
    pos += 1  # the one whitespace byte after maxval
    return fields[0].decode(), int(fields[1]), int(fields[2]), int(fields[3]), data[pos:]


def native_graphs(lines, sizes=()):
    """The graphs the native program shows for these lines, in order, each a
    dict: "indices", 640 x 480 bytes of palette indices; "rgb", their colours
    (3 bytes each); and for each (width, height) of `sizes`, the colours of
    the graph drawn at that size."""
    folder = tempfile.mkdtemp(prefix="anti-graphs-")
    try:
        data = "".join(line + "\n" for line in lines).encode("ascii")
        subprocess.run([GRAPH_DUMP, folder] + ["%dx%d" % size for size in sizes], input=data,
                       cwd=RESOURCES or None, check=False, capture_output=True, timeout=TIMEOUT)
        graphs = []
        n = 1
        while os.path.exists(os.path.join(folder, "graph-%d.pgm" % n)):
            stem = os.path.join(folder, "graph-%d" % n)
            _, w, h, _, indices = read_netpbm(stem + ".pgm")
            assert (w, h) == (FRAME_WIDTH, FRAME_HEIGHT)
            graph = {"indices": indices, "rgb": read_netpbm(stem + ".ppm")[4]}
            for width, height in sizes:
                _, w, h, _, rgb = read_netpbm("%s-%dx%d.ppm" % (stem, width, height))
                assert (w, h) == (width, height)
                graph[(width, height)] = rgb
            graphs.append(graph)
            n += 1
        return graphs
    finally:
        shutil.rmtree(folder, ignore_errors=True)


# ---- The page's server --------------------------------------------------------------

class _Server:
    """The built page on 127.0.0.1, a free port; `requests` lists every path asked for."""

    def __init__(self, directory):
        self.requests = []
        requests = self.requests

        class Handler(http.server.SimpleHTTPRequestHandler):
            extensions_map = dict(http.server.SimpleHTTPRequestHandler.extensions_map,
                                  **{".wasm": "application/wasm", ".js": "text/javascript"})

            def log_message(self, *args):
                pass

            def do_GET(self):
                requests.append(self.path)
                super().do_GET()

            def end_headers(self):
                self.send_header("Cache-Control", "no-store")
                super().end_headers()

        self.httpd = http.server.ThreadingHTTPServer(("127.0.0.1", 0),
                                                     functools.partial(Handler, directory=directory))
        self.port = self.httpd.server_address[1]
        self.thread = threading.Thread(target=self.httpd.serve_forever, daemon=True)
        self.thread.start()

    def close(self):
        self.httpd.shutdown()
        self.httpd.server_close()


# ---- The browser --------------------------------------------------------------------

def chromium_options(profile):
    from selenium import webdriver
    options = webdriver.ChromeOptions()
    options.binary_location = CHROMIUM
    arguments = ["--headless=new", "--disable-gpu", "--disable-background-networking",
                 "--disable-component-update", "--disable-sync", "--no-first-run",
                 "--disable-default-apps", "--disable-extensions", "--mute-audio",
                 "--user-data-dir=" + profile, "--window-size=1400,1000",
                 # No name but the page's own 127.0.0.1 is looked up: the
                 # first tab's new-tab page would try for the search
                 # engine's, out on the network, and keep the first command
                 # waiting seconds for it.
                 "--host-resolver-rules=MAP * ~NOTFOUND, EXCLUDE 127.0.0.1"]
    if os.geteuid() == 0:
        arguments.append("--no-sandbox")
    for argument in arguments:
        options.add_argument(argument)
    return options


class ScriptError(AssertionError):
    pass


class Page:
    """The page in a fresh headless Chromium."""

    def __init__(self):
        from selenium import webdriver
        from selenium.webdriver.chrome.service import Service
        if not WEB_DIR or not os.path.exists(os.path.join(WEB_DIR, "index.html")):
            raise RuntimeError("ANTI_WEB_DIR does not hold the built page: %r" % WEB_DIR)
        self.server = _Server(WEB_DIR)
        self.profile = tempfile.mkdtemp(prefix="anti-chromium-")
        try:
            self.driver = webdriver.Chrome(service=Service(CHROMEDRIVER), options=chromium_options(self.profile))
        except Exception:
            self.server.close()
            shutil.rmtree(self.profile, ignore_errors=True)
            raise
        self.url = "http://127.0.0.1:%d/" % self.server.port

    def close(self):
        try:
            self.driver.quit()
        finally:
            self.server.close()
            shutil.rmtree(self.profile, ignore_errors=True)

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()

    # -- the window

    def set_size(self, width, height, scale=1, mobile=False):
        """The viewport in CSS pixels and the device pixel ratio."""
        self.driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", {
            "width": width, "height": height, "deviceScaleFactor": scale, "mobile": mobile})

    def open(self, width=800, height=600, scale=1, mobile=False, display=False, address=""):
        """Load the page at this size (with `display`, the size of the
        program's area below the page's fields) and wait for the program's
        first wait. `address` is added to the page's address (a "#F1=...")."""
        self.set_size(width, height, scale, mobile)
        self.driver.get(self.url + address)
        self.wait_for("window.antitrasformate && antitrasformate.idle()", "the first screen")
        if display:
            self.fit_display(width, height, scale, mobile)

    def display_size(self):
        """(width, height) in CSS pixels of the program's area."""
        return self.js("const r = document.getElementById('display').getBoundingClientRect();"
                       "return [r.width, r.height];")

    def fit_display(self, width, height, scale=1, mobile=False):
        """A window whose program area is width x height CSS pixels (its
        height may be a fraction of a pixel more: the fields above are
        text; the save buttons may stand beside it)."""
        def fits(shown):
            return shown[0] == width and height <= shown[1] < height + 1

        for _ in range(6):
            shown = self.display_size()
            if fits(shown):
                break
            window_width, window_height = self.js("return [innerWidth, innerHeight];")
            window_width = int(round(window_width + width - shown[0]))
            window_height = int(math.ceil(window_height + height - shown[1]))
            self.set_size(window_width, window_height, scale, mobile)
            self.wait_for("innerWidth === %d && innerHeight === %d" % (window_width, window_height))
            self.js("return new Promise(r => requestAnimationFrame(() => requestAnimationFrame(r)));")
        if not fits(self.display_size()):
            raise ScriptError("the program's area is %r, not %r" % (self.display_size(), [width, height]))

    def js(self, script, *args, asynchronous=False):
        if asynchronous:
            return self.driver.execute_async_script(script, *args)
        return self.driver.execute_script(script, *args)

    def wait_for(self, expression, label=None, timeout=TIMEOUT):
        """Poll a JS expression until it is true."""
        deadline = time.monotonic() + timeout
        while True:
            if self.js("return !!(%s);" % expression):
                return
            if time.monotonic() > deadline:
                raise ScriptError("timed out waiting for %s; the page shows:\n%s"
                                  % (label or expression, "\n".join(self.rows())))
            time.sleep(0.01)

    # -- keys

    def _actions(self):
        from selenium.webdriver.common.action_chains import ActionChains
        return ActionChains(self.driver, duration=0)

    def type_text(self, text):
        """Type characters as key events and wait until the program has
        taken every key and waits again."""
        before = self.js("return antitrasformate.keysIn;")
        self._actions().send_keys(text).perform()
        self.wait_taken(before + len(text))

    def press(self, key, count=1):
        """A named key (selenium Keys), count times."""
        before = self.js("return antitrasformate.keysIn;")
        self._actions().send_keys(key * count).perform()
        self.wait_taken(before + count)

    def type_line(self, text):
        from selenium.webdriver.common.keys import Keys
        self.type_text(text + Keys.ENTER)

    def ctrl_c(self):
        from selenium.webdriver.common.keys import Keys
        self._actions().key_down(Keys.CONTROL).send_keys("c").key_up(Keys.CONTROL).perform()

    def alt_key(self, letter):
        """Alt and a letter: the page's own keys (they reach no program)."""
        from selenium.webdriver.common.keys import Keys
        self._actions().key_down(Keys.ALT).send_keys(letter).key_up(Keys.ALT).perform()

    def wait_taken(self, keys_in):
        self.wait_for("antitrasformate.keysIn >= %d && (antitrasformate.state !== 'running' || "
                      "(antitrasformate.keysTaken === antitrasformate.keysIn && antitrasformate.idle()))"
                      % keys_in, "the program to take %d keys" % keys_in)

    def restart(self):
        """Start the program again in the page and wait for its first screen."""
        runs = self.js("return antitrasformate.runs;")
        self.js("antitrasformate.restart();")
        self.wait_for("antitrasformate.runs === %d && antitrasformate.idle()" % (runs + 1), "the new start")

    def wait_idle(self):
        self.wait_for("antitrasformate.idle()", "the program to wait for a key")

    def wait_ended(self):
        self.wait_for("antitrasformate.state === 'ended'", "the end of the program")
        return self.js("return antitrasformate.exitCode;")

    # -- what the page shows

    def rows(self):
        """The 25 rows of the text screen as the page holds them."""
        return self.js("return Array.from(document.getElementById('screen').children, r => r.textContent);")

    def screen_rows(self):
        """The rows as a transcript writes them: blanks at the ends cut,
        empty rows at the end left out."""
        rows = [r.rstrip(" ") for r in self.rows()]
        while rows and not rows[-1]:
            rows.pop()
        return rows

    def graph_shown(self):
        return self.js("return antitrasformate.graphShown();")

    def frame(self):
        """The last graph as the program handed it: 640 x 480 palette indices."""
        data = self.js("return antitrasformate.frame();")
        return base64.b64decode(data) if data is not None else None

    def canvas(self):
        """(width, height, RGBA bytes) of the canvas as drawn."""
        width, height, data = self.js("""
            const c = document.getElementById('graph');
            const d = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
            let text = '';
            for (let i = 0; i < d.length; i += 0x8000) text += String.fromCharCode.apply(null, d.subarray(i, i + 0x8000));
            return [c.width, c.height, btoa(text)];""")
        return width, height, base64.b64decode(data)

    def shown_mismatches(self):
        """How many device pixels of a screenshot, where the canvas stands,
        differ from the canvas's own pixels: 0 when the browser shows the
        canvas unscaled and unsmoothed."""
        shot = self.driver.execute_cdp_cmd("Page.captureScreenshot", {"format": "png"})["data"]
        return self.js("""
            const done = arguments[arguments.length - 1];
            const c = document.getElementById('graph');
            const picture = new Image();
            picture.onload = () => {
              const ratio = devicePixelRatio;
              const r = c.getBoundingClientRect();
              const x = Math.round(r.left * ratio), y = Math.round(r.top * ratio);
              const shot = new OffscreenCanvas(picture.width, picture.height).getContext('2d');
              shot.drawImage(picture, 0, 0);
              const seen = shot.getImageData(x, y, c.width, c.height).data;
              const drawn = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
              let bad = 0;
              for (let i = 0; i < drawn.length; i += 4) {
                if (seen[i] !== drawn[i] || seen[i + 1] !== drawn[i + 1] || seen[i + 2] !== drawn[i + 2]) bad += 1;
              }
              done(bad);
            };
            picture.src = 'data:image/png;base64,' + arguments[0];""", shot, asynchronous=True)

    def message(self):
        """The line at the bottom, or None while it is hidden."""
        return self.js("const s = document.getElementById('status');"
                       "return s.hidden ? null : document.getElementById('message').textContent;")

    def screenshot(self, path):
        data = self.driver.execute_cdp_cmd("Page.captureScreenshot", {"format": "png"})["data"]
        with open(path, "wb") as f:
            f.write(base64.b64decode(data))

    def requests(self):
        return list(self.server.requests)

    def play(self, lines):
        """Type the lines one by one; before each, note what is shown: a
        ("text", rows) or a ("graph", frame indices, canvas) step. Returns the
        steps, the last one the screen after the program has ended."""
        steps = []
        for line in lines:
            self.wait_idle()
            if self.graph_shown():
                steps.append(("graph", self.frame(), self.canvas()))
            else:
                steps.append(("text", self.screen_rows()))
            self.type_line(line)
        self.wait_ended()
        steps.append(("text", self.screen_rows()))
        return steps


def canvas_mismatches(canvas, rgb, size=(FRAME_WIDTH, FRAME_HEIGHT)):
    """How many pixels of the canvas differ from the colours `rgb` (3 bytes
    a pixel) of an image of `size`; the canvas must be of that size."""
    width, height, rgba = canvas
    if (width, height) != tuple(size):
        raise AssertionError("the canvas is %d x %d, not %d x %d" % (width, height, size[0], size[1]))
    expected = bytearray(width * height * 4)
    for channel in range(3):
        expected[channel::4] = rgb[channel::3]
    expected[3::4] = b"\xff" * (width * height)
    if bytes(expected) == rgba:
        return 0
    return sum(1 for i in range(0, len(expected), 4) if expected[i:i + 4] != rgba[i:i + 4])
