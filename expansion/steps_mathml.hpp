// The worked solution's document as one HTML fragment for the page: a
// <section class="steps"> of <h2>, <h3>, <p> and <ol>, every formula a
// <math> element of MathML Core (<mfrac>, <msup>, <msqrt>, <msub>), every
// text escaped, no attribute but the section's class.
#pragma once

#include <string>
#include <string_view>

#include "expansion/steps_document.hpp"

namespace expansion::steps {

// & < > " ' as HTML's character references.
std::string Escaped(std::string_view text);

std::string MathMl(const Math& formula);

std::string MathMl(const Document& document);

}  // namespace expansion::steps
