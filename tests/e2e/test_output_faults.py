#!/usr/bin/python3
"""Standard descriptors closed at the start, a terminal that stops reading,
and standard output that fails.

  - Started with standard input closed (and output, and error), the program
    opens /dev/null on the missing ones before anything else: a closed input
    ends the run at once with exit code 255, a closed output or error takes
    the screens and drops them.
  - A terminal that stops reading (its output suspended, as a hung emulator
    or a stopped serial line would) while the program writes a screen:
    SIGTERM, SIGHUP, SIGQUIT and SIGINT, and a Ctrl-C typed, still end the
    program within a few seconds, with the terminal's modes put back.
  - Standard output that fails (a full device) ends the run with exit code 1
    and a line on standard error; a reader that has gone ends it without a
    word (by SIGPIPE, or with code 1 when SIGPIPE was ignored from the
    start).
"""

import os
import shlex
import signal
import struct
import subprocess
import sys
import tempfile
import termios
import threading
import time
import unittest

import fcntl

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from harness import (BINARY, DEFAULT_TIMEOUT, ENV, INTRO_PROMPT, MINIMAL_CYCLE_LINES,  # noqa: E402
                     RESOURCES, Tmux, prompt_waiting)

# The lines of a whole run that ends with exit code 0.
WHOLE_RUN = "".join(line + "\n" for line in MINIMAL_CYCLE_LINES + ["n"]).encode()


def run_shell(redirections, data=b""):
    """The program run by sh with the given redirections; (code, out, err)."""
    done = subprocess.run(["/bin/sh", "-c", 'exec "$0" ' + redirections, BINARY], input=data,
                          capture_output=True, cwd=RESOURCES, env=ENV, timeout=DEFAULT_TIMEOUT)
    return done.returncode, done.stdout, done.stderr.decode("utf-8", "replace")


class ClosedDescriptorsTest(unittest.TestCase):

    def test_closed_input_in_a_terminal_ends_at_once(self):
        wrapper = os.path.join(tempfile.gettempdir(), "anti-closed-input-%d.sh" % os.getpid())
        with open(wrapper, "w") as f:
            f.write("#!/bin/sh\nexec %s <&-\n" % shlex.quote(BINARY))
        os.chmod(wrapper, 0o755)
        try:
            with Tmux(80, 25, binary=wrapper) as term:
                self.assertEqual(term.wait_exit(), 255)
                self.assertEqual(term.stty_before(), term.stty_after())
                self.assertTrue(term.cursor_visible())
                self.assertIn(INTRO_PROMPT.strip(), term.text())
        finally:
            os.unlink(wrapper)

    def test_closed_input_and_output(self):
        # The wake pipe would take descriptors 0 and 1: the program would
        # wait on itself and write its screens into its own input.
        code, out, err = run_shell("<&- >&-")
        self.assertEqual(code, 255, err)
        self.assertEqual(err, "")

    def test_closed_output_or_error_still_runs(self):
        for redirections in (">&-", "2>&-", ">&- 2>&-"):
            with self.subTest(redirections=redirections):
                code, out, err = run_shell(redirections, WHOLE_RUN)
                self.assertEqual(code, 0, err)
                if not redirections.startswith(">&-"):
                    self.assertIn("Vuoi continuare (S/N) ? : n", out.decode())
                else:
                    self.assertEqual(out, b"")


class FailingOutputTest(unittest.TestCase):

    def test_a_full_device_ends_with_code_1_and_a_line(self):
        code, out, err = run_shell("> /dev/full", WHOLE_RUN)
        self.assertEqual(code, 1)
        self.assertEqual(err, "antitrasformate: non posso scrivere sullo standard output: spazio esaurito sul "
                              "dispositivo\n")

    def run_with_a_reader_gone(self, ignore_sigpipe):
        proc = subprocess.Popen([BINARY], stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                                cwd=RESOURCES, env=ENV,
                                preexec_fn=(lambda: signal.signal(signal.SIGPIPE, signal.SIG_IGN))
                                if ignore_sigpipe else None)
        proc.stdout.close()  # the reader has gone before the first screen
        try:
            _, err = proc.communicate(WHOLE_RUN, timeout=DEFAULT_TIMEOUT)
        except BrokenPipeError:  # the program ended before it read its input
            err = proc.stderr.read()
            proc.wait(timeout=DEFAULT_TIMEOUT)
        return proc.returncode, err.decode("utf-8", "replace")

    def test_a_reader_gone_ends_without_a_word(self):
        code, err = self.run_with_a_reader_gone(ignore_sigpipe=False)
        self.assertEqual(code, -signal.SIGPIPE)
        self.assertEqual(err, "")
        code, err = self.run_with_a_reader_gone(ignore_sigpipe=True)
        self.assertEqual(code, 1)
        self.assertEqual(err, "")


class StuckTerminal:
    """The program in a pseudo-terminal of our own, whose output we suspend."""

    def setUp(self):
        self.master, self.slave = os.openpty()
        fcntl.ioctl(self.slave, termios.TIOCSWINSZ, struct.pack("HHHH", 25, 80, 0, 0))
        self.modes = termios.tcgetattr(self.slave)
        self.output = bytearray()
        self.paused = False  # the terminal stops reading (read() stands still)
        self.proc = subprocess.Popen([BINARY], stdin=self.slave, stdout=self.slave, stderr=self.slave,
                                     cwd=RESOURCES, env=ENV, start_new_session=True)
        self.reader = threading.Thread(target=self.read, daemon=True)
        self.reader.start()

    def tearDown(self):
        termios.tcflow(self.slave, termios.TCOON)
        if self.proc.poll() is None:
            self.proc.kill()
            self.proc.wait()
        os.close(self.slave)
        self.paused = False
        self.reader.join(timeout=5)
        os.close(self.master)

    def read(self):
        while True:
            if self.paused:
                time.sleep(0.01)
                continue
            try:
                data = os.read(self.master, 65536)
            except OSError:
                return
            if not data:
                return
            self.output += data

    def wait_until(self, what, label):
        deadline = time.monotonic() + DEFAULT_TIMEOUT
        while not what():
            if time.monotonic() > deadline:
                self.fail("timed out waiting for " + label)
            time.sleep(0.02)

    def wait_quiet(self, still=0.3):
        """Until nothing more has come for `still` seconds: after the
        introduction the program still sends its graphics queries."""
        deadline = time.monotonic() + DEFAULT_TIMEOUT
        seen, since = len(self.output), time.monotonic()
        while time.monotonic() - since < still:
            if time.monotonic() > deadline:
                self.fail("the program never stopped writing")
            time.sleep(0.02)
            if len(self.output) != seen:
                seen, since = len(self.output), time.monotonic()

    def unread(self):
        """The bytes the program wrote that the terminal has not read."""
        return struct.unpack("i", fcntl.ioctl(self.master, termios.FIONREAD, b"\0\0\0\0"))[0]


class StuckInAWriteTest(StuckTerminal, unittest.TestCase):
    """Signals and a Ctrl-C while a screen's write waits."""

    def test_deadly_signals_end_a_program_stuck_in_a_write(self):
        # None: a Ctrl-C typed (in raw mode a byte, not a signal), read while
        # the write waits.
        for sig, code in ((signal.SIGTERM, -signal.SIGTERM), (signal.SIGHUP, -signal.SIGHUP),
                          (signal.SIGQUIT, -signal.SIGQUIT), (signal.SIGINT, 255), (None, 255)):
            name = sig.name if sig is not None else "a typed Ctrl-C"
            with self.subTest(signal=name):
                if sig != signal.SIGTERM:
                    self.tearDown()
                    self.setUp()
                self.wait_until(lambda: INTRO_PROMPT.strip().encode() in self.output, "the introduction")
                self.wait_quiet()
                termios.tcflow(self.slave, termios.TCOOFF)  # the terminal takes nothing more
                shown = len(self.output)
                self.proc.send_signal(signal.SIGWINCH)      # a full redraw: its write waits
                time.sleep(0.5)
                self.assertEqual(len(self.output), shown)
                start = time.monotonic()
                if sig is None:
                    os.write(self.master, b"\x03")
                else:
                    self.proc.send_signal(sig)
                try:
                    got = self.proc.wait(timeout=DEFAULT_TIMEOUT)
                except subprocess.TimeoutExpired:
                    self.fail("%s did not end a program stuck in a write" % name)
                took = time.monotonic() - start
                self.assertEqual(got, code)
                self.assertEqual(termios.tcgetattr(self.slave), self.modes, "terminal modes not put back")
                print("%s ended the stuck program in %.2f s" % (name, took), file=sys.stderr)


class StuckInAGraphTest(StuckTerminal, unittest.TestCase):
    """A Ctrl-C while a large graph fills the terminal's buffer."""

    def test_a_typed_ctrl_c_ends_a_large_graph_written_to_a_terminal_that_stopped_reading(self):
        # The terminal's buffer fills with the symbols of a large graph and
        # then has room for less than a whole chunk at a time: the write
        # must not wait inside the kernel, where the keyboard is not read.
        fcntl.ioctl(self.slave, termios.TIOCSWINSZ, struct.pack("HHHH", 97, 256, 0, 0))
        self.proc.send_signal(signal.SIGWINCH)
        self.wait_until(lambda: INTRO_PROMPT.strip().encode() in self.output, "the introduction")
        self.wait_quiet()
        for line in MINIMAL_CYCLE_LINES[:8]:  # up to the final instant
            os.write(self.master, (line + "\r").encode())
            self.wait_quiet()
        self.paused = True
        os.write(self.master, b"1\r")  # the graph: more than the terminal holds
        self.wait_until(lambda: self.unread() >= 4000, "the terminal's buffer full")
        os.write(self.master, b"\x03")
        try:
            got = self.proc.wait(timeout=DEFAULT_TIMEOUT)
        except subprocess.TimeoutExpired:
            self.fail("a typed Ctrl-C did not end a program whose terminal stopped reading")
        self.assertEqual(got, 255)
        self.assertEqual(termios.tcgetattr(self.slave), self.modes, "terminal modes not put back")


if __name__ == "__main__":
    unittest.main(verbosity=2)
