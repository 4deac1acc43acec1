#!/usr/bin/python3
"""Hostile-input soak of the real binary in a pseudo-terminal.

Drives the program with random keystrokes and lines: digits, signs, points,
exponents, "$" hexadecimal, control bytes, Esc sequences, invalid UTF-8,
lines far beyond 126 characters, Ctrl-C at random points and terminal
resizes. Half of the answers are valid ones for the prompt on the screen, so
that the sessions get past the entry into the listing, the interval and the
graph. Every session runs inside a small shell that records `stty -g` before
and after the program and its exit code.

Checks, for every session:
  - no sanitizer report (the reports go to files in a private folder);
  - no hang: after every input a resize makes the program redraw, and the
    redraw must arrive within a second;
  - the exit code is 0 or 255;
  - the terminal's settings afterwards are the ones before.

Bounded in count and time: --inputs N (total keystroke groups and lines) and
--seconds S (0: no bound in time), whichever comes first. --seed gives the
random choices a fixed start (by default a new one each run). Prints a summary line; exits 1 on the
first failure, with the seed and the inputs of the failing session.
"""

import argparse
import os
import random
import re
import shlex
import sys
import tempfile
import termios
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from needs import require  # noqa: E402

require("pexpect", "pyte")

import pexpect  # noqa: E402
import pyte  # noqa: E402

BIN = os.environ.get("ANTI_BINARY", "")
RESOURCES = os.environ.get("ANTI_RESOURCE_DIR", "")

REAL_ANSWERS = ["-1", "-2", "0.5", "-0.5", "3", "0", ".5", "3.", "1e-3", "-1E1",
                "2", "-4", "1.7e38", "-2.9e-39", "-88", "90", "1e6"]


def valid_answer(rng, screen_text, cursor_line):
    """An answer that the prompt on the cursor's row accepts (or None)."""
    line = cursor_line
    if "Premi il tasto" in line:
        return ""
    if "Quante funzioni" in line:
        return rng.choice(["1", "2"])
    if "Quanti poli reali" in line or "Quanti trinomi" in line:
        return rng.choice(["0", "1", "2"])
    if "Molt" in line:
        return "1"
    if any(t in line for t in ("polo reale", "Residuo", "Valore M", "Valore N",
                               "residuo B", "residuo C")):
        return rng.choice(REAL_ANSWERS)
    if "Istante finale" in line:
        match = re.search(r"<\s*([-0-9.E+]+)\s*\[s\]", line)
        if match:
            bound = float(match.group(1))
            return repr(bound * rng.choice([0.5, 0.9, 0.01]))
        return "1e-6"
    if "Vuoi modificare" in line or "Vuoi continuare" in line:
        return rng.choice(["s", "n", "S", "N", ""])
    # No prompt text on the cursor's row: a graph is shown, or a screen in
    # between; Enter closes a graph.
    return ""


def hostile_input(rng):
    """Bytes of one hostile keystroke group or line."""
    kind = rng.randrange(12)
    if kind == 0:
        return (rng.choice(["", "+", "-"]) + "".join(rng.choice("0123456789")
                for _ in range(rng.randrange(1, 60)))).encode() + b"\r"
    if kind == 1:
        return (rng.choice(["", "-"]) + "".join(rng.choice("0123456789.")
                for _ in range(rng.randrange(1, 20))) + rng.choice(["e", "E"]) +
                rng.choice(["", "+", "-"]) + str(rng.randrange(0, 400))).encode() + b"\r"
    if kind == 2:
        return ("$" + "".join(rng.choice("0123456789abcdefABCDEFgx")
                for _ in range(rng.randrange(0, 8)))).encode() + b"\r"
    if kind == 3:
        return bytes(rng.randrange(0, 32) for _ in range(rng.randrange(1, 8)))
    if kind == 4:
        return rng.choice([b"\x1b[A", b"\x1b[B", b"\x1b[1;5C", b"\x1bOP", b"\x1b[15~",
                           b"\x1b[2~", b"\x1b[3~", b"\x1b", b"\x1b[", b"\x1b[99999999999999;",
                           b"\x1b]0;title\x07", b"\x1b_Gi=1;OK\x1b\\", b"\x1bP1$r\x1b\\",
                           b"\x1b[?62;4c", b"\x1b[4;480;640t"])
    if kind == 5:
        return bytes(rng.randrange(128, 256) for _ in range(rng.randrange(1, 10))) + b"\r"
    if kind == 6:
        return ("".join(rng.choice("0123456789.eE+-$ ,x") for _ in range(rng.randrange(127, 400)))).encode() + b"\r"
    if kind == 7:
        return "àèìòù°±²µ€漢字".encode()[: rng.randrange(1, 30)] + b"\r"
    if kind == 8:
        return b"\x7f" * rng.randrange(1, 10) + b"\x08" * rng.randrange(0, 5)
    if kind == 9:
        return b" " * rng.randrange(1, 5) + rng.choice([b"1", b"2", b"-1", b".", b"1,5"]) + rng.choice([b"", b" "]) + b"\r"
    if kind == 10:
        return b"\r"
    return rng.choice([b"1.0\r", b"65537\r", b"-32769\r", b"$8000\r", b"1e63\r", b"1e64\r",
                       b"1e-63\r", b".\r", b"+\r", b"-\r", b"e5\r"])


class Failure(Exception):
    pass


def in_raw_mode(child):
    """Whether the child's terminal has its signal keys off, as the program
    sets it while it runs (the pseudo-terminal's master reads the modes of
    its other end)."""
    try:
        return not termios.tcgetattr(child.child_fd)[3] & termios.ISIG
    except termios.error:
        return False


def run_session(rng, max_inputs, deadline, workdir, log, reached, answer_within=1.0):
    """One run of the program; returns the number of inputs sent. Counts in
    `reached` how many graphs and closing questions the session saw."""
    before = os.path.join(workdir, "stty-before")
    after = os.path.join(workdir, "stty-after")
    code_file = os.path.join(workdir, "code")
    for f in (before, after, code_file):
        if os.path.exists(f):
            os.unlink(f)
    script = ("stty -g > {b}; {bin}; echo $? > {c}; stty -g > {a}"
              .format(b=shlex.quote(before), a=shlex.quote(after), c=shlex.quote(code_file),
                      bin=shlex.quote(BIN)))
    env = dict(os.environ)
    env["TERM"] = "xterm-256color"
    sanitizer_log = os.path.join(workdir, "sanitizer")
    env["ASAN_OPTIONS"] = "log_path={}:detect_leaks=1".format(sanitizer_log)
    env["UBSAN_OPTIONS"] = "log_path={}:print_stacktrace=1".format(sanitizer_log)
    rows, cols = 25, 80
    child = pexpect.spawn("/bin/sh", ["-c", script], cwd=RESOURCES or None, env=env,
                          dimensions=(rows, cols), timeout=5)
    # Each input goes when the redraw of the one before has come and gone
    # quiet: pexpect's own pause before every send would only add to the
    # soak's time.
    child.delaybeforesend = None
    screen = pyte.Screen(cols, rows)
    stream = pyte.ByteStream(screen)

    def pump(timeout):
        """Feed whatever the program wrote; True if anything came."""
        got = False
        end = time.monotonic() + timeout
        while True:
            remaining = end - time.monotonic()
            if remaining <= 0:
                return got
            try:
                data = child.read_nonblocking(65536, timeout=min(remaining, 0.05))
            except pexpect.TIMEOUT:
                if got:
                    return True
                continue
            except pexpect.EOF:
                raise
            stream.feed(data)
            got = True

    sent = 0
    in_graph = in_closing = False
    try:
        pump(2.0)
        while sent < max_inputs and time.monotonic() < deadline:
            cursor_line = screen.display[screen.cursor.y] if screen.cursor.y < len(screen.display) else ""
            roll = rng.random()
            if roll < 0.01:
                data = b"\x03"
            elif roll < 0.5:
                answer = valid_answer(rng, "\n".join(screen.display), cursor_line)
                data = answer.encode() + b"\r"
            else:
                data = hostile_input(rng)
            log.append(data)
            child.send(data)
            sent += 1
            # Resize to make the program redraw; it must answer in time.
            rows = 24 if rows == 25 else 25
            child.setwinsize(rows, cols)
            screen.resize(rows, cols)
            if not pump(answer_within):
                if not child.isalive():
                    break
                raise Failure("no redraw within {} s after input {!r}".format(answer_within, data))
            # Every graph is followed by the question on the interval.
            cursor_line = screen.display[screen.cursor.y] if screen.cursor.y < len(screen.display) else ""
            after_graph = "Vuoi modificare" in cursor_line
            if after_graph and not in_graph:
                reached["graphs"] += 1
            in_graph = after_graph
            at_closing = "Vuoi continuare" in cursor_line
            if at_closing and not in_closing:
                reached["closing"] += 1
            in_closing = at_closing
    except pexpect.EOF:
        pass
    # The session's inputs are spent. A program that still has its terminal
    # in raw mode waits for a key: a Ctrl-C (a byte to it, no signal) ends
    # it at once. One that has put the terminal back is on its way out, and
    # a Ctrl-C then would be a SIGINT to it and its shell: it is given time
    # to end, as is one that does not answer the Ctrl-C.
    if child.isalive() and in_raw_mode(child):
        child.sendcontrol("c")
    try:
        child.expect(pexpect.EOF, timeout=5)
    except pexpect.TIMEOUT:
        child.sendcontrol("c")
        try:
            child.expect(pexpect.EOF, timeout=5)
        except pexpect.TIMEOUT:
            child.terminate(force=True)
            raise Failure("the program did not end")
    child.close()
    reports = [f for f in os.listdir(workdir) if f.startswith("sanitizer")]
    if reports:
        text = "".join(open(os.path.join(workdir, f), errors="replace").read() for f in reports)
        raise Failure("sanitizer report:\n" + text[:4000])
    if not os.path.exists(code_file):
        raise Failure("the shell did not record an exit code")
    code = int(open(code_file).read().strip())
    if code not in (0, 255):
        raise Failure("exit code {}".format(code))
    if open(before).read() != open(after).read():
        raise Failure("terminal settings not restored:\n{}\n{}".format(open(before).read(), open(after).read()))
    return sent


def main(argv=None):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--inputs", type=int, default=400)
    parser.add_argument("--seconds", type=float, default=60.0, help="0: no bound in time")
    parser.add_argument("--seed", type=int, default=None)
    parser.add_argument("--session-inputs", type=int, default=150)
    parser.add_argument("--answer-within", type=float, default=1.0,
                        help="seconds within which the program must redraw after an input")
    args = parser.parse_args(argv)
    if not BIN:
        print("ANTI_BINARY is not set", file=sys.stderr)
        return 2
    seed = args.seed if args.seed is not None else random.SystemRandom().randrange(1 << 30)
    rng = random.Random(seed)
    deadline = time.monotonic() + args.seconds if args.seconds > 0 else float("inf")
    total = 0
    sessions = 0
    reached = {"graphs": 0, "closing": 0}
    started = time.monotonic()
    with tempfile.TemporaryDirectory() as workdir:
        while total < args.inputs and time.monotonic() < deadline:
            log = []
            try:
                total += run_session(rng, min(args.session_inputs, args.inputs - total), deadline, workdir, log, reached,
                                     args.answer_within)
            except Failure as failure:
                print("soak FAILED (seed {}, session {}): {}".format(seed, sessions + 1, failure))
                print("inputs of the session: {!r}".format(log[-40:]))
                return 1
            sessions += 1
    print("soak: {} inputs in {} sessions ({} graphs shown, {} closing questions), {:.1f} s, seed {}, no fault".format(
        total, sessions, reached["graphs"], reached["closing"], time.monotonic() - started, seed))
    return 0


if __name__ == "__main__":
    sys.exit(main())
