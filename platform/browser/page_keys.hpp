// The keys of the browser page: what the page sends (web/page.js), and the
// key each code stands for.
//
// The page sends a key as one int: a Unicode code point for a typed
// character, or one of the negative codes below for the keys that edit or
// end the line.
#pragma once

#include <optional>

#include "platform/io.hpp"

namespace platform {

inline constexpr int PageEnter = -1;
inline constexpr int PageBackspace = -2;
inline constexpr int PageEscape = -3;
inline constexpr int PageBreak = -4;  // Ctrl-C: Ctrl-Break
// No key: the page wants what it shows drawn again (the graph, for a new
// canvas size).
inline constexpr int PageRedraw = -5;
// No key waiting (or the page wants the browser to have its turn first): the
// program shows what it has and waits for the next key.
inline constexpr int PageNoKey = -6;

// The page holds at most this many keys that wait to be taken, as the
// terminal does; what is pasted beyond them waits as text until there is
// room.
inline constexpr int PageMaxWaitingKeys = 4096;

// The key of a code: a typed character becomes a Character key holding its
// code page 437 byte when code page 437 has it, as in the terminal; control
// characters, characters without a byte, PageRedraw and unknown codes are
// no key.
std::optional<Key> KeyFromPage(int code);

}  // namespace platform
