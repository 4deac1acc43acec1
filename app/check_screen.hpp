// The check of the partial fractions typed (antitrasformate --check F1
// [F2]): after the entry, before the listing, the screen "Verifica delle
// frazioni parziali" says for every function given whether the terms typed
// make up F(S), term by term, without giving a right value away; then it
// asks "Vuoi vedere la soluzione (S/N) ? : ", and S shows the right terms.
// The run then goes on with what was typed. Every cycle is checked against
// the same functions: a new cycle is the same exercise again.
//
// The pages are the listing's: each starts with a cleared screen and the
// title, holds at most 19 rows (3 … 21), and ends with an empty row and, on
// row 23 at the latest, the blinking "Premi il tasto INVIO per continuare
// ..." (the last page of the check with the question instead). No row
// reaches column 80.
#pragma once

#include <string>
#include <vector>

#include "expansion/fraction_check.hpp"
#include "expansion/partial_fractions.hpp"

// The functions given, as typed on the command line, and their terms as the
// entry takes them. No texts: no check.
struct CheckedFunctions {
  std::vector<std::string> texts;
  std::vector<expansion::Expansion> terms;
};

// The terms typed for function s, read from the function store.
expansion::TypedFunction TypedTermsOf(int s);

// The rows of the check and of the solution, each at most 79 columns, code
// page 437, before they are cut into pages.
std::vector<std::string> CheckLines(const CheckedFunctions& functions);
std::vector<std::string> SolutionLines(const CheckedFunctions& functions);

// The check's pages, the question, and on S the solution's pages.
void ShowFractionCheck(const CheckedFunctions& functions);
