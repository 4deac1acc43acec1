/*
 * Picks the multiplexer from two strings and, for tmux only, wraps bytes in its passthrough,
 * either just the APC strings found or the whole input; otherwise both wrappers return a plain
 * copy.
 */
#include "platform/terminal/multiplexer.hpp"

#include <cstring>

namespace platform {

namespace {

// The bytes wrapped in tmux's passthrough.
std::string TmuxPassthrough(std::string_view bytes) {
  std::string out = "\x1bPtmux;";
  out.reserve(bytes.size() + bytes.size() / 64 + 16);
  for (const char c : bytes) {
    if (c == '\x1b') out += '\x1b';
    out += c;
  }
  out += "\x1b\\";
  return out;
}

}  // namespace

Multiplexer MultiplexerFrom(const char* tmux, const char* term) {
  // TMUX is asked first, since TERM often starts with "screen" inside tmux too.
  if (tmux != nullptr && tmux[0] != '\0') return Multiplexer::Tmux;
  if (term != nullptr && std::strncmp(term, "screen", 6) == 0) return Multiplexer::Screen;
  return Multiplexer::None;
}

std::string WrapApcStrings(std::string_view bytes, Multiplexer multiplexer) {
  if (multiplexer != Multiplexer::Tmux) return std::string(bytes);
  std::string out;
  out.reserve(bytes.size() + bytes.size() / 32 + 64);
  while (!bytes.empty()) {
    const std::size_t start = bytes.find("\x1b_");
    if (start == std::string_view::npos) break;
    // For ab, ESC _ G ESC \, cd run together, start is 2 and end 5: five bytes are wrapped, seven
    // removed, and cd is left for the final append.
    const std::size_t end = bytes.find("\x1b\\", start + 2);
    if (end == std::string_view::npos) break;
    out.append(bytes.substr(0, start));
    out += TmuxPassthrough(bytes.substr(start, end + 2 - start));
    bytes.remove_prefix(end + 2);
  }
  out.append(bytes);
  return out;
}

std::string ForOuterTerminal(std::string_view bytes, Multiplexer multiplexer) {
  if (multiplexer != Multiplexer::Tmux) return std::string(bytes);
  return TmuxPassthrough(bytes);
}

}  // namespace platform
