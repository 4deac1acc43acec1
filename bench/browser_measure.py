#!/usr/bin/python3
"""Figures of the browser edition, in headless Chromium on this machine.

    /usr/bin/python3 bench/browser_measure.py [PAGE_DIR [SHOT_DIR]]

PAGE_DIR is the built page (default build/web); SHOT_DIR, where the
screenshots go (default build/screenshots). It prints:

- the size of each file of the page and of all of them, compressed with
  gzip -9;
- from opening the page (navigation start) to the first screen drawn, and
  to the first paint, over several fresh loads served from localhost;
- from a key's event to its echo in the page, and to the next frame;
- from the Enter after the final instant to the graph on the canvas, and to
  the next frame;
- from a paste of 128 KiB and of 1 MiB into a prompt to the program waiting
  again with every key taken, and how often the browser had its turn
  meanwhile;

and takes screenshots at a laptop size (1366 x 768) and a phone size (390 x
844 at device scale 3), of a text screen and of a graph each.
"""
import gzip
import os
import statistics
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
sys.path.insert(0, os.path.join(ROOT, "tests", "browser"))
sys.path.insert(0, os.path.join(ROOT, "tests", "e2e"))
os.environ.setdefault("ANTI_WEB_DIR", os.path.join(ROOT, "build", "web"))
if len(sys.argv) > 1:
    os.environ["ANTI_WEB_DIR"] = os.path.abspath(sys.argv[1])
SHOTS = os.path.abspath(sys.argv[2]) if len(sys.argv) > 2 else os.path.join(ROOT, "build", "screenshots")

import page as browser  # noqa: E402
from test_session import SESSION  # noqa: E402

LINES = [answer for _, answer, _ in SESSION]
LOADS = 10
ECHOES = 40
GRAPH_LOADS = 5

# Up to the complex-pair page of function 1: the introduction, the count, the
# ten answers of function 1, the six of function 2, the first listing page.
TO_PAIR_PAGE = LINES[:1 + 1 + 10 + 5 + 1]
FINAL_INSTANT = LINES.index("10")

INSTRUMENT = """
window.__timings = [];
const screen = document.getElementById('screen');
const canvas = document.getElementById('graph');
let pending = null;
window.addEventListener('keydown', (e) => { pending = {key: e.key, event: e.timeStamp}; }, true);
const done = (what) => {
  if (!pending || pending[what] !== undefined) return;
  const p = pending;
  p[what] = performance.now();
  pending = null;
  requestAnimationFrame(() => { p.frame = performance.now(); window.__timings.push(p); });
};
new MutationObserver(() => done('drawn')).observe(screen, {subtree: true, childList: true, characterData: true});
new PerformanceObserver((list) => {
  for (const entry of list.getEntries()) if (entry.name === 'antitrasformate-graph') done('drawn');
}).observe({type: 'mark'});
"""


def key_event(page, key, text, code, key_code):
    for kind in ("keyDown", "keyUp"):
        event = {"type": kind, "key": key, "code": code, "windowsVirtualKeyCode": key_code}
        if kind == "keyDown" and text:
            event["text"] = text
        page.driver.execute_cdp_cmd("Input.dispatchKeyEvent", event)


def type_char(page, ch):
    upper = ch.upper()
    code = "Digit" + ch if ch.isdigit() else "Key" + upper
    key_event(page, ch, ch, code, ord(upper))


def press_enter(page):
    key_event(page, "Enter", "\r", "Enter", 13)


def timings(page):
    page.wait_for("window.__timings.length > 0 && window.__timings[window.__timings.length - 1].frame !== undefined")
    return page.js("const t = window.__timings; window.__timings = []; return t;")


def figure(values):
    return "median %.2f ms, max %.2f ms (%d)" % (statistics.median(values), max(values), len(values))


def sizes(folder):
    print("Page files, gzip -9:")
    total_raw = total_gz = 0
    for name in sorted(os.listdir(folder)):
        # The .gz copies beside the files are those files, compressed.
        if name.endswith(".gz") or not os.path.isfile(os.path.join(folder, name)):
            continue
        with open(os.path.join(folder, name), "rb") as f:
            data = f.read()
        packed = len(gzip.compress(data, compresslevel=9))
        total_raw += len(data)
        total_gz += packed
        print("  %-24s %8d bytes  %8d compressed" % (name, len(data), packed))
    print("  %-24s %8d bytes  %8d compressed (%.1f KB)" % ("all", total_raw, total_gz, total_gz / 1024))


def first_screen():
    screens, paints = [], []
    for _ in range(LOADS):
        with browser.Page() as page:
            page.open(1366, 768)
            screens.append(page.js("return performance.getEntriesByName('antitrasformate-first-screen')[0].startTime;"))
            page.wait_for("performance.getEntriesByName('first-contentful-paint').length > 0")
            paints.append(page.js("return performance.getEntriesByName('first-contentful-paint')[0].startTime;"))
    print("Opening the page -> first screen drawn:  " + figure(screens))
    print("Opening the page -> first contentful paint: " + figure(paints))


def shoot(page, name):
    os.makedirs(SHOTS, exist_ok=True)
    # With the blinking prompt lit.
    page.wait_for("!document.getElementById('screen').classList.contains('blink-off')")
    page.js("return new Promise(r => requestAnimationFrame(() => requestAnimationFrame(r)));")
    path = os.path.join(SHOTS, name)
    page.screenshot(path)
    print("  screenshot " + path)


def graph_time(page, final_instant):
    """From the Enter after the final instant to the graph on the canvas, and
    to the next frame."""
    page.type_text(final_instant)
    timings(page)
    press_enter(page)
    page.wait_for("antitrasformate.graphShown() && antitrasformate.idle()")
    t = timings(page)[-1]
    return t["drawn"] - t["event"], t["frame"] - t["event"]


def session_figures():
    from selenium.webdriver.common.keys import Keys
    drawn, frames = [], []
    cold, cold_frames, warm, warm_frames = [], [], [], []
    for load in range(GRAPH_LOADS):
        with browser.Page() as page:
            page.open(1366, 768)
            page.js(INSTRUMENT)
            for line in LINES[:FINAL_INSTANT]:
                page.type_line(line)
            if load == 0:
                # The echo of single keys at the final instant's prompt, each taken back.
                for _ in range(ECHOES):
                    before = page.js("return antitrasformate.keysIn;")
                    type_char(page, "7")
                    page.wait_taken(before + 1)
                    t = timings(page)[-1]
                    drawn.append(t["drawn"] - t["event"])
                    frames.append(t["frame"] - t["event"])
                    page.press(Keys.BACKSPACE)
                    timings(page)
            # The first graph of the page, then the same again over other intervals.
            for n, final_instant in enumerate(["10", "5", "8", "12"]):
                if n > 0:
                    page.type_line("")
                    page.type_line("s")
                to_canvas, to_frame = graph_time(page, final_instant)
                (cold if n == 0 else warm).append(to_canvas)
                (cold_frames if n == 0 else warm_frames).append(to_frame)
    print("Key event -> echo in the page:       " + figure(drawn))
    print("Key event -> next frame:             " + figure(frames))
    print("Enter after the final instant -> graph on the canvas (1024 x 768), first graph of the page: " + figure(cold))
    print("  ... -> next frame: " + figure(cold_frames))
    print("Enter after the final instant -> graph on the canvas, later graphs: " + figure(warm))
    print("  ... -> next frame: " + figure(warm_frames))


PASTE = """
const done = arguments[arguments.length - 1];
const turns = [];
const timer = setInterval(() => turns.push(antitrasformate.keysTaken), 0);
const t0 = performance.now();
const data = new DataTransfer();
data.setData('text/plain', '7'.repeat(arguments[0]));
document.getElementById('keys').dispatchEvent(
  new ClipboardEvent('paste', {clipboardData: data, bubbles: true, cancelable: true}));
const handled = performance.now() - t0;
(function wait() {
  if (!antitrasformate.idle()) { setTimeout(wait, 1); return; }
  clearInterval(timer);
  done([handled, performance.now() - t0, turns.length]);
})();
"""


def paste_figures():
    from selenium.webdriver.common.keys import Keys
    with browser.Page() as page:
        page.open(1366, 768)
        page.type_line("")
        for size in (1 << 17, 1 << 20):
            handled, taken, turns = page.js(PASTE, size, asynchronous=True)
            print("Paste of %d characters into a prompt: handler %.1f ms, every key taken %.0f ms, "
                  "%d turns of the browser meanwhile" % (size, handled, taken, turns))
            page._actions().send_keys(Keys.ESCAPE).perform()
            page.wait_idle()


def screenshots():
    for label, width, height, scale, mobile in [("laptop", 1366, 768, 1, False), ("phone", 390, 844, 3, True)]:
        with browser.Page() as page:
            page.open(width, height, scale, mobile)
            for line in TO_PAIR_PAGE:
                page.type_line(line)
            shoot(page, label + "-text.png")
            for line in LINES[len(TO_PAIR_PAGE):FINAL_INSTANT + 1]:
                page.type_line(line)
            page.wait_for("antitrasformate.graphShown()")
            shoot(page, label + "-graph.png")


def main():
    sizes(os.environ["ANTI_WEB_DIR"])
    first_screen()
    session_figures()
    paste_figures()
    screenshots()


if __name__ == "__main__":
    main()
