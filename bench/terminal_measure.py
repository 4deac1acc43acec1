#!/usr/bin/python3
"""Figures of the program in a pseudo-terminal (pyte), on this machine.

    ANTI_BINARY=build/plain/antitrasformate ANTI_RESOURCE_DIR=$PWD/resources \
      /usr/bin/python3 bench/terminal_measure.py [RUNS]

It prints, as the median and the largest of RUNS runs (default 5):

- a terminal that answers no query: from the Enter after the final instant
  (well after the half second the replies are waited for) to the graph;
- a flood of input: the seconds per megabyte handled at a prompt, while a
  graph is shown, and while the first graph waits for the terminal's replies
  (the flood tests, tests/e2e/test_flood.py, check the memory it costs).
"""
import os
import statistics
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(os.path.dirname(HERE), "tests", "e2e"))

from harness import MINIMAL_CYCLE, Pyte, graph_cells, prompt_waiting  # noqa: E402
from test_flood import MEGABYTE, MODIFICARE, POLI, QUANTE, UP_TO_GRAPH, flood  # noqa: E402


def wait_prompt(term, prompt):
    term.wait_for(lambda t: prompt_waiting(t.rows(), t.cursor(), prompt), timeout=60, label=repr(prompt))


def silent_terminal_graph():
    with Pyte(80, 25, da1=None) as term:
        for prompt, answer in MINIMAL_CYCLE[:8]:
            wait_prompt(term, prompt)
            term.send_line(answer)
        wait_prompt(term, MINIMAL_CYCLE[8][0])
        time.sleep(0.6)
        start = time.monotonic()
        term.send_line("1")
        term.wait_for(lambda t: graph_cells(t.rows()) >= 50, label="the graph")
        return time.monotonic() - start


def flood_seconds(term, data, then, prompt):
    start = time.monotonic()
    flood(term, data)
    term.send(then)
    wait_prompt(term, prompt)
    return (time.monotonic() - start) / (len(data) / MEGABYTE)


def flood_at_a_prompt():
    with Pyte(80, 25) as term:
        wait_prompt(term, MINIMAL_CYCLE[0][0])
        term.send_line("")
        wait_prompt(term, QUANTE)
        return flood_seconds(term, b"1" * MEGABYTE, b"\x1b1\r", POLI)


def flood_while_a_graph_is_shown():
    with Pyte(80, 25) as term:
        for prompt, answer in UP_TO_GRAPH:
            wait_prompt(term, prompt)
            term.send_line(answer)
        term.wait_for(lambda t: t.graph_shown(), label="the graph")
        return flood_seconds(term, b"x" * MEGABYTE, b"\r", MODIFICARE)


def flood_while_the_terminal_is_asked():
    with Pyte(80, 25, da1=None) as term:
        wait_prompt(term, MINIMAL_CYCLE[0][0])
        answers = "".join(answer + "\r" for _, answer in UP_TO_GRAPH).encode()
        return flood_seconds(term, answers + b"y" * (4 * MEGABYTE), b"\r", MODIFICARE)


FIGURES = [
    ("silent terminal: Enter to graph", "s", silent_terminal_graph),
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
