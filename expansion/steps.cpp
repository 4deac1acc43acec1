#include "expansion/steps.hpp"

namespace expansion {

std::string WorkedSolution(std::string_view name, std::string_view typed, StepsFormat format) {
  if (format == StepsFormat::MathMl) return "<section class=\"steps\"><h2>Svolgimento di " + std::string(name) + "</h2></section>\n";
  return "Svolgimento di " + std::string(name) + " = " + std::string(typed) + "\n";
}

}  // namespace expansion
