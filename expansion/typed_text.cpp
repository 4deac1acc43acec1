/*
 * Rewrites typed input in one left-to-right pass, replacing the characters it knows from a table
 * or a byte range and copying other bytes unchanged. Each byte written also records where its
 * source character began and ended, so the text and the two offset lists grow in step. The one
 * state carried between characters is whether a superscript run is open, which decides when a
 * caret or a separating blank goes in.
 */
#include "expansion/typed_text.hpp"

#include <array>

namespace expansion {

namespace {

// What a typed character stands for. A superscript is its digit (or "-")
// written as an exponent.
struct Stand {
  std::string_view typed;  // UTF-8
  std::string_view plain;
  bool superscript = false;
};

// No entry's typed bytes begin another's, so the first match found is the right one whatever the
// order.
constexpr std::array<Stand, 39> Stands{{
    {"\u2212", "-"},  {"\u2010", "-"},  {"\u2011", "-"},  {"\u2012", "-"},  {"\u2013", "-"},
    {"\u00b7", "*"},  {"\u22c5", "*"},  {"\u2219", "*"},  {"\u00d7", "*"},  {"\u2217", "*"},
    {"\u00f7", "/"},  {"\u2215", "/"},  {"\u2044", "/"},  {"**", "^"},
    {"\u2070", "0", true}, {"\u00b9", "1", true}, {"\u00b2", "2", true}, {"\u00b3", "3", true},
    {"\u2074", "4", true}, {"\u2075", "5", true}, {"\u2076", "6", true}, {"\u2077", "7", true},
    {"\u2078", "8", true}, {"\u2079", "9", true}, {"\u207b", "-", true},
    {"\u00a0", " "},  {"\u202f", " "},  {"\u2000", " "},  {"\u2002", " "},  {"\u2003", " "},
    {"\u2009", " "},  {"\u200a", " "},  {"\u205f", " "},  {"\u3000", " "},
    {"\u200b", ""},   {"\u2060", ""},   {"\ufeff", ""},   {"\u00ad", ""},   {"\u2001", " "},
}};

// U+2004 ... U+2008, the other blanks of that block.
bool IsOtherBlank(std::string_view rest) {
  // In UTF-8 these blanks are E2 80 84 to E2 80 88; the casts keep the comparison right where char
  // is signed.
  return rest.size() >= 3 && static_cast<unsigned char>(rest[0]) == 0xE2 &&
         static_cast<unsigned char>(rest[1]) == 0x80 && static_cast<unsigned char>(rest[2]) >= 0x84 &&
         static_cast<unsigned char>(rest[2]) <= 0x88;
}

bool KeptApart(char c) { return (c >= '0' && c <= '9') || c == '.' || c == 'e' || c == 'E'; }

}  // namespace

std::string_view WithoutLineEnd(std::string_view typed) {
  while (!typed.empty() && (typed.back() == '\r' || typed.back() == '\n')) typed.remove_suffix(1);
  return typed;
}

PlainText MadePlain(std::string_view typed) {
  const std::string_view kept = WithoutLineEnd(typed);
  PlainText plain;
  const auto put = [&plain](std::string_view what, std::size_t from, std::size_t past) {
    for (char c : what) {
      plain.text += c;
      plain.from.push_back(from);
      plain.past.push_back(past);
    }
  };
  bool in_superscript = false;
  std::size_t i = 0;
  while (i < kept.size()) {
    const std::string_view rest = kept.substr(i);
    const Stand* stand = nullptr;
    for (const Stand& s : Stands) {
      if (rest.starts_with(s.typed)) {
        stand = &s;
        break;
      }
    }
    std::string_view what = rest.substr(0, 1);
    std::size_t length = 1;
    if (stand != nullptr) {
      what = stand->plain;
      length = stand->typed.size();
    } else if (IsOtherBlank(rest)) {
      what = " ";
      length = 3;
    }
    const bool superscript = stand != nullptr && stand->superscript;
    // Typed S²3 becomes S^2 3, with from 0, 1, 1, 3, 3 and a closing 4.
    if (superscript && !in_superscript) put("^", i, i + length);
    if (!superscript && in_superscript && !what.empty() && KeptApart(what.front())) put(" ", i, i + length);
    put(what, i, i + length);
    // A character that yields nothing, such as a zero-width space, leaves the run open.
    if (!what.empty()) in_superscript = superscript;
    i += length;
  }
  // The extra entry lets a message point just past the last byte.
  plain.from.push_back(kept.size());
  plain.past.push_back(kept.size());
  return plain;
}

}  // namespace expansion
