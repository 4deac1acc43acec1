#!/usr/bin/python3
"""A whole two-function session in transcript mode under valgrind memcheck:
no invalid access, no leak, exit code 0."""
import os
import subprocess
import sys

BIN = os.environ["ANTI_BINARY"]
RESOURCES = os.environ["ANTI_RESOURCE_DIR"]

SESSION = "\n".join([
    "",                                   # introduction
    "2",                                  # two functions
    "1", "-1", "1", "1", "1", "2", "5", "1", "1", "3",   # function 1
    "1", "-2", "1", "3", "0",             # function 2
    "", "", "",                           # three listing pages
    "1", "",                              # final instant, close the graph
    "s", "2", "",                         # another interval
    "n", "n",
]) + "\n"


def main():
    if os.environ.get("ANTI_SANITIZED", "0") in ("1", "ON", "TRUE", "true"):
        print("memcheck runs on the plain build only; skipped under the sanitizers")
        return 0
    result = subprocess.run(
        ["valgrind", "--tool=memcheck", "--leak-check=full", "--show-leak-kinds=definite,indirect,possible",
         "--errors-for-leak-kinds=definite,indirect,possible", "--error-exitcode=99", "-q", BIN],
        input=SESSION.encode(), cwd=RESOURCES, stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=240)
    report = result.stderr.decode(errors="replace")
    if result.returncode != 0:
        print("exit code {}\n{}".format(result.returncode, report[-6000:]))
        return 1
    transcript = result.stdout.decode(errors="replace")
    if not any(0x2800 <= ord(ch) <= 0x28FF for ch in transcript):
        print("the session never reached a graph")
        return 1
    print("memcheck: clean session, exit code 0")
    return 0


if __name__ == "__main__":
    sys.exit(main())
