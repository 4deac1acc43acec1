// The entry's terms of a function as lines of text, as --expand prints them
// and the worked solution repeats them.
#pragma once

#include <string>
#include <vector>

#include "expansion/partial_fractions.hpp"

namespace expansion {

// The terms, one a line: "R/(S - p)^k" and "(B*S + C)/(S^2 + M*S + N)^k",
// signs folded into the operators.
std::vector<std::string> TermLines(const Expansion& terms);

}  // namespace expansion
