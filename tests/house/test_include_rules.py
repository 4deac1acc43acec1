#!/usr/bin/python3
"""The house rules on the program's includes (scripts/include_table): they
hold for the sources as they are, and each kind of break is caught."""

import importlib.machinery
import importlib.util
import os
import shutil
import tempfile
import unittest

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
_loader = importlib.machinery.SourceFileLoader("include_table", os.path.join(ROOT, "scripts", "include_table"))
_spec = importlib.util.spec_from_loader("include_table", _loader)
include_table = importlib.util.module_from_spec(_spec)
_loader.exec_module(include_table)


class IncludeRulesTest(unittest.TestCase):

    def test_the_sources_keep_the_rules(self):
        includes, lines = include_table.survey()
        self.assertEqual(include_table.faults(includes, lines), [])
        self.assertEqual(set(lines), {room for _, room in include_table.ROOMS}, "every room has files")

    def test_every_kind_of_break_is_caught(self):
        # (file, its text, a word the fault must name)
        cases = [
            ("functions/leak.cpp", '#include "platform/io.hpp"\n', "functions/leak.cpp (functions) includes"),
            ("platform/encode/leak.cpp", '#include "platform/terminal/signals.hpp"\n', "(encode) includes"),
            ("platform/browser/leak.cpp", '#include "platform/encode/png.hpp"\n', "(browser) includes"),
            ("platform/browser/leak.cpp", '#include "platform/cells/symbol_cells.hpp"\n', "of cells only"),
            ("plot/leak.cpp", '#include "dialogue/introduction.hpp"\n', "of dialogue only"),
            ("numbers/leak.cpp", '#include "platform/io.hpp"\n', "(numbers) includes"),
            ("expansion/leak.cpp", '#include "dialogue/console.hpp"\n', "(expansion) includes"),
            ("platform/raster/leak.cpp", "#include <termios.h>\n", "<termios.h>"),
            ("dialogue/leak.cpp", '#include "dialogue/missing.hpp"\n', "does not exist"),
            ("platform/cells/leak.cpp", "double Scale(const char* t) { return std::strtod(t, nullptr); }\n",
             "reads no number out of a text"),
            ("platform/cells/leak.cpp", "int n = std::stoi(text);\n", "reads no number out of a text"),
        ]
        for path, text, word in cases:
            with self.subTest(path=path):
                folder = tempfile.mkdtemp(prefix="anti-house-")
                self.addCleanup(shutil.rmtree, folder, True)
                for name in include_table.FOLDERS:
                    shutil.copytree(os.path.join(ROOT, name), os.path.join(folder, name))
                with open(os.path.join(folder, path), "w") as f:
                    f.write(text)
                includes, lines = include_table.survey(folder)
                found = include_table.faults(includes, lines, folder)
                # One fault for the include; an include against the flow
                # also makes two rooms that include each other.
                own = [f for f in found if "include each other" not in f]
                self.assertEqual(len(own), 1, found)
                self.assertIn(word, own[0])

    def test_rooms_that_reach_each_other_are_caught(self):
        # a -> b -> c -> a is three pairs; d only reaches them.
        graph = {"a": {"b"}, "b": {"c"}, "c": {"a"}, "d": {"a"}}
        self.assertEqual(include_table.mutual_pairs(graph), [("a", "b"), ("a", "c"), ("b", "c")])
        self.assertEqual(include_table.mutual_pairs({"a": {"b"}, "b": set()}), [])
        includes, _ = include_table.survey()
        self.assertEqual(include_table.mutual_pairs(include_table.room_graph(includes)), [])

    def test_the_room_map_is_written_once(self):
        self.assertEqual(include_table.link_faults(), [])
        self.assertEqual(include_table.contributing_faults(), [])
        folder = tempfile.mkdtemp(prefix="anti-house-")
        self.addCleanup(shutil.rmtree, folder, True)
        with open(os.path.join(ROOT, "CMakeLists.txt")) as f:
            cmake = f.read()
        with open(os.path.join(ROOT, "CONTRIBUTING.md")) as f:
            contributing = f.read()
        # A library that links a room it may not include, and a hand-edited table.
        with open(os.path.join(folder, "CMakeLists.txt"), "w") as f:
            f.write(cmake.replace("add_room(numbers numbers)", "add_room(numbers numbers dialogue)"))
        with open(os.path.join(folder, "CONTRIBUTING.md"), "w") as f:
            f.write(contributing.replace("| numbers | `numbers/` |", "| numbers | `numbers/` | by hand |"))
        links = include_table.link_faults(folder)
        self.assertEqual(len(links), 1, links)
        self.assertIn("add_room(numbers ...) links dialogue", links[0])
        table = include_table.contributing_faults(folder)
        self.assertEqual(len(table), 1, table)
        self.assertIn("room table", table[0])

    def test_a_room_over_a_third_is_caught(self):
        found = include_table.faults([], {"raster": 40, "text": 30, "plot": 30})
        self.assertEqual(len(found), 1)
        self.assertIn("room raster holds 40", found[0])


if __name__ == "__main__":
    unittest.main(verbosity=2)
