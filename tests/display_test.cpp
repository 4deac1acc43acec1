// The display encoders, each on its own, on small hand-made frames: the PNG
// and its kitty chunks, sixel read back by a small decoder, the coloured
// braille cells, the transcript block, and the rules they share.
#include <gtest/gtest.h>
#include <zlib.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/cells/transcript.hpp"
#include "platform/encode/display.hpp"
#include "platform/encode/display_rules.hpp"
#include "platform/encode/png.hpp"
#include "platform/raster/framebuffer.hpp"
#include "platform/raster/picture.hpp"
#include "platform/raster/scaled_drawing.hpp"
#include "plot/colours.hpp"
#include "plot/curves.hpp"
#include "response/sampling.hpp"
#include "tests/support/resource_folder.hpp"
#include "tests/support/scripted_io.hpp"

namespace {

using platform::FrameHeight;
using platform::FrameWidth;
using platform::Picture;
using platform::WindowGeometry;

using platform::Image;
using platform::LineRole;

// A picture drawn call by call into its display list, as the graphics
// services draw (texts in the built-in bitmap font).
struct Drawing {
  std::unique_ptr<Picture> picture = std::make_unique<Picture>();
  Drawing& Bar(int x1, int y1, int x2, int y2, std::uint8_t colour) {
    picture->list.AddBar(x1, y1, x2, y2, colour);
    return *this;
  }
  Drawing& Line(int x1, int y1, int x2, int y2, std::uint8_t colour, LineRole role, bool thick = false) {
    picture->list.AddLine(x1, y1, x2, y2, colour, thick, role);
    return *this;
  }
  Drawing& Text(int x, int y, const std::string& text, std::uint8_t colour, int direction = 0) {
    platform::TextStyle style;
    style.direction = direction;
    picture->list.AddText(x, y, text, style, colour);
    return *this;
  }
  // The plot area in cyan inside its light red frame, 3 pixels thick.
  Drawing& Framed() {
    Bar(80, 20, 635, 460, 3);
    picture->list.has_plot_area = true;
    picture->list.plot_area = platform::FrameRect{80, 20, 635, 460};
    Line(80, 20, 635, 20, 12, LineRole::Frame, true).Line(635, 20, 635, 460, 12, LineRole::Frame, true);
    return Line(635, 460, 80, 460, 12, LineRole::Frame, true).Line(80, 460, 80, 20, 12, LineRole::Frame, true);
  }
};

// A picture of one colour, one bar over the whole frame.
std::unique_ptr<Picture> Filled(std::uint8_t colour) {
  Drawing drawing;
  drawing.Bar(0, 0, FrameWidth - 1, FrameHeight - 1, colour);
  return std::move(drawing.picture);
}

void FillRect(Picture& picture, int x0, int y0, int x1, int y1, std::uint8_t colour) {
  picture.list.AddBar(x0, y0, x1, y1, colour);
}

// Every colour, in runs and single pixels, so that neither the PNG nor the
// sixel stream can pass by luck.
Image PatternedImage() {
  Image image = platform::FrameImage();
  std::uint32_t seed = 12345;
  for (int y = 0; y < FrameHeight; ++y) {
    for (int x = 0; x < FrameWidth; ++x) {
      seed = seed * 1103515245u + 12345u;
      const bool noisy = (y / 40 + x / 64) % 2 == 0;
      image.At(x, y) = static_cast<std::uint8_t>(noisy ? (seed >> 16) % 16 : (x / 40 + y / 30) % 16);
    }
  }
  return image;
}

// The same as a picture: one bar for every run of a colour along a row.
std::unique_ptr<Picture> Patterned() {
  const Image image = PatternedImage();
  Drawing drawing;
  for (int y = 0; y < FrameHeight; ++y) {
    for (int x = 0; x < FrameWidth;) {
      int end = x + 1;
      while (end < FrameWidth && image.At(end, y) == image.At(x, y)) ++end;
      drawing.Bar(x, y, end - 1, y, image.At(x, y));
      x = end;
    }
  }
  return std::move(drawing.picture);
}

std::uint32_t BigEndian(const std::string& s, std::size_t at) {
  return (static_cast<std::uint32_t>(static_cast<unsigned char>(s[at])) << 24) |
         (static_cast<std::uint32_t>(static_cast<unsigned char>(s[at + 1])) << 16) |
         (static_cast<std::uint32_t>(static_cast<unsigned char>(s[at + 2])) << 8) |
         static_cast<unsigned char>(s[at + 3]);
}

std::string DecodeBase64(const std::string& text) {
  static const std::string alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  std::uint32_t buffer = 0;
  int bits = 0;
  for (const char c : text) {
    if (c == '=') break;
    const auto value = alphabet.find(c);
    if (value == std::string::npos) {
      ADD_FAILURE() << "not base64: " << static_cast<int>(c);
      return out;
    }
    buffer = (buffer << 6) | static_cast<std::uint32_t>(value);
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      out += static_cast<char>((buffer >> bits) & 0xFF);
    }
  }
  return out;
}

// ---------------------------------------------------------------- PNG

struct PngChunk {
  std::string type;
  std::string data;
};

std::vector<PngChunk> ReadPngChunks(const std::string& png) {
  std::vector<PngChunk> chunks;
  EXPECT_EQ(png.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
  std::size_t at = 8;
  while (at + 12 <= png.size()) {
    const std::uint32_t length = BigEndian(png, at);
    if (at + 12 + length > png.size()) {
      ADD_FAILURE() << "chunk runs past the end";
      break;
    }
    PngChunk chunk{png.substr(at + 4, 4), png.substr(at + 8, length)};
    const std::uint32_t stored = BigEndian(png, at + 8 + length);
    const auto computed = static_cast<std::uint32_t>(
        crc32(0L, reinterpret_cast<const Bytef*>(png.data() + at + 4), static_cast<uInt>(length + 4)));
    EXPECT_EQ(stored, computed) << "CRC of " << chunk.type;
    chunks.push_back(chunk);
    at += 12 + length;
  }
  EXPECT_EQ(at, png.size());
  return chunks;
}

TEST(PalettePng, HeaderPaletteAndPixelsDecode) {
  const Image image = PatternedImage();
  platform::Palette palette = platform::StandardPalette;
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
  EXPECT_EQ(ihdr.substr(8), std::string("\x04\x03\x00\x00\x00", 5));  // depth 4, palette, deflate, no filter, no interlace

  const std::string& plte = chunks[1].data;
  ASSERT_EQ(plte.size(), 48u);
  for (std::size_t i = 0; i < 16; ++i) {
    EXPECT_EQ(static_cast<unsigned char>(plte[3 * i]), palette[i].r) << i;
    EXPECT_EQ(static_cast<unsigned char>(plte[3 * i + 1]), palette[i].g) << i;
    EXPECT_EQ(static_cast<unsigned char>(plte[3 * i + 2]), palette[i].b) << i;
  }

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
      for (int i = 1; i < 321; ++i) row[i] = static_cast<unsigned char>(row[i] + row[i - 321]);
    }
    for (int x = 0; x < FrameWidth; ++x) {
      const int index = (x % 2 == 0) ? row[1 + x / 2] >> 4 : row[1 + x / 2] & 15;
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
  unsigned char raw[6] = {};
  uLongf raw_size = sizeof raw;
  ASSERT_EQ(uncompress(raw, &raw_size, reinterpret_cast<const Bytef*>(chunks[2].data.data()),
                       static_cast<uLong>(chunks[2].data.size())),
            Z_OK);
  ASSERT_EQ(raw_size, 6u);
  const unsigned char expected[6] = {0, 0x12, 0x30, 0, 0xFE, 0xD0};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(raw[i], expected[i]) << i;
}

TEST(PalettePng, PlainGraphIsSmall) {
  auto frame = Filled(0);
  FillRect(*frame, 80, 20, 635, 460, 3);
  EXPECT_LT(platform::EncodePalettePng(platform::DrawFrame(frame->list), frame->palette).size(), 3000u);
}

TEST(Base64, StandardVectors) {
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
    EXPECT_EQ(DecodeBase64(coded), plain);
  }
}

// ---------------------------------------------------------------- kitty

struct KittyCommand {
  std::map<std::string, std::string> keys;
  std::string payload;
};

// The graphics commands of a stream, and whatever lies around them.
std::vector<KittyCommand> ReadKitty(const std::string& stream, std::string& outside) {
  std::vector<KittyCommand> commands;
  std::size_t at = 0;
  while (at < stream.size()) {
    const std::size_t start = stream.find("\x1b_G", at);
    if (start == std::string::npos) {
      outside += stream.substr(at);
      break;
    }
    outside += stream.substr(at, start - at);
    const std::size_t end = stream.find("\x1b\\", start);
    if (end == std::string::npos) {
      ADD_FAILURE() << "unterminated command";
      break;
    }
    const std::string body = stream.substr(start + 3, end - start - 3);
    const std::size_t semicolon = body.find(';');
    KittyCommand command;
    const std::string keys = body.substr(0, semicolon);
    if (semicolon != std::string::npos) command.payload = body.substr(semicolon + 1);
    std::size_t k = 0;
    while (k < keys.size()) {
      std::size_t comma = keys.find(',', k);
      if (comma == std::string::npos) comma = keys.size();
      const std::string pair = keys.substr(k, comma - k);
      const std::size_t eq = pair.find('=');
      EXPECT_NE(eq, std::string::npos) << pair;
      command.keys[pair.substr(0, eq)] = pair.substr(eq + 1);
      k = comma + 1;
    }
    commands.push_back(command);
    at = end + 2;
  }
  return commands;
}

TEST(Kitty, ChunksCarryThePngWithTheRightKeys) {
  auto frame = Patterned();  // noisy enough to need many chunks
  const std::string stream = platform::EncodeKitty(*frame, WindowGeometry{80, 25, {}});
  std::string outside;
  const std::vector<KittyCommand> commands = ReadKitty(stream, outside);
  // 64 x 24 cells in the middle of the 80 columns, cursor put back.
  EXPECT_EQ(outside, "\x1b" "7\x1b[1;9H\x1b" "8");
  ASSERT_GT(commands.size(), 2u);

  const auto& first = commands.front().keys;
  EXPECT_EQ(first.at("a"), "T");
  EXPECT_EQ(first.at("f"), "100");
  EXPECT_EQ(first.at("C"), "1");
  EXPECT_EQ(first.at("c"), "64");  // 24 rows above the last one, cells twice as high as wide
  EXPECT_EQ(first.at("r"), "24");
  std::string payload;
  for (std::size_t i = 0; i < commands.size(); ++i) {
    const auto& keys = commands[i].keys;
    const bool last = i + 1 == commands.size();
    EXPECT_EQ(keys.at("q"), "2") << i;
    EXPECT_EQ(keys.at("m"), last ? "0" : "1") << i;
    if (i > 0) {
      EXPECT_EQ(keys.size(), 2u) << "a continuation carries only m and q";
    }
    EXPECT_LE(commands[i].payload.size(), 4096u) << i;
    if (!last) {
      EXPECT_EQ(commands[i].payload.size() % 4, 0u) << i;
    }
    payload += commands[i].payload;
  }
  EXPECT_EQ(DecodeBase64(payload), platform::EncodePalettePng(PatternedImage(), frame->palette));
}

TEST(Kitty, SmallImageIsOneChunk) {
  auto frame = Filled(3);
  std::string outside;
  const std::vector<KittyCommand> commands = ReadKitty(platform::EncodeKitty(*frame, WindowGeometry{}), outside);
  ASSERT_EQ(commands.size(), 1u);
  EXPECT_EQ(commands[0].keys.at("m"), "0");
  EXPECT_EQ(commands[0].keys.at("a"), "T");
}

TEST(Kitty, CellsKeepTheAspect) {
  struct Case {
    WindowGeometry window;
    int columns, rows;
  };
  const Case cases[] = {
      {{80, 25, {}}, 67, 25},         // cells twice as high as wide: height decides
      {{80, 25, {10, 20}}, 67, 25},   // 10 x 20 pixel cells, the same
      {{80, 60, {}}, 80, 30},         // tall window: width decides
      {{100, 40, {10, 19}}, 100, 39},  // 1000 / (4 / 3) / 19 = 39.5 rows
      {{80, 24, {8, 20}}, 80, 24},    // 8 x 20 cells: exactly the frame
      {{1, 1, {}}, 1, 1},
      {{0, 0, {}}, 1, 1},             // nonsense still gives one cell
  };
  for (const Case& c : cases) {
    const platform::display_rules::CellBlock block = platform::display_rules::FitCells(c.window);
    EXPECT_EQ(block.columns, c.columns) << c.window.columns << "x" << c.window.rows;
    EXPECT_EQ(block.rows, c.rows) << c.window.columns << "x" << c.window.rows;
  }
}

TEST(Display, LeavingGraphicsDeletesEveryKittyImageQuietly) {
  EXPECT_EQ(platform::LeaveGraphicsBytes(platform::GraphicsKind::Kitty), "\x1b_Ga=d,d=A,q=2\x1b\\");
  EXPECT_EQ(platform::LeaveGraphicsBytes(platform::GraphicsKind::Sixel), "");
  EXPECT_EQ(platform::LeaveGraphicsBytes(platform::GraphicsKind::Symbols), "");
}

// The block of cells an image covers and its size in pixels, worked out by
// hand: the block the largest of the frame's 4:3 shape above the last row, in whole
// cells (to within half a cell).
struct BlockCase {
  const char* what;
  WindowGeometry window;
  int columns, rows, width, height;
};
const BlockCase KittyBlocks[] = {
    // 6 x 13 cells (xterm's default font): 23 rows of 13 pixels give 398.7
    // pixels of width, 66.4 cells.
    {"xterm 80 x 24", {80, 24, {6, 13}}, 66, 23, 396, 299},
    // 9 x 19: 24 rows are 456 pixels, 608 across, 67.6 cells.
    {"kitty 80 x 25", {80, 25, {9, 19}}, 68, 24, 612, 456},
    // 6 x 13: 75 rows are 975 pixels, 1300 across, 216.7 cells.
    {"a large window", {266, 76, {6, 13}}, 217, 75, 1302, 975},
    // Unknown: the 640 x 480 frame over 64 x 24 cells twice as high as wide.
    {"pixel size unknown", {80, 25, {}}, 64, 24, 640, 480},
    // Cells of 256 x 256: at most 2560 x 1920 pixels, 10 x 7 cells; the
    // frame's shape there is 9.3 x 7.
    {"a window of huge cells", {256, 255, {256, 256}}, 9, 7, 2304, 1792},
};

TEST(Kitty, ImageIsDrawnAtTheSizeOfItsCells) {
  Drawing drawing;
  drawing.Framed();
  for (const BlockCase& c : KittyBlocks) {
    SCOPED_TRACE(c.what);
    std::string outside;
    const std::vector<KittyCommand> commands = ReadKitty(platform::EncodeKitty(*drawing.picture, c.window), outside);
    ASSERT_FALSE(commands.empty());
    EXPECT_EQ(commands[0].keys.at("c"), std::to_string(c.columns));
    EXPECT_EQ(commands[0].keys.at("r"), std::to_string(c.rows));
    std::string payload;
    for (const KittyCommand& command : commands) payload += command.payload;
    const std::vector<PngChunk> chunks = ReadPngChunks(DecodeBase64(payload));
    ASSERT_FALSE(chunks.empty());
    EXPECT_EQ(BigEndian(chunks[0].data, 0), static_cast<std::uint32_t>(c.width));
    EXPECT_EQ(BigEndian(chunks[0].data, 4), static_cast<std::uint32_t>(c.height));
  }
}

TEST(Display, PixelImagesStandInTheMiddleOfTheWindowAboveItsLastRow) {
  // What is left of the columns, and of the rows above the last one, split
  // in two (the odd cell to the right or below).
  Drawing drawing;
  drawing.Framed();
  WindowGeometry limited{266, 76, {6, 13}};
  limited.image_width_limit = 1000;
  limited.image_height_limit = 988;
  struct Case {
    const char* what;
    platform::GraphicsKind kind;
    WindowGeometry window;
    const char* move;
  };
  const Case cases[] = {
      // 66 x 23 cells of 6 x 13 (398 x 299 px) of 80 x 23: 14 columns over.
      {"xterm 80 x 24", platform::GraphicsKind::Sixel, {80, 24, {6, 13}}, "\x1b[1;8H"},
      // 217 x 75 of 266 x 75.
      {"kitty, large", platform::GraphicsKind::Kitty, {266, 76, {6, 13}}, "\x1b[1;25H"},
      // Within xterm's 1000 pixels: 166 x 57 cells of 266 x 75.
      {"xterm, large", platform::GraphicsKind::Sixel, limited, "\x1b[10;51H"},
      // A tall window: 80 x 30 cells of 80 x 59.
      {"kitty, tall", platform::GraphicsKind::Kitty, {80, 60, {}}, "\x1b[15;1H"},
      // Exactly the frame's shape: from the corner.
      {"kitty 80 x 25 of 8 x 20", platform::GraphicsKind::Kitty, {80, 25, {8, 20}}, "\x1b[H"},
  };
  for (const Case& c : cases) {
    const std::string stream = platform::EncodeGraph(c.kind, *drawing.picture, c.window);
    EXPECT_EQ(stream.substr(0, 2 + std::string(c.move).size()), std::string("\x1b" "7") + c.move) << c.what;
  }
}

// ---------------------------------------------------------------- sixel

struct SixelPicture {
  int width = 0;
  int height = 0;
  std::vector<int> pixels;  // register painted last, -1 where none
  std::map<int, std::array<int, 3>> registers;
  bool painted_outside = false;
  int At(int x, int y) const { return pixels[static_cast<std::size_t>(y * width + x)]; }
};

// A reference reader for the subset of sixel the encoder writes.
SixelPicture DecodeSixel(const std::string& stream) {
  SixelPicture picture;
  std::size_t at = stream.find("\x1bP");
  if (at == std::string::npos) {
    ADD_FAILURE() << "no DCS";
    return picture;
  }
  at = stream.find('q', at);
  const std::size_t end = stream.find("\x1b\\", at);
  if (at == std::string::npos || end == std::string::npos) {
    ADD_FAILURE() << "no sixel body";
    return picture;
  }
  ++at;
  auto number = [&]() {
    int value = 0;
    bool any = false;
    while (at < end && stream[at] >= '0' && stream[at] <= '9') {
      value = value * 10 + (stream[at++] - '0');
      any = true;
    }
    EXPECT_TRUE(any) << "number expected at " << at;
    return value;
  };
  auto expect = [&](char c) {
    EXPECT_EQ(stream[at], c) << "at " << at;
    ++at;
  };
  int x = 0;
  int y = 0;
  int colour = 0;
  auto paint = [&](int bits, int count) {
    for (int n = 0; n < count; ++n, ++x) {
      for (int r = 0; r < 6; ++r) {
        if ((bits >> r & 1) == 0) continue;
        if (x >= picture.width || y + r >= picture.height) {
          picture.painted_outside = true;
          continue;
        }
        picture.pixels[static_cast<std::size_t>((y + r) * picture.width + x)] = colour;
      }
    }
  };
  while (at < end) {
    const char c = stream[at++];
    if (c == '"') {
      EXPECT_EQ(number(), 1);
      expect(';');
      EXPECT_EQ(number(), 1);
      expect(';');
      picture.width = number();
      expect(';');
      picture.height = number();
      picture.pixels.assign(static_cast<std::size_t>(picture.width * picture.height), -1);
    } else if (c == '#') {
      colour = number();
      if (at < end && stream[at] == ';') {
        ++at;
        EXPECT_EQ(number(), 2);
        std::array<int, 3> rgb{};
        for (int& component : rgb) {
          expect(';');
          component = number();
        }
        picture.registers[colour] = rgb;
      }
    } else if (c == '!') {
      const int count = number();
      const char sixel = stream[at++];
      EXPECT_TRUE(sixel >= '?' && sixel <= '~');
      paint(sixel - '?', count);
    } else if (c == '$') {
      x = 0;
    } else if (c == '-') {
      x = 0;
      y += 6;
    } else if (c >= '?' && c <= '~') {
      paint(c - '?', 1);
    } else {
      ADD_FAILURE() << "unexpected byte " << static_cast<int>(c) << " at " << at - 1;
      return picture;
    }
  }
  return picture;
}

TEST(Sixel, FullSizeDecodesToTheSamePixelsAndColours) {
  auto frame = Patterned();
  const Image image = PatternedImage();
  // 8 x 20 cells: 80 x 24 of them above the last row are exactly 640 x 480.
  const std::string stream = platform::EncodeSixel(*frame, WindowGeometry{80, 25, {8, 20}});
  EXPECT_EQ(stream.substr(0, 5), "\x1b" "7\x1b[H");
  EXPECT_EQ(stream.substr(stream.size() - 4), "\x1b\\\x1b" "8");
  const SixelPicture picture = DecodeSixel(stream);
  ASSERT_EQ(picture.width, 640);
  ASSERT_EQ(picture.height, 480);
  EXPECT_FALSE(picture.painted_outside);
  int wrong = 0;
  for (int y = 0; y < FrameHeight; ++y)
    for (int x = 0; x < FrameWidth; ++x) wrong += picture.At(x, y) != image.At(x, y);
  EXPECT_EQ(wrong, 0);
  ASSERT_EQ(picture.registers.size(), 16u);
  for (const auto& [index, rgb] : picture.registers) {
    const platform::Rgb& want = frame->palette[static_cast<std::size_t>(index)];
    EXPECT_NEAR(rgb[0] * 255 / 100.0, want.r, 2.6) << index;
    EXPECT_NEAR(rgb[1] * 255 / 100.0, want.g, 2.6) << index;
    EXPECT_NEAR(rgb[2] * 255 / 100.0, want.b, 2.6) << index;
  }
}

TEST(Sixel, OnlyTheColoursUsedAreDefined) {
  auto frame = Filled(0);
  FillRect(*frame, 80, 20, 635, 460, 3);
  const SixelPicture picture = DecodeSixel(platform::EncodeSixel(*frame, WindowGeometry{80, 25, {8, 20}}));
  ASSERT_EQ(picture.registers.size(), 2u);
  EXPECT_EQ(picture.registers.count(0), 1u);
  EXPECT_EQ(picture.registers.count(3), 1u);
}

TEST(Sixel, SizeFitsTheWindowLessOneRowAndNeverGrows) {
  struct Case {
    WindowGeometry window;
    int width, height;
  };
  const Case cases[] = {
      // The cell unknown: 8 x 16 cells assumed, the last row left free.
      {{80, 25, {}}, 512, 384},          // 640 x 384 pixels: height decides
      {{200, 60, {}}, 640, 480},         // room to spare: never enlarged
      {{50, 20, {}}, 400, 300},          // 400 x 304 pixels: width decides
      {{80, 25, {}, 480, 325}, 433, 325},  // within the largest picture the terminal takes
      {{1, 1, {}}, 1, 1},
  };
  for (const Case& c : cases) {
    const platform::PixelSize size = platform::display_rules::SixelSize(c.window);
    EXPECT_EQ(size.width, c.width) << c.window.columns << "x" << c.window.rows;
    EXPECT_EQ(size.height, c.height) << c.window.columns << "x" << c.window.rows;
  }
}

TEST(Sixel, ImageCoversWholeCellsWithinWhatTheTerminalTakes) {
  Drawing drawing;
  drawing.Framed();
  WindowGeometry limited{266, 76, {6, 13}};
  limited.image_width_limit = 1000;  // xterm's largest sixel image
  limited.image_height_limit = 988;
  const BlockCase cases[] = {
      {"xterm 80 x 24", {80, 24, {6, 13}}, 66, 23, 396, 299},
      // At most 166 columns of 6 pixels: 57.5 rows of 13.
      {"a large xterm", limited, 166, 57, 996, 741},
      {"pixel size unknown", {80, 25, {}}, 64, 24, 512, 384},  // 8 x 16 cells assumed
  };
  for (const BlockCase& c : cases) {
    SCOPED_TRACE(c.what);
    const SixelPicture picture = DecodeSixel(platform::EncodeSixel(*drawing.picture, c.window));
    EXPECT_EQ(picture.width, c.width);
    EXPECT_EQ(picture.height, c.height);
    EXPECT_FALSE(picture.painted_outside);
    int unpainted = 0;
    for (const int pixel : picture.pixels) unpainted += pixel < 0;
    EXPECT_EQ(unpainted, 0);
    const platform::display_rules::ImageBlock block = platform::display_rules::SixelBlock(c.window);
    EXPECT_EQ(block.cells.columns, c.columns);
    EXPECT_EQ(block.cells.rows, c.rows);
  }
}

TEST(Sixel, ThinLinesSurviveShrinking) {
  Drawing drawing;
  drawing.Framed();
  drawing.Line(333, 20, 333, 460, 12, LineRole::Grid);   // a grid line, one pixel wide
  drawing.Line(80, 101, 635, 101, 14, LineRole::Curve);  // a curve, one pixel high, drawn over it
  // 10 x 20 cells: 50 x 19 of them above the last row (500 x 380 pixels),
  // the graph drawn again at 500 x 375 from their top left corner.
  const SixelPicture picture = DecodeSixel(platform::EncodeSixel(*drawing.picture, WindowGeometry{50, 20, {10, 20}}));
  ASSERT_EQ(picture.width, 500);
  ASSERT_EQ(picture.height, 380);  // not a whole number of bands
  EXPECT_FALSE(picture.painted_outside);
  for (int y = 0; y < picture.height; ++y)
    for (int x = 0; x < picture.width; ++x) ASSERT_GE(picture.At(x, y), 0) << x << "," << y;
  // Somewhere inside the plot area a whole column of grid and a whole row of
  // curve, crossing: the curve on top.
  int grid_column = -1, curve_row = -1;
  for (int x = 1; x + 1 < picture.width && grid_column < 0; ++x) {
    if (picture.At(x, 200) == 12 && picture.At(x - 1, 200) == 3 && picture.At(x + 1, 200) == 3) grid_column = x;
  }
  for (int y = 0; y < picture.height && curve_row < 0; ++y) {
    if (picture.At(250, y) == 14) curve_row = y;
  }
  ASSERT_GE(grid_column, 0);
  ASSERT_GE(curve_row, 0);
  // The margins keep their 20 pixels above and below the plot area, which
  // takes rows 20 to about 355: the grid line runs down all of it.
  for (int y = 30; y < 345; ++y) {
    if (y != curve_row) {
      EXPECT_EQ(picture.At(grid_column, y), 12) << y;
    }
  }
  EXPECT_EQ(picture.At(grid_column, curve_row), 14);  // the curve crosses over the grid
  for (int x = 100; x < 450; ++x) EXPECT_EQ(picture.At(x, curve_row), 14) << x;
  EXPECT_EQ(picture.At(10, 10), 0);
  for (int y = 375; y < 380; ++y) EXPECT_EQ(picture.At(250, y), 0) << "black up to the cells' edge";
}

// ---------------------------------------------------------------- rules

TEST(DisplayRules, TheMostImportantThingDrawnWins) {
  using platform::DrawCommand;
  using platform::DrawKind;
  const auto line = [](LineRole role) {
    DrawCommand command;
    command.kind = DrawKind::Line;
    command.role = role;
    return platform::dot_rules::Importance(command);
  };
  const auto of = [](DrawKind kind) {
    DrawCommand command;
    command.kind = kind;
    return platform::dot_rules::Importance(command);
  };
  // Bars are backgrounds; then grid, lines of no kind, texts, frame, zero
  // lines, curves.
  const std::vector<int> order = {of(DrawKind::Bar),   line(LineRole::Grid),  line(LineRole::Plain), of(DrawKind::Text),
                                  line(LineRole::Frame), line(LineRole::Zero), line(LineRole::Curve)};
  for (std::size_t i = 0; i < order.size(); ++i) EXPECT_EQ(order[i], static_cast<int>(i));
  struct Case {
    std::vector<std::pair<int, int>> counts;  // value (its importance: value / 10), dots
    int winner;
  };
  const Case cases[] = {
      {{{3, 30}, {15, 1}}, 15},     // anything beats a background
      {{{3, 30}, {0, 31}}, 0},      // backgrounds: the larger one
      {{{3, 30}, {5, 30}}, 5},      // equals: the higher value
      {{{41, 2}, {42, 3}}, 42},     // of the same importance: the larger share
      {{{43, 3}, {42, 3}}, 43},
      {{{52, 20}, {60, 1}}, 60},    // importance before count
      {{}, -1},
  };
  for (const Case& c : cases) {
    std::array<int, 64> counts{};
    for (auto [value, n] : c.counts) counts[static_cast<std::size_t>(value)] = n;
    EXPECT_EQ(platform::dot_rules::Winner(counts, [](int value) { return value / 10; }), c.winner);
  }
}

// ---------------------------------------------------------------- symbols

struct SymbolCell {
  char32_t symbol = 0;
  int foreground = -1;
  int background = -1;
};

// Replays the coloured symbols: cursor moves, SGR codes and UTF-8 text.
// The cells are counted from the block's top left cell, where the first
// row starts.
struct SymbolScreen {
  std::map<std::pair<int, int>, SymbolCell> cells;  // (row, column) from 1
  bool reset_at_end = false;
  int max_row = 0;
  int origin_row = 0, origin_column = 0;  // of the block in the window
};

SymbolScreen ReplaySymbols(const std::string& stream) {
  SymbolScreen screen;
  int row = 1;
  int column = 1;
  int foreground = -1;
  int background = -1;
  std::size_t at = 0;
  EXPECT_EQ(stream.substr(0, 2), "\x1b" "7");
  EXPECT_EQ(stream.substr(stream.size() - 6), "\x1b[0m\x1b" "8");
  screen.reset_at_end = true;
  at = 2;
  const std::size_t end = stream.size() - 6;
  while (at < end) {
    const auto byte = static_cast<unsigned char>(stream[at]);
    if (byte == 0x1b) {
      if (stream[at + 1] != '[') {
        ADD_FAILURE() << "not a CSI at " << at;
        return screen;
      }
      std::size_t final_at = at + 2;
      while (final_at < end && (stream[final_at] == ';' || (stream[final_at] >= '0' && stream[final_at] <= '9'))) ++final_at;
      const std::string params = stream.substr(at + 2, final_at - at - 2);
      std::vector<int> numbers;
      std::size_t p = 0;
      while (p <= params.size()) {
        std::size_t semi = params.find(';', p);
        if (semi == std::string::npos) semi = params.size();
        numbers.push_back(std::stoi(params.substr(p, semi - p)));
        p = semi + 1;
      }
      if (stream[final_at] == 'H') {
        EXPECT_EQ(numbers.size(), 2u);
        if (screen.origin_row == 0) screen.origin_row = numbers[0], screen.origin_column = numbers[1];
        EXPECT_EQ(numbers[1], screen.origin_column) << "every row starts in the block's first column";
        row = numbers[0] - screen.origin_row + 1;
        column = 1;
      } else if (stream[final_at] == 'm') {
        for (const int code : numbers) {
          if ((code >= 30 && code <= 37) || (code >= 90 && code <= 97)) {
            foreground = code;
          } else if ((code >= 40 && code <= 47) || (code >= 100 && code <= 107)) {
            background = code;
          } else {
            ADD_FAILURE() << "SGR " << code;
          }
        }
      } else {
        ADD_FAILURE() << "CSI ending in " << stream[final_at];
      }
      at = final_at + 1;
      continue;
    }
    EXPECT_TRUE(byte >= 0x20 && byte != 0x7f) << "control byte " << static_cast<int>(byte) << " at " << at;
    char32_t symbol = byte;
    if (byte == 0xE2) {
      symbol = (static_cast<char32_t>(byte & 0x0F) << 12) |
               (static_cast<char32_t>(static_cast<unsigned char>(stream[at + 1]) & 0x3F) << 6) |
               (static_cast<unsigned char>(stream[at + 2]) & 0x3F);
      at += 3;
    } else {
      EXPECT_LT(byte, 0x80) << "at " << at;  // a blank, or a letter of a text
      ++at;
    }
    screen.cells[{row, column}] = {symbol, foreground, background};
    screen.max_row = std::max(screen.max_row, row);
    ++column;
  }
  return screen;
}

TEST(Symbols, NoControlBytesButEscape) {
  auto frame = Patterned();
  const std::string stream = platform::EncodeSymbols(*frame, WindowGeometry{80, 25, {}});
  for (std::size_t i = 0; i < stream.size(); ++i) {
    const auto byte = static_cast<unsigned char>(stream[i]);
    EXPECT_TRUE(byte == 0x1b || (byte >= 0x20 && byte != 0x7f)) << "byte " << static_cast<int>(byte) << " at " << i;
  }
}

TEST(Symbols, CellCountMatchesTheWindow) {
  struct Case {
    WindowGeometry window;
    int columns, rows;
  };
  // In the middle of the window: what is left over split in two, the odd
  // cell on the right or below.
  const Case cases[] = {
      {{80, 25, {}}, 67, 25},
      {{80, 60, {}}, 80, 30},
      {{200, 60, {}}, 160, 60},       // larger than the frame: dots smaller than pixels
      {{80, 24, {8, 20}}, 80, 24},
      {{20, 5, {}}, 13, 5},
  };
  auto frame = Filled(0);
  FillRect(*frame, 80, 20, 635, 460, 3);
  for (const Case& c : cases) {
    const SymbolScreen screen = ReplaySymbols(platform::EncodeSymbols(*frame, c.window));
    EXPECT_EQ(screen.cells.size(), static_cast<std::size_t>(c.columns * c.rows)) << c.window.columns;
    EXPECT_EQ(screen.max_row, c.rows);
    EXPECT_EQ(screen.origin_column, 1 + (c.window.columns - c.columns) / 2) << c.window.columns;
    EXPECT_EQ(screen.origin_row, 1 + (c.window.rows - c.rows) / 2) << c.window.columns;
    for (int r = 1; r <= c.rows; ++r) {
      EXPECT_EQ(screen.cells.count({r, 1}), 1u);
      EXPECT_EQ(screen.cells.count({r, c.columns}), 1u);
      EXPECT_EQ(screen.cells.count({r, c.columns + 1}), 0u);
    }
  }
}

TEST(Symbols, OnePixelLinesStayWholeAndTheCurveWinsWhereItCrossesTheGrid) {
  Drawing drawing;
  drawing.Framed();
  drawing.Line(400, 20, 400, 460, 12, LineRole::Grid);   // a grid line one pixel wide
  drawing.Line(80, 240, 635, 240, 14, LineRole::Curve);  // a curve one pixel high, drawn over it
  // 80 x 60 cells of 1 x 2: the graph takes 80 x 30 cells, 160 x 120 dots,
  // no margins (it has no texts). Frame pixels x map to dots 160 (x - 80) /
  // 556 and y to 120 (y - 20) / 441, lines one dot wide: the frame on dot
  // columns 0 and 159 and dot rows 0 and 119, the curve on dot row 60 (the
  // top dots of cell row 16), the grid line on dot column 92 (the left dots
  // of cell column 47).
  const SymbolScreen screen = ReplaySymbols(platform::EncodeSymbols(*drawing.picture, WindowGeometry{80, 60, {}}));
  const int yellow = 93, light_red = 91, dark_red = 31, cyan = 46;
  for (int column = 1; column <= 80; ++column) {
    const SymbolCell& cell = screen.cells.at({16, column});
    EXPECT_EQ(cell.symbol, U'\u2809') << column;  // the top row of dots: the curve alone, over frame and grid
    EXPECT_EQ(cell.foreground, yellow) << column;
    EXPECT_EQ(cell.background, cyan) << column;
  }
  for (const int row : {6, 10, 20, 28}) {
    // The grid line is a guide: dotted (every other dot) and dark.
    const SymbolCell& grid = screen.cells.at({row, 47});
    EXPECT_EQ(grid.symbol, U'\u2805') << row;
    EXPECT_EQ(grid.foreground, dark_red) << row;
    EXPECT_EQ(grid.background, cyan) << row;
    const SymbolCell& left = screen.cells.at({row, 1});
    EXPECT_EQ(left.symbol, U'\u2847') << row;  // the frame: whole, in its own colour
    EXPECT_EQ(left.foreground, light_red) << row;
    EXPECT_EQ(screen.cells.at({row, 80}).symbol, U'\u28B8') << row;
  }
  EXPECT_EQ(screen.cells.at({1, 1}).symbol, U'\u284F');   // top left corner
  EXPECT_EQ(screen.cells.at({1, 30}).symbol, U'\u2809');  // top frame line
  EXPECT_EQ(screen.cells.at({30, 30}).symbol, U'\u28C0'); // bottom frame line
  EXPECT_EQ(screen.cells.at({10, 30}).symbol, U' ');
  EXPECT_EQ(screen.cells.at({10, 30}).background, cyan);
}

// The text of a row of replayed cells, from column `from` for `count` cells.
std::string CellText(const SymbolScreen& screen, int row, int from, int count) {
  std::string text;
  for (int column = from; column < from + count; ++column) {
    const auto at = screen.cells.find({row, column});
    text += at == screen.cells.end() || at->second.symbol >= 0x80 ? '#' : static_cast<char>(at->second.symbol);
  }
  return text;
}

TEST(Symbols, TextsAreWrittenAsCharactersBesideTheFrame) {
  Drawing drawing;
  drawing.Framed();
  drawing.Text(300, 10, "TITOLO", 15);      // over the plot area, 48 pixels wide
  drawing.Text(16, 20, "-1.0E+00", 12);     // right edge on the left frame
  drawing.Text(300, 470, "tempo", 15);      // under the plot area
  drawing.Text(70, 150, "val (scala 1:5)", 15, 1);  // beside it, bottom to top
  // 80 x 25 cells of 1 x 2: the graph takes 67 x 25. The margins: 8 columns
  // on the left (the widest text there), a row above and a row below. Frame
  // pixels x map to cells 8 + 59 (x - 80) / 556, y to 1 + 23 (y - 20) / 441.
  const SymbolScreen screen = ReplaySymbols(platform::EncodeSymbols(*drawing.picture, WindowGeometry{80, 25, {}}));
  const int white = 97, light_red = 91, black = 40;
  // The title's centre, x = 324, is cell 33.9: cells 31 … 36 from 0.
  EXPECT_EQ(CellText(screen, 1, 32, 6), "TITOLO");
  EXPECT_EQ(screen.cells.at({1, 32}).foreground, white);
  EXPECT_EQ(screen.cells.at({1, 32}).background, black);
  // The range end: right against the frame's cell (column 9), on row 2.
  EXPECT_EQ(CellText(screen, 2, 1, 8), "-1.0E+00");
  EXPECT_EQ(screen.cells.at({2, 1}).foreground, light_red);
  EXPECT_EQ(screen.cells.at({2, 9}).symbol, U'\u284F');  // the frame's corner, untouched
  // The caption under the frame, on the last row: x = 320 is cell 33.5.
  EXPECT_EQ(CellText(screen, 25, 32, 5), "tempo");
  // The turned caption is written across, in lines of at most 8 broken at
  // its blanks, right against the frame and centred on its place (y = 210,
  // row 10.9): rows 10 … 12.
  EXPECT_EQ(CellText(screen, 10, 1, 8), "  val   ");
  EXPECT_EQ(CellText(screen, 11, 1, 8), "  (scala");
  EXPECT_EQ(CellText(screen, 12, 1, 8), "  1:5)  ");
  EXPECT_EQ(screen.cells.at({11, 3}).foreground, white);
}

TEST(Symbols, NoMoreCellsThanTheFrameHasDots) {
  Drawing drawing;
  drawing.Framed();
  const SymbolScreen screen = ReplaySymbols(platform::EncodeSymbols(*drawing.picture, WindowGeometry{65535, 65535, {}}));
  EXPECT_EQ(screen.cells.size(), 320u * 120u);
  EXPECT_EQ(screen.max_row, 120);
}

// ---------------------------------------------------------------- the program's grid as symbols

// The program's graph over 0 ... 2.55 s of f, and of g as a second curve.
Picture ProgramGraph(const std::function<double(double)>& f, const std::function<double(double)>& g) {
  SampleArray times{}, values1{}, values2{};
  for (int i = 0; i < SampleCount; ++i) {
    const auto k = static_cast<std::size_t>(i);
    times[k] = 2.55 * i / (SampleCount - 1);
    values1[k] = f(times[k]);
    if (g) values2[k] = g(times[k]);
  }
  auto& io = testing_support::FreshConsole();
  io.TypeLine("");
  testing_support::InResourceFolder folder;
  if (g) {
    PlotTwoCurves(times, values1, values2, SampleCount, "GRAFICO DELLE ANTITRASFORMATE", "tempo [s]", "valori");
  } else {
    PlotOneCurve(times, values1, SampleCount, "GRAFICO DELLA ANTITRASFORMATA", "tempo [s]", "valori");
  }
  EXPECT_EQ(io.pictures.size(), 1u);
  return io.pictures.empty() ? Picture{} : io.pictures[0];
}

// How many grid lines of one direction the symbols must show: every m-th
// counted from the zero line, m the spacing the caption shows over the one
// the graph was drawn with. The lines' positions come from the list.
int ShownGridLines(const Picture& picture, bool horizontal, double drawn_step, double shown_step) {
  const long m = std::lround(shown_step / drawn_step);
  int zero = 0;
  std::vector<int> before, after;  // distances from the zero line
  for (const platform::DrawCommand& c : picture.list.commands) {
    if (c.kind == platform::DrawKind::Line && c.role == LineRole::Zero && (horizontal ? c.y1 == c.y2 : c.x1 == c.x2)) {
      zero = horizontal ? c.y1 : c.x1;
    }
  }
  for (const platform::DrawCommand& c : picture.list.commands) {
    if (c.kind != platform::DrawKind::Line || c.role != LineRole::Grid || (horizontal ? c.y1 != c.y2 : c.x1 != c.x2)) continue;
    const int at = (horizontal ? c.y1 : c.x1) - zero;
    (at < 0 ? before : after).push_back(std::abs(at));
  }
  int shown = 0;
  for (std::vector<int>* side : {&before, &after}) {
    std::sort(side->begin(), side->end());
    for (std::size_t k = 1; k <= side->size(); ++k) shown += k % static_cast<std::size_t>(m) == 0;
  }
  return shown;
}

// The scale a caption of the list ends in.
double ListedScale(const Picture& picture, platform::TextRole role) {
  for (const platform::DrawCommand& c : picture.list.commands) {
    if (c.kind == platform::DrawKind::Text && c.text_role == role) return std::stod(c.text.substr(c.text.size() - 11, 10));
  }
  return 0;
}

TEST(Symbols, EveryGridLineOrEveryMthIsDrawnAndTheCaptionsSayWhich) {
  const auto rising = [](double t) { return 1 - std::exp(-2 * t); };
  const auto sine = [](double t) { return std::sin(6 * t); };
  const auto wide = [](double t) { return 4.2 * std::sin(6 * t); };
  const auto decay = [](double t) { return 3 * std::exp(-t) * std::sin(6 * t); };
  struct Graph {
    const char* what;
    std::function<double(double)> f, g;
  };
  const Graph graphs[] = {{"rising", rising, {}}, {"sine", sine, {}}, {"wide sine", wide, {}}, {"two curves", rising, decay}};
  const WindowGeometry windows[] = {{80, 25, {}}, {80, 24, {6, 13}}, {120, 40, {}}, {200, 60, {}}};
  const std::regex scale(R"(([ -]?\d\.\d{3}E[+-]\d\d)\))");
  const int dark_red = 31, light_red = 91, magenta = 35;
  for (const Graph& graph : graphs) {
    const Picture picture = ProgramGraph(graph.f, graph.g);
    for (const WindowGeometry& window : windows) {
      SCOPED_TRACE(std::string(graph.what) + " at " + std::to_string(window.columns) + "x" + std::to_string(window.rows));
      const SymbolScreen screen = ReplaySymbols(platform::EncodeSymbols(picture, window));
      // The captions' scales: the time caption is the one beside "tempo".
      double time_scale = 0, value_scale = 0;
      std::set<std::pair<int, int>> lit;  // dots of the grid, the frame and the zero lines
      std::map<int, std::string> rows;
      for (const auto& [place, cell] : screen.cells) {
        const auto [row, column] = place;
        rows[row].resize(static_cast<std::size_t>(std::max<int>(column, static_cast<int>(rows[row].size()))), ' ');
        if (cell.symbol < 0x80) rows[row][static_cast<std::size_t>(column - 1)] = static_cast<char>(cell.symbol);
        if (cell.symbol < 0x2800 || (cell.foreground != dark_red && cell.foreground != light_red && cell.foreground != magenta)) continue;
        const unsigned bits = cell.symbol - 0x2800;
        const int dot_row[8] = {0, 1, 2, 0, 1, 2, 3, 3}, dot_column[8] = {0, 0, 0, 1, 1, 1, 0, 1};
        for (int b = 0; b < 8; ++b) {
          if (bits & (1u << b)) lit.insert({4 * (row - 1) + dot_row[b], 2 * (column - 1) + dot_column[b]});
        }
      }
      for (const auto& [row, text] : rows) {
        for (std::sregex_iterator m(text.begin(), text.end(), scale), end; m != end; ++m) {
          (text.find("tempo") != std::string::npos ? time_scale : value_scale) = std::stod((*m)[1].str());
        }
      }
      ASSERT_GT(time_scale, 0);
      ASSERT_GT(value_scale, 0);
      // A line along a row of dots lights at least every other dot (a grid
      // line, dotted) over some stretch; lines across it never do, as they
      // stand at least 3 dots apart.
      int rows_with_lines = 0, columns_with_lines = 0;
      for (const bool horizontal : {true, false}) {
        std::set<int> found;
        for (const auto& [y, x] : lit) {
          bool run = true;
          for (int k = 1; k <= 3 && run; ++k) {
            run = horizontal ? lit.count({y, x + 2 * k}) > 0 : lit.count({y + 2 * k, x}) > 0;
          }
          if (run) found.insert(horizontal ? y : x);
        }
        (horizontal ? rows_with_lines : columns_with_lines) = static_cast<int>(found.size());
      }
      // Frame and zero line: 3 each way, with the grid lines shown.
      EXPECT_EQ(rows_with_lines,
                3 + ShownGridLines(picture, true, ListedScale(picture, platform::TextRole::ValueScale), value_scale));
      EXPECT_EQ(columns_with_lines,
                3 + ShownGridLines(picture, false, ListedScale(picture, platform::TextRole::TimeScale), time_scale));
      // Those shown stand at least 3 dots apart: every line is told apart.
    }
  }
}

TEST(Symbols, InSmallWindowsEveryTextIsWholeOrLeftOut) {
  // Each run of characters on the screen is a whole word of the graph's
  // texts or a whole number; the range ends are always there.
  const Picture one = ProgramGraph([](double t) { return 1 - std::exp(-2 * t); }, {});
  const Picture two = ProgramGraph([](double t) { return 4.2 * std::sin(6 * t); },
                                   [](double t) { return 3 * std::exp(-t) * std::sin(6 * t); });
  std::set<std::string> words{"0"};
  for (const Picture* picture : {&one, &two}) {
    for (const platform::DrawCommand& c : picture->list.commands) {
      if (c.kind != platform::DrawKind::Text) continue;
      std::istringstream in(c.text);
      for (std::string word; in >> word;) words.insert(word);
    }
  }
  words.insert("[s]");
  const std::regex number(R"(-?\d\.\d{3}E[+-]\d\d\)?)");
  for (const Picture* picture : {&one, &two}) {
    for (const WindowGeometry& window : {WindowGeometry{53, 15, 0, 0}, WindowGeometry{40, 12, 0, 0},
                                         WindowGeometry{30, 10, 0, 0}, WindowGeometry{60, 20, 0, 0}}) {
      SCOPED_TRACE(std::to_string(window.columns) + "x" + std::to_string(window.rows));
      const SymbolScreen screen = ReplaySymbols(platform::EncodeSymbols(*picture, window));
      std::map<int, std::string> rows;
      for (const auto& [place, cell] : screen.cells) {
        std::string& row = rows[place.first];
        row.resize(static_cast<std::size_t>(std::max<int>(place.second, static_cast<int>(row.size()))), ' ');
        if (cell.symbol < 0x80) row[static_cast<std::size_t>(place.second - 1)] = static_cast<char>(cell.symbol);
      }
      int numbers = 0;
      for (const auto& [row, text] : rows) {
        std::istringstream in(text);
        for (std::string token; in >> token;) {
          const bool is_number = std::regex_match(token, number);
          numbers += is_number && token.back() != ')';
          EXPECT_TRUE(is_number || words.count(token) > 0) << "\"" << token << "\" in \"" << text << "\"";
        }
      }
      EXPECT_EQ(numbers, 4) << "the four range ends";
    }
  }
}

// ---------------------------------------------------------------- transcript

// The transcript's lines as characters (braille symbols and the letters of
// the texts).
std::vector<std::u32string> TranscriptLines(const std::string& text) {
  std::vector<std::u32string> lines(1);
  for (std::size_t i = 0; i < text.size();) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if (byte == '\n') {
      lines.emplace_back();
      ++i;
    } else if (byte < 0x80) {
      EXPECT_GE(byte, 0x20) << i;
      lines.back().push_back(byte);
      ++i;
    } else {
      EXPECT_EQ(byte, 0xE2) << i;
      const char32_t symbol = 0x2000 | (static_cast<char32_t>(static_cast<unsigned char>(text[i + 1]) & 0x3F) << 6) |
                              (static_cast<unsigned char>(text[i + 2]) & 0x3F);
      EXPECT_GE(symbol, U'\u2800');
      EXPECT_LE(symbol, U'\u28FF');
      lines.back().push_back(symbol);
      i += 3;
    }
  }
  EXPECT_TRUE(lines.back().empty()) << "the last line ends with a newline";
  lines.pop_back();
  return lines;
}

TEST(Transcript, GridAndFrameLightNothingAndTextsAreWritten) {
  Drawing drawing;
  drawing.Framed();
  for (int x = 100; x < 635; x += 10) drawing.Line(x, 20, x, 460, 12, LineRole::Grid);
  for (int y = 30; y < 460; y += 10) drawing.Line(80, y, 635, y, 12, LineRole::Grid);
  drawing.Text(300, 10, "TITOLO", 15);
  // 80 x 25: margins of no column and a row above the plot area; x maps to
  // 80 (x - 80) / 556, so the title's centre (324) is cell 35.1: cells 32
  // … 37 from 0.
  const std::vector<std::u32string> lines = TranscriptLines(platform::EncodeTranscriptGraph(*drawing.picture));
  ASSERT_EQ(lines.size(), 25u);
  for (std::size_t row = 0; row < 25; ++row) {
    ASSERT_EQ(lines[row].size(), 80u);
    const std::u32string blank(row == 0 ? 32 : 80, U'\u2800');
    EXPECT_EQ(lines[row].substr(0, blank.size()), blank) << row;
  }
  EXPECT_EQ(lines[0].substr(32, 6), U"TITOLO");
  EXPECT_EQ(lines[0].substr(38), std::u32string(42, U'\u2800'));
}

TEST(Transcript, CurvesAndZeroLinesLightTheirDots) {
  Drawing drawing;
  drawing.Framed();
  for (int x = 100; x < 635; x += 10) drawing.Line(x, 20, x, 460, 12, LineRole::Grid);
  drawing.Line(130, 20, 130, 460, 5, LineRole::Zero, true);  // a zero line
  drawing.Line(80, 240, 635, 240, 14, LineRole::Curve);      // two curves, flat
  drawing.Line(80, 402, 635, 402, 9, LineRole::Curve);
  drawing.Line(80, 460, 635, 20, 14, LineRole::Curve);       // and a steep one
  // No texts, no margins: a line on frame pixel x stands on dot column
  // 160 (x + 0.5 - 80) / 556 - 0.5 rounded, on row y on dot row 100 (y + 0.5
  // - 20) / 441 - 0.5 rounded. So the zero line stands on dot column 14 (the
  // left dots of symbol 7), rows 0 … 99; the flat curves on dot rows 50 and
  // 86, the third dots of lines 12 and 21, columns 0 … 159.
  const std::vector<std::u32string> lines = TranscriptLines(platform::EncodeTranscriptGraph(*drawing.picture));
  ASSERT_EQ(lines.size(), 25u);
  for (std::size_t row = 0; row < 25; ++row) {
    ASSERT_EQ(lines[row].size(), 80u);
    for (std::size_t column = 0; column < 80; ++column) {
      const char32_t bits = lines[row][column] - U'\u2800';
      if (column == 7) {
        EXPECT_EQ(bits & 0x47, 0x47u) << "line " << row;
      }
      if (row == 12) {
        EXPECT_EQ(bits & 0x24, 0x24u) << "symbol " << column;
      }
      if (row == 21) {
        EXPECT_EQ(bits & 0x24, 0x24u) << "symbol " << column;
      }
    }
  }
  // The steep curve: every dot column has a lit dot somewhere, and away from
  // the other lines nothing else is lit.
  for (std::size_t column = 0; column < 80; ++column) {
    for (const char32_t mask : {0x47u, 0xB8u}) {
      bool lit = false;
      for (std::size_t row = 0; row < 25; ++row) lit = lit || ((lines[row][column] - U'\u2800') & mask) != 0;
      EXPECT_TRUE(lit) << "dot column " << 2 * column + (mask == 0x47u ? 0 : 1);
    }
  }
  EXPECT_EQ(lines[5][40], U'\u2800');
}

}  // namespace
