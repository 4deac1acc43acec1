// Standard input as keys, for both Ios (terminal_io.hpp, transcript_io.hpp).
//
// Two ways of reading, fixed at start:
//   raw     standard input and output are both a terminal, put in raw mode:
//           keys are decoded as they come (keys.hpp), the terminal's replies
//           kept for the graphics detection
//   lines   anything else: input comes a line at a time (the terminal's own
//           line editing, a pipe, a file); a line is its characters, then
//           Enter, whatever control bytes or sequences it holds
// A wait on input also wakes when a signal has come (signals.hpp).
#pragma once

#include <chrono>
#include <cstddef>
#include <deque>
#include <optional>

#include "platform/io.hpp"
#include "platform/terminal/keys.hpp"

namespace platform {

class KeyInput {
 public:
  // Standard input is not read while this many keys wait to be taken (and
  // are read again once they have been): a flood of input costs memory for
  // no more than these and one read's worth. Keys the line editor cannot
  // take are dropped by it, one at a time.
  static constexpr std::size_t MaxWaitingKeys = 4096;

  explicit KeyInput(bool raw) : raw_(raw) {}

  // Whether keys come one by one from a terminal in raw mode (and with them
  // the terminal's replies).
  bool Raw() const { return raw_; }

  // The next key read and not yet taken.
  std::optional<Key> TakeKey() { return TakeFront(keys_); }
  // Standard input has ended (keys read before may still be waiting).
  bool Ended() const { return eof_; }
  // Whether Ctrl-Break came since last asked (signals.hpp); if so the keys
  // typed ahead and a partly read sequence go.
  bool TakeBreak();
  // Back from a stop: the shell may have reset the terminal.
  void Continued();

  // Blocks until there is input or a signal has come (returns at once if
  // one is pending), and reads what there is. A lone Esc becomes a key when
  // nothing follows it for a moment; until `replies_until`, while the
  // terminal's replies may still come, an ESC waits for what follows it
  // however long that takes, so that a reply coming slowly (one byte every
  // 60 ms over a slow link) is still taken whole for a reply.
  void Wait(std::chrono::steady_clock::time_point replies_until = {});

  // While a write waits for the terminal: whether standard input is to be
  // read (raw, not ended, room for more keys), and reading what there is
  // once poll says so. A Ctrl-C among the keys read is a Ctrl-Break at once
  // (signals.hpp), so that a terminal that stopped reading cannot keep the
  // program from ending.
  bool WantsInput() const;
  void ReadDuringOutput();

  // For the graphics detection: forget the replies seen so far; read what
  // comes within `timeout_ms` (nothing while MaxWaitingKeys wait: replies
  // behind a flood of keys then come too late); take the replies read.
  void DropReplies() { decoder_.DropSequences(); }
  void ReadWithin(int timeout_ms);
  std::optional<Sequence> TakeReply() { return decoder_.NextSequence(); }

 private:
  enum class Ready { Input, Timeout, Failed };
  Ready Poll(int timeout_ms);
  void ReadOnce();
  void TakeKeys(bool all);

  const bool raw_;
  KeyDecoder decoder_;
  std::deque<Key> keys_;
  bool eof_ = false;
  bool partial_line_ = false;
};

}  // namespace platform
