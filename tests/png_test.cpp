// The palette PNG and base64 of platform/encode/png.cpp: the chunks, the
// palette and the pixels decoded again, and the standard base64 vectors.
#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "platform/encode/png.hpp"
#include "platform/raster/framebuffer.hpp"
#include "platform/raster/image.hpp"
#include "platform/raster/scaled_drawing.hpp"
#include "tests/support/drawing.hpp"
#include "tests/support/png_chunks.hpp"

namespace {

using platform::FrameHeight;
using platform::FrameWidth;
using platform::Image;
using testing_support::BigEndian;
using testing_support::DecodeBase64;
using testing_support::FillRect;
using testing_support::Filled;
using testing_support::PatternedImage;
using testing_support::PngChunk;
using testing_support::ReadPngChunks;

TEST(PalettePng, HeaderPaletteAndPixelsDecode) {
  const Image image = PatternedImage();
  platform::Palette palette = platform::StandardPalette;
  // One entry differs from the standard palette, so an encoder that ignored its argument would
  // fail below.
  palette[3] = {1, 2, 3};
  const std::string png = platform::EncodePalettePng(image, palette);
  const std::vector<PngChunk> chunks = ReadPngChunks(png);
  ASSERT_EQ(chunks.size(), 4u);
  EXPECT_EQ(chunks[0].type, "IHDR");
  EXPECT_EQ(chunks[1].type, "PLTE");
  EXPECT_EQ(chunks[2].type, "IDAT");
  EXPECT_EQ(chunks[3].type, "IEND");
  EXPECT_TRUE(chunks[3].data.empty());

  const std::string& ihdr = chunks[0].data;
  ASSERT_EQ(ihdr.size(), 13u);
  EXPECT_EQ(BigEndian(ihdr, 0), 640u);
  EXPECT_EQ(BigEndian(ihdr, 4), 480u);
  // The length is given because the string holds zero bytes, at the first of which a plain C
  // string would end.
  EXPECT_EQ(ihdr.substr(8), std::string("\x04\x03\x00\x00\x00", 5));  // depth 4, palette, deflate, no filter, no interlace

  const std::string& plte = chunks[1].data;
  ASSERT_EQ(plte.size(), 48u);
  for (std::size_t i = 0; i < 16; ++i) {
    EXPECT_EQ(static_cast<unsigned char>(plte[3 * i]), palette[i].r) << i;
    EXPECT_EQ(static_cast<unsigned char>(plte[3 * i + 1]), palette[i].g) << i;
    EXPECT_EQ(static_cast<unsigned char>(plte[3 * i + 2]), palette[i].b) << i;
  }

  // Each row is a filter byte and 320 bytes of pixels. The one spare byte lets a stream that is a
  // byte too long show up in raw_size.
  std::vector<unsigned char> raw(480 * 321 + 1);
  uLongf raw_size = static_cast<uLongf>(raw.size());
  ASSERT_EQ(uncompress(raw.data(), &raw_size, reinterpret_cast<const Bytef*>(chunks[2].data.data()),
                       static_cast<uLong>(chunks[2].data.size())),
            Z_OK);
  ASSERT_EQ(raw_size, 480u * 321u);
  int wrong = 0;
  for (int y = 0; y < FrameHeight; ++y) {
    unsigned char* row = &raw[static_cast<std::size_t>(y) * 321];
    // Filter 0 (none), or 2 (up) for a row equal to the one above.
    EXPECT_TRUE(row[0] == 0 || (row[0] == 2 && y > 0)) << "filter of row " << y;
    if (row[0] == 2) {
      // Undone in place, from the top down: the row 321 bytes back already holds its plain values
      // when this one needs them. The sum wraps modulo 256, as the filter's difference does.
      for (int i = 1; i < 321; ++i) row[i] = static_cast<unsigned char>(row[i] + row[i - 321]);
    }
    for (int x = 0; x < FrameWidth; ++x) {
      // Even columns are in the high half of a byte, odd ones in the low half: x = 5 is the low
      // half of row[3].
      const int index = (x % 2 == 0) ? row[1 + x / 2] >> 4 : row[1 + x / 2] & 15;
      // Mismatches are counted rather than checked one by one, so a broken encoder gives one
      // failure and not up to 307200.
      if (index != image.At(x, y)) ++wrong;
    }
  }
  EXPECT_EQ(wrong, 0);
}

TEST(PalettePng, AnOddWidthEndsItsRowsWithAHalfByte) {
  platform::Image image(3, 2);
  const std::uint8_t pixels[] = {1, 2, 3, 15, 14, 13};
  std::copy(std::begin(pixels), std::end(pixels), image.pixels.begin());
  const std::vector<PngChunk> chunks = ReadPngChunks(platform::EncodePalettePng(image, platform::StandardPalette));
  ASSERT_EQ(chunks.size(), 4u);
  EXPECT_EQ(BigEndian(chunks[0].data, 0), 3u);
  EXPECT_EQ(BigEndian(chunks[0].data, 4), 2u);
  // Three pixels need two bytes, and the filter byte makes three per row, six in all. A longer
  // stream would not fit, and uncompress would then return an error.
  unsigned char raw[6] = {};
  uLongf raw_size = sizeof raw;
  ASSERT_EQ(uncompress(raw, &raw_size, reinterpret_cast<const Bytef*>(chunks[2].data.data()),
                       static_cast<uLong>(chunks[2].data.size())),
            Z_OK);
  ASSERT_EQ(raw_size, 6u);
  // The third pixel of each row fills the high half of its last byte and the low half is 0: 3
  // becomes 0x30 and 13 becomes 0xD0. The rows differ, so both have filter 0.
  const unsigned char expected[6] = {0, 0x12, 0x30, 0, 0xFE, 0xD0};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(raw[i], expected[i]) << i;
}

TEST(PalettePng, PlainGraphIsSmall) {
  auto frame = Filled(0);
  FillRect(*frame, 80, 20, 635, 460, 3);
  // At four bits a pixel a 640 x 480 frame is 153600 bytes before compression, so the limit holds
  // only if the large even areas are packed well.
  EXPECT_LT(platform::EncodePalettePng(platform::DrawFrame(frame->list), frame->palette).size(), 3000u);
}

TEST(Base64, StandardVectors) {
  // The lengths cover every remainder modulo 3, and so two, one and no padding signs. The last
  // case has bytes above 127 and a zero byte: its bits split into 63, 63, 56 and 0, which are
  // written "//4A".
  const std::pair<std::string, std::string> cases[] = {
      {"", ""},
      {"f", "Zg=="},
      {"fo", "Zm8="},
      {"foo", "Zm9v"},
      {"foob", "Zm9vYg=="},
      {"fooba", "Zm9vYmE="},
      {"foobar", "Zm9vYmFy"},
      {std::string("\xff\xfe\x00", 3), "//4A"},
  };
  for (const auto& [plain, coded] : cases) {
    EXPECT_EQ(platform::Base64(plain), coded) << plain;
    // Decoding the expected text also checks the test helper itself, independently of the encoder.
    EXPECT_EQ(DecodeBase64(coded), plain);
  }
}

}  // namespace
