// The builders of the worked solution's document.
#include "expansion/steps_document.hpp"

namespace expansion::steps {

namespace {

// One pooled part of a formula. Its parts are indices into the same pool, so they stay good when
// the vector grows and moves its nodes.
struct Node {
  Math::Kind kind;
  std::string text;
  std::vector<Math> parts;
};

std::vector<Node>& Nodes() {
  static std::vector<Node> nodes;
  return nodes;
}

// The parts must already be in the pool when their parent is added, so a part's index is smaller
// than its parent's: in a fraction built first, numerator 0 and denominator 1 give the fraction 2.
Math Made(Math::Kind kind, std::string text, std::vector<Math> parts) {
  std::vector<Node>& nodes = Nodes();
  nodes.push_back(Node{kind, std::move(text), std::move(parts)});
  return Math{static_cast<int>(nodes.size() - 1)};
}

// The node must not be -1, the default of Math. The reference holds only until the next formula is
// built, since push_back may move the pool.
const Node& NodeOf(const Math& m) { return Nodes()[static_cast<std::size_t>(m.node)]; }

Math Leaf(Math::Kind kind, std::string_view text) { return Made(kind, std::string(text), {}); }

}  // namespace

Math::Kind Math::kind() const { return NodeOf(*this).kind; }
const std::string& Math::text() const { return NodeOf(*this).text; }
const std::vector<Math>& Math::parts() const { return NodeOf(*this).parts; }

FormulaScope::FormulaScope() : size_(Nodes().size()) {}
// Cuts the pool back to its length at construction, so a Math built inside the scope must not be
// used after it. Nested scopes have to end in reverse order, as local variables do.
FormulaScope::~FormulaScope() { Nodes().resize(size_); }

Math Identifier(std::string_view text) { return Leaf(Math::Kind::Identifier, text); }
Math Number(std::string_view text) { return Leaf(Math::Kind::Number, text); }
Math Operator(std::string_view text) { return Leaf(Math::Kind::Operator, text); }
Math Words(std::string_view text) { return Leaf(Math::Kind::Text, text); }
Math Row(std::initializer_list<Math> parts) { return Made(Math::Kind::Row, "", std::vector<Math>(parts)); }
Math Row(std::vector<Math>&& parts) { return Made(Math::Kind::Row, "", std::move(parts)); }
Math Fraction(Math numerator, Math denominator) { return Made(Math::Kind::Fraction, "", {numerator, denominator}); }
Math Power(Math base, Math exponent) { return Made(Math::Kind::Power, "", {base, exponent}); }
Math Root(Math radicand) { return Made(Math::Kind::Root, "", {radicand}); }
Math Parenthesised(Math inner) { return Made(Math::Kind::Parenthesised, "", {inner}); }
Math Subscripted(Math base, Math index) { return Made(Math::Kind::Subscript, "", {base, index}); }
Math Indexed(const std::string& letter, int index) {
  return Subscripted(Identifier(letter), Number(std::to_string(index)));
}

Run Text(std::string_view text) { return Run{Run::Kind::Text, Words(text), {}, {}}; }
Run Formula(Math formula, std::string_view plain) {
  return Run{Run::Kind::Formula, {}, formula, plain.empty() ? Math{} : Words(plain)};
}
Run Typed(std::string_view text) { return Run{Run::Kind::Typed, Words(text), {}, {}}; }

}  // namespace expansion::steps
