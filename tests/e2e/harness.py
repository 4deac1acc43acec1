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

Every wait polls for what it expects, with a time-out, instead of sleeping.

    with Tmux(columns=80, rows=25) as term:
        run_script(term, MINIMAL_CYCLE + [(CLOSING_QUESTION, "N")])
        assert term.wait_exit() == 0
        assert term.stty_before() == term.stty_after()

Environment: ANTI_BINARY (the program), ANTI_RESOURCE_DIR (the directory it
runs in: the display driver and the font are read from there).
"""

import itertools
import os
import re
import shlex
import shutil
import subprocess
import tempfile
import time

BINARY = os.path.abspath(os.environ["ANTI_BINARY"]) if os.environ.get("ANTI_BINARY") else ""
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
      extra    bytes sent right after the DA1 reply (type-ahead)
    env: variables set for the program besides ENV's
    args: the program's command-line arguments
    """

    def __init__(self, columns=80, rows=25, da1="62;22", kitty=False, pixels=None, extra=b"",
                 binary=None, cwd=None, env=None, args=()):
        import pexpect
        import pyte
        self.columns, self.rows_count = columns, rows
        self.screen = _BlinkScreen(columns, rows)
        self.stream = pyte.ByteStream(self.screen)
        self.raw = bytearray()  # everything the program wrote
        self._pending = b""
        self.da1, self.kitty, self.pixels, self.extra = da1, kitty, pixels, extra
        self.child = pexpect.spawn(binary or BINARY, list(args), cwd=cwd or RESOURCES or None,
                                   env=dict(ENV, **(env or {})), dimensions=(rows, columns))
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
                self.child.send(b"\x1b_Gi=31;OK\x1b\\")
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
            self.child.send(b"\x1b[4;%d;%dt" % (self.pixels[1], self.pixels[0]))
        if b"\x1b[c" in text and self.da1 is not None:
            self.child.send(b"\x1b[?" + self.da1.encode() + b"c" + self.extra)
        for q in (b"\x1b[c", b"\x1b[14t", b"\x1b[16t", b"\x1b[?1;1;0S", b"\x1b[?2;1;0S"):
            text = text.replace(q, b"")
        self.stream.feed(text)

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


__all__ = [
    "BINARY", "RESOURCES", "SANITIZED", "DEFAULT_TIMEOUT", "GRAPH", "INTRO_PROMPT", "INTRODUCTION",
    "CLOSING_QUESTION", "MINIMAL_CYCLE", "MINIMAL_CYCLE_LINES", "Tmux", "Pyte", "run_piped",
    "run_script", "transcript_pages", "prompt_waiting", "graph_cells", "ScriptError",
]
