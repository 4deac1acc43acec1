// The keys of the browser page (platform/browser/page_keys.cpp): the codes
// page.js sends, the keys they stand for, and how many may wait.
#include <gtest/gtest.h>

#include <cstddef>
#include <optional>

#include "platform/browser/page_keys.hpp"
#include "platform/terminal/key_input.hpp"

namespace {

using platform::Key;
using platform::KeyKind;

struct Case {
  int code;
  std::optional<Key> key;
};

TEST(PageKeys, EachCodeAndTheKeyItStandsFor) {
  const Case cases[] = {
      {-1, Key{KeyKind::Enter, 0}},
      {-2, Key{KeyKind::Backspace, 0}},
      {-3, Key{KeyKind::Escape, 0}},
      {-4, Key{KeyKind::Break, 0}},
      {'0', Key{KeyKind::Character, '0'}},
      {'9', Key{KeyKind::Character, '9'}},
      {'S', Key{KeyKind::Character, 'S'}},
      {'n', Key{KeyKind::Character, 'n'}},
      {' ', Key{KeyKind::Character, ' '}},
      {'~', Key{KeyKind::Character, '~'}},
      {0x00E0, Key{KeyKind::Character, 133}},  // à
      {0x00B0, Key{KeyKind::Character, 248}},  // °
      {0x263A, Key{KeyKind::Character, 1}},    // ☺, the symbol of byte 1
      {0x00A0, Key{KeyKind::Character, 255}},  // no-break space
      {0x03BC, Key{KeyKind::Character, 230}},  // Greek mu, taken as the micro sign
      {0x2007, std::nullopt},                  // the blank shown for byte 0: nothing typed
      {0x20AC, std::nullopt},                  // €: not in code page 437
      {0x1F600, std::nullopt},                 // an emoji
      {0xD800, std::nullopt},                  // a lone surrogate
      {0x110000, std::nullopt},                // beyond Unicode
      {'\r', std::nullopt},                    // control characters are no keys
      {'\t', std::nullopt},
      {3, std::nullopt},
      {0, std::nullopt},
      {0x7F, std::nullopt},
      {platform::PageRedraw, std::nullopt},
      {-6, std::nullopt},
      {-1000, std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(platform::KeyFromPage(c.code), c.key) << "code " << c.code;
  }
}

TEST(PageKeys, ThePageHoldsAsManyWaitingKeysAsTheTerminal) {
  EXPECT_EQ(static_cast<std::size_t>(platform::PageMaxWaitingKeys), platform::KeyInput::MaxWaitingKeys);
}

}  // namespace
