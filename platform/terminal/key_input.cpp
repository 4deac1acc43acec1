#include "platform/terminal/key_input.hpp"

#include <errno.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <string_view>

#include "platform/terminal/signals.hpp"
#include "platform/terminal/terminal_modes.hpp"

namespace platform {

namespace {
constexpr int EscapeWaitMs = 40;  // a lone Esc is an Esc after this long
}  // namespace

bool KeyInput::TakeBreak() {
  if (!platform::TakeBreak()) return false;
  keys_.clear();
  decoder_.Reset();
  return true;
}

void KeyInput::Continued() {
  if (raw_) EnterRawMode();
}

KeyInput::Ready KeyInput::Poll(int timeout_ms) {
  // A negative descriptor is left out of the poll.
  const int input = keys_.size() < MaxWaitingKeys ? STDIN_FILENO : -1;
  pollfd fds[2] = {{input, POLLIN, 0}, {WakeFd(), POLLIN, 0}};
  const int ready = poll(fds, 2, timeout_ms);
  if (ready < 0) return errno == EINTR ? Ready::Input : Ready::Failed;
  if (ready == 0) return Ready::Timeout;
  if (fds[1].revents != 0) DrainWakePipe();
  if (input >= 0 && fds[0].revents != 0) ReadOnce();
  return Ready::Input;
}

void KeyInput::Wait(std::chrono::steady_clock::time_point replies_until) {
  // A signal that came while the graphics detection drained the wake pipe
  // is still to be handled: do not block before the caller has seen it.
  if (SignalPending()) return;
  int timeout_ms = -1;
  const auto now = std::chrono::steady_clock::now();
  const bool replies_expected = now < replies_until;
  if (decoder_.EscapePending()) {
    timeout_ms = EscapeWaitMs;
    if (replies_expected) {
      const auto left = std::chrono::ceil<std::chrono::milliseconds>(replies_until - now).count();
      timeout_ms = static_cast<int>(std::max<long long>(left, EscapeWaitMs));
    }
  }
  switch (Poll(timeout_ms)) {
    case Ready::Input: break;
    case Ready::Timeout:
      decoder_.ExpireEscape();
      TakeKeys(raw_);
      break;
    case Ready::Failed: eof_ = true; break;  // no way to wait for input: treat as its end
  }
}

bool KeyInput::WantsInput() const { return raw_ && !eof_ && keys_.size() < MaxWaitingKeys; }

void KeyInput::ReadDuringOutput() {
  const std::size_t before = keys_.size();
  ReadOnce();
  for (std::size_t i = before; i < keys_.size(); ++i) {
    if (keys_[i].kind == KeyKind::Break) NoteBreak();
  }
}

void KeyInput::ReadWithin(int timeout_ms) { static_cast<void>(Poll(timeout_ms)); }

void KeyInput::ReadOnce() {
  char buffer[4096];
  const ssize_t n = read(STDIN_FILENO, buffer, sizeof buffer);
  if (n < 0 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK)) return;
  if (n <= 0) {
    if (!raw_ && partial_line_) keys_.push_back(Key{KeyKind::Enter, 0});  // a last line without its line end
    partial_line_ = false;
    eof_ = true;
    return;
  }
  if (raw_) {
    decoder_.Feed(std::string_view(buffer, static_cast<std::size_t>(n)));
    TakeKeys(true);
    return;
  }
  // A line of input is typed text, then Enter; only its characters count.
  for (ssize_t i = 0; i < n; ++i) {
    if (buffer[i] == '\n') {
      decoder_.Reset();
      TakeKeys(false);
      keys_.push_back(Key{KeyKind::Enter, 0});
      partial_line_ = false;
    } else {
      decoder_.Feed(static_cast<std::uint8_t>(buffer[i]));
      partial_line_ = true;
    }
  }
  TakeKeys(false);
}

void KeyInput::TakeKeys(bool all) {
  while (auto key = decoder_.NextKey()) {
    if (all || key->kind == KeyKind::Character) keys_.push_back(*key);
  }
}

}  // namespace platform
