/*
 * Converts text between code page 437 bytes, Unicode characters and UTF-8. A byte finds its
 * character by range: the two tables cover both ends and printable ASCII stands for itself. The
 * way back is a binary search in a third table, built from those same two on first use, so a
 * changed entry there changes both directions. Cp437ToUtf8 joins the byte lookup and the UTF-8
 * encoder one byte at a time.
 */
#include "platform/text/cp437.hpp"

#include <algorithm>
#include <array>
#include <utility>

namespace platform {

namespace {

// The characters of the bytes 0 … 31 and 127 … 255; 32 … 126 are ASCII.
constexpr std::array<char32_t, 32> LowSymbols = {
    0x2007, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022,  // 00-07
    0x25D8, 0x25CB, 0x25D9, 0x2642, 0x2640, 0x266A, 0x266B, 0x263C,  // 08-0F
    0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8,  // 10-17
    0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC,  // 18-1F
};

// Entry i belongs to byte 0x7F + i, so the order is fixed: byte 0x80 is entry 1 and byte 0xFF is
// entry 128.
constexpr std::array<char32_t, 129> HighSymbols = {
    0x2302,                                                          // 7F
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,  // 80-87
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,  // 88-8F
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,  // 90-97
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192,  // 98-9F
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,  // A0-A7
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,  // A8-AF
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,  // B0-B7
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,  // B8-BF
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,  // C0-C7
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,  // C8-CF
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,  // D0-D7
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,  // D8-DF
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,  // E0-E7
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,  // E8-EF
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,  // F0-F7
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,  // F8-FF
};

using Pair = std::pair<char32_t, std::uint8_t>;

// Every non-ASCII character with its byte, sorted for a binary search.
constexpr std::size_t ReverseSize = LowSymbols.size() + HighSymbols.size() + 2;

// The fill must reach ReverseSize exactly, 32 + 129 + 2 = 163 pairs. A pair left unfilled would
// stay {0, 0}, sort to the front and make U+0000 look like byte 0.
std::array<Pair, ReverseSize> BuildReverse() {
  std::array<Pair, ReverseSize> table{};
  std::size_t n = 0;
  for (std::size_t b = 0; b < LowSymbols.size(); ++b) table[n++] = {LowSymbols[b], static_cast<std::uint8_t>(b)};
  for (std::size_t b = 0; b < HighSymbols.size(); ++b) table[n++] = {HighSymbols[b], static_cast<std::uint8_t>(0x7F + b)};
  // The two extra pairs work one way only: U+03B2 gives 0xE1, but 0xE1 gives back U+00DF.
  table[n++] = {0x03B2, 0xE1};  // Greek beta, drawn like the sharp s
  table[n++] = {0x03BC, 0xE6};  // Greek mu, the micro sign
  // Pairs compare by character first, the order the search relies on.
  std::sort(table.begin(), table.end());
  return table;
}

const std::array<Pair, ReverseSize>& Reverse() {
  static const std::array<Pair, ReverseSize> table = BuildReverse();
  return table;
}

}  // namespace

// For example 0x9B is entry 0x9B - 0x7F = 28 of HighSymbols, U+00A2.
char32_t Cp437ToUnicode(std::uint8_t byte) {
  if (byte < 0x20) return LowSymbols[byte];
  if (byte < 0x7F) return byte;
  return HighSymbols[static_cast<std::size_t>(byte - 0x7F)];
}

std::optional<std::uint8_t> UnicodeToCp437(char32_t character) {
  // ASCII is answered here because the reverse table does not hold it. Control characters fall
  // through and find nothing: U+000A has no byte, since 0x0A stands for U+25D9.
  if (character >= 0x20 && character < 0x7F) return static_cast<std::uint8_t>(character);
  const auto& table = Reverse();
  // Byte 0 is the smallest second member, so the search cannot step past a pair with this
  // character. It may stop at the next larger character, hence the equality test below.
  const auto it = std::lower_bound(table.begin(), table.end(), Pair{character, 0});
  if (it == table.end() || it->first != character) return std::nullopt;
  return it->second;
}

void AppendUtf8(std::string& out, char32_t c) {
  if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) c = 0xFFFD;
  if (c < 0x80) {
    out.push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    // U+00E9 becomes C3 A9: the top bits 3 go into the lead byte, the low six bits 0x29 into the
    // next.
    out.push_back(static_cast<char>(0xC0 | (c >> 6)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    // U+2588 becomes E2 96 88, from the pieces 2, 0x16 and 8.
    out.push_back(static_cast<char>(0xE0 | (c >> 12)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (c >> 18)));
    out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

std::string Cp437ToUtf8(std::string_view cp437) {
  std::string out;
  // A first estimate only: ASCII takes one byte and box-drawing characters three, and the string
  // grows when needed.
  out.reserve(cp437.size() * 2);
  for (char c : cp437) AppendUtf8(out, Cp437ToUnicode(static_cast<std::uint8_t>(c)));
  return out;
}

}  // namespace platform
