/*
 * Sorts a code in two steps: the four editing codes by exact match, anything else as a code point
 * looked up in code page 437.
 */
#include "platform/browser/page_keys.hpp"

#include "platform/text/cp437.hpp"

namespace platform {

std::optional<Key> KeyFromPage(int code) {
  switch (code) {
    case PageEnter: return Key{KeyKind::Enter, 0};
    case PageBackspace: return Key{KeyKind::Backspace, 0};
    case PageEscape: return Key{KeyKind::Escape, 0};
    case PageBreak: return Key{KeyKind::Break, 0};
    default: break;
  }
  // Must come before the cast, which would turn a leftover negative such as PageRedraw (-5) into a
  // huge char32_t.
  if (code < 0x20 || code > 0x10FFFF) return std::nullopt;
  const auto byte = UnicodeToCp437(static_cast<char32_t>(code));
  if (!byte || *byte == 0) return std::nullopt;  // U+2007 stands for byte 0, which is nothing typed
  return Key{KeyKind::Character, *byte};
}

}  // namespace platform
