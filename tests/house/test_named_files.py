#!/usr/bin/python3
"""Every file that a comment or a document names is a file of the tree:
a comment that names a moved or renamed file is caught here.

A name with a folder ("platform/browser/browser_io.cpp") must be that path,
or the end of one; a bare name ("png.cpp") must be the name of some file.
Looked at: the comments of the sources, the scripts and the build files,
and the whole text of the README, CONTRIBUTING and the other documents.
Left out: the files that a build or a test makes (GENERATED), the
standard and Boost headers, and glob patterns ("*_test.cpp")."""

import os
import re
import subprocess
import unittest

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))

# Files that a build or a test writes: they are in no checkout.
GENERATED = {"antitrasformate.js", "antitrasformate.html", "antitrasformate.wasm", "job.py", "leak.cpp",
             "missing.hpp"}

NAME = re.compile(r"(?<![\w/.*<-])((?:[\w.-]+/)*[A-Za-z][\w-]*\.(?:cpp|hpp|js|py|cmake|css|html))\b")
# A comment: after // or # (not in a string's #include), or a /* ... */ line.
COMMENT = {
    ".cpp": re.compile(r"//(.*)$|^\s*/?\*(.*)$"),
    ".hpp": re.compile(r"//(.*)$|^\s*/?\*(.*)$"),
    ".js": re.compile(r"//(.*)$|^\s*/?\*(.*)$"),
    ".py": re.compile(r"#(.*)$"),
    ".cmake": re.compile(r"#(.*)$"),
    ".txt": re.compile(r"#(.*)$"),
}
DOCUMENTS = (".md", ".1")


def tracked_files():
    out = subprocess.run(["git", "ls-files"], cwd=ROOT, capture_output=True, text=True, check=True).stdout
    return [path for path in out.split("\n") if path and os.path.exists(os.path.join(ROOT, path))]


def named(path, text):
    """(line number, name) of every file name the file's comments (or, for a
    document, its whole text) hold."""
    extension = os.path.splitext(path)[1]
    if path.startswith("scripts/") and not extension:
        extension = ".py" if text.startswith("#!/usr/bin/python3") else ".txt"
    found = []
    for number, line in enumerate(text.split("\n"), 1):
        if extension in DOCUMENTS:
            parts = [line]
        elif extension in COMMENT:
            match = COMMENT[extension].search(line)
            parts = [group for group in match.groups() if group] if match else []
        else:
            parts = []
        for part in parts:
            found.extend((number, name) for name in NAME.findall(part))
    return found


def unknown_names(files):
    """'path:line: name' for every name that is no file of `files`."""
    paths = set(files)
    bases = {os.path.basename(path) for path in files}
    wrong = []
    for path in files:
        if path.startswith("docs/screenshots/") or os.path.splitext(path)[1] in (".png", ".drv", ".font"):
            continue
        try:
            with open(os.path.join(ROOT, path), encoding="utf-8") as f:
                text = f.read()
        except (UnicodeDecodeError, IsADirectoryError):
            continue
        for number, name in named(path, text):
            base = os.path.basename(name)
            if base in GENERATED or name.startswith(("boost/", "build/")):
                continue
            if "/" in name:
                known = name in paths or any(p.endswith("/" + name) for p in paths)
            else:
                known = base in bases
            if not known:
                wrong.append("%s:%d: %s" % (path, number, name))
    return wrong


class NamedFilesTest(unittest.TestCase):

    def test_every_named_file_is_in_the_tree(self):
        self.assertEqual(unknown_names(tracked_files()), [])

    def test_a_wrong_name_is_caught(self):
        text = "// What the program hands over (platform/browser_io.cpp lists the calls).\n"
        self.assertEqual([name for _, name in named("web/page.js", text)], ["platform/browser_io.cpp"])
        self.assertEqual([name for _, name in named("web/page.js", "// browser_io.cpp\n")], ["browser_io.cpp"])
        # Code that is no comment names nothing.
        self.assertEqual(named("tests/x.py", "self.js('x')\n"), [])


if __name__ == "__main__":
    unittest.main(verbosity=2)
