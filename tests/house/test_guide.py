#!/usr/bin/python3
"""The student's guide (scripts/guide): --help, the manual page and the
page's fragment are what docs/guida.md gives, each form shows every word of
the source and nothing else, and each stays within its own rules (--help
in 80 columns, the manual page clean for groff, the fragment of a few
plain tags). A form left stale is caught."""

import html.parser
import importlib.machinery
import importlib.util
import os
import re
import shutil
import subprocess
import tempfile
import unittest

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
_loader = importlib.machinery.SourceFileLoader("guide", os.path.join(ROOT, "scripts", "guide"))
_spec = importlib.util.spec_from_loader("guide", _loader)
guide = importlib.util.module_from_spec(_spec)
_loader.exec_module(guide)


def read(path, root=ROOT):
    with open(os.path.join(root, path), encoding="utf-8") as f:
        return f.read()


def options_of_the_program():
    """The long names of the rows of Options[] in app/command_line.cpp."""
    source = read("app/command_line.cpp")
    table = source[source.index("const Option Options[] = {"):]
    table = table[:table.index("\n};")]
    return re.findall(r'^\s*\{"(--[a-z]+)"', table, re.M)


class Fragment(html.parser.HTMLParser):
    """The tags, attributes and text of an HTML fragment."""

    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.tags, self.attributes, self.ids, self.text, self.depth, self.tops = [], set(), [], [], 0, []

    def handle_starttag(self, tag, attrs):
        if self.depth == 0:
            self.tops.append(tag)
        self.depth += 1
        self.tags.append(tag)
        self.attributes.update(name for name, _ in attrs)
        self.ids.extend(value for name, value in attrs if name == "id")
        self.text.append(self.space(tag))

    def handle_endtag(self, tag):
        self.depth -= 1
        self.text.append(self.space(tag))

    @staticmethod
    def space(tag):
        # A block's end is a word's end, as on the screen; code is within a line.
        return "" if tag == "code" else " "

    def handle_data(self, data):
        if self.depth == 0 and data.strip():
            self.tops.append("text")
        self.text.append(data)


class GuideTest(unittest.TestCase):

    def setUp(self):
        self.parsed = guide.read_source()
        self.words = guide.words(self.parsed)

    def test_the_three_forms_agree_with_the_source(self):
        self.assertEqual(guide.stale(), [])

    def test_a_stale_form_is_caught(self):
        with tempfile.TemporaryDirectory() as root:
            for path in (guide.SOURCE, guide.HELP, guide.MANUAL, guide.PAGE):
                os.makedirs(os.path.join(root, os.path.dirname(path)), exist_ok=True)
                shutil.copy(os.path.join(ROOT, path), os.path.join(root, path))
            self.assertEqual(guide.stale(root), [])
            source = read(guide.SOURCE, root).replace("Le domande arrivano", "Le domande vengono")
            with open(os.path.join(root, guide.SOURCE), "w", encoding="utf-8") as f:
                f.write(source)
            self.assertEqual([fault.split(" ")[0] for fault in guide.stale(root)], [guide.MANUAL, guide.PAGE])
            source = source.replace("Uso: antitrasformate", "Uso:  antitrasformate")
            with open(os.path.join(root, guide.SOURCE), "w", encoding="utf-8") as f:
                f.write(source)
            self.assertEqual(len(guide.stale(root)), 3)
            manual = read(guide.MANUAL, root).replace(guide.MANUAL_END + "\n", "")
            with open(os.path.join(root, guide.MANUAL), "w", encoding="utf-8") as f:
                f.write(manual)
            self.assertIn(guide.MANUAL + ": the guide's marker lines are missing", guide.stale(root))

    def test_the_help_is_short_and_says_where_the_guide_is(self):
        text = guide.help_text(self.parsed)
        lines = text.split("\n")[:-1]
        for line in lines:
            self.assertLessEqual(len(line), 80, line)
        self.assertEqual(lines[0], "Uso: antitrasformate [--png FILE] [--csv FILE] [F1 [F2]]")
        self.assertIn("man antitrasformate", lines[-1])
        self.assertLess(len(lines), 70)
        for option in options_of_the_program():
            self.assertIn(option, text)
        self.assertIn('#include "app/help_text.inc"', read("app/command_line.cpp"))

    def test_the_help_include_is_the_help_as_a_literal(self):
        # Each literal read back as C++ reads it: an escape takes every hex
        # digit after it, so a split literal must be where one would follow.
        literal = "".join(re.findall(r'^    (".*")$', read(guide.HELP), re.M))
        text = re.sub(r'"\s*"', "", literal)[1:-1]
        decoded = bytearray()
        i = 0
        while i < len(text):
            if text[i] == "\\":
                if text[i + 1] == "x":
                    digits = re.match(r"[0-9a-fA-F]+", text[i + 2:]).group(0)
                    decoded.append(int(digits, 16))
                    i += 2 + len(digits)
                    continue
                decoded.extend({"n": b"\n", "\\": b"\\", '"': b'"'}[text[i + 1]])
                i += 2
                continue
            decoded.extend(text[i].encode())
            i += 1
        self.assertEqual(decoded.decode("utf-8"), guide.help_text(self.parsed))
        self.assertEqual(guide.c_literal("è a\n"), '"\\xc3\\xa8 a\\n"')
        self.assertEqual(guide.c_literal("èa"), '"\\xc3\\xa8" "a"')

    def test_the_page_fragment_is_one_plain_section_with_every_word(self):
        fragment = Fragment()
        fragment.feed(read(guide.PAGE))
        fragment.close()
        self.assertEqual(fragment.tops, ["section"])
        self.assertLessEqual(set(fragment.tags), {"section", "h2", "h3", "p", "ol", "ul", "li", "pre", "code"})
        self.assertLessEqual(fragment.attributes, {"id", "class"})
        self.assertEqual(len(fragment.ids), len(set(fragment.ids)), "an id given twice")
        self.assertEqual("".join(fragment.text).split(), self.words)

    def test_the_manual_page_shows_every_word_of_the_guide(self):
        groff = shutil.which("groff")
        if groff is None:
            self.skipTest("no groff")
        done = subprocess.run([groff, "-man", "-ww", "-z", os.path.join(ROOT, guide.MANUAL)],
                              capture_output=True, text=True)
        self.assertEqual((done.returncode, done.stderr), (0, ""))
        shown = subprocess.run([groff, "-man", "-Tutf8", "-P-cbou", os.path.join(ROOT, guide.MANUAL)],
                               capture_output=True, check=True, env=dict(os.environ, LC_ALL="C.UTF-8")).stdout
        lines = shown.decode("utf-8").split("\n")
        first = self.parsed[0][2].upper()
        start = lines.index(first)
        end = next(i for i in range(start + 1, len(lines)) if lines[i] == "OPZIONI")
        numbered = re.compile(r"^(\d+\.|\u2022)$")
        said = [w.lower() for w in " ".join(lines[start:end]).split() if not numbered.match(w)]
        self.assertEqual(said, [w.lower() for w in self.words if not numbered.match(w)])

    def test_the_manual_page_names_every_option(self):
        manual = read(guide.MANUAL)
        synopsis = manual[manual.index(".SH SINTASSI"):manual.index(".SH DESCRIZIONE")]
        options = manual[manual.index(".SH OPZIONI"):manual.index(".SH FILE")]
        for option in options_of_the_program():
            roff = option.replace("-", "\\-")
            self.assertIn(roff, synopsis, option)
            self.assertIn(roff, options, option)


if __name__ == "__main__":
    unittest.main(verbosity=2)
