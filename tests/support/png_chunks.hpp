// Reading back what the PNG and kitty encoders write, for their tests: a
// PNG's chunks with their CRCs checked, big-endian numbers, and base64.
#pragma once

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <string>
#include <vector>

namespace testing_support {

// The caller must leave four readable bytes from `at`. Going through unsigned char keeps bytes of
// 0x80 and above from sign-extending over the others; 00 00 01 02 gives 258.
inline std::uint32_t BigEndian(const std::string& s, std::size_t at) {
  return (static_cast<std::uint32_t>(static_cast<unsigned char>(s[at])) << 24) |
         (static_cast<std::uint32_t>(static_cast<unsigned char>(s[at + 1])) << 16) |
         (static_cast<std::uint32_t>(static_cast<unsigned char>(s[at + 2])) << 8) |
         static_cast<unsigned char>(s[at + 3]);
}

inline std::string DecodeBase64(const std::string& text) {
  static const std::string alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  std::uint32_t buffer = 0;
  int bits = 0;
  for (const char c : text) {
    // Padding ends the text, and any bits still short of a whole byte are dropped.
    if (c == '=') break;
    const auto value = alphabet.find(c);
    if (value == std::string::npos) {
      ADD_FAILURE() << "not base64: " << static_cast<int>(c);
      return out;
    }
    // Older bits may shift out of the top, since at most the low 12 still matter. For "TW", 19 and
    // 22 make 1238 with 12 bits held; shifting right by 4 gives 77, 'M', and 4 bits wait.
    buffer = (buffer << 6) | static_cast<std::uint32_t>(value);
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      out += static_cast<char>((buffer >> bits) & 0xFF);
    }
  }
  return out;
}

struct PngChunk {
  std::string type;
  std::string data;
};

// The chunks of a PNG, each CRC checked, the signature and the end too.
inline std::vector<PngChunk> ReadPngChunks(const std::string& png) {
  std::vector<PngChunk> chunks;
  EXPECT_EQ(png.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
  std::size_t at = 8;
  // A chunk takes 12 bytes besides its data: length, type and CRC, 4 each. A shorter tail ends the
  // loop and fails the size check below.
  while (at + 12 <= png.size()) {
    const std::uint32_t length = BigEndian(png, at);
    if (at + 12 + length > png.size()) {
      ADD_FAILURE() << "chunk runs past the end";
      break;
    }
    PngChunk chunk{png.substr(at + 4, 4), png.substr(at + 8, length)};
    const std::uint32_t stored = BigEndian(png, at + 8 + length);
    // The CRC covers type and data but not the length field, hence the start at +4 and the 4 extra
    // bytes.
    const auto computed = static_cast<std::uint32_t>(
        crc32(0L, reinterpret_cast<const Bytef*>(png.data() + at + 4), static_cast<uInt>(length + 4)));
    EXPECT_EQ(stored, computed) << "CRC of " << chunk.type;
    chunks.push_back(chunk);
    at += 12 + length;
  }
  EXPECT_EQ(at, png.size());
  return chunks;
}

}  // namespace testing_support
