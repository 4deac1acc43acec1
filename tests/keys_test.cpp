// The key decoder: byte streams from a terminal to keys.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "platform/terminal/keys.hpp"

namespace {

using platform::Key;
using platform::KeyDecoder;
using platform::KeyKind;
using platform::Sequence;
using platform::SequenceKind;

// The code is a code page 437 character, not a Unicode value: in the cases below a-grave, U+00E0,
// is expected as Ch(133) and the degree sign, U+00B0, as Ch(248).
Key Ch(std::uint8_t c) { return Key{KeyKind::Character, c}; }
const Key Enter{KeyKind::Enter, 0};
const Key Back{KeyKind::Backspace, 0};
const Key Esc{KeyKind::Escape, 0};
const Key Break{KeyKind::Break, 0};

// Takes the keys out of the decoder, so a second call sees only what was fed after the first.
// Tests rely on this to check one stretch of input at a time.
std::vector<Key> Drain(KeyDecoder& decoder) {
  std::vector<Key> keys;
  while (auto key = decoder.NextKey()) keys.push_back(*key);
  return keys;
}

// Feed the bytes whole or one at a time; a final ESC is left to expire, as
// after the terminal's wait.
std::vector<Key> Decode(const std::string& bytes, bool byte_by_byte) {
  // A new decoder for each call keeps an unfinished character or sequence of one case from leaking
  // into the next.
  KeyDecoder decoder;
  if (byte_by_byte) {
    // Plain char may be signed; the cast keeps a byte such as 0xc3 at 195 instead of a negative
    // value.
    for (char c : bytes) decoder.Feed(static_cast<std::uint8_t>(c));
  } else {
    decoder.Feed(bytes);
  }
  // Without this a trailing ESC would stay pending and the "lone Esc" case would give no key.
  // Where nothing is pending it changes nothing.
  decoder.ExpireEscape();
  return Drain(decoder);
}

struct Case {
  const char* name;
  std::string bytes;
  std::vector<Key> keys;
};

// An empty key list means that the bytes are consumed without giving a key. Literals are split
// after a hex escape when a hex digit follows, because "\xc3a" would be read as one escape. The
// case that starts with a NUL byte passes its length, 8, since a plain literal would end at the
// NUL.
const std::vector<Case>& Cases() {
  static const std::vector<Case> cases = {
      {"printable ASCII", "aZ9 ~.", {Ch('a'), Ch('Z'), Ch('9'), Ch(' '), Ch('~'), Ch('.')}},
      {"a-grave in UTF-8", "\xc3\xa0", {Ch(133)}},
      {"degree sign and e-acute", "\xc2\xb0\xc3\xa9", {Ch(248), Ch(130)}},
      {"symbols of the low bytes", "\xe2\x98\xba\xe2\x8c\x82", {Ch(1), Ch(127)}},
      {"no code page 437 character", "\xe2\x82\xac\xf0\x9f\x98\x80x", {Ch('x')}},
      {"stray bytes", "\xff\x80\xbf\xc0\xc1\xf5x", {Ch('x')}},
      {"overlong form", "\xc0\xaf\xe0\x80\xaf", {}},
      {"surrogate", "\xed\xa0\x80", {}},
      {"past U+10FFFF", "\xf4\x90\x80\x80", {}},
      {"cut-off character then ASCII", "\xc3" "a\xe2\x82" "b", {Ch('a'), Ch('b')}},
      {"lone Esc", "\x1b", {Esc}},
      {"two Escs", "\x1b\x1b", {Esc, Esc}},
      {"Esc then Ctrl-C", "\x1b\x03", {Esc, Break}},
      {"Esc then Enter", "\x1b\r", {Esc, Enter}},
      {"arrows", "\x1b[A\x1b[B\x1b[C\x1b[D", {}},
      {"modified arrow", "\x1b[1;5Cx", {Ch('x')}},
      {"editing and function keys", "\x1b[2~\x1b[3~\x1b[5~\x1b[15~\x1b[24~", {}},
      {"bracketed paste marks", "\x1b[200~ab\x1b[201~", {Ch('a'), Ch('b')}},
      {"SS3 keys", "\x1bOP\x1bOH\x1bO2Q", {}},
      {"Linux console F1", "\x1b[[A", {}},
      // An Esc and the next key typed quickly arrive in one read: the Esc
      // clears the field, then the key counts. Alt with a key is the same.
      {"Esc then a digit", "\x1b" "2", {Esc, Ch('2')}},
      {"Esc then printable keys", "\x1bx\x1b.\x1b \x1b~", {Esc, Ch('x'), Esc, Ch('.'), Esc, Ch(' '), Esc, Ch('~')}},
      {"Esc then DEL", "\x1b\x7f", {Esc, Back}},
      {"Esc then a letter that starts no sequence", "\x1b" "A\x1bN\x1bo", {Esc, Ch('A'), Esc, Ch('N'), Esc, Ch('o')}},
      {"Esc, Esc, a key", "\x1b\x1bq", {Esc, Esc, Ch('q')}},
      {"a string terminator left over", "\x1b\\z", {Ch('z')}},
      {"a string cut off by Enter, its terminator left over", "\x1b_Gi=31\rOK\x1b\\z", {Enter, Ch('O'), Ch('K'), Ch('z')}},
      {"DA1 reply", "\x1b[?62;4;22c", {}},
      {"window size replies", "\x1b[4;480;640t\x1b[6;16;8t", {}},
      {"graphics attributes reply", "\x1b[?2;0;640;480S", {}},
      {"kitty reply", "\x1b_Gi=31;OK\x1b\\", {}},
      {"DCS reply", "\x1bP1$r0m\x1b\\", {}},
      {"OSC reply ended by BEL", "\x1b]11;rgb:0000/0000/0000\x07", {}},
      {"OSC reply ended by ST", "\x1b]10;rgb:ffff/ffff/ffff\x1b\\", {}},
      {"Ctrl-C", "\x03", {Break}},
      {"CR", "\r", {Enter}},
      {"LF", "\n", {Enter}},
      {"CR LF counts once", "\r\n", {Enter}},
      {"CR CR", "\r\r", {Enter, Enter}},
      {"LF LF", "\n\n", {Enter, Enter}},
      {"CR, a key, LF", "\rx\n", {Enter, Ch('x'), Enter}},
      {"DEL and ^H", "\x7f\x08", {Back, Back}},
      {"other control bytes", std::string("\x00\x01\x02\x04\x09\x0b\x1a\x1c", 8), {}},
      {"Enter cuts a CSI short", "\x1b[12\r", {Enter}},
      {"Ctrl-C cuts a string short", "\x1b_Gabc\x03z", {Break, Ch('z')}},
      {"Enter cuts an Alt-] short", "\x1b]abc\rz", {Enter, Ch('z')}},
      {"CAN drops a string", "\x1bPabc\x18z", {Ch('z')}},
      {"a new sequence ends a string", "\x1b_abc\x1b[Az", {Ch('z')}},
      {"a non-ASCII byte cuts a CSI short", "\x1b[1\xc3\xa0", {Ch(133)}},
      {"Esc before UTF-8", "\x1b\xc3\xa0", {Esc, Ch(133)}},
  };
  return cases;
}

TEST(KeyDecoder, DecodesEveryCaseWholeAndByteByByte) {
  for (const Case& c : Cases()) {
    EXPECT_EQ(Decode(c.bytes, false), c.keys) << c.name;
    // The result must not depend on how reads split the input: "\xc3\xa0" has to give the single
    // key Ch(133) even when its two bytes come in separate calls.
    EXPECT_EQ(Decode(c.bytes, true), c.keys) << c.name << " (byte by byte)";
  }
}

TEST(KeyDecoder, AnEscWaitsUntilItExpires) {
  KeyDecoder decoder;
  decoder.Feed("ab\x1b");
  // Keys before the pending ESC are available at once; only the ESC itself is held back.
  EXPECT_EQ(Drain(decoder), (std::vector<Key>{Ch('a'), Ch('b')}));
  EXPECT_TRUE(decoder.EscapePending());
  decoder.Feed("[");  // the rest of an arrow key arrives in time
  EXPECT_FALSE(decoder.EscapePending());
  decoder.Feed("A");
  decoder.ExpireEscape();  // nothing pending: no effect
  EXPECT_EQ(Drain(decoder), std::vector<Key>{});
  decoder.Feed("\x1b");
  decoder.ExpireEscape();
  EXPECT_EQ(Drain(decoder), std::vector<Key>{Esc});
  EXPECT_FALSE(decoder.EscapePending());
}

TEST(KeyDecoder, KeepsTheRepliesForTheTerminal) {
  KeyDecoder decoder;
  // Keys and sequences are drained separately: taking the key x leaves the five sequences in
  // place, in order of arrival.
  decoder.Feed("x\x1b_Gi=31;OK\x1b\\\x1b[4;480;640t\x1b[?62;4c\x1b[A\x1bOP");
  EXPECT_EQ(Drain(decoder), std::vector<Key>{Ch('x')});
  // A body leaves out the introducer and a string's terminator but keeps the final byte of a CSI
  // sequence, as the t in "4;480;640t", which tells the replies apart.
  const std::vector<Sequence> expected = {
      {SequenceKind::Apc, "Gi=31;OK"}, {SequenceKind::Csi, "4;480;640t"}, {SequenceKind::Csi, "?62;4c"},
      {SequenceKind::Csi, "A"},        {SequenceKind::Ss3, "P"},
  };
  for (const Sequence& want : expected) {
    const auto got = decoder.NextSequence();
    // Stops the test before an empty optional is dereferenced.
    ASSERT_TRUE(got.has_value());
    EXPECT_EQ(*got, want);
  }
  EXPECT_FALSE(decoder.NextSequence().has_value());
}

TEST(KeyDecoder, BoundsWhatItKeeps) {
  KeyDecoder decoder;
  for (int i = 0; i < 100; ++i) decoder.Feed("\x1b[?1c");
  int kept = 0;
  while (decoder.NextSequence()) ++kept;
  EXPECT_EQ(kept, 16);  // the first 16 replies
  decoder.Feed("\x1b_");
  decoder.Feed(std::string(100000, 'G'));
  decoder.Feed("\x1b\\");
  const auto long_string = decoder.NextSequence();
  ASSERT_TRUE(long_string.has_value());
  // The string is still delivered once its terminator arrives, cut to 256 of its 100000
  // characters. It finds room because the loop above emptied the full queue.
  EXPECT_EQ(long_string->body.size(), 256u);
  // Ten keys more than the decoder holds; the excess is dropped.
  decoder.Feed(std::string(65536 + 10, 'k'));
  EXPECT_EQ(Drain(decoder).size(), 65536u);
}

TEST(KeyDecoder, ResetForgetsAPartOnly) {
  KeyDecoder decoder;
  decoder.Feed("a\xc3");
  decoder.Reset();
  // Had the first Reset kept \xc3, \xa0 would complete it to Ch(133); alone it is a stray byte and
  // gives nothing. Likewise the second Reset drops "\x1b[1", so that the A below is a letter and
  // not the end of an arrow sequence. The finished keys a and b survive both.
  decoder.Feed("\xa0" "b\x1b[1");
  decoder.Reset();
  decoder.Feed("A");
  EXPECT_EQ(Drain(decoder), (std::vector<Key>{Ch('a'), Ch('b'), Ch('A')}));
}

TEST(KeyDecoder, TakesAnyByteStreamAndRecovers) {
  // The fixed seed repeats the same streams on every run with the same standard library, so a
  // failing round can be reproduced.
  std::mt19937 random(20261222);
  std::uniform_int_distribution<int> byte(0, 255);
  std::uniform_int_distribution<int> escape(0, 7);
  for (int round = 0; round < 200; ++round) {
    KeyDecoder decoder;
    std::string bytes;
    // One byte in eight is forced to ESC, so that sequences start often; evenly spread bytes would
    // bring one only about every 256.
    for (int i = 0; i < 500; ++i) bytes.push_back(static_cast<char>(escape(random) == 0 ? 0x1b : byte(random)));
    decoder.Feed(bytes);
    const std::vector<Key> keys = Drain(decoder);
    // Esc followed by x gives two keys for two bytes, while sequences and CR LF give fewer keys
    // than bytes. With 500 bytes a round the limit on stored keys is never reached.
    EXPECT_LE(keys.size(), bytes.size() + 1);
    for (const Key& key : keys) {
      if (key.kind == KeyKind::Character) {
        EXPECT_NE(key.ch, 0);
      } else {
        EXPECT_EQ(key.ch, 0);
      }
    }
    // CAN ends whatever was under way; then a key is a key again.
    decoder.Feed("\x18\x1b\\");
    decoder.ExpireEscape();
    // Discards keys left from the recovery bytes, so that the check below sees q alone.
    Drain(decoder);
    decoder.Feed("q");
    EXPECT_EQ(Drain(decoder), std::vector<Key>{Ch('q')}) << "round " << round;
  }
}

}  // namespace
