// The worked solution of F(S): how its partial fractions and its inverse
// transform come out, step by step, in Italian, as a teacher writes them
// on the board. Plain text for the terminal, MathML for the page.
#pragma once

#include <string>
#include <string_view>

namespace expansion {

enum class StepsFormat { Text, MathMl };

// The worked solution of the function `name` ("F1(S)"), typed as `typed`,
// which the expansion takes (ExpandExpression gives no error). Text: lines
// ending in '\n'. MathMl: one HTML fragment (a <section>), its texts
// escaped, with every formula a <math> element.
std::string WorkedSolution(std::string_view name, std::string_view typed, StepsFormat format);

}  // namespace expansion
