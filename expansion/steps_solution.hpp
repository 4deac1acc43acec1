// The steps of the worked solution after the function as read: the
// denominator factored, the form of the expansion, each coefficient with
// its rule and its working, the entry's terms, the inverse transform term
// by term and whole, and the checks of the initial and the final value.
#pragma once

#include <string>

#include "expansion/expression.hpp"
#include "expansion/partial_fractions.hpp"
#include "expansion/steps_document.hpp"

namespace expansion::steps {

// What the steps are built from: the function, its names, and the
// expansion's own working.
struct Work {
  std::string name;    // "F1(S)"
  Math function;       // F1(S)
  Math time_function;  // f1(t)
  RationalFunction f;
  WorkedExpansion worked;
};

Work MakeWork(std::string name, const RationalFunction& f);

// Steps 2 to 7, for a function the expansion takes.
void AddSolution(Document& document, const Work& work);

}  // namespace expansion::steps
