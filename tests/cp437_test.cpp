// Code page 437 and Unicode (platform/text/cp437.cpp): every byte has a
// character of its own, none a control, and each comes back to its byte.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/text/cp437.hpp"

namespace {

TEST(Cp437, EveryByteHasItsOwnCharacterAndComesBack) {
  std::set<char32_t> seen;
  // The counter is an int because a std::uint8_t would wrap from 255 to 0 and the loop would never
  // end.
  for (int b = 0; b < 256; ++b) {
    const char32_t u = platform::Cp437ToUnicode(static_cast<std::uint8_t>(b));
    // U+00A0 is just past the excluded range, so the no-break space of byte 0xFF passes.
    EXPECT_TRUE(u >= 0x20 && u != 0x7F && !(u >= 0x80 && u < 0xA0)) << "byte " << b << " shows a control";
    EXPECT_TRUE(seen.insert(u).second) << "byte " << b << " shares its character";
    const auto back = platform::UnicodeToCp437(u);
    // ASSERT stops the test here, since the next line must not dereference an empty optional.
    ASSERT_TRUE(back.has_value()) << "byte " << b;
    EXPECT_EQ(*back, b);
  }
}

TEST(Cp437, KnownCharacters) {
  const std::vector<std::pair<std::uint8_t, char32_t>> known = {
      {0x01, U'\u263A'}, {0x02, U'\u263B'}, {0x03, U'\u2665'}, {0x0A, U'\u25D9'}, {0x1B, U'\u2190'},
      {0x1F, U'\u25BC'}, {0x20, U' '},      {0x41, U'A'},      {0x7E, U'~'},      {0x7F, U'\u2302'},
      {0x80, U'\u00C7'}, {0x85, U'\u00E0'}, {0x8A, U'\u00E8'}, {0xB3, U'\u2502'}, {0xC4, U'\u2500'},
      {0xDB, U'\u2588'}, {0xE1, U'\u00DF'}, {0xE6, U'\u00B5'}, {0xF8, U'\u00B0'}, {0xFF, U'\u00A0'},
  };
  // int{byte} makes a failure print the number, not a raw character.
  for (const auto& [byte, character] : known) EXPECT_EQ(platform::Cp437ToUnicode(byte), character) << int{byte};
  // This mapping goes one way: 0xE1 itself decodes to U+00DF, so the round trip above never tries
  // beta.
  EXPECT_EQ(platform::UnicodeToCp437(U'\u03B2'), std::optional<std::uint8_t>(0xE1));  // beta, the sharp s
  EXPECT_EQ(platform::UnicodeToCp437(U'\u20AC'), std::nullopt);                       // no euro sign
  EXPECT_EQ(platform::UnicodeToCp437(U'\u00C0'), std::nullopt);                       // no A-grave
  EXPECT_EQ(platform::Cp437ToUtf8("Molteplicit\x85 \xF8"), "Molteplicit\xC3\xA0 \xC2\xB0");
  // The explicit length keeps the leading NUL, which would otherwise end the string at once; byte
  // 0 becomes U+2007, distinct from the spaces of 0x20 and 0xFF.
  EXPECT_EQ(platform::Cp437ToUtf8(std::string("\x00\x01", 2)), "\xE2\x80\x87\xE2\x98\xBA");
}

}  // namespace
