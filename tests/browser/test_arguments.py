#!/usr/bin/python3
"""The browser edition's command line, as the page passes it: the module's
`arguments` (createAntitrasformate({arguments: [...]})).

- A function that cannot be drawn: page.ended(2, why) with the Italian
  message, no screen shown, the same text on printErr.
- --expand: the terms on print, page.ended(0, "").
- Functions that can: the program starts as always, the introduction waits
  for Enter, and the listing then shows the expansion's terms.
- --png: refused with 2, for the page writes no files; the reason names the
  button that saves the graph.
"""
import os
import sys
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from needs import require  # noqa: E402

require("selenium")

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from page import Page  # noqa: E402

# Starts a second instance of the program beside the page's own, with its
# own page object that records what the program asks of it; the keys it
# is to be given are queued up front (-1 is Enter).
START = """
const [args, keys, done] = [arguments[0], arguments[1], arguments[arguments.length - 1]];
const seen = {screens: [], print: [], printErr: [], ended: null};
const queue = keys.slice();
let sizes = null;
const decode = (cells) => {
  const rows = [];
  for (let r = 0; r < 25; r += 1) {
    let row = "";
    for (let c = 0; c < 80; c += 1) row += String.fromCharCode(cells[(r * 80 + c) * 2]);
    rows.push(row.replace(/ +$/, ""));
  }
  return rows;
};
createAntitrasformate({
  arguments: args,
  page: {
    setUp(given) { sizes = given; },
    takeKey() { return sizes.keys.none; },
    showScreen(cells) { seen.screens.push(decode(cells)); },
    graphSize() { return 640 * 65536 + 480; },
    showGraph() {},
    nextKey() {
      if (queue.length > 0) return Promise.resolve(queue.shift());
      done(seen);
      return new Promise(() => {});
    },
    ended(code, why) { seen.ended = [code, why]; done(seen); },
  },
  print(text) { seen.print.push(text); },
  printErr(text) { seen.printErr.push(text); },
});
"""


class Arguments(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.page = Page()
        cls.page.open(800, 600)

    @classmethod
    def tearDownClass(cls):
        cls.page.close()

    def run_program(self, args, keys=()):
        return self.page.js(START, list(args), list(keys), asynchronous=True)

    def test_a_refused_function_ends_with_2_and_shows_nothing(self):
        seen = self.run_program(["1/(S+1)", "(S+1)(S+2"])
        code, why = seen["ended"]
        self.assertEqual(code, 2)
        self.assertEqual(why, "F2(S): errore di sintassi alla colonna 10: manca la \")\" che chiude la \"(\" "
                              "della colonna 6\n  (S+1)(S+2\n           ^")
        self.assertEqual(seen["screens"], [])
        self.assertEqual(seen["printErr"][0], "antitrasformate: " + why.split("\n")[0])

    def test_expand_prints_and_ends_with_0(self):
        seen = self.run_program(["--expand", "(S + 3)/((S + 1)(S^2 + 2S + 5))"])
        self.assertEqual(seen["ended"], [0, ""])
        self.assertEqual(seen["print"], ["F1(S) = (S + 3)/((S + 1)(S^2 + 2S + 5))",
                                         "      = (S + 3)/(S^3 + 3S^2 + 7S + 5)", "0.5/(S + 1)^1",
                                         "(-0.5*S + 0.5)/(S^2 + 2*S + 5)^1"])
        self.assertEqual(seen["screens"], [])

    def test_functions_answer_the_entry_after_the_introduction(self):
        seen = self.run_program(["(S + 3)/((S + 1)(S^2 + 2S + 5))"], keys=[-1])
        self.assertIsNone(seen["ended"])
        self.assertTrue(seen["screens"][0][23].startswith(" Premi il tasto di INVIO"))
        last = seen["screens"][-1]
        self.assertEqual(last[0], "Poli reali della funzione 1 :")
        self.assertIn("5.000E-01", last[2])

    def test_png_is_refused_for_the_page_writes_no_files(self):
        seen = self.run_program(["--png", "grafico.png", "1/(S+1)"])
        code, why = seen["ended"]
        self.assertEqual(code, 2)
        self.assertEqual(why, "l'opzione --png non vale nella pagina: la pagina non scrive file "
                              "(il grafico si salva con \u00abSalva grafico\u00bb)")
        self.assertEqual(seen["screens"], [])
        self.assertEqual(seen["printErr"], ["antitrasformate: " + why])


if __name__ == "__main__":
    unittest.main()
