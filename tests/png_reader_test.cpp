// The reader the golden images and the kept graphs are read back with
// (tests/support/png_reader.cpp): it reads what the program's encoder
// writes, undoes every row filter across several data chunks, and refuses
// what it cannot read.
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/encode/png.hpp"
#include "platform/raster/framebuffer.hpp"
#include "platform/raster/image.hpp"
#include "tests/support/png_reader.hpp"

namespace {

using platform::Image;

// Every colour in runs and single pixels.
std::unique_ptr<Image> Patterned() {
  auto frame = std::make_unique<Image>(platform::FrameImage());
  std::uint32_t seed = 99;
  for (std::size_t i = 0; i < frame->pixels.size(); ++i) {
    // A linear congruential step. Unsigned arithmetic wraps modulo 2^32, so the fixed seed gives
    // the same pixels on every run.
    seed = seed * 1103515245u + 12345u;
    // In each block of 1000 pixels the first 500 are noise and the rest come from runs of up to 97
    // equal pixels: i = 600 gives 600 / 97 = 6. Both branches stay within 0 to 15, which is what
    // four bits can hold.
    frame->pixels[i] = static_cast<std::uint8_t>(i % 1000 < 500 ? (seed >> 16) % 16 : (i / 97) % 16);
  }
  return frame;
}

// A palette unlike the standard one.
platform::Palette OwnPalette() {
  platform::Palette palette{};
  // Entry 3, for instance, is (3, 252, 7), so entries in the wrong order would show in the
  // comparison.
  for (std::uint8_t k = 0; k < 16; ++k) palette[k] = {k, static_cast<std::uint8_t>(255 - k), 7};
  return palette;
}

TEST(PngReader, ReadsBackWhatTheEncoderWrites) {
  const auto frame = Patterned();
  auto back = std::make_unique<Image>(platform::FrameImage());
  platform::Palette palette{};
  std::string error;
  ASSERT_TRUE(testing_support::ReadPalettePng(platform::EncodePalettePng(*frame, OwnPalette()), *back, palette, error))
      << error;
  EXPECT_EQ(back->pixels, frame->pixels);
  EXPECT_EQ(palette, OwnPalette());
}

// A 640 x 480 PNG whose row y uses filter type y % 5, written by hand.
std::string FilteredPng(const Image& frame) {
  constexpr std::size_t row_bytes = 320;
  std::vector<unsigned char> plain(row_bytes * 480), filtered;
  for (std::size_t i = 0; i < plain.size(); ++i) {
    // Two pixels share a byte, the left one in the high half: colours 1 and 2 give 0x12.
    plain[i] = static_cast<unsigned char>(frame.pixels[2 * i] << 4 | frame.pixels[2 * i + 1]);
  }
  for (std::size_t y = 0; y < 480; ++y) {
    const int type = static_cast<int>(y % 5);
    filtered.push_back(static_cast<unsigned char>(type));
    for (std::size_t i = 0; i < row_bytes; ++i) {
      // The neighbours to the left, above and above left are taken from the unfiltered bytes,
      // because those are what a reader has recovered by then. Beyond the image's edge they count
      // as 0.
      const int a = i > 0 ? plain[y * row_bytes + i - 1] : 0;
      const int b = y > 0 ? plain[(y - 1) * row_bytes + i] : 0;
      const int c = y > 0 && i > 0 ? plain[(y - 1) * row_bytes + i - 1] : 0;
      const int p = a + b - c;
      // On a tie the order is a, then b, then c, and the reader must break ties alike. With a = 8,
      // b = 11, c = 10, p is 9: a and c are both 1 away, and a is taken.
      const int paeth = (std::abs(p - a) <= std::abs(p - b) && std::abs(p - a) <= std::abs(p - c)) ? a
                        : std::abs(p - b) <= std::abs(p - c)                                     ? b
                                                                                                 : c;
      const int predicted[] = {0, a, b, (a + b) / 2, paeth};
      // The difference is kept modulo 256: 5 - 9 is stored as 252, and adding 9 again gives back
      // 5.
      filtered.push_back(static_cast<unsigned char>(plain[y * row_bytes + i] - predicted[type]));
    }
  }
  std::vector<unsigned char> packed(compressBound(static_cast<uLong>(filtered.size())));
  // Holds the buffer's capacity going in and the compressed length coming out, so only that many
  // bytes of packed are used later.
  uLongf packed_size = static_cast<uLongf>(packed.size());
  EXPECT_EQ(compress(packed.data(), &packed_size, filtered.data(), static_cast<uLong>(filtered.size())), Z_OK);
  // The encoder's own file, with its IDAT replaced by this one, cut in two.
  const std::string png = platform::EncodePalettePng(frame, OwnPalette());
  // The type name follows a four-byte length, so the chunk starts 4 bytes before it. Everything
  // ahead of that, the palette included, is kept.
  const std::size_t idat = png.find("IDAT") - 4;
  auto chunk = [](const std::string& type, const std::string& data) {
    std::string out;
    for (const int shift : {24, 16, 8, 0}) out.push_back(static_cast<char>(data.size() >> shift));
    out += type + data;
    // The CRC covers the type and the data but not the length, hence the 4 bytes skipped.
    const auto crc = crc32(0L, reinterpret_cast<const Bytef*>(out.data() + 4), static_cast<uInt>(data.size() + 4));
    for (const int shift : {24, 16, 8, 0}) out.push_back(static_cast<char>(crc >> shift));
    return out;
  };
  const std::string data(reinterpret_cast<const char*>(packed.data()), packed_size);
  // The cut falls inside one zlib stream, so neither chunk can be inflated alone: the reader has
  // to join their data first.
  return png.substr(0, idat) + chunk("IDAT", data.substr(0, 1000)) + chunk("IDAT", data.substr(1000)) +
         chunk("IEND", "");
}

TEST(PngReader, UndoesEveryRowFilterAcrossSeveralDataChunks) {
  const auto frame = Patterned();
  auto back = std::make_unique<Image>(platform::FrameImage());
  platform::Palette palette{};
  std::string error;
  ASSERT_TRUE(testing_support::ReadPalettePng(FilteredPng(*frame), *back, palette, error)) << error;
  EXPECT_EQ(back->pixels, frame->pixels);
}

TEST(PngReader, RefusesWhatItCannotRead) {
  const std::string good = platform::EncodePalettePng(*Patterned(), OwnPalette());
  std::string bad_crc = good;
  // The signature takes 8 bytes, the IHDR chunk 25, and the PLTE length and type 8, so the palette
  // starts at 41 and byte 45 is the green of entry 1. The stored CRC is left as it was and no
  // longer matches.
  bad_crc[45] = static_cast<char>(bad_crc[45] ^ 1);  // a palette byte
  const std::pair<const char*, std::string> cases[] = {
      {"empty", ""},
      {"not a PNG", "GIF89a"},
      {"cut short", good.substr(0, good.size() / 2)},
      {"a wrong CRC", bad_crc},
  };
  for (const auto& [what, bytes] : cases) {
    auto back = std::make_unique<Image>(platform::FrameImage());
    platform::Palette palette{};
    std::string error;
    EXPECT_FALSE(testing_support::ReadPalettePng(bytes, *back, palette, error)) << what;
    EXPECT_FALSE(error.empty()) << what;
  }
}

}  // namespace
