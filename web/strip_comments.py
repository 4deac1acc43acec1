#!/usr/bin/python3
"""Copies a page file without its comments, for the page that is served:
the comments are for who reads the sources, and they are a fifth of what
would travel.

    strip_comments.py SOURCE TARGET

JavaScript loses its whole-line // comments (the page's scripts have no
template strings, so no such line is inside a text); CSS its /* ... */
comments; both their empty lines. Any other file is copied as it is."""

import re
import sys


def stripped(name, text):
    if name.endswith(".js"):
        lines = [line for line in text.split("\n") if not line.lstrip().startswith("//")]
    elif name.endswith(".css"):
        lines = re.sub(r"/\*.*?\*/", "", text, flags=re.S).split("\n")
    else:
        return text
    return "\n".join(line for line in lines if line.strip()) + "\n"


def main(source, target):
    with open(source, encoding="utf-8") as f:
        text = f.read()
    with open(target, "w", encoding="utf-8") as f:
        f.write(stripped(source, text))


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2])
