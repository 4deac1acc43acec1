// The key decoder on any byte stream.
//
// Every input is fed three ways: in one piece, byte by byte, and in pieces
// of the input's choosing with a timed-out Esc now and then. The decoder
// must stay within its bounds, give the same keys however the bytes are cut,
// give no key that a terminal cannot type, and come back to plain typing
// after Reset whatever came before.
//
// The same input, with its Esc bytes taken out, is also decoded by a slow
// reference of the plain-typing rules (printable ASCII, control keys, UTF-8
// to code page 437); whole escape sequences, lone Esc keys and Esc keys
// followed at once by another key are then put in between its characters,
// and the decoder must give exactly the reference's keys with the keys of
// every piece put in (an Escape for a lone Esc; an Escape and the key for
// an Esc with a key), and report the sequences it consumed.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/fuzz_check.hpp"
#include "platform/terminal/keys.hpp"
#include "platform/text/cp437.hpp"

namespace fuzz_checks {

namespace reference {

struct PlainKeys {
  std::vector<platform::Key> keys;
  // For each place a key sequence may be put in (before byte `at` of the
  // text), how many keys come before it.
  std::vector<std::pair<std::size_t, std::size_t>> places;
};

// The keys of a text without Esc bytes.
inline PlainKeys DecodePlain(std::string_view text) {
  using platform::Key;
  using platform::KeyKind;
  PlainKeys out;
  const auto byte = [&text](std::size_t i) { return static_cast<std::uint8_t>(text[i]); };
  const auto continuation = [&](std::size_t i) { return i < text.size() && (byte(i) & 0xC0) == 0x80; };
  std::size_t i = 0;
  while (i < text.size()) {
    out.places.emplace_back(i, out.keys.size());
    const std::uint8_t b = byte(i);
    if (b == '\r') {
      out.keys.push_back(Key{KeyKind::Enter, 0});
      i += (i + 1 < text.size() && text[i + 1] == '\n') ? 2 : 1;  // CR LF is one Enter
    } else if (b == '\n') {
      out.keys.push_back(Key{KeyKind::Enter, 0});
      ++i;
    } else if (b == 8 || b == 127) {
      out.keys.push_back(Key{KeyKind::Backspace, 0});
      ++i;
    } else if (b == 3) {
      out.keys.push_back(Key{KeyKind::Break, 0});
      ++i;
    } else if (b < 0x20) {
      ++i;  // means nothing
    } else if (b < 0x80) {
      out.keys.push_back(Key{KeyKind::Character, b});
      ++i;
    } else {
      // UTF-8: the lead byte says how many continuation bytes follow.
      std::size_t length = 0;
      char32_t least = 0;
      if (b >= 0xC2 && b <= 0xDF) {
        length = 2;
        least = 0x80;
      } else if (b >= 0xE0 && b <= 0xEF) {
        length = 3;
        least = 0x800;
      } else if (b >= 0xF0 && b <= 0xF4) {
        length = 4;
        least = 0x10000;
      }
      if (length == 0) {  // a stray continuation or a byte that never leads
        ++i;
        continue;
      }
      std::size_t have = 1;
      while (have < length && continuation(i + have)) ++have;
      if (have < length) {  // cut short: dropped, the next byte counts anew
        i += have;
        continue;
      }
      char32_t code = b & (length == 2 ? 0x1F : length == 3 ? 0x0F : 0x07);
      for (std::size_t k = 1; k < length; ++k) code = (code << 6) | (byte(i + k) & 0x3F);
      i += length;
      if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) continue;
      const auto cp437 = platform::UnicodeToCp437(code);
      if (cp437 && *cp437 != 0) out.keys.push_back(Key{KeyKind::Character, *cp437});
    }
  }
  out.places.emplace_back(text.size(), out.keys.size());
  return out;
}

}  // namespace reference

struct Inserted {
  std::string bytes;
  bool recorded;  // reported by NextSequence
  platform::Sequence sequence;
  std::vector<platform::Key> keys;  // the keys it gives
};

inline const std::vector<Inserted>& InsertedSequences() {
  using platform::SequenceKind;
  static const std::vector<Inserted> list = {
      {"\x1b[A", true, {SequenceKind::Csi, "A"}, {}},
      {"\x1b[1;5C", true, {SequenceKind::Csi, "1;5C"}, {}},
      {"\x1b[3~", true, {SequenceKind::Csi, "3~"}, {}},
      {"\x1b[?62;22c", true, {SequenceKind::Csi, "?62;22c"}, {}},
      {"\x1b[8;25;80t", true, {SequenceKind::Csi, "8;25;80t"}, {}},
      {"\x1bOP", true, {SequenceKind::Ss3, "P"}, {}},
      {"\x1b]11;rgb:0000/0000/0000\x07", true, {SequenceKind::Osc, "11;rgb:0000/0000/0000"}, {}},
      {"\x1b]10;?\x1b\\", true, {SequenceKind::Osc, "10;?"}, {}},
      {"\x1bP>|term 1\x1b\\", true, {SequenceKind::Dcs, ">|term 1"}, {}},
      {"\x1b_Gi=1;OK\x1b\\", true, {SequenceKind::Apc, "Gi=1;OK"}, {}},
      {"\x1b[[B", false, {}, {}},  // the Linux console's F2
      {"\x1b\\", false, {}, {}},   // a string terminator left over
      // Esc and a key typed quickly, or Alt with the key: Esc, then the key.
      {"\x1bx", false, {}, {platform::Key{platform::KeyKind::Escape, 0}, platform::Key{platform::KeyKind::Character, 'x'}}},
      {"\x1b" "2", false, {}, {platform::Key{platform::KeyKind::Escape, 0}, platform::Key{platform::KeyKind::Character, '2'}}},
      {"\x1b\x7f", false, {}, {platform::Key{platform::KeyKind::Escape, 0}, platform::Key{platform::KeyKind::Backspace, 0}}},
  };
  return list;
}

inline std::vector<platform::Key> DrainKeys(platform::KeyDecoder& decoder) {
  std::vector<platform::Key> keys;
  while (const auto key = decoder.NextKey()) keys.push_back(*key);
  return keys;
}

inline std::vector<platform::Sequence> DrainSequences(platform::KeyDecoder& decoder) {
  std::vector<platform::Sequence> sequences;
  while (const auto sequence = decoder.NextSequence()) sequences.push_back(*sequence);
  return sequences;
}

inline std::string KeysText(const std::vector<platform::Key>& keys) {
  std::string text;
  for (const auto& key : keys) {
    switch (key.kind) {
      case platform::KeyKind::Character:
        text += "C" + std::to_string(key.ch) + " ";
        break;
      case platform::KeyKind::Enter:
        text += "Enter ";
        break;
      case platform::KeyKind::Backspace:
        text += "BS ";
        break;
      case platform::KeyKind::Escape:
        text += "Esc ";
        break;
      case platform::KeyKind::Break:
        text += "Break ";
        break;
      case platform::KeyKind::EndOfInput:
        text += "EOF ";
        break;
    }
  }
  return text;
}

inline void CheckKeysAndSequences(const std::vector<platform::Key>& keys,
                                  const std::vector<platform::Sequence>& sequences, const std::string& input) {
  const auto shown = [&input] { return " for \"" + Printable(input) + "\""; };
  CheckThat(keys.size() <= platform::KeyDecoder::MaxKeys, [&] { return "too many keys kept" + shown(); });
  CheckThat(sequences.size() <= platform::KeyDecoder::MaxSequences,
            [&] { return "too many sequences kept" + shown(); });
  for (const auto& sequence : sequences) {
    CheckThat(sequence.body.size() <= platform::KeyDecoder::MaxSequenceBody,
              [&] { return "a sequence body too long" + shown(); });
  }
  for (const auto& key : keys) {
    CheckThat(key.kind != platform::KeyKind::EndOfInput, [&] { return "the decoder gave end of input" + shown(); });
    CheckThat(key.kind == platform::KeyKind::Character || key.ch == 0,
              [&] { return "a control key with a byte" + shown(); });
    CheckThat(key.kind != platform::KeyKind::Character || key.ch != 0,
              [&] { return "a character key with byte 0" + shown(); });
  }
}

inline void CheckKeys(const std::uint8_t* data, std::size_t size) {
  using platform::Key;
  using platform::KeyDecoder;
  using platform::KeyKind;
  const std::string input(reinterpret_cast<const char*>(data), size);
  const auto shown = [&input] { return "\"" + Printable(input) + "\""; };

  // One piece and byte by byte give the same.
  KeyDecoder whole;
  whole.Feed(input);
  const auto whole_keys = DrainKeys(whole);
  const auto whole_sequences = DrainSequences(whole);
  CheckKeysAndSequences(whole_keys, whole_sequences, input);
  KeyDecoder bytewise;
  for (char c : input) bytewise.Feed(static_cast<std::uint8_t>(c));
  CheckThat(DrainKeys(bytewise) == whole_keys, [&] { return "keys depend on how the bytes are cut: " + shown(); });
  CheckThat(DrainSequences(bytewise) == whole_sequences,
            [&] { return "sequences depend on how the bytes are cut: " + shown(); });

  // Pieces chosen by the input itself, draining as a terminal would, with
  // an Esc timed out at the end of a piece now and then.
  KeyDecoder pieces;
  std::size_t piece_key_count = 0;
  std::size_t at = 0;
  for (std::size_t turn = 0; at < input.size(); ++turn) {
    const std::size_t length = 1 + static_cast<std::uint8_t>(input[turn % input.size()]) % 7;
    const std::size_t n = length < input.size() - at ? length : input.size() - at;
    pieces.Feed(std::string_view(input).substr(at, n));
    at += n;
    if (pieces.EscapePending() && (turn % 3 == 0)) pieces.ExpireEscape();
    const std::vector<Key> new_keys = DrainKeys(pieces);
    piece_key_count += new_keys.size();
    CheckKeysAndSequences(new_keys, DrainSequences(pieces), input);
  }
  // Whatever came before, Reset brings back plain typing.
  pieces.Reset();
  DrainKeys(pieces);
  pieces.Feed("a\x85\r");     // "a", then byte 133 that is not UTF-8 (nothing), Enter
  pieces.Feed("\xC3\xA0\n");  // "à" as UTF-8, then a lone LF
  const std::vector<Key> after_reset = DrainKeys(pieces);
  const std::vector<Key> expected_after = {Key{KeyKind::Character, 'a'}, Key{KeyKind::Enter, 0},
                                           Key{KeyKind::Character, 133}, Key{KeyKind::Enter, 0}};
  CheckThat(piece_key_count <= size, [&] { return "more keys than bytes for " + shown(); });
  CheckThat(after_reset == expected_after,
            [&] { return "after Reset, typing gave " + KeysText(after_reset) + "for " + shown(); });

  // Against the reference: the input without Esc bytes, with whole sequences
  // and timed-out Esc keys put in at places the input's bytes choose.
  std::string plain;
  for (char c : input) {
    if (c != '\x1b') plain += c;
  }
  const reference::PlainKeys ref = reference::DecodePlain(plain);
  KeyDecoder mixed;
  std::vector<Key> expected;
  std::vector<platform::Sequence> expected_sequences;
  std::string fed;  // what the decoder was given, for the message
  std::size_t previous_place = 0;
  std::size_t previous_keys = 0;
  std::uint32_t choice = 2166136261u;
  for (const auto& [place, key_count] : ref.places) {
    mixed.Feed(std::string_view(plain).substr(previous_place, place - previous_place));
    fed += plain.substr(previous_place, place - previous_place);
    expected.insert(expected.end(), ref.keys.begin() + static_cast<std::ptrdiff_t>(previous_keys),
                    ref.keys.begin() + static_cast<std::ptrdiff_t>(key_count));
    previous_place = place;
    previous_keys = key_count;
    choice = (choice ^ (place < plain.size() ? static_cast<std::uint8_t>(plain[place]) : 0u)) * 16777619u;
    const std::uint32_t pick = (choice >> 8) % 32;
    const auto& list = InsertedSequences();
    if (pick < list.size()) {
      mixed.Feed(list[pick].bytes);
      fed += list[pick].bytes;
      if (list[pick].recorded) expected_sequences.push_back(list[pick].sequence);
      expected.insert(expected.end(), list[pick].keys.begin(), list[pick].keys.end());
    } else if (pick < list.size() + 2) {
      mixed.Feed("\x1b");
      fed += "\x1b";
      CheckThat(mixed.EscapePending(), [&] { return "a lone Esc is not pending after " + Printable(fed); });
      mixed.ExpireEscape();
      expected.push_back(Key{KeyKind::Escape, 0});
    }
  }
  const std::vector<Key> mixed_keys = DrainKeys(mixed);
  CheckThat(mixed_keys == expected, [&] {
    return "keys of \"" + Printable(fed) + "\": " + KeysText(mixed_keys) + "expected " + KeysText(expected);
  });
  const std::vector<platform::Sequence> mixed_sequences = DrainSequences(mixed);
  if (expected_sequences.size() > KeyDecoder::MaxSequences) {
    expected_sequences.erase(expected_sequences.begin(),
                             expected_sequences.end() - static_cast<std::ptrdiff_t>(KeyDecoder::MaxSequences));
  }
  CheckThat(mixed_sequences == expected_sequences,
            [&] { return "sequences of \"" + Printable(fed) + "\" not as put in"; });
}

}  // namespace fuzz_checks
