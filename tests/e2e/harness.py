"""Driving the real binary for the end-to-end tests.

Three ways to run it:

  Tmux      the binary in a tmux pane (a real terminal emulator) on a private
            server socket, no configuration file, a given window size. The
            pane runs a small shell that records `stty -g` of the pane's tty
            before and after the program and writes the program's exit code
            to a file; the pane then stays open, so that the last screen can
            still be read. Keys go in with send-keys; the screen comes back
            with capture-pane (-e for colours). Optionally standard input is
            a pipe the test writes and closes.

  Pyte      the binary in a pseudo-terminal read by python3-pyte, which
            answers the terminal's queries the way the test asks (DA1 with or
            without sixel, a kitty graphics OK, window sizes in pixels) and
            keeps the raw output for inspection; blink is tracked here, as
            pyte has no field for it.

  run_piped standard input and output both pipes: transcript mode.

model_screens runs the program's own screen model on the same answers
(tests/e2e/screen_model): the screens a terminal must show, to compare with.

Every wait polls for what it expects, with a time-out, instead of sleeping.

    with Tmux(columns=80, rows=25) as term:
        run_script(term, MINIMAL_CYCLE + [(CLOSING_QUESTION, "N")])
        assert term.wait_exit() == 0
        assert term.stty_before() == term.stty_after()

Environment: ANTI_BINARY (the program), ANTI_RESOURCE_DIR (the directory it
runs in: the display driver and the font are read from there),
ANTI_SCREEN_MODEL (tests/e2e/screen_model).
"""

import itertools
import os
import re
import shlex
import shutil
import subprocess
import tempfile
import threading
import time

BINARY = os.path.abspath(os.environ["ANTI_BINARY"]) if os.environ.get("ANTI_BINARY") else ""
SCREEN_MODEL = os.environ.get("ANTI_SCREEN_MODEL", "")
RESOURCES = os.environ.get("ANTI_RESOURCE_DIR", "")
SANITIZED = os.environ.get("ANTI_SANITIZED", "").upper() in ("1", "ON", "TRUE", "YES")

# Waits are generous under the sanitizers.
DEFAULT_TIMEOUT = 30.0 if SANITIZED else 10.0

ENV = dict(os.environ, LANG="C.UTF-8", LC_ALL="C.UTF-8")
ENV.pop("TMUX", None)

_counter = itertools.count()

# ---- The dialogue, prompt by prompt ------------------------------------------

GRAPH = object()  # a step that waits for the graph instead of a prompt

INTRO_PROMPT = " Premi il tasto di INVIO per continuare ..."

# The introduction screen, row by row, as the terminal shows it.
INTRODUCTION = [
    ' RIVU "T. Varsoni",Pennafrio' + " " * 27 + "Indirizzo Elettrotecnico",
    "",
    " *******  PROGRAMMA PER IL TRACCIAMENTO DELLE FUNZIONI ANTITRASFORMATE  *******",
    "",
    " Le frazioni parziali che compongono la funzione in  S  da antitrasformare",
    " devono essere introdotte separatamente secondo i vari poli reali e i vari",
    " trinomi originanti le coppie di poli complessi coniugati :",
    "",
    "        Residuo",
    "-" * 23 + "       per i poli reali",
    " (S - PoloReale)^Grado",
    "",
    "        B*S + C",
    "-" * 23 + "       per i poli complessi coniugati",
    " (S^2 + M*S + N)^Grado",
    "",
    " Per ciascun polo reale sono da fornire i valori del  polo, del residuo e del",
    " grado derivante dalla molteplicit\u00e0 del polo.",
    " Per ciascuna coppia di poli complessi coniugati sono da fornire i valori dei",
    " coefficienti  M  ed  N  del trinomio, i valori  B  e  C  del residuo, il",
    " valore del grado derivante dalla molteplicit\u00e0 del trinomio.",
    " Si possono tracciare fino a due funzioni contemporaneamente.",
    "",
    INTRO_PROMPT,
]
CLOSING_QUESTION = "Vuoi continuare (S/N) ? : "

# The entry's prompts for the first term of each kind, and the closing line
# of every page of the listing.
DEG = "\u00b0"      # code page 437 byte 248
A_GRAVE = "\u00e0"  # code page 437 byte 133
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
PAGE_PROMPT = "Premi il tasto INVIO per continuare ..."

# One cycle with the least of functions: one real pole -1 of multiplicity 1
# with residue 1, no trinomial, final instant 1; the graph closed, the
# interval kept. The closing question is left to the caller.
MINIMAL_CYCLE = [
    (INTRO_PROMPT, ""),
    ("Quante funzioni vuoi graficizzare ? (1 o 2) : ", "1"),
    ("Quanti poli reali sono presenti ? ( < 6 ) : ", "1"),
    ("Valore 1\u00b0 polo reale : ", "-1"),
    ("Molteplicit\u00e0 : ", "1"),
    ("Residuo : ", "1"),
    ("Quanti trinomi originanti poli complessi sono presenti ? ( < 6 ) : ", "0"),
    ("Premi il tasto INVIO per continuare ...", ""),
    ("Istante finale ( > 0 [s] e <  1.000E+01 [s] ) : ", "1"),
    (GRAPH, ""),
    ("Vuoi modificare l'intervallo di tempo (S/N) ? : ", "n"),
]

# The same cycle as the lines of a piped input.
MINIMAL_CYCLE_LINES = [answer for _, answer in MINIMAL_CYCLE]


def graph_cells(rows):
    """How many cells of the rows hold braille or block symbols."""
    return sum(1 for row in rows for ch in row
               if "\u2800" <= ch <= "\u28ff" or "\u2580" <= ch <= "\u259f")


def prompt_waiting(rows, cursor, prompt):
    """True when the cursor stands right after `prompt` with nothing typed."""
    x, y = cursor
    if not 0 <= y < len(rows):
        return False
    line = rows[y].ljust(x)
    return line[:x].endswith(prompt) and line[x:].strip() == ""


class ScriptError(AssertionError):
    pass


def run_script(term, script, timeout=None):
    """Answer each prompt of the script in turn: wait until the program
    waits at the prompt, type the answer and Enter. GRAPH steps wait for a
    graph drawn in symbols (or, with `term.graph_shown`, whatever the
    terminal can tell) and press Enter. Returns the screens seen at each
    step."""
    seen = []
    for prompt, answer in script:
        if prompt is GRAPH:
            term.wait_for(lambda t: t.graph_shown(), timeout, label="the graph")
        else:
            term.wait_for(lambda t, p=prompt: prompt_waiting(t.rows(), t.cursor(), p), timeout,
                          label=repr(prompt))
        seen.append(term.rows())
        term.send_line(answer)
    return seen


# ---- tmux --------------------------------------------------------------------

class Tmux:
    """The binary in a tmux pane of the given size.

    stdin_pipe: standard input is a named pipe that the test writes with
    write_stdin() and closes with close_stdin(); standard output stays the
    pane's terminal.
    """

    def __init__(self, columns=80, rows=25, stdin_pipe=False, binary=None, cwd=None, env=None):
        self.dir = tempfile.mkdtemp(prefix="anti-e2e-")
        self.socket = "anti-e2e-%d-%d" % (os.getpid(), next(_counter))
        self.target = "anti"
        self.columns = columns
        self.rows_count = rows
        self._stdin = None
        binary = binary or BINARY
        cwd = cwd or RESOURCES or os.getcwd()
        if not binary:
            raise RuntimeError("ANTI_BINARY is not set")
        self.env = dict(ENV, **(env or {}))
        redirect = ""
        if stdin_pipe:
            self.fifo = os.path.join(self.dir, "stdin")
            os.mkfifo(self.fifo)
            redirect = " < " + shlex.quote(self.fifo)
        d = shlex.quote(self.dir)
        script = (
            "stty -g > {d}/stty.before\n"
            "cd {cwd} || exit 1\n"
            "{binary}{redirect}\n"
            "echo $? > {d}/rc.tmp\n"
            "stty -g > {d}/stty.after\n"
            "mv {d}/rc.tmp {d}/rc\n"
            "exec sleep 100000\n"
        ).format(d=d, cwd=shlex.quote(cwd), binary=shlex.quote(binary), redirect=redirect)
        with open(os.path.join(self.dir, "run.sh"), "w") as f:
            f.write(script)
        self._tmux("start-server", ";", "set-option", "-g", "status", "off", ";",
                   "set-option", "-g", "escape-time", "0", ";",
                   "new-session", "-d", "-s", self.target, "-x", str(columns), "-y", str(rows),
                   "sh " + shlex.quote(os.path.join(self.dir, "run.sh")))
        if stdin_pipe:
            self._open_stdin()

    # -- plumbing

    def _tmux(self, *args, check=True):
        return subprocess.run(["tmux", "-u", "-L", self.socket, "-f", "/dev/null", *args],
                              env=self.env, check=check, capture_output=True, text=True)

    def _open_stdin(self, timeout=None):
        deadline = time.monotonic() + (timeout or DEFAULT_TIMEOUT)
        while True:
            try:
                fd = os.open(self.fifo, os.O_WRONLY | os.O_NONBLOCK)
                break
            except OSError:
                if time.monotonic() > deadline:
                    raise
                time.sleep(0.02)
            # the reader (the program's shell redirection) is not there yet
        os.set_blocking(fd, True)
        self._stdin = os.fdopen(fd, "wb", buffering=0)

    def close(self):
        if self._stdin is not None:
            try:
                self._stdin.close()
            except OSError:
                pass
            self._stdin = None
        self._tmux("kill-server", check=False)
        shutil.rmtree(self.dir, ignore_errors=True)

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()

    # -- input

    def send_text(self, text):
        """Type text literally."""
        if text:
            self._tmux("send-keys", "-t", self.target, "-l", "--", text)

    def send_keys(self, *keys):
        """tmux key names: Enter, Escape, C-c, BSpace, Up, F1 ..."""
        self._tmux("send-keys", "-t", self.target, *keys)

    def send_bytes(self, data):
        """Raw bytes, as a terminal would send them."""
        if data:
            self._tmux("send-keys", "-t", self.target, "-H", *("%02x" % b for b in data))

    def send_line(self, text):
        if self._stdin is not None:
            self.write_stdin((text + "\n").encode("utf-8"))
        else:
            self.send_text(text)
            self.send_keys("Enter")

    def write_stdin(self, data):
        self._stdin.write(data)

    def close_stdin(self):
        self._stdin.close()
        self._stdin = None

    def resize(self, columns, rows):
        self._tmux("resize-window", "-t", self.target, "-x", str(columns), "-y", str(rows))
        self.columns, self.rows_count = columns, rows

    # -- output

    def rows(self):
        """The pane's rows as text (trailing blanks cut)."""
        out = self._tmux("capture-pane", "-p", "-t", self.target).stdout
        lines = out.split("\n")
        if lines and lines[-1] == "":
            lines.pop()
        lines += [""] * (self.rows_count - len(lines))
        return lines

    def text(self):
        return "\n".join(self.rows())

    def rows_with_attributes(self):
        """The pane's rows with their SGR escape sequences (capture-pane -e)."""
        return self._tmux("capture-pane", "-p", "-e", "-t", self.target).stdout.split("\n")

    def cursor(self):
        """(column, row) of the cursor, both from 0."""
        out = self._tmux("display-message", "-p", "-t", self.target, "#{cursor_x} #{cursor_y}").stdout
        x, y = out.split()
        return int(x), int(y)

    def cursor_visible(self):
        out = self._tmux("display-message", "-p", "-t", self.target, "#{cursor_flag}").stdout
        return out.strip() == "1"

    def graph_shown(self):
        return graph_cells(self.rows()) >= 50

    def wait_for(self, what, timeout=None, label=None):
        """Poll until `what` (a text on the screen, or a predicate taking
        this terminal) holds; raise with the screen on a time-out."""
        label = label or repr(what)
        if isinstance(what, str):
            text = what
            what = lambda t: text in t.text()  # noqa: E731
        deadline = time.monotonic() + (timeout or DEFAULT_TIMEOUT)
        while True:
            if what(self):
                return
            if time.monotonic() > deadline:
                raise ScriptError("timed out waiting for %s; the screen:\n%s" % (label, self.text()))
            time.sleep(0.03)

    # -- the run's end

    def pid(self):
        """The program's process id (the child of the pane's shell), or None."""
        out = self._tmux("display-message", "-p", "-t", self.target, "#{pane_pid}").stdout.strip()
        try:
            with open("/proc/%s/task/%s/children" % (out, out)) as f:
                children = f.read().split()
        except OSError:
            return None
        return int(children[0]) if children else None

    def wait_pid(self, timeout=None):
        deadline = time.monotonic() + (timeout or DEFAULT_TIMEOUT)
        while True:
            pid = self.pid()
            if pid is not None and os.path.basename(os.readlink("/proc/%d/exe" % pid)) != "sleep":
                return pid
            if time.monotonic() > deadline:
                raise ScriptError("the program did not start")
            time.sleep(0.02)

    def tty(self):
        """The pane's terminal device."""
        return self._tmux("display-message", "-p", "-t", self.target, "#{pane_tty}").stdout.strip()

    def signal(self, sig):
        os.kill(self.wait_pid(), sig)

    def exit_code(self):
        """The exit code, or None while the program runs."""
        try:
            with open(os.path.join(self.dir, "rc")) as f:
                return int(f.read())
        except (OSError, ValueError):
            return None

    def wait_exit(self, timeout=None):
        deadline = time.monotonic() + (timeout or DEFAULT_TIMEOUT)
        while True:
            code = self.exit_code()
            if code is not None:
                return code
            if time.monotonic() > deadline:
                raise ScriptError("the program did not end; the screen:\n%s" % self.text())
            time.sleep(0.03)

    def _read(self, name):
        with open(os.path.join(self.dir, name)) as f:
            return f.read().strip()

    def stty_before(self):
        return self._read("stty.before")

    def stty_after(self):
        return self._read("stty.after")


# ---- pyte ---------------------------------------------------------------------

class Pyte:
    """The binary in a pseudo-terminal read by pyte.

    answers: what the emulated terminal says to the program's queries:
      da1      the DA1 reply's parameters (default "62;22": no sixel); None:
               a terminal that answers nothing at all
      kitty    True: answer the kitty graphics query with OK
      pixels   (width, height) of the window in pixels for CSI 14 t
      replies  more bytes answered, before the DA1 reply (e.g. a cell size
               for CSI 16 t, a largest sixel picture for XTSMGRAPHICS)
      extra    bytes sent right after the DA1 reply (type-ahead)
      colour0  the answer to OSC 4 ; 0 ; ? (e.g. "rgb:2323/2626/2727"); None:
               no answer
      reply_delay, reply_pace
               a slow link: the replies sent `reply_delay` seconds late, one
               byte every `reply_pace` seconds; `replies_sent` is set once
               they all are
    window_pixels: (width, height) of the window in pixels as the kernel
    tells it (TIOCGWINSZ), until a resize; None: 0 x 0, not known
    env: variables set for the program besides ENV's
    args: the program's command-line arguments
    """

    def __init__(self, columns=80, rows=25, da1="62;22", kitty=False, pixels=None, extra=b"",
                 binary=None, cwd=None, env=None, colour0=None, reply_delay=0.0, reply_pace=0.0, args=(),
                 replies=b"", window_pixels=None):
        import pexpect
        import pyte
        self.columns, self.rows_count = columns, rows
        self.screen = _BlinkScreen(columns, rows)
        self.stream = pyte.ByteStream(self.screen)
        self.raw = bytearray()  # everything the program wrote
        self._pending = b""
        self.da1, self.kitty, self.pixels, self.extra = da1, kitty, pixels, extra
        self.colour0, self.reply_delay, self.reply_pace = colour0, reply_delay, reply_pace
        self.more_replies = replies
        self.replies_sent = threading.Event()
        self._replies = bytearray()
        self.child = pexpect.spawn(binary or BINARY, list(args), cwd=cwd or RESOURCES or None, env=dict(ENV, **(env or {})),
                                   dimensions=(rows, columns))
        if window_pixels:
            # Set here, after pexpect has set the size in cells: a program
            # that read the size before has a SIGWINCH and reads it again.
            import fcntl
            import struct
            import termios
            fcntl.ioctl(self.child.child_fd, termios.TIOCSWINSZ, struct.pack("HHHH", rows, columns, *window_pixels))
        self.screen.write_process_input = lambda data: None  # we answer ourselves

    def close(self):
        if self.child.isalive():
            self.child.terminate(force=True)
        self.child.close()

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()

    _STRING = re.compile(rb"\x1b[_P^X](.*?)\x1b\\", re.S)

    def pump(self, wait=0.05):
        import pexpect
        try:
            data = self.child.read_nonblocking(65536, timeout=wait)
        except pexpect.TIMEOUT:
            return
        except pexpect.EOF:
            return
        self.raw += data
        data = self._pending + data
        self._pending = b""
        # Strings pyte does not know (APC, DCS: kitty images, sixel) are
        # answered or dropped here; an unfinished one waits for the rest.
        out = bytearray()
        pos = 0
        for m in self._STRING.finditer(data):
            out += data[pos:m.start()]
            pos = m.end()
            if m.group(1).startswith(b"G") and b"a=q" in m.group(1) and self.kitty:
                self._reply(b"\x1b_Gi=31;OK\x1b\\")
        rest = data[pos:]
        start = max(rest.rfind(s) for s in (b"\x1b_", b"\x1bP", b"\x1b^", b"\x1bX"))
        if start >= 0:
            self._pending = rest[start:]
            rest = rest[:start]
        else:
            cut = re.search(rb"\x1b(\[[0-9;?]*)?$", rest)  # a query cut in two: wait for its end
            if cut:
                self._pending = rest[cut.start():]
                rest = rest[:cut.start()]
        out += rest
        text = bytes(out)
        if b"\x1b[14t" in text and self.pixels and self.da1 is not None:
            self._reply(b"\x1b[4;%d;%dt" % (self.pixels[1], self.pixels[0]))
        if b"\x1b]4;0;?" in text and self.colour0 and self.da1 is not None:
            self._reply(b"\x1b]4;0;" + self.colour0.encode() + b"\x1b\\")
        if b"\x1b[c" in text and self.da1 is not None:
            self._reply(self.more_replies + b"\x1b[?" + self.da1.encode() + b"c")
            self._send_replies()
            if self.extra:
                self.child.send(self.extra)
        for q in (b"\x1b[c", b"\x1b[14t", b"\x1b[16t", b"\x1b[?1;1;0S", b"\x1b[?2;1;0S"):
            text = text.replace(q, b"")
        self.stream.feed(text)

    def _reply(self, data):
        self._replies += data

    def _send_replies(self):
        """The replies gathered up to DA1's, at once or over a slow link."""
        data, self._replies = bytes(self._replies), bytearray()
        if not self.reply_delay and not self.reply_pace:
            self.child.send(data)
            self.replies_sent.set()
            return

        def trickle():
            time.sleep(self.reply_delay)
            for byte in data:
                if not self.child.isalive():
                    break
                self.child.send(bytes([byte]))
                time.sleep(self.reply_pace)
            self.replies_sent.set()
        threading.Thread(target=trickle, daemon=True).start()

    def send(self, data):
        self.child.send(data)

    def send_line(self, text):
        self.child.send(text.encode("utf-8") + b"\r")

    def resize(self, columns, rows):
        self.columns, self.rows_count = columns, rows
        self.screen.resize(rows, columns)
        self.child.setwinsize(rows, columns)

    def rows(self):
        return [line.rstrip() for line in self.screen.display]

    def text(self):
        return "\n".join(self.rows())

    def cursor(self):
        return self.screen.cursor.x, self.screen.cursor.y

    def graph_shown(self):
        return graph_cells(self.rows()) >= 50 or b"\x1b_G" in self.raw[-65536:] or b"\x1bP" in self.raw[-65536:]

    def cell(self, x, y):
        """(character, fg, bg, blink) of a cell, from 0."""
        char = self.screen.buffer[y][x]
        return char.data, char.fg, char.bg, (x, y) in self.screen.blinking

    def wait_for(self, what, timeout=None, label=None):
        label = label or repr(what)
        if isinstance(what, str):
            text = what
            what = lambda t: text in t.text()  # noqa: E731
        deadline = time.monotonic() + (timeout or DEFAULT_TIMEOUT)
        while True:
            self.pump()
            if what(self):
                return
            if time.monotonic() > deadline:
                raise ScriptError("timed out waiting for %s; the screen:\n%s" % (label, self.text()))

    def wait_exit(self, timeout=None):
        deadline = time.monotonic() + (timeout or DEFAULT_TIMEOUT)
        while self.child.isalive():
            self.pump()
            if time.monotonic() > deadline:
                raise ScriptError("the program did not end; the screen:\n%s" % self.text())
        self.pump(0)
        self.child.close()
        if self.child.signalstatus is not None:
            return 128 + self.child.signalstatus
        return self.child.exitstatus


def _blink_screen_class():
    import pyte

    class BlinkScreen(pyte.Screen):
        """A pyte screen that also remembers which cells were drawn blinking."""

        def __init__(self, columns, rows):
            super().__init__(columns, rows)
            self.blink = False
            self.blinking = set()

        def select_graphic_rendition(self, *attrs, **kwargs):
            for a in attrs or (0,):
                if a == 0:
                    self.blink = False
                elif a == 5:
                    self.blink = True
                elif a == 25:
                    self.blink = False
            super().select_graphic_rendition(*attrs)

        def draw(self, data):
            for ch in data:
                pos = (self.cursor.x, self.cursor.y)
                if self.blink:
                    self.blinking.add(pos)
                else:
                    self.blinking.discard(pos)
                super().draw(ch)

        def erase_in_display(self, how=0, *args, **kwargs):
            if how in (2, 3):
                self.blinking.clear()
            super().erase_in_display(how, *args, **kwargs)

    return BlinkScreen


def _BlinkScreen(columns, rows):  # noqa: N802
    return _blink_screen_class()(columns, rows)


# ---- pipes: transcript mode ---------------------------------------------------

def run_piped(lines=None, data=None, timeout=None, binary=None, cwd=None):
    """Run with standard input and output both pipes. `lines` are joined
    with line ends (or `data` is given as bytes). Returns (exit code,
    standard output as text, standard error as text)."""
    if data is None:
        data = "".join(line + "\n" for line in (lines or [])).encode("utf-8")
    done = subprocess.run([binary or BINARY], input=data, capture_output=True,
                          cwd=cwd or RESOURCES or None, env=ENV, timeout=timeout or DEFAULT_TIMEOUT)
    return done.returncode, done.stdout.decode("utf-8"), done.stderr.decode("utf-8", "replace")


def transcript_pages(output):
    """The screens of a transcript: the text after each form-feed line, as
    lists of rows."""
    lines = output.split("\n")
    if not lines or lines[0] != "\f":
        raise AssertionError("a transcript starts with a form-feed line: %r" % output[:40])
    if lines[-1] == "":
        lines.pop()
    pages = []
    for line in lines:
        if line == "\f":
            pages.append([])
        else:
            pages[-1].append(line)
    return pages


# ---- the program's own screens ------------------------------------------------

class ModelScreen:
    """A screen of the program's screen model: `rows` (25, trailing blanks
    cut), `attributes` (25 rows of 80 cell attributes: bits 0-3 foreground,
    4-6 background, 7 blink), `graph` (a picture was on show instead) and
    `cursor` ((column, row), both from 0, as the terminals give it)."""

    def __init__(self, graph, cursor, rows, attributes):
        self.graph, self.cursor, self.rows, self.attributes = graph, cursor, rows, attributes


def model_screens(lines, args=()):
    """The screens the program shows for the answers `lines` (and the
    command line `args`), from tests/e2e/screen_model: one before each line
    is typed; then, when the program waits again, the one it waits on as the
    input ends; last, the one it ends on."""
    if not SCREEN_MODEL:
        raise RuntimeError("ANTI_SCREEN_MODEL is not set")
    data = "".join(line + "\n" for line in lines).encode("utf-8")
    done = subprocess.run([SCREEN_MODEL, *args], input=data, capture_output=True, cwd=RESOURCES or None, env=ENV,
                          timeout=DEFAULT_TIMEOUT)
    out = done.stdout.decode("utf-8").split("\n")
    screens = []
    for start in range(0, len(out) - 1, 51):
        _, _, kind, column, row = out[start].split()
        attributes = [[int(line[i:i + 2], 16) for i in range(0, 160, 2)] for line in out[start + 26:start + 51]]
        screens.append(ModelScreen(kind == "graph", (int(column) - 1, int(row) - 1), out[start + 1:start + 26],
                                   attributes))
    if len(screens) < len(lines) + 1:
        raise AssertionError("the screen model gave %d screens for %d lines: %s"
                             % (len(screens), len(lines), done.stderr.decode("utf-8", "replace")))
    return screens


_SGR = re.compile(r"\x1b\[([0-9;]*)m")


def cell_colours(rows_with_sgr):
    """The colour (foreground | 0x80 for blink) of every cell, row by row,
    from a tmux pane's rows with their SGR sequences (capture-pane -e). The
    state carries on from one row to the next, as tmux writes only the
    changes; the default foreground is colour 7."""
    fg, blink = 7, False
    result = []
    for line in rows_with_sgr:
        colours = []
        pos = 0
        for m in _SGR.finditer(line):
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
                elif n == 39:
                    fg = 7
                elif 30 <= n <= 37:
                    fg = n - 30
                elif 90 <= n <= 97:
                    fg = n - 90 + 8
        colours += [fg | (0x80 if blink else 0)] * len(line[pos:])
        result.append(colours)
    return result


def model_differences(label, model, rows, colours=None, cursor=None):
    """How a screen seen differs from the model's: its rows, and when given
    the colours of the written cells (foreground and blink, cell_colours)
    and the cursor; as lines of text, none when they agree."""
    failures = []
    for r in range(len(model.rows)):
        want = model.rows[r]
        got = rows[r] if r < len(rows) else ""
        if got != want:
            failures.append("%s row %d:\n  got  %r\n  want %r" % (label, r + 1, got, want))
        if colours is not None:
            length = len(want.rstrip())
            want_colours = [attribute & 0x8F for attribute in model.attributes[r][:length]]
            got_colours = colours[r][:length] if r < len(colours) else []
            if got_colours != want_colours:
                failures.append("%s row %d: colours %r, want %r" % (label, r + 1, got_colours, want_colours))
    if len(rows) > len(model.rows) and any(rows[len(model.rows):]):
        failures.append("%s: rows below the screen: %r" % (label, rows[len(model.rows):]))
    if cursor is not None and cursor != model.cursor:
        failures.append("%s: the cursor at %r, want %r" % (label, cursor, model.cursor))
    return failures


def tmux_differences(label, term, model):
    """model_differences for what a tmux pane shows now."""
    return model_differences(label, model, term.rows(), cell_colours(term.rows_with_attributes()), term.cursor())


__all__ = [
    "model_screens", "ModelScreen", "cell_colours", "model_differences", "tmux_differences", 
    "BINARY", "RESOURCES", "SANITIZED", "DEFAULT_TIMEOUT", "GRAPH", "INTRO_PROMPT", "INTRODUCTION",
    "CLOSING_QUESTION", "MINIMAL_CYCLE", "MINIMAL_CYCLE_LINES", "Tmux", "Pyte", "run_piped",
    "run_script", "transcript_pages", "prompt_waiting", "graph_cells", "ScriptError",
]
