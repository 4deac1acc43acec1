// The key decoder: the bytes a terminal sends, in, keys out.
//
// Pure and stateful: feed it any bytes, in pieces of any size, and take the
// keys it has recognised. It accepts every byte stream; nothing it is fed
// can make it fail or grow without bound.
//
//   printable ASCII            a Character key
//   UTF-8 character            a Character key holding its code page 437
//                              byte, when code page 437 has the character;
//                              otherwise nothing (as is malformed UTF-8)
//   CR, LF, CR LF              one Enter
//   DEL (127), ^H (8)          Backspace
//   ^C (3)                     Break
//   ESC alone                  Escape, once the caller has waited a moment
//                              for more bytes and called ExpireEscape
//   ESC [ ... final            (CSI: arrows, editing and function keys,
//   ESC O ... final             SS3, and the terminal's replies such as
//   ESC [ [ x                   DA1 and window sizes) consumed whole, no key
//   ESC ] / P / _ / ^ / X      (OSC, DCS, APC, PM, SOS strings, ended by
//     ... ESC \ or BEL          ST or BEL) consumed whole, no key
//   ESC \                       a string terminator left over from a
//                              string cut off: consumed, no key
//   ESC, any other byte        Escape, then that byte as itself: an Esc and
//                              a key typed quickly, so that both arrive in
//                              one read (Alt with a key gives the same)
//   other control bytes        ignored
//
// A control byte inside a sequence (Enter, ^C, ...) cuts the sequence off
// and counts as itself, so that a stray ESC followed by "_" or "]" cannot
// swallow the user's typing for good.
//
// The sequences consumed are also kept (the last few, each cut to a modest
// length) for whoever wants to read the terminal's replies.
#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "platform/io.hpp"

namespace platform {

// The first element of a queue, taken out; nothing when it is empty.
template <typename T>
std::optional<T> TakeFront(std::deque<T>& queue) {
  if (queue.empty()) return std::nullopt;
  std::optional<T> first(std::move(queue.front()));
  queue.pop_front();
  return first;
}

enum class SequenceKind : std::uint8_t { Csi, Ss3, Osc, Dcs, Apc, Pm, Sos };

struct Sequence {
  SequenceKind kind = SequenceKind::Csi;
  // The bytes after the introducer: for CSI and SS3 the parameters and the
  // final byte, for the strings their text without the terminator.
  std::string body;
  bool operator==(const Sequence&) const = default;
};

class KeyDecoder {
 public:
  static constexpr std::size_t MaxKeys = 65536;
  static constexpr std::size_t MaxSequences = 16;
  static constexpr std::size_t MaxSequenceBody = 256;

  void Feed(std::uint8_t byte);
  void Feed(std::string_view bytes);

  // True when the bytes fed so far end in an ESC that may still start a
  // sequence: the caller waits a little for more, and if none comes calls
  // ExpireEscape, which makes it an Escape key.
  bool EscapePending() const { return state_ == State::Escape; }
  void ExpireEscape();

  // Forget a partly received character or sequence (the keys already
  // decoded stay).
  void Reset();

  std::optional<Key> NextKey();
  std::optional<Sequence> NextSequence();
  void DropSequences() { sequences_.clear(); }

 private:
  enum class State : std::uint8_t { Ground, Utf8, Escape, Csi, CsiLinux, Ss3, String, StringEscape };

  void Ground(std::uint8_t byte);
  void Push(Key key);
  void Character(char32_t character);
  void StartSequence(SequenceKind kind, State state);
  void EndSequence();

  State state_ = State::Ground;
  bool skip_lf_ = false;
  // UTF-8 in progress
  char32_t code_ = 0;
  char32_t least_ = 0;
  int remaining_ = 0;
  // sequence in progress
  Sequence sequence_;

  std::deque<Key> keys_;
  std::deque<Sequence> sequences_;
};

}  // namespace platform
