// The builders of the worked solution's document.
#include "expansion/steps_document.hpp"

namespace expansion::steps {

namespace {

Math Leaf(Math::Kind kind, std::string_view text) { return Math{kind, std::string(text), {}}; }

}  // namespace

Math Identifier(std::string_view text) { return Leaf(Math::Kind::Identifier, text); }
Math Number(std::string_view text) { return Leaf(Math::Kind::Number, text); }
Math Operator(std::string_view text) { return Leaf(Math::Kind::Operator, text); }
Math Words(std::string_view text) { return Leaf(Math::Kind::Text, text); }
Math Row(std::initializer_list<Math> parts) { return Math{Math::Kind::Row, "", std::vector<Math>(parts)}; }
Math Row(std::vector<Math>&& parts) { return Math{Math::Kind::Row, "", std::move(parts)}; }
Math Fraction(Math numerator, Math denominator) {
  return Math{Math::Kind::Fraction, "", {std::move(numerator), std::move(denominator)}};
}
Math Power(Math base, Math exponent) { return Math{Math::Kind::Power, "", {std::move(base), std::move(exponent)}}; }
Math Root(Math radicand) { return Math{Math::Kind::Root, "", {std::move(radicand)}}; }
Math Parenthesised(Math inner) { return Math{Math::Kind::Parenthesised, "", {std::move(inner)}}; }
Math Indexed(const std::string& letter, int index) {
  return Math{Math::Kind::Subscript, "", {Identifier(letter), Number(std::to_string(index))}};
}

Run Text(std::string_view text) { return Run{Run::Kind::Text, std::string(text), {}, ""}; }
Run Formula(Math formula, std::string_view plain) {
  return Run{Run::Kind::Formula, "", std::move(formula), std::string(plain)};
}
Run Typed(std::string_view text) { return Run{Run::Kind::Typed, std::string(text), {}, ""}; }

}  // namespace expansion::steps
