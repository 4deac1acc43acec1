// The worked solution as a small document, before it is written: headings,
// paragraphs and lists of text runs and formulas, each formula a tree of
// identifiers, numbers, operators, fractions, powers and roots. One model,
// two writers: plain text for the terminal (steps_text), MathML for the
// page (steps_mathml).
#pragma once

#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace expansion::steps {

// A formula, or a part of one: a node of the formulas built so far, which
// are kept in one pool (FormulaScope). A formula is built in place, in many
// places, and the page's program is downloaded: handed round as a number,
// a part costs no copy and no end of a tree at every one of them.
struct Math {
  enum class Kind { Identifier, Number, Operator, Text, Row, Fraction, Power, Root, Parenthesised, Subscript };
  int node = -1;

  Kind kind() const;
  // Identifier, Number, Text: what is written. Operator: as the plain text
  // writer writes it, with its blanks (" = ", " + ", "-" for a sign, "·").
  const std::string& text() const;
  // Row: its parts in order. Fraction: numerator, denominator. Power: base,
  // exponent. Root, Parenthesised: one part. Subscript: base, index.
  const std::vector<Math>& parts() const;
};

// The formulas built while a scope lives are dropped when it ends: each
// worked solution keeps its own only as long as it is written.
class FormulaScope {
 public:
  FormulaScope();
  ~FormulaScope();
  FormulaScope(const FormulaScope&) = delete;
  FormulaScope& operator=(const FormulaScope&) = delete;

 private:
  std::size_t size_;
};

Math Identifier(std::string_view text);
Math Number(std::string_view text);
Math Operator(std::string_view text);
Math Words(std::string_view text);
// (From a list written in place, the parts are copied here, once, rather
// than into a vector at every call: the page's program is downloaded.)
Math Row(std::initializer_list<Math> parts);
Math Row(std::vector<Math>&& parts);
Math Fraction(Math numerator, Math denominator);
Math Power(Math base, Math exponent);
Math Root(Math radicand);
Math Parenthesised(Math inner);
// "R1", "B2": a letter with its index.
Math Indexed(const std::string& letter, int index);
Math Subscripted(Math base, Math index);

// A run of a paragraph: words, a formula, or text as the student typed it
// (written as it is, escaped in the page).
// (Its texts are kept in the formulas' pool too, as Text nodes, so that a
// run is copied as a few numbers.)
struct Run {
  enum class Kind { Text, Formula, Typed };
  Kind kind = Kind::Text;
  // Text, Typed: the text, a Text node.
  Math words;
  Math formula;
  // The formula's plain text, a Text node, when it must be exactly a line
  // the program prints elsewhere (the terms of --expand, the function as
  // read); none (node -1): written from the tree.
  Math plain;
};

Run Text(std::string_view text);
Run Formula(Math formula, std::string_view plain = {});
Run Typed(std::string_view text);

using Paragraph = std::vector<Run>;

struct Block {
  enum class Kind { Title, Heading, Prose, List };
  Kind kind = Kind::Prose;
  Paragraph runs;                // Title, Heading, Paragraph
  std::vector<Paragraph> items;  // List
};

struct Document {
  std::vector<Block> blocks;
  void AddTitle(Paragraph runs) { blocks.push_back({Block::Kind::Title, std::move(runs), {}}); }
  void AddHeading(std::string_view text) { blocks.push_back({Block::Kind::Heading, {Text(text)}, {}}); }
  void AddParagraph(Paragraph&& runs) { blocks.push_back({Block::Kind::Prose, std::move(runs), {}}); }
  void AddParagraph(std::initializer_list<Run> runs) { AddParagraph(Paragraph(runs)); }
  void AddList(std::vector<Paragraph> items) {
    if (!items.empty()) blocks.push_back({Block::Kind::List, {}, std::move(items)});
  }
};

}  // namespace expansion::steps
