#include "platform/terminal/keys.hpp"

#include "platform/text/cp437.hpp"

namespace platform {

namespace {

constexpr std::uint8_t Esc = 0x1B;

bool IsFinal(std::uint8_t b) { return b >= 0x40 && b <= 0x7E; }
bool IsParameterOrIntermediate(std::uint8_t b) { return b >= 0x20 && b <= 0x3F; }

}  // namespace

void KeyDecoder::Feed(std::string_view bytes) {
  for (char c : bytes) Feed(static_cast<std::uint8_t>(c));
}

void KeyDecoder::Push(Key key) {
  if (keys_.size() < MaxKeys) keys_.push_back(key);
}

void KeyDecoder::Character(char32_t character) {
  const auto byte = UnicodeToCp437(character);
  if (byte && *byte != 0) Push(Key{KeyKind::Character, *byte});
}

void KeyDecoder::StartSequence(SequenceKind kind, State state) {
  sequence_.kind = kind;
  sequence_.body.clear();
  state_ = state;
}

void KeyDecoder::EndSequence() {
  if (sequences_.size() == MaxSequences) sequences_.pop_front();
  sequences_.push_back(sequence_);
  sequence_.body.clear();
  state_ = State::Ground;
}

void KeyDecoder::Feed(std::uint8_t byte) {
  if (skip_lf_) {
    skip_lf_ = false;
    if (byte == '\n' && state_ == State::Ground) return;
  }
  auto append = [this](std::uint8_t b) {
    if (sequence_.body.size() < MaxSequenceBody) sequence_.body.push_back(static_cast<char>(b));
  };
  switch (state_) {
    case State::Ground:
      Ground(byte);
      return;
    case State::Utf8:
      if ((byte & 0xC0) != 0x80) {  // not a continuation: drop what came so far
        state_ = State::Ground;
        Ground(byte);
        return;
      }
      code_ = (code_ << 6) | (byte & 0x3F);
      if (--remaining_ > 0) return;
      state_ = State::Ground;
      if (code_ >= least_ && code_ <= 0x10FFFF && !(code_ >= 0xD800 && code_ <= 0xDFFF)) Character(code_);
      return;
    case State::Escape:
      switch (byte) {
        case '[': StartSequence(SequenceKind::Csi, State::Csi); return;
        case 'O': StartSequence(SequenceKind::Ss3, State::Ss3); return;
        case ']': StartSequence(SequenceKind::Osc, State::String); return;
        case 'P': StartSequence(SequenceKind::Dcs, State::String); return;
        case '_': StartSequence(SequenceKind::Apc, State::String); return;
        case '^': StartSequence(SequenceKind::Pm, State::String); return;
        case 'X': StartSequence(SequenceKind::Sos, State::String); return;
        case Esc:  // the first ESC was a key of its own
          Push(Key{KeyKind::Escape, 0});
          return;
        case '\\':  // a string terminator whose string was cut off: nothing
          state_ = State::Ground;
          return;
        default:
          break;
      }
      // Esc typed, then another key before the wait ran out (or Alt with
      // it): the Esc, then the key as itself.
      Push(Key{KeyKind::Escape, 0});
      state_ = State::Ground;
      Ground(byte);
      return;
    case State::Csi:
      if (sequence_.body.empty() && byte == '[') {  // ESC [ [ A: the Linux console's F1 … F5
        state_ = State::CsiLinux;
        return;
      }
      [[fallthrough]];
    case State::Ss3:
      if (IsParameterOrIntermediate(byte)) {
        append(byte);
        return;
      }
      if (IsFinal(byte)) {
        append(byte);
        EndSequence();
        return;
      }
      sequence_.body.clear();  // cut off: the byte counts as itself
      state_ = State::Ground;
      Ground(byte);
      return;
    case State::CsiLinux:
      state_ = State::Ground;
      if (!(byte >= 0x20 && byte <= 0x7E)) Ground(byte);
      return;
    case State::String:
      if (byte == 0x07) {  // BEL ends an OSC (and, leniently, any string)
        EndSequence();
        return;
      }
      if (byte == Esc) {
        state_ = State::StringEscape;
        return;
      }
      if (byte < 0x20 || byte == 0x7F) {  // CAN, SUB, or a key: the string is abandoned
        sequence_.body.clear();
        state_ = State::Ground;
        if (byte != 0x18 && byte != 0x1A) Ground(byte);
        return;
      }
      append(byte);
      return;
    case State::StringEscape:
      if (byte == '\\') {
        EndSequence();
        return;
      }
      sequence_.body.clear();  // the string is abandoned; this ESC starts anew
      state_ = State::Escape;
      Feed(byte);
      return;
  }
}

void KeyDecoder::Ground(std::uint8_t byte) {
  if (byte >= 0x20 && byte < 0x7F) {
    Push(Key{KeyKind::Character, byte});
    return;
  }
  if (byte >= 0x80) {
    if (byte >= 0xC2 && byte <= 0xDF) {
      remaining_ = 1;
      least_ = 0x80;
      code_ = byte & 0x1F;
    } else if (byte >= 0xE0 && byte <= 0xEF) {
      remaining_ = 2;
      least_ = 0x800;
      code_ = byte & 0x0F;
    } else if (byte >= 0xF0 && byte <= 0xF4) {
      remaining_ = 3;
      least_ = 0x10000;
      code_ = byte & 0x07;
    } else {
      return;  // a stray continuation byte or one that never starts UTF-8
    }
    state_ = State::Utf8;
    return;
  }
  switch (byte) {
    case 0x03: Push(Key{KeyKind::Break, 0}); return;
    case 0x08:
    case 0x7F: Push(Key{KeyKind::Backspace, 0}); return;
    case '\r':
      Push(Key{KeyKind::Enter, 0});
      skip_lf_ = true;
      return;
    case '\n': Push(Key{KeyKind::Enter, 0}); return;
    case Esc: state_ = State::Escape; return;
    default: return;  // other control bytes mean nothing here
  }
}

void KeyDecoder::ExpireEscape() {
  if (state_ != State::Escape) return;
  state_ = State::Ground;
  Push(Key{KeyKind::Escape, 0});
}

void KeyDecoder::Reset() {
  state_ = State::Ground;
  skip_lf_ = false;
  remaining_ = 0;
  sequence_.body.clear();
}

std::optional<Key> KeyDecoder::NextKey() { return TakeFront(keys_); }

std::optional<Sequence> KeyDecoder::NextSequence() { return TakeFront(sequences_); }

}  // namespace platform
