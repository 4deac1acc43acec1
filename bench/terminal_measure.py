#!/usr/bin/python3
"""Figures of the program in a pseudo-terminal (pyte), on this machine.

    ANTI_BINARY=build/plain/antitrasformate ANTI_RESOURCE_DIR=$PWD/resources \
      /usr/bin/python3 bench/terminal_measure.py [RUNS]

It prints, as the median and the largest of RUNS runs (default 5):

- a terminal that answers no query: from the Enter after the final instant
  (well after the half second the replies are waited for) to the last byte
  of the graph;
- a flood of input: the seconds per megabyte handled at a prompt, while a
  graph is shown, and while the first graph waits for the terminal's replies
  (the flood tests, tests/e2e/test_flood.py, check the memory it costs).
"""
import os
import select
import statistics
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(os.path.dirname(HERE), "tests", "e2e"))

from harness import MINIMAL_CYCLE, Pyte, graph_cells, prompt_waiting  # noqa: E402
from test_flood import MEGABYTE, MODIFICARE, POLI, QUANTE, UP_TO_GRAPH, flood  # noqa: E402


def wait_prompt(term, prompt):
    term.wait_for(lambda t: prompt_waiting(t.rows(), t.cursor(), prompt), timeout=60, label=repr(prompt))


def quick(term):
    """The terminal, with pexpect's pause of 50 ms before each write taken
    away: the figures time the program, not the harness."""
    term.child.delaybeforesend = None
    return term


def drain(fd, quiet):
    """Every byte the program writes until it is silent for `quiet` seconds."""
    data = bytearray()
    while select.select([fd], [], [], quiet)[0]:
        chunk = os.read(fd, 65536)
        if not chunk:
            break
        data += chunk
    return bytes(data)


def graph_after_enter(term, expected=None):
    """Seconds from the Enter after the final instant to the graph's last
    byte, and the graph's bytes. The pseudo-terminal is read as soon as it
    has bytes (select with no short time-out inside the figure); the end is
    the `expected` length, that of the same graph read until the program
    fell silent, and without it the silence itself (then the time is that
    of the last byte read)."""
    fd = term.child.child_fd
    for prompt, answer in MINIMAL_CYCLE[:8]:
        wait_prompt(term, prompt)
        term.send_line(answer)
    wait_prompt(term, MINIMAL_CYCLE[8][0])
    time.sleep(0.6)
    drain(fd, 0.1)
    data = bytearray()
    last = start = time.monotonic()
    os.write(fd, b"1\r")
    while expected is None or len(data) < expected:
        if not select.select([fd], [], [], 10.0 if expected else 0.3)[0]:
            if expected is None:
                break
            raise RuntimeError("the graph stopped after %d of its %d bytes" % (len(data), expected))
        chunk = os.read(fd, 65536)
        last = time.monotonic()
        if not chunk:
            break
        data += chunk
    term.stream.feed(bytes(data))
    if graph_cells(term.rows()) < 50:
        raise RuntimeError("no graph on the screen")
    return last - start, bytes(data)


GRAPH_BYTES = []


def silent_terminal_graph():
    if not GRAPH_BYTES:
        with quick(Pyte(80, 25, da1=None)) as term:
            GRAPH_BYTES.append(len(graph_after_enter(term)[1]))
    with quick(Pyte(80, 25, da1=None)) as term:
        return graph_after_enter(term, GRAPH_BYTES[0])[0] * 1000.0


def flood_seconds(term, data, then, prompt):
    start = time.monotonic()
    flood(term, data)
    term.send(then)
    wait_prompt(term, prompt)
    return (time.monotonic() - start) / (len(data) / MEGABYTE)


def flood_at_a_prompt():
    with quick(Pyte(80, 25)) as term:
        wait_prompt(term, MINIMAL_CYCLE[0][0])
        term.send_line("")
        wait_prompt(term, QUANTE)
        return flood_seconds(term, b"1" * MEGABYTE, b"\x1b1\r", POLI)


def flood_while_a_graph_is_shown():
    with quick(Pyte(80, 25)) as term:
        for prompt, answer in UP_TO_GRAPH:
            wait_prompt(term, prompt)
            term.send_line(answer)
        term.wait_for(lambda t: t.graph_shown(), label="the graph")
        return flood_seconds(term, b"x" * MEGABYTE, b"\r", MODIFICARE)


def flood_while_the_terminal_is_asked():
    with quick(Pyte(80, 25, da1=None)) as term:
        wait_prompt(term, MINIMAL_CYCLE[0][0])
        answers = "".join(answer + "\r" for _, answer in UP_TO_GRAPH).encode()
        return flood_seconds(term, answers + b"y" * (4 * MEGABYTE), b"\r", MODIFICARE)


FIGURES = [
    ("silent terminal: Enter to graph", "ms", silent_terminal_graph),
    ("flood at a prompt", "s/MB", flood_at_a_prompt),
    ("flood while a graph is shown", "s/MB", flood_while_a_graph_is_shown),
    ("flood while the terminal is asked", "s/MB", flood_while_the_terminal_is_asked),
]


def main(argv):
    runs = int(argv[0]) if argv else 5
    for label, unit, measure in FIGURES:
        values = [measure() for _ in range(runs)]
        print("%-36s median %.3f %s, largest %.3f %s (%d runs)"
              % (label, statistics.median(values), unit, max(values), unit, runs))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
