// The text of F(S) as typed, made plain for the parser: what a copy from a
// PDF or a web page brings in place of the keyboard's characters is read
// as the character it stands for, and every byte of the plain text keeps
// the place of the typed character it comes from, so that a message points
// at what the student typed.
//
//   U+2212 minus, U+2010 U+2011 U+2012 hyphens, U+2013 en dash   -
//   U+00B7 U+22C5 U+2219 dots, U+00D7 times, U+2217 asterisk     *
//   U+00F7 division sign, U+2215 division slash, U+2044 fraction slash   /
//   "**"                                                              ^
//   superscripts U+2070 U+00B9 U+00B2 U+00B3 U+2074 ... U+2079,
//   U+207B (superscript minus): a run of them is "^" and its digits
//   (S¹⁰ is S^10, S⁻¹ is S^-1); a digit, ".", "e" or "E" right after the
//   run is kept apart from it by a blank (S²3 is not S^23)
//   U+00A0 U+202F U+2000 ... U+200A U+205F U+3000 (blanks)            a blank
//   U+200B U+2060 U+FEFF (zero-width), U+00AD (soft hyphen)           nothing
//
// CR and LF at the end of the text (a line copied with its end) are
// dropped; anywhere else they are characters the parser does not take.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace expansion {

struct PlainText {
  std::string text;
  // For each byte of text, and one more for its end: the offset in the
  // typed text of the character it comes from, and the offset just past
  // that character.
  std::vector<std::size_t> from;
  std::vector<std::size_t> past;
};

// The typed text without the CRs and LFs at its end.
std::string_view WithoutLineEnd(std::string_view typed);

PlainText MadePlain(std::string_view typed);

}  // namespace expansion
