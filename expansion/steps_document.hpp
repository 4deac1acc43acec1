// The worked solution as a small document, before it is written: headings,
// paragraphs and lists of text runs and formulas, each formula a tree of
// identifiers, numbers, operators, fractions, powers and roots. One model,
// two writers: plain text for the terminal (steps_text), MathML for the
// page (steps_mathml).
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace expansion::steps {

struct Math {
  enum class Kind { Identifier, Number, Operator, Text, Row, Fraction, Power, Root, Parenthesised, Subscript };
  Kind kind = Kind::Row;
  // Identifier, Number, Text: what is written. Operator: as the plain text
  // writes it, with its blanks (" = ", " + ", "-" for a sign, "·").
  std::string text;
  // Row: its parts in order. Fraction: numerator, denominator. Power: base,
  // exponent. Root, Parenthesised: one part. Subscript: base, index.
  std::vector<Math> parts;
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

// A run of a paragraph: words, a formula, or text as the student typed it
// (written as it is, escaped in the page).
struct Run {
  enum class Kind { Text, Formula, Typed };
  Kind kind = Kind::Text;
  std::string text;
  Math formula;
  // The formula's plain text when it must be exactly a line the program
  // prints elsewhere (the terms of --expand, the function as read); empty:
  // written from the tree.
  std::string plain;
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
