// The plain text writer of the worked solution. A part of a fraction or a
// power is put in parentheses only when the line would read otherwise
// without them, as a student writes it by hand: "3/(-1)", "(S + 3)/(S + 1)^2",
// "e^(-2t)", "(1/2)t".
#include "expansion/steps_text.hpp"

#include <cstddef>

namespace expansion::steps {

namespace {

using Kind = Math::Kind;

bool IsSignedNumber(const Math& m) { return m.kind() == Kind::Number && !m.text().empty() && m.text()[0] == '-'; }

bool HasOperator(const Math& m) {
  if (IsSignedNumber(m)) return true;
  if (m.kind() != Kind::Row) return false;
  for (const Math& p : m.parts()) {
    if (p.kind() == Kind::Operator || p.kind() == Kind::Fraction || p.kind() == Kind::Text) return true;
    if (p.kind() == Kind::Row && HasOperator(p)) return true;
  }
  return false;
}

// One thing, read whole before any operator: a name, a number without its
// sign, something in parentheses, R1, a power.
bool IsAtom(const Math& m) {
  switch (m.kind()) {
    case Kind::Identifier:
    case Kind::Parenthesised:
    case Kind::Subscript:
    case Kind::Power:
      return true;
    case Kind::Number:
      return !IsSignedNumber(m);
    case Kind::Root:
      return true;
    case Kind::Row:
      // A function's value, N(-2), a factorial, (k - 1)!, or a row of one atom.
      if (m.parts().size() == 1) return IsAtom(m.parts()[0]);
      if (m.parts().size() == 2 && m.parts()[0].kind() == Kind::Parenthesised &&
          m.parts()[1].kind() == Kind::Operator && m.parts()[1].text() == "!") {
        return true;
      }
      return m.parts().size() == 2 && m.parts()[0].kind() == Kind::Identifier &&
             m.parts()[1].kind() == Kind::Parenthesised;
    default:
      return false;
  }
}

// A neighbour that multiplies: anything but an operator, or the blank or
// dot of a product.
bool IsFactor(const Math& m) { return m.kind() != Kind::Operator || m.text() == " " || m.text() == "\u00b7"; }

std::string Write(const Math& m);

std::string Wrapped(const Math& m, bool bare) { return bare ? Write(m) : "(" + Write(m) + ")"; }

std::string Write(const Math& m) {
  switch (m.kind()) {
    case Kind::Identifier:
    case Kind::Number:
    case Kind::Operator:
    case Kind::Text:
      return m.text();
    case Kind::Row: {
      std::string text;
      for (std::size_t i = 0; i < m.parts().size(); ++i) {
        const Math& p = m.parts()[i];
        // A fraction beside a factor: "(1/3)S", "j(√3/2)".
        const bool beside =
            (i > 0 && IsFactor(m.parts()[i - 1])) || (i + 1 < m.parts().size() && IsFactor(m.parts()[i + 1]));
        text += Wrapped(p, !(p.kind() == Kind::Fraction && beside));
      }
      return text;
    }
    case Kind::Fraction:
      return Wrapped(m.parts()[0], m.parts()[0].kind() != Kind::Fraction &&
                                       (!HasOperator(m.parts()[0]) || IsSignedNumber(m.parts()[0]))) +
             "/" + Wrapped(m.parts()[1], IsAtom(m.parts()[1]));
    case Kind::Power: {
      const Math& base = m.parts()[0];
      const bool bare_base = base.kind() == Kind::Identifier || base.kind() == Kind::Parenthesised ||
                             base.kind() == Kind::Subscript || (base.kind() == Kind::Number && !IsSignedNumber(base));
      const Math& e = m.parts()[1];
      const bool bare_exponent = e.kind() == Kind::Identifier || (e.kind() == Kind::Number && !IsSignedNumber(e));
      return Wrapped(base, bare_base) + "^" + Wrapped(e, bare_exponent);
    }
    case Kind::Root: {
      const Math& r = m.parts()[0];
      return "\u221a" + Wrapped(r, r.kind() == Kind::Identifier || (r.kind() == Kind::Number && !IsSignedNumber(r)));
    }
    case Kind::Parenthesised:
      return "(" + Write(m.parts()[0]) + ")";
    case Kind::Subscript:
      return Write(m.parts()[0]) + Write(m.parts()[1]);
  }
  return "";
}

std::string Line(const Paragraph& runs) {
  std::string text;
  for (const Run& r : runs) {
    if (r.kind == Run::Kind::Formula) {
      text += r.plain.node < 0 ? Write(r.formula) : r.plain.text();
    } else {
      text += r.words.text();
    }
  }
  return text;
}

}  // namespace

std::string PlainText(const Math& formula) { return Write(formula); }

std::string PlainText(const Document& document) {
  std::string text;
  for (const Block& b : document.blocks) {
    switch (b.kind) {
      case Block::Kind::Title:
        text += Line(b.runs) + "\n";
        break;
      case Block::Kind::Heading:
        text += "\n" + Line(b.runs) + "\n";
        break;
      case Block::Kind::Prose:
        text += Line(b.runs) + "\n";
        break;
      case Block::Kind::List:
        for (const Paragraph& item : b.items) text += "- " + Line(item) + "\n";
        break;
    }
  }
  return text;
}

}  // namespace expansion::steps
