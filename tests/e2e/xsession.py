"""The program in real terminal emulators on a private X server, for the
end-to-end tests that look at the graph as a person would.

    with XServer() as x:
        with RealTerminal(x, "xterm", columns=80, rows=24) as term:
            term.wait_started()
            term.type_lines(MINIMAL_CYCLE_LINES[:9])
            shot = term.wait_for_picture()      # a Screenshot
            ...

XServer starts Xvfb with -displayfd (so it never takes a display another
test uses). RealTerminal starts xterm (as a VT340, sixel) or kitty (software
OpenGL) running the program in the resource folder; keys go in through the
XTEST extension (xdotool, the pointer over the window: with no window
manager the keyboard follows the pointer); screenshots come from
ImageMagick's import as PPM. Both raise Unavailable when the program they
need is missing or does not start, so that a test can skip with the reason.
"""

import os
import select
import shlex
import shutil
import subprocess
import tempfile
import time

from harness import BINARY, RESOURCES, SANITIZED

TIMEOUT = 60.0 if SANITIZED else 20.0


class Unavailable(Exception):
    """A terminal (or the X server) cannot start here."""


def _need(*programs):
    for program in programs:
        if shutil.which(program) is None:
            raise Unavailable("%s is not installed" % program)


def _stop(proc):
    """Ends a process that still runs: politely, then for good."""
    if proc.poll() is None:
        proc.terminate()
        try:
            proc.wait(timeout=10)
        except subprocess.TimeoutExpired:
            proc.kill()


class _Closing:
    """A `with` block closes the object on the way out."""

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()


class XServer(_Closing):
    def __init__(self, width=1920, height=1200):
        _need("Xvfb", "xdotool", "import")
        read_end, write_end = os.pipe()
        self.proc = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0", "%dx%dx24" % (width, height),
             "-nolisten", "tcp"], pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write_end)
        number = b""
        deadline = time.monotonic() + TIMEOUT
        while not number.endswith(b"\n") and time.monotonic() < deadline:
            ready, _, _ = select.select([read_end], [], [], 0.2)
            if ready:
                chunk = os.read(read_end, 16)
                if not chunk:
                    break
                number += chunk
        os.close(read_end)
        if not number.strip().isdigit():
            self.close()
            raise Unavailable("Xvfb did not start")
        self.display = ":" + number.decode().strip()

    def env(self, **extra):
        env = dict(os.environ, DISPLAY=self.display, LANG="C.UTF-8", LC_ALL="C.UTF-8")
        for name in ("TMUX", "WAYLAND_DISPLAY", "KITTY_WINDOW_ID"):
            env.pop(name, None)
        env.update(extra)
        return env

    def run(self, *args):
        return subprocess.run(list(args), env=self.env(), capture_output=True, timeout=TIMEOUT)

    def close(self):
        _stop(self.proc)


class Screenshot:
    """A window's pixels as RGB triples."""

    def __init__(self, width, height, rgb):
        self.width, self.height, self.rgb = width, height, rgb

    def at(self, x, y):
        i = 3 * (y * self.width + x)
        return self.rgb[i], self.rgb[i + 1], self.rgb[i + 2]

    def save_png(self, path):
        """Writes the screenshot as a PNG (for a person to look at)."""
        import struct
        import zlib
        raw = b"".join(b"\0" + self.rgb[3 * y * self.width:3 * (y + 1) * self.width] for y in range(self.height))

        def chunk(kind, data):
            return (struct.pack(">I", len(data)) + kind + data +
                    struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))
        with open(path, "wb") as f:
            f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", self.width, self.height, 8, 2, 0, 0, 0))
                    + chunk(b"IDAT", zlib.compress(raw, 6)) + chunk(b"IEND", b""))


def parse_ppm(data):
    """A binary PPM (P6, maxval 255) as a Screenshot."""
    fields = []
    at = 0
    while len(fields) < 4:
        while data[at:at + 1].isspace():
            at += 1
        if data[at:at + 1] == b"#":
            at = data.index(b"\n", at) + 1
            continue
        end = at
        while not data[end:end + 1].isspace():
            end += 1
        fields.append(data[at:end])
        at = end
    if fields[0] != b"P6" or int(fields[3]) != 255:
        raise ValueError("not an 8-bit PPM")
    width, height = int(fields[1]), int(fields[2])
    return Screenshot(width, height, data[at + 1:at + 1 + 3 * width * height])


class RealTerminal(_Closing):
    """The program in xterm (kind "xterm": -ti vt340), mlterm or kitty, sized in
    cells; `font` is an xterm FreeType font and size, e.g. ("DejaVu Sans
    Mono", 14); None keeps the terminal's default font."""

    def __init__(self, x, kind, columns=80, rows=25, font=None, args=(), tmux_options=(), split=None):
        self.x, self.kind = x, kind
        self.tmux_socket = None
        self.dir = tempfile.mkdtemp(prefix="anti-x-")
        script = os.path.join(self.dir, "run.sh")
        with open(script, "w") as f:
            f.write("cd %s || exit 1\n%s\necho $? > %s/rc\n" % (
                shlex.quote(RESOURCES or os.getcwd()), " ".join(shlex.quote(a) for a in [BINARY] + list(args)),
                shlex.quote(self.dir)))
        # The window's edge that is no cell: xterm's inner border, in its
        # default background.
        self.border = 2 if kind == "xterm" else 0
        if kind == "xterm":
            _need("xterm")
            command = ["xterm", "-ti", "vt340", "-geometry", "%dx%d+0+0" % (columns, rows)]
            if font:
                command += ["-fa", font[0], "-fs", str(font[1])]
            command += ["-e", "sh", script]
            env = x.env()
        elif kind == "mlterm":
            _need("mlterm")
            command = ["mlterm", "--geometry", "%dx%d+0+0" % (columns, rows), "-e", "sh", script]
            env = x.env()
        elif kind in ("kitty", "tmux-kitty", "tmux-kitty-closed"):
            # tmux-kitty: the program in tmux (no status line, unless
            # `tmux_options` say otherwise: lines of tmux's configuration) in
            # kitty, with tmux's passthrough on; tmux-kitty-closed: the same
            # with it off. With `split` ("-h" or "-v") the window is split
            # and the program runs in the new pane (right or bottom), an
            # idle shell in the other.
            _need("kitty")
            inner = ["sh", script]
            if kind != "kitty":
                _need("tmux")
                conf = os.path.join(self.dir, "tmux.conf")
                with open(conf, "w") as f:
                    f.write("set -g status off\nset -g allow-passthrough %s\n"
                            % ("on" if kind == "tmux-kitty" else "off"))
                    f.write("".join(line + "\n" for line in tmux_options))
                self.tmux_socket = "anti-x-%d-%s" % (os.getpid(), os.path.basename(self.dir))
                inner = ["tmux", "-L", self.tmux_socket, "-f", conf, "new-session"]
                if split:
                    inner += ["sleep 3600", ";", "split-window", split]
                inner += ["sh " + shlex.quote(script)]
            command = ["kitty", "--config", "NONE", "-o", "remember_window_size=no",
                       "-o", "initial_window_width=%dc" % columns, "-o", "initial_window_height=%dc" % rows,
                       "-o", "linux_display_server=x11", "-o", "enable_audio_bell=no"] + inner
            env = x.env(LIBGL_ALWAYS_SOFTWARE="1")
        elif kind == "konsole":
            # Konsole with its own colour scheme (Breeze: colour 0 and the
            # background (35, 38, 39)), from a profile of our own.
            _need("konsole")
            profiles = os.path.join(self.dir, "data", "konsole")
            os.makedirs(profiles)
            with open(os.path.join(profiles, "Anti.profile"), "w") as f:
                f.write("[Appearance]\nColorScheme=Breeze\n\n[General]\nName=Anti\nParent=FALLBACK/\n")
            command = ["konsole", "--nofork", "--hide-menubar", "--hide-tabbar", "--separate", "--profile", "Anti",
                       "-p", "TerminalColumns=%d" % columns, "-p", "TerminalRows=%d" % rows,
                       "-e", "sh", script]
            env = x.env(LIBGL_ALWAYS_SOFTWARE="1", QT_QPA_PLATFORM="xcb",
                        XDG_DATA_HOME=os.path.join(self.dir, "data"), XDG_CONFIG_HOME=os.path.join(self.dir, "config"),
                        XDG_RUNTIME_DIR=self.dir)
        else:
            raise ValueError(kind)
        self.log = open(os.path.join(self.dir, "terminal.log"), "wb")
        self.proc = subprocess.Popen(command, env=env, stdout=self.log, stderr=subprocess.STDOUT)
        self.window = self._find_window()

    def _find_window(self):
        deadline = time.monotonic() + TIMEOUT
        while time.monotonic() < deadline:
            if self.proc.poll() is not None:
                break
            out = self.x.run("xdotool", "search", "--onlyvisible", "--pid", str(self.proc.pid)).stdout.split()
            if out:
                return out[-1].decode()
            time.sleep(0.1)
        self.close()
        raise Unavailable("%s did not open a window: %s" % (self.kind, self.log_text()[-300:]))

    def log_text(self):
        try:
            with open(os.path.join(self.dir, "terminal.log"), "rb") as f:
                return f.read().decode("utf-8", "replace")
        except OSError:
            return ""

    # -- input

    def _point_at(self):
        self.x.run("xdotool", "mousemove", "--window", self.window, "20", "20")

    def type_lines(self, lines, pause=0.05):
        """Each line typed and ended with Return."""
        self._point_at()
        for line in lines:
            if line:
                self.x.run("xdotool", "type", "--delay", "10", "--", line)
            self.x.run("xdotool", "key", "Return")
            time.sleep(pause)

    def resize(self, width, height):
        """The window to width x height pixels."""
        self.x.run("xdotool", "windowsize", self.window, str(width), str(height))

    # -- output

    def screenshot(self):
        done = self.x.run("import", "-window", self.window, "-depth", "8", "ppm:-")
        if done.returncode != 0:
            raise AssertionError("import failed: %s" % done.stderr.decode("utf-8", "replace"))
        return parse_ppm(done.stdout)

    def wait_for(self, what, label, timeout=None):
        """Polls screenshots until `what(shot)` holds; returns that shot."""
        deadline = time.monotonic() + (timeout or TIMEOUT)
        while True:
            shot = self.screenshot()
            if what(shot):
                return shot
            if time.monotonic() > deadline:
                raise AssertionError("timed out waiting for %s in %s" % (label, self.kind))
            time.sleep(0.1)

    def wait_started(self):
        """Until the program's panel, black but for its texts, covers the
        window's top left corner."""
        # Konsole: below its tool bar, in its own black.
        top, black = (60, 45) if self.kind == "konsole" else (self.border, 0)

        def started(shot):
            points = [(x, y) for y in range(top, min(shot.height, top + 200), 7)
                      for x in range(self.border, min(shot.width, 300), 7)]
            return sum(1 for p in points if max(shot.at(*p)) <= black) > 0.8 * len(points)
        return self.wait_for(started, "the introduction")

    def exit_code(self, timeout=None):
        deadline = time.monotonic() + (timeout or TIMEOUT)
        path = os.path.join(self.dir, "rc")
        while time.monotonic() < deadline:
            try:
                with open(path) as f:
                    return int(f.read())
            except (OSError, ValueError):
                time.sleep(0.1)
        return None

    def tmux(self, *args):
        """A tmux command on the terminal's tmux server; its output."""
        done = subprocess.run(["tmux", "-L", self.tmux_socket] + list(args), capture_output=True, timeout=TIMEOUT)
        return done.stdout.decode()

    def close(self):
        _stop(self.proc)
        if self.tmux_socket:
            subprocess.run(["tmux", "-L", self.tmux_socket, "kill-server"], capture_output=True, timeout=TIMEOUT)
        self.log.close()
        shutil.rmtree(self.dir, ignore_errors=True)
