// The worked solution's document as plain text for the terminal (UTF-8):
// formulas written on one line in the program's own syntax (fractions with
// "/", powers with "^", parentheses where the reading needs them), each
// block a line or a few, a blank line before each heading.
#pragma once

#include <string>

#include "expansion/steps_document.hpp"

namespace expansion::steps {

// One formula on one line: "R1 = N(-2)/D'(-2) = 3/(-1) = -3".
std::string PlainText(const Math& formula);

std::string PlainText(const Document& document);

}  // namespace expansion::steps
