// Code page 437 and Unicode, both ways.
//
// Every one of the 256 bytes has its own character: 1 … 31 and 127 are the
// graphic symbols the text adapter shows for them (☺ ☻ ♥ … ⌂), 0 is a blank
// (FIGURE SPACE, so that it stays apart from the real blank 32) and 255 the
// no-break space. Showing a cell therefore never sends a control byte.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// The character shown for a code page 437 byte.
char32_t Cp437ToUnicode(std::uint8_t byte);
// The byte of a character, when code page 437 has it (a few look-alikes are
// taken too: Greek beta and mu for the sharp s and the micro sign).
std::optional<std::uint8_t> UnicodeToCp437(char32_t character);

// Append the UTF-8 form of a character (a surrogate or a value past
// U+10FFFF becomes U+FFFD).
void AppendUtf8(std::string& out, char32_t character);
// Code page 437 text as UTF-8.
std::string Cp437ToUtf8(std::string_view cp437);

}  // namespace platform
