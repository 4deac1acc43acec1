#!/usr/bin/python3
"""The program in real terminals: the whole dialogue, Ctrl-C, signals, a
closed input, transcript mode, small and resized windows, keys and terminal
replies, colours and the graph's display modes."""

import contextlib
import os
import re
import shlex
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from needs import require  # noqa: E402

require("pexpect", "pyte")

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from harness import (  # noqa: E402
    BINARY, CLOSING_QUESTION, GRAPH, INTRO_PROMPT, MINIMAL_CYCLE, MINIMAL_CYCLE_LINES, Pyte, Tmux,
    graph_cells, prompt_waiting, run_piped, run_script, transcript_pages)

QUANTE = "Quante funzioni vuoi graficizzare ? (1 o 2) : "
POLI = "Quanti poli reali sono presenti ? ( < 6 ) : "
MODIFICARE = "Vuoi modificare l'intervallo di tempo (S/N) ? : "


# A small job-control shell: the program runs in a process group of its
# own, in the foreground of the terminal, with this parent in the same
# session, so that a stop signal really stops it (a process group without
# such a parent, as the pane's shell gives, is orphaned: the kernel drops
# stop signals sent to it). A stop leaves the parent waiting; the exit code
# is the program's.
JOB_SHELL = """
import os, signal, sys
signal.signal(signal.SIGTTOU, signal.SIG_IGN)
child = os.fork()
if child == 0:
    os.setpgid(0, 0)
    # Into the foreground before the program starts, so that its first read
    # of the terminal does not stop it.
    os.tcsetpgrp(0, os.getpgrp())
    for sig in (signal.SIGTSTP, signal.SIGTTIN, signal.SIGTTOU):  # as a shell starts its jobs
        signal.signal(sig, signal.SIG_DFL)
    os.execv(sys.argv[1], sys.argv[1:])
# Both sides set the child's group, as a shell does, whichever runs first;
# once the child has called exec the kernel refuses the parent's (EACCES),
# and the child's own has been made then.
try:
    os.setpgid(child, child)
except PermissionError:
    pass
os.tcsetpgrp(0, child)
while True:
    _, status = os.waitpid(child, os.WUNTRACED)
    if not os.WIFSTOPPED(status):
        break
os.tcsetpgrp(0, os.getpgrp())
sys.exit(os.waitstatus_to_exitcode(status) % 256)
"""


def write_job_shell(test):
    """The job-control shell as a file (removed after the test); its path."""
    folder = tempfile.mkdtemp(prefix="anti-job-")
    test.addCleanup(shutil.rmtree, folder, True)
    shell = os.path.join(folder, "job.py")
    with open(shell, "w") as f:
        f.write(JOB_SHELL)
    return shell


def process_state(pid):
    """The state letter of a process (R, S, T ...), or None when it is gone."""
    try:
        with open("/proc/%d/stat" % pid) as f:
            return f.read().rsplit(")", 1)[1].split()[0]
    except (OSError, IndexError):
        return None


def program_pid(shell):
    """The program's process id under the job-control shell `shell`."""
    deadline = time.monotonic() + 10
    while time.monotonic() < deadline:
        try:
            with open("/proc/%d/task/%d/children" % (shell, shell)) as f:
                children = f.read().split()
        except OSError:
            children = []
        for child in children:
            try:
                if os.readlink("/proc/%s/exe" % child) == os.path.realpath(BINARY):
                    return int(child)
            except OSError:
                pass
        time.sleep(0.02)
    raise AssertionError("the program did not start")


def last_filled_row(rows):
    filled = [i for i, row in enumerate(rows) if row.strip()]
    return filled[-1] if filled else -1


class Restored:
    """Checks on the terminal after the program has ended."""

    def assert_restored(self, term):
        self.assertEqual(term.stty_before(), term.stty_after(), "terminal settings changed")
        self.assertTrue(term.cursor_visible(), "cursor left hidden")
        rows = term.rows()
        x, y = term.cursor()
        self.assertEqual(x, 0)
        self.assertEqual(y, last_filled_row(rows) + 1, "cursor not below the last row written")
        self.assertNotIn("\x1b[5m", "\n".join(term.rows_with_attributes()[y:]), "blink left on")


class DialogueTest(unittest.TestCase, Restored):

    def test_two_cycles_then_no(self):
        with Tmux(80, 25) as term:
            run_script(term, MINIMAL_CYCLE + [(CLOSING_QUESTION, "s")])
            # the second cycle starts with the introduction again
            run_script(term, MINIMAL_CYCLE + [(CLOSING_QUESTION, "N")])
            self.assertEqual(term.wait_exit(), 0)
            self.assertIn(CLOSING_QUESTION + "N", term.text())
            self.assert_restored(term)

    def test_ctrl_c_at_a_prompt(self):
        with Tmux(80, 25) as term:
            run_script(term, MINIMAL_CYCLE[:1])
            term.wait_for(lambda t: prompt_waiting(t.rows(), t.cursor(), QUANTE), label="the count")
            term.send_text("2")
            term.send_keys("C-c")
            self.assertEqual(term.wait_exit(), 255)
            self.assertEqual(term.rows()[0], QUANTE + "2^C")
            self.assert_restored(term)

    def test_input_closed_in_mid_dialogue(self):
        with Tmux(80, 25, stdin_pipe=True) as term:
            run_script(term, MINIMAL_CYCLE[:2])
            term.wait_for(lambda t: prompt_waiting(t.rows(), t.cursor(), POLI), label="the pole count")
            term.close_stdin()
            self.assertEqual(term.wait_exit(), 255)
            self.assertEqual(term.rows()[1], POLI.rstrip())
            self.assert_restored(term)


class SignalsTest(unittest.TestCase, Restored):
    """Signals from outside, and signals the program was started without."""

    def test_signals_from_outside(self):
        # SIGINT is Ctrl-Break; the others restore the terminal and end the
        # program by the signal itself (the shell sees 128 + n).
        cases = [(signal.SIGINT, 255), (signal.SIGTERM, 128 + signal.SIGTERM),
                 (signal.SIGHUP, 128 + signal.SIGHUP), (signal.SIGSEGV, 128 + signal.SIGSEGV),
                 (signal.SIGABRT, 128 + signal.SIGABRT), (signal.SIGUSR1, 128 + signal.SIGUSR1),
                 (signal.SIGALRM, 128 + signal.SIGALRM), (signal.SIGPIPE, 128 + signal.SIGPIPE),
                 (signal.SIGIO, 128 + signal.SIGIO), (signal.SIGRTMIN, 128 + signal.SIGRTMIN),
                 (signal.SIGRTMAX, 128 + signal.SIGRTMAX)]
        # A sanitizer would report the SIGSEGV itself: leave that signal to us.
        asan = ":".join(filter(None, [os.environ.get("ASAN_OPTIONS", ""), "handle_segv=0"]))
        for sig, code in cases:
            with self.subTest(signal=sig.name), Tmux(80, 25, env={"ASAN_OPTIONS": asan}) as term:
                run_script(term, MINIMAL_CYCLE[:2])
                term.wait_for(lambda t: prompt_waiting(t.rows(), t.cursor(), POLI), label="the pole count")
                term.signal(sig)
                self.assertEqual(term.wait_exit(), code)
                rows = term.rows()
                self.assertEqual(rows[1], POLI + "^C" if sig == signal.SIGINT else POLI.rstrip())
                self.assert_restored(term)

    def test_signals_started_ignored_stay_ignored(self):
        # Started with SIGHUP and SIGINT ignored (as nohup or a background
        # job would), the program goes on in raw mode when they come.
        wrapper = os.path.join(os.environ.get("TMPDIR", "/tmp"), "anti-ignoring-%d.sh" % os.getpid())
        with open(wrapper, "w") as f:
            f.write("#!/bin/sh\ntrap '' HUP INT PIPE TSTP %d\nexec %s\n" % (signal.SIGRTMIN, shlex.quote(BINARY)))
        os.chmod(wrapper, 0o755)
        try:
            with Tmux(80, 25, binary=wrapper) as term:
                run_script(term, MINIMAL_CYCLE[:1])
                term.wait_for(lambda t: prompt_waiting(t.rows(), t.cursor(), QUANTE), label="the count")
                for sig in (signal.SIGHUP, signal.SIGINT, signal.SIGPIPE, signal.SIGTSTP, signal.SIGRTMIN):
                    term.signal(sig)
                term.send_text("2")
                term.send_keys("Escape")  # in raw mode a lone Esc clears the line
                run_script(term, MINIMAL_CYCLE[1:] + [(CLOSING_QUESTION, "n")])
                self.assertEqual(term.wait_exit(), 0)
                self.assert_restored(term)
        finally:
            os.unlink(wrapper)


class StoppedTest(unittest.TestCase, Restored):

    def test_stopped_and_continued(self):
        # While the program is stopped something puts the terminal back in
        # line mode; on SIGCONT the program takes raw mode again and redraws.
        with Tmux(80, 25) as term:
            run_script(term, MINIMAL_CYCLE[:1])
            term.wait_for(lambda t: prompt_waiting(t.rows(), t.cursor(), QUANTE), label="the count")
            term.signal(signal.SIGSTOP)
            subprocess.run(["stty", "-F", term.tty(), "sane"], check=True)
            term.signal(signal.SIGCONT)
            # In line mode the terminal would echo "2^[" itself and keep both
            # till Enter; in raw mode the program gets "2" and a lone Esc
            # that clears the line again.
            term.send_text("2")
            term.wait_for(lambda t: t.rows()[0] == QUANTE + "2", label="the key")
            term.send_keys("Escape")
            term.wait_for(lambda t: prompt_waiting(t.rows(), t.cursor(), QUANTE), label="the line cleared")
            term.send_text("1")
            term.send_keys("Enter")
            term.wait_for(lambda t: prompt_waiting(t.rows(), t.cursor(), POLI), label="the pole count")
            term.send_keys("C-c")
            self.assertEqual(term.wait_exit(), 255)
            self.assert_restored(term)


class StopSignalsTest(unittest.TestCase, Restored):

    def test_stop_signals_restore_the_terminal_first(self):
        # Stopped by SIGTSTP, SIGTTIN or SIGTTOU, the program leaves the
        # terminal as it found it (its modes, the cursor shown); continued,
        # it takes raw mode again and redraws the screen in full.
        shell = write_job_shell(self)
        wrapper = shell + ".sh"
        with open(wrapper, "w") as f:
            f.write("#!/bin/sh\nexec /usr/bin/python3 %s %s\n" % (shlex.quote(shell), shlex.quote(BINARY)))
        os.chmod(wrapper, 0o755)
        signals = (signal.SIGTSTP, signal.SIGTTIN, signal.SIGTTOU)
        # An Esc typed in a program's first seconds waits for the rest of a
        # terminal reply, for as long as replies may still come; in a
        # detached tmux, with no terminal outside it to pass the queries on
        # to, they never all come. The three programs start together, so
        # that those seconds are waited once.
        terms = contextlib.ExitStack()
        self.addCleanup(terms.close)
        started = [terms.enter_context(Tmux(80, 25, binary=wrapper)) for _ in signals]
        for sig, term in zip(signals, started):
            with self.subTest(signal=sig.name):
                run_script(term, MINIMAL_CYCLE[:1])
                term.wait_for(lambda t: prompt_waiting(t.rows(), t.cursor(), QUANTE), label="the count")
                pid = program_pid(term.wait_pid())
                os.kill(pid, sig)
                term.wait_for(lambda t: process_state(pid) == "T", label="the stop")
                stopped = subprocess.run(["stty", "-g", "-F", term.tty()], capture_output=True, text=True,
                                         check=True).stdout.strip()
                self.assertEqual(stopped, term.stty_before(), "terminal left raw while stopped")
                self.assertTrue(term.cursor_visible(), "cursor left hidden while stopped")
                os.kill(pid, signal.SIGCONT)
                term.wait_for(lambda t: t.rows()[0] == QUANTE.rstrip(), label="the screen redrawn")
                # Raw again: the program echoes "2" itself, and a lone Esc
                # clears the line.
                term.send_text("2")
                term.wait_for(lambda t: t.rows()[0] == QUANTE + "2", label="the key")
                term.send_keys("Escape")
                term.wait_for(lambda t: prompt_waiting(t.rows(), t.cursor(), QUANTE), label="the line cleared")
                term.send_keys("C-c")
                self.assertEqual(term.wait_exit(), 255)
                self.assert_restored(term)


class WindowTest(unittest.TestCase, Restored):

    def test_80x24_shows_the_prompt_row(self):
        with Tmux(80, 24) as term:
            term.wait_for(lambda t: prompt_waiting(t.rows(), t.cursor(), INTRO_PROMPT), label="the intro")
            rows = term.rows()
            self.assertEqual(term.cursor(), (len(INTRO_PROMPT), 23))
            self.assertTrue(rows[0].startswith(' RIVU "T. Varsoni",Pennafrio'))
            run_script(term, MINIMAL_CYCLE + [(CLOSING_QUESTION, "n")])
            self.assertEqual(term.wait_exit(), 0)
            self.assert_restored(term)

    def test_the_queries_leave_tmux_s_pane_title_alone(self):
        # Inside tmux the kitty query goes in its passthrough: a bare APC
        # string would become the pane's title.
        with Tmux(80, 25) as term:
            term.wait_for(lambda t: prompt_waiting(t.rows(), t.cursor(), INTRO_PROMPT), label="the intro")
            before = term._tmux("display-message", "-p", "-t", term.target, "#{pane_title}").stdout
            run_script(term, MINIMAL_CYCLE[:10])
            title = term._tmux("display-message", "-p", "-t", term.target, "#{pane_title}").stdout
            self.assertNotIn("Gi=", before + title)
            self.assertEqual(title, before)

    def test_small_window_follows_the_cursor(self):
        with Tmux(60, 20) as term:
            term.wait_for(lambda t: prompt_waiting(t.rows(), t.cursor(), INTRO_PROMPT), label="the intro")
            rows = term.rows()
            # panel rows 5 … 24, columns 1 … 60
            self.assertEqual(rows[0], " Le frazioni parziali che compongono la funzione in  S  da a")
            self.assertEqual(rows[19], INTRO_PROMPT)

    def test_resize_redraws(self):
        with Tmux(80, 25) as term:
            term.wait_for(lambda t: prompt_waiting(t.rows(), t.cursor(), INTRO_PROMPT), label="the intro")
            term.resize(80, 18)
            term.wait_for(lambda t: t.rows()[17] == INTRO_PROMPT and prompt_waiting(t.rows(), t.cursor(), INTRO_PROMPT),
                          label="the prompt on the last row")
            term.resize(100, 30)
            term.wait_for(lambda t: t.rows()[0].startswith(' RIVU') and t.rows()[23] == INTRO_PROMPT,
                          label="the panel at the top left")
            self.assertEqual(term.rows()[24:], [""] * 6)

    def test_resize_during_the_graph(self):
        with Tmux(80, 25) as term:
            run_script(term, MINIMAL_CYCLE[:9])
            term.wait_for(lambda t: t.graph_shown(), label="the graph")
            term.resize(60, 20)
            term.wait_for(lambda t: graph_cells(t.rows()) > 0 and all(len(r) <= 60 for r in t.rows()),
                          label="the graph redrawn")
            run_script(term, MINIMAL_CYCLE[9:] + [(CLOSING_QUESTION, "n")])
            self.assertEqual(term.wait_exit(), 0)


    def test_a_line_of_80_characters_takes_one_row(self):
        # the middle line of the term's formula ends in column 80: the
        # denominator follows right below it, and the page holds no empty
        # row inside the formula
        middle = "---------------------  --->  -------*t^(0)*  1.0*e^(-100.0*t)*sin(995.0*t+  0.0)"
        self.assertEqual(len(middle), 80)
        page_prompt = "Premi il tasto INVIO per continuare ..."
        with Tmux(80, 25) as term:
            run_script(term, MINIMAL_CYCLE[:2] + [
                (POLI, "0"),
                ("Quanti trinomi originanti poli complessi sono presenti ? ( < 6 ) : ", "1"),
                ("Valore M 1\u00b0 trin. : ", "200"), ("Valore N 1\u00b0 trin. : ", "1000000"),
                ("Molt. : ", "1"), ("Valore residuo B  : ", "0"), ("Valore residuo C  : ", "1000")])
            term.wait_for(lambda t: prompt_waiting(t.rows(), t.cursor(), page_prompt), label="the page")
            self.assertEqual(term.rows()[:8], [
                "Trinomi generanti poli immaginari della funzione 1 :", "",
                "   0.0*S+1000.0                  1", middle, "(S^2+200.0*S+1000000.0)^1         (1-1)!",
                "", page_prompt, ""])
            term.send_keys("C-c")
            self.assertEqual(term.wait_exit(), 255)


class KeysTest(unittest.TestCase):

    def test_keys_and_replies_in_a_line(self):
        with Tmux(80, 25) as term:
            term.wait_for(lambda t: prompt_waiting(t.rows(), t.cursor(), INTRO_PROMPT), label="the intro")
            term.send_text("abc")
            term.wait_for(lambda t: t.rows()[23] == INTRO_PROMPT + "abc")
            term.send_keys("Escape")  # a lone Esc clears the line
            term.wait_for(lambda t: prompt_waiting(t.rows(), t.cursor(), INTRO_PROMPT), label="the line cleared")
            term.send_text("old")
            term.wait_for(lambda t: t.rows()[23] == INTRO_PROMPT + "old")
            term.send_bytes(b"\x1b2")  # Esc and "2" typed quickly, in one read: the field cleared, then "2"
            term.wait_for(lambda t: t.rows()[23] == INTRO_PROMPT + "2", label="the Esc and the 2")
            term.send_bytes(b"\x1b")
            term.wait_for(lambda t: prompt_waiting(t.rows(), t.cursor(), INTRO_PROMPT), label="the line cleared")
            term.send_bytes(
                b"\x1b[A\x1b[1;5C\x1b[15~\x1bOP\x1b[[A"        # arrows, F-keys
                b"\x1b[?62;4c\x1b[8;25;80t\x1b_Gi=31;OK\x1b\\"      # replies
                b"\x1b]11;rgb:0000/0000/0000\x07\x1bP1$r0m\x1b\\"
                + "à".encode() + b"\xff\xc3(" + "€".encode()         # à, invalid UTF-8 (the "(" stays), no CP437
                + b"z\x7fq\x01\x09" + "☺".encode())
            term.wait_for(lambda t: t.rows()[23] == INTRO_PROMPT + "à(q☺", label="only à ( q ☺ typed")
            term.send_keys("Enter")
            term.wait_for(lambda t: prompt_waiting(t.rows(), t.cursor(), QUANTE), label="the count")


class TranscriptTest(unittest.TestCase):

    def test_two_cycles(self):
        lines = MINIMAL_CYCLE_LINES + ["s"] + MINIMAL_CYCLE_LINES + ["N\u00e0"]
        code, out, err = run_piped(lines)
        self.assertEqual(code, 0, err)
        self.assertNotIn("\x1b", out)
        pages = transcript_pages(out)
        self.assertEqual(len(pages), len(lines) + 1)  # one before each line, one at the end
        self.assertEqual(len(pages[0]), 24)
        self.assertEqual(pages[0][23], INTRO_PROMPT)
        self.assertEqual(pages[1], [QUANTE.rstrip()])
        graph = pages[MINIMAL_CYCLE.index((GRAPH, ""))]
        self.assertEqual(len(graph), 25)
        self.assertTrue(all(len(row) == 80 for row in graph))
        # Braille symbols, and the graph's texts as characters where they stand.
        self.assertTrue(all("\u2800" <= ch <= "\u28ff" or " " <= ch <= "~" for row in graph for ch in row))
        self.assertIn("GRAFICO DELLA ANTITRASFORMATA", graph[0])
        self.assertIn("tempo [s], (scala 1: 1.000E-01)", graph[24])
        self.assertTrue(graph[24].endswith(" 1.000E+00"), graph[24])
        self.assertEqual(pages[-1][-1], CLOSING_QUESTION + "N\u00e0")
        for page in pages:
            for row in page:
                self.assertEqual(row, row.rstrip(" "))
            self.assertTrue(not page or page[-1] != "")

    def test_end_of_input(self):
        code, out, _ = run_piped(MINIMAL_CYCLE_LINES[:3])
        self.assertEqual(code, 255)
        pages = transcript_pages(out)
        self.assertEqual(len(pages), 5)  # before each of three lines, at the fourth read, at the end
        self.assertEqual(pages[-1][:2], ["*********************** Introduzione della funzione 1 ************************",
                                         "Quanti poli reali sono presenti ? ( < 6 ) : 1"])
        self.assertEqual(pages[-1][2], "Valore 1\u00b0 polo reale :")

    def test_empty_input_and_last_line_without_its_end(self):
        code, out, _ = run_piped(data=b"")
        self.assertEqual(code, 255)
        self.assertEqual(transcript_pages(out)[-1][-1], INTRO_PROMPT)
        data = ("\n".join(MINIMAL_CYCLE_LINES) + "\nN").encode()
        code, out, _ = run_piped(data=data)
        self.assertEqual(code, 0)
        self.assertEqual(transcript_pages(out)[-1][-1], CLOSING_QUESTION + "N")


def run_to_the_graph(term):
    """Answers the prompts of MINIMAL_CYCLE up to the final instant's."""
    for prompt, answer in MINIMAL_CYCLE[:9]:
        term.wait_for(lambda t, p=prompt: prompt_waiting(t.rows(), t.cursor(), p), label=repr(prompt))
        term.send_line(answer)


class RepliesTest(unittest.TestCase):
    """A terminal emulator that answers the program's queries, or does not."""

    def test_colours_and_blink(self):
        with Pyte(80, 25) as term:
            term.wait_for(lambda t: prompt_waiting(t.rows(), t.cursor(), INTRO_PROMPT), label="the intro")
            ch, fg, bg, blink = term.cell(1, 0)  # the banner: white
            self.assertEqual((ch, bg, blink), ("R", "black", False))
            self.assertIn(b"\x1b[0;97;40m", bytes(term.raw))
            ch, fg, bg, blink = term.cell(1, 4)  # ordinary text: light grey
            self.assertEqual((ch, fg, bg, blink), ("L", "white", "black", False))
            ch, fg, bg, blink = term.cell(1, 23)  # the prompt: blinking white
            self.assertEqual((ch, bg, blink), ("P", "black", True))
            self.assertEqual(term.cell(30, 10)[2], "black")  # blanks too have a black background
            self.assertFalse(any(b < 0x20 and b not in (0x1b, 0x0d, 0x0a) for b in bytes(term.raw)))

    def graph_with(self, expect, **answers):
        """Run to the graph, wait until `expect` holds, close the graph;
        returns the output from the DA1 query on and the output after the
        graph closed."""
        with Pyte(80, 25, **answers) as term:
            for prompt, answer in MINIMAL_CYCLE[:9]:
                term.wait_for(lambda t, p=prompt: prompt_waiting(t.rows(), t.cursor(), p), label=repr(prompt))
                term.send_line(answer)
            term.wait_for(lambda t: expect(t), label="the graph")
            shown = len(term.raw)
            term.send_line("")
            term.wait_for(lambda t: prompt_waiting(t.rows(), t.cursor(), MODIFICARE), label="the text screen back")
            raw = bytes(term.raw)
            return raw[raw.find(b"\x1b[c"):shown], raw[shown:]

    def test_display_modes(self):
        # kitty: an OK to the query
        graph, after = self.graph_with(lambda t: t.raw.count(b"\x1b_G") >= 2, kitty=True, pixels=(800, 500))
        self.assertNotIn(b"\x1bP", graph)
        self.assertIn(b"\x1b_Ga=d", after)  # the image removed
        # sixel: DA1 says 4
        graph, after = self.graph_with(lambda t: b"\x1bP" in t.raw[t.raw.find(b"\x1b[c"):], da1="62;4;22",
                                       pixels=(800, 500))
        self.assertNotIn(b"\x1b_G", graph.replace(b"\x1b_Gi=31,s=1,v=1,a=q", b""))
        self.assertIn(b"\x1b[2J", after)
        # neither: symbols
        graph, after = self.graph_with(lambda t: graph_cells(t.rows()) >= 50)
        self.assertNotIn(b"\x1bP", graph)
        self.assertIn(b"\x1b[2J", after)

    def test_type_ahead_during_detection(self):
        # The terminal is asked at start-up, while the introduction is
        # shown: an Enter typed before its replies are all in closes the
        # introduction; the replies never reach a line, nor does a late one.
        with Pyte(80, 25, extra=b"\r") as term:
            term.wait_for(lambda t: prompt_waiting(t.rows(), t.cursor(), QUANTE), label="the introduction closed")
            term.send(b"\x1b[?62;22c")  # a late reply: dropped
            term.send_line("1")  # taken as it is: with anything before it, the count would be asked again
            term.wait_for(lambda t: prompt_waiting(t.rows(), t.cursor(), POLI), label="the pole count")
            term.send(b"\x03")
            self.assertEqual(term.wait_exit(), 255)

    def test_a_silent_terminal_is_asked_once(self):
        # Nothing answers the queries: they went out once, at start-up, and
        # "Attendi prego ..." is on the screen before the graph (how soon the
        # graph follows: bench/terminal_measure.py).
        with Pyte(80, 25, da1=None) as term:
            for prompt, answer in MINIMAL_CYCLE[:8]:
                term.wait_for(lambda t, p=prompt: prompt_waiting(t.rows(), t.cursor(), p), label=repr(prompt))
                term.send_line(answer)
            prompt = MINIMAL_CYCLE[8][0]
            term.wait_for(lambda t: prompt_waiting(t.rows(), t.cursor(), prompt), label="the final instant")
            time.sleep(0.6)  # well past the half second the replies may take
            sent = len(term.raw)
            term.send_line("1")
            term.wait_for(lambda t: graph_cells(t.rows()) >= 50, label="the graph")
            after = bytes(term.raw[sent:])
            self.assertIn("Attendi prego ...".encode(), after)
            self.assertLess(after.find("Attendi prego ...".encode()), after.find(b"\xe2\xa0"))
            self.assertEqual(bytes(term.raw).count(b"\x1b[c"), 1)

    def test_no_bare_kitty_query_inside_a_multiplexer(self):
        # Inside tmux the kitty query goes in its passthrough; inside screen
        # there is none.
        for env, expected in (({"TMUX": "/tmp/tmux-0/default,1,0", "TERM": "screen"},
                               b"\x1bPtmux;\x1b\x1b_Gi=31,s=1,v=1,a=q,t=d,f=24;AAAA\x1b\x1b\\"),
                              ({"TERM": "screen-256color"}, b"")):
            with self.subTest(env=env), Pyte(80, 25, env=env) as term:
                term.wait_for(lambda t: b"\x1b[c" in t.raw, label="the queries")
                raw = bytes(term.raw)
                self.assertEqual(re.findall(rb"(?<!\x1b)\x1b_", raw), [], raw[:200])
                if expected:
                    self.assertIn(expected, raw)
                term.send(b"\x03")
                self.assertEqual(term.wait_exit(), 255)

    def test_signals_while_a_silent_terminal_is_asked(self):
        # A terminal that answers nothing: a resize or a Ctrl-Break that
        # comes while the program waits for the replies takes effect at
        # once, without a key.
        with Pyte(80, 25, da1=None) as term:
            run_to_the_graph(term)
            term.wait_for(lambda t: b"\x1b[c" in t.raw, label="the queries")
            term.resize(60, 20)

            def redrawn(t):  # the last graph drawn has the 20 rows of the new window
                last = bytes(t.raw).rsplit(b"\x1b[H\x1b[2J", 1)
                return len(last) == 2 and re.search(rb"\x1b\[20;\d+H", last[1]) and not re.search(rb"\x1b\[21;\d+H", last[1]) \
                    and last[1].endswith(b"\x1b8")
            term.wait_for(redrawn, label="the graph redrawn for 60 x 20")
        with Pyte(80, 25, da1=None) as term:
            run_to_the_graph(term)
            term.wait_for(lambda t: b"\x1b[c" in t.raw, label="the queries")
            os.kill(term.child.pid, signal.SIGINT)
            self.assertEqual(term.wait_exit(), 255)


class SymbolsTest(unittest.TestCase):
    """The graph in braille symbols, in a terminal that can show no pictures."""

    def test_symbols_show_the_texts_and_a_continuous_curve(self):
        # No pixels: braille symbols, the graph's texts in ordinary
        # characters where they stand, the curve one piece in its colour.
        with Pyte(80, 25) as term:
            run_to_the_graph(term)
            term.wait_for(lambda t: graph_cells(t.rows()) >= 50 and "tempo" in t.rows()[24], label="the graph")
            rows = term.rows()
            self.assertIn("GRAFICO DELLA ANTITRASFORMATA", rows[0])
            self.assertIn("tempo [s], (scala 1: 1.000E-01)", rows[24])
            self.assertIn("-1.000E-01", rows[24])
            self.assertIn(" 1.000E+00", rows[24])
            # 67 of the 80 columns, in the middle: 6 blank columns before them.
            self.assertTrue(rows[1].startswith(" " * 6 + " 1.000E+00"), rows[1])
            self.assertTrue(any(row[6:].startswith("valori,") for row in rows), rows)
            # (pyte names the bright colours as the dark ones, yellow "brown")
            self.assertEqual(term.cell(rows[0].index("G"), 0)[1], "white")
            self.assertEqual(term.cell(7, 1)[1], "red")  # a range end
            yellow = {(x, y) for y in range(25) for x in range(80)
                      if term.cell(x, y)[1] == "brown" and "\u2801" <= term.cell(x, y)[0] <= "\u28ff"}
            self.assertGreater(len(yellow), 40)
            start = next(iter(yellow))
            seen, todo = {start}, [start]
            while todo:
                x, y = todo.pop()
                for nx in (x - 1, x, x + 1):
                    for ny in (y - 1, y, y + 1):
                        if (nx, ny) in yellow and (nx, ny) not in seen:
                            seen.add((nx, ny))
                            todo.append((nx, ny))
            self.assertEqual(seen, yellow, "the curve in one piece")
            columns = sorted({x for x, _ in yellow})
            self.assertEqual(columns, list(range(columns[0], columns[-1] + 1)), "a cell of the curve in every column")

    def test_symbols_in_a_small_window_cut_no_text(self):
        # Symbols at 53 x 15 and 40 x 12: every text is shown whole or not at
        # all: each number on the screen is a whole number of the scientific
        # form, each word one of the graph's words.
        words = set("GRAFICO DELLA ANTITRASFORMATA tempo [s] [s], (scala 1: valori,".split()) | {"0"}
        number = re.compile(r"-?\d\.\d{3}E[+-]\d\d\)?")
        with Pyte(80, 25) as term:
            run_to_the_graph(term)
            term.wait_for(lambda t: graph_cells(t.rows()) >= 50, label="the graph")
            for columns, rows in ((53, 15), (40, 12)):
                term.resize(columns, rows)

                # The last graph drawn is for the new window: its rows reach
                # the window's last row and no further, and it is whole.
                def redrawn(t, rows=rows):
                    last = bytes(t.raw).rsplit(b"\x1b[H\x1b[2J", 1)
                    return len(last) == 2 and re.search(rb"\x1b\[%d;\d+H" % rows, last[1]) \
                        and not re.search(rb"\x1b\[%d;\d+H" % (rows + 1), last[1]) and last[1].endswith(b"\x1b8")
                term.wait_for(redrawn, label="the graph at %d x %d" % (columns, rows))
                shown = term.rows()
                tokens = [token for row in shown for token in re.split(r"[\s\u2800-\u28ff]+", row) if token]
                self.assertTrue(tokens, shown)
                for token in tokens:
                    self.assertTrue(token in words or number.fullmatch(token), "%r in %s" % (token, shown))


class ImageTest(unittest.TestCase):
    """A kitty image taken away and brought back."""

    def test_a_deadly_signal_takes_the_image_away(self):
        with Pyte(80, 25, kitty=True, pixels=(800, 500)) as term:
            run_to_the_graph(term)
            term.wait_for(lambda t: b"\x1b_Ga=T" in t.raw and t.raw.endswith(b"\x1b8"), label="the image")
            shown = len(term.raw)
            os.kill(term.child.pid, signal.SIGTERM)
            self.assertEqual(term.wait_exit(), 128 + signal.SIGTERM)
            after = bytes(term.raw[shown:])
            self.assertIn(b"\x1b_Ga=d,d=A,q=2\x1b\\", after)
            self.assertTrue(after.endswith(b"\x1b[0m\x1b[?25h\x1b[25;1H\r\n"))

    def test_a_stop_takes_the_image_away_and_the_return_brings_it_back(self):
        command = "/usr/bin/python3 %s %s" % (write_job_shell(self), BINARY)
        with Pyte(80, 25, kitty=True, pixels=(800, 500), binary=command) as term:
            run_to_the_graph(term)
            term.wait_for(lambda t: b"\x1b_Ga=T" in t.raw and t.raw.endswith(b"\x1b8"), label="the image")
            pid = program_pid(term.child.pid)
            shown = len(term.raw)
            os.kill(pid, signal.SIGTSTP)
            term.wait_for(lambda t: process_state(pid) == "T", label="the stop")
            term.pump()
            stopped = bytes(term.raw[shown:])
            self.assertIn(b"\x1b_Ga=d,d=A,q=2\x1b\\", stopped)
            self.assertTrue(stopped.endswith(b"\x1b[0m\x1b[?25h\x1b[25;1H\r\n"), stopped[-40:])
            back = len(term.raw)
            os.kill(pid, signal.SIGCONT)
            term.wait_for(lambda t: b"\x1b_Ga=T" in t.raw[back:] and t.raw.endswith(b"\x1b8"), label="the image again")
            for prompt, answer in MINIMAL_CYCLE[9:] + [(CLOSING_QUESTION, "n")]:
                if prompt is not GRAPH:
                    term.wait_for(lambda t, p=prompt: prompt_waiting(t.rows(), t.cursor(), p), label=repr(prompt))
                term.send_line(answer)
            self.assertEqual(term.wait_exit(), 0)


if __name__ == "__main__":
    unittest.main(verbosity=2)
