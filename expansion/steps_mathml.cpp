// The MathML writer of the worked solution. The tree is the layout: a
// fraction is an <mfrac>, so the parentheses the plain text needs around
// its parts are not written; those of the tree (Parenthesised) are.
#include "expansion/steps_mathml.hpp"

namespace expansion::steps {

namespace {

using Kind = Math::Kind;

// An operator's text without the blanks the plain text puts round it.
std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

std::string Write(const Math& m);

// A part of an <mfrac>, <msup> ...: one element (a negative number is
// already one, its <mrow>).
std::string Grouped(const Math& m) { return Write(m); }

std::string Write(const Math& m) {
  switch (m.kind()) {
    case Kind::Identifier:
      // A function's name keeps a thin space from what it applies to
      // ("sin ωt", not "sinωt").
      if (m.text() == "sin" || m.text() == "cos" || m.text() == "lim" || m.text() == "Re") {
        return "<mi>" + m.text() + "</mi><mtext>\u2009</mtext>";
      }
      return "<mi>" + Escaped(m.text()) + "</mi>";
    case Kind::Number:
      // The sign in a row of its own: first in its row, the minus is a
      // prefix and hugs its digits ("S = -1", not "S = - 1").
      if (!m.text().empty() && m.text()[0] == '-') {
        return "<mrow><mo>\u2212</mo><mn>" + Escaped(m.text().substr(1)) + "</mn></mrow>";
      }
      return "<mn>" + Escaped(m.text()) + "</mn>";
    case Kind::Operator:
      // The blank of a product: the invisible times.
      if (Trimmed(m.text()).empty()) return "<mo>\u2062</mo>";
      // The minus sign, not the hyphen that the plain text writes.
      if (Trimmed(m.text()) == "-") return "<mo>\u2212</mo>";
      return "<mo>" + Escaped(Trimmed(m.text())) + "</mo>";
    case Kind::Text:
      return "<mtext>" + Escaped(m.text()) + "</mtext>";
    case Kind::Row: {
      std::string text = "<mrow>";
      for (const Math& p : m.parts()) text += Write(p);
      return text + "</mrow>";
    }
    case Kind::Fraction:
      return "<mfrac>" + Grouped(m.parts()[0]) + Grouped(m.parts()[1]) + "</mfrac>";
    case Kind::Power:
      return "<msup>" + Grouped(m.parts()[0]) + Grouped(m.parts()[1]) + "</msup>";
    case Kind::Root:
      return "<msqrt>" + Write(m.parts()[0]) + "</msqrt>";
    case Kind::Parenthesised:
      return "<mrow><mo>(</mo>" + Write(m.parts()[0]) + "<mo>)</mo></mrow>";
    case Kind::Subscript:
      return "<msub>" + Grouped(m.parts()[0]) + Grouped(m.parts()[1]) + "</msub>";
  }
  return "";
}

std::string Runs(const Paragraph& runs) {
  std::string text;
  for (const Run& r : runs) {
    switch (r.kind) {
      case Run::Kind::Text:
        text += Escaped(r.words.text());
        break;
      case Run::Kind::Formula:
        text += MathMl(r.formula);
        break;
      case Run::Kind::Typed:
        text += "<code>" + Escaped(r.words.text()) + "</code>";
        break;
    }
  }
  return text;
}

}  // namespace

std::string Escaped(std::string_view text) {
  std::string out;
  for (const char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      case '\'':
        out += "&#39;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

std::string MathMl(const Math& formula) { return "<math>" + Write(formula) + "</math>"; }

std::string MathMl(const Document& document) {
  std::string text = "<section class=\"steps\">\n";
  for (const Block& b : document.blocks) {
    switch (b.kind) {
      case Block::Kind::Title:
        text += "<h2>" + Runs(b.runs) + "</h2>\n";
        break;
      case Block::Kind::Heading:
        text += "<h3>" + Runs(b.runs) + "</h3>\n";
        break;
      case Block::Kind::Prose:
        text += "<p>" + Runs(b.runs) + "</p>\n";
        break;
      case Block::Kind::List:
        text += "<ol>\n";
        for (const Paragraph& item : b.items) text += "<li>" + Runs(item) + "</li>\n";
        text += "</ol>\n";
        break;
    }
  }
  return text + "</section>\n";
}

}  // namespace expansion::steps
