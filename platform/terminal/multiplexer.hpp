// Running inside a terminal multiplexer. tmux and screen take an APC string
// (ESC _ ... ST, the kitty graphics protocol) for a window title of their
// own, so none may reach them raw:
//   tmux (TMUX set)           the kitty query and images go wrapped in
//                             tmux's passthrough, ESC P tmux; ... ST with
//                             every ESC inside doubled, which tmux hands to
//                             the terminal outside when the user has
//                             allow-passthrough on (and drops otherwise);
//   screen (TERM screen...,   no kitty query at all;
//   TMUX not set)
// Sixel and the other queries go as they are: a multiplexer answers DA1
// itself, with sixel only when it can show it.
#pragma once

#include <string>
#include <string_view>

namespace platform {

enum class Multiplexer { None, Tmux, Screen };

// From the values of TMUX and TERM (nullptr when not set).
Multiplexer MultiplexerFrom(const char* tmux, const char* term);

// The bytes with every APC string in them wrapped for the multiplexer
// (unchanged outside tmux; the rest of the bytes as they are).
std::string WrapApcStrings(std::string_view bytes, Multiplexer multiplexer);

// The bytes for the terminal outside the multiplexer: inside tmux wrapped
// whole in its passthrough, elsewhere as they are.
std::string ForOuterTerminal(std::string_view bytes, Multiplexer multiplexer);

}  // namespace platform
