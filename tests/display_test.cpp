// The display encoders, each on its own, on small hand-made frames: the PNG
// and its kitty chunks, sixel read back by a small decoder, the coloured
// braille cells, the transcript block, and the rules they share.
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/display.hpp"
#include "platform/display_rules.hpp"
#include "platform/framebuffer.hpp"
#include "platform/picture.hpp"
#include "platform/png.hpp"
#include "plot/colours.hpp"

namespace {

using platform::FrameHeight;
using platform::FrameWidth;
using platform::Picture;
using platform::WindowGeometry;

// A picture in the graph's colours, as the graphics services hand it over.
std::unique_ptr<Picture> GraphPicture() {
  auto picture = std::make_unique<Picture>();
  picture->ranks = GraphColourRanks;
  picture->traced = GraphTracedColours;
  return picture;
}

std::unique_ptr<Picture> Filled(std::uint8_t colour) {
  auto frame = GraphPicture();
  frame->frame.pixels.fill(colour);
  return frame;
}

void FillRect(Picture& picture, int x0, int y0, int x1, int y1, std::uint8_t colour) {
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) picture.frame.At(x, y) = colour;
}

// Every colour, in runs and single pixels, so that neither the PNG nor the
// sixel stream can pass by luck.
std::unique_ptr<Picture> Patterned() {
  auto frame = GraphPicture();
  std::uint32_t seed = 12345;
  for (int y = 0; y < FrameHeight; ++y) {
    for (int x = 0; x < FrameWidth; ++x) {
      seed = seed * 1103515245u + 12345u;
      const bool noisy = (y / 40 + x / 64) % 2 == 0;
      frame->frame.At(x, y) = static_cast<std::uint8_t>(noisy ? (seed >> 16) % 16 : (x / 40 + y / 30) % 16);
    }
  }
  return frame;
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
  auto frame = Patterned();
  frame->palette[3] = {1, 2, 3};  // the palette comes from the picture
  const std::string png = platform::EncodePalettePng(frame->frame, frame->palette);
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
    EXPECT_EQ(static_cast<unsigned char>(plte[3 * i]), frame->palette[i].r) << i;
    EXPECT_EQ(static_cast<unsigned char>(plte[3 * i + 1]), frame->palette[i].g) << i;
    EXPECT_EQ(static_cast<unsigned char>(plte[3 * i + 2]), frame->palette[i].b) << i;
  }

  std::vector<unsigned char> raw(480 * 321 + 1);
  uLongf raw_size = static_cast<uLongf>(raw.size());
  ASSERT_EQ(uncompress(raw.data(), &raw_size, reinterpret_cast<const Bytef*>(chunks[2].data.data()),
                       static_cast<uLong>(chunks[2].data.size())),
            Z_OK);
  ASSERT_EQ(raw_size, 480u * 321u);
  int wrong = 0;
  for (int y = 0; y < FrameHeight; ++y) {
    const unsigned char* row = &raw[static_cast<std::size_t>(y) * 321];
    EXPECT_EQ(row[0], 0) << "filter of row " << y;
    for (int x = 0; x < FrameWidth; ++x) {
      const int index = (x % 2 == 0) ? row[1 + x / 2] >> 4 : row[1 + x / 2] & 15;
      if (index != frame->frame.At(x, y)) ++wrong;
    }
  }
  EXPECT_EQ(wrong, 0);
}

TEST(PalettePng, PlainGraphIsSmall) {
  auto frame = Filled(0);
  FillRect(*frame, 80, 20, 635, 460, 3);
  EXPECT_LT(platform::EncodePalettePng(frame->frame, frame->palette).size(), 3000u);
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
  const std::string stream = platform::EncodeKitty(*frame, WindowGeometry{80, 25, 0, 0});
  std::string outside;
  const std::vector<KittyCommand> commands = ReadKitty(stream, outside);
  EXPECT_EQ(outside, "\x1b" "7\x1b[H\x1b" "8");  // from the top left, cursor put back
  ASSERT_GT(commands.size(), 2u);

  const auto& first = commands.front().keys;
  EXPECT_EQ(first.at("a"), "T");
  EXPECT_EQ(first.at("f"), "100");
  EXPECT_EQ(first.at("C"), "1");
  EXPECT_EQ(first.at("c"), "67");
  EXPECT_EQ(first.at("r"), "25");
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
  EXPECT_EQ(DecodeBase64(payload), platform::EncodePalettePng(frame->frame, frame->palette));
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
      {{80, 25, 0, 0}, 67, 25},       // cells twice as high as wide: height decides
      {{80, 25, 800, 500}, 67, 25},   // 10 x 20 pixel cells, the same
      {{80, 60, 0, 0}, 80, 30},       // tall window: width decides
      {{100, 40, 1000, 780}, 100, 38},
      {{80, 24, 640, 480}, 80, 24},   // 8 x 20 cells: exactly the frame
      {{1, 1, 0, 0}, 1, 1},
      {{0, 0, 0, 0}, 1, 1},           // nonsense still gives one cell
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
  const std::string stream = platform::EncodeSixel(*frame, WindowGeometry{80, 25, 1000, 1000});
  EXPECT_EQ(stream.substr(0, 5), "\x1b" "7\x1b[H");
  EXPECT_EQ(stream.substr(stream.size() - 4), "\x1b\\\x1b" "8");
  const SixelPicture picture = DecodeSixel(stream);
  ASSERT_EQ(picture.width, 640);
  ASSERT_EQ(picture.height, 480);
  EXPECT_FALSE(picture.painted_outside);
  int wrong = 0;
  for (int y = 0; y < FrameHeight; ++y)
    for (int x = 0; x < FrameWidth; ++x) wrong += picture.At(x, y) != frame->frame.At(x, y);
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
  const SixelPicture picture = DecodeSixel(platform::EncodeSixel(*frame, WindowGeometry{80, 25, 640, 500}));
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
      {{80, 25, 1000, 1000}, 640, 480},  // room to spare: 1:1
      {{80, 25, 2000, 2000}, 640, 480},  // never enlarged
      {{80, 25, 640, 500}, 640, 480},    // 8 x 20 cells: 480 rows above the last text row
      {{80, 25, 640, 480}, 614, 461},    // the last row (19 pixels) stays free
      {{50, 20, 500, 400}, 500, 375},    // width decides
      {{80, 25, 0, 0}, 512, 384},        // unknown: 8 x 16 cells assumed
      {{1, 1, 0, 0}, 1, 1},
  };
  for (const Case& c : cases) {
    const platform::display_rules::PixelSize size = platform::display_rules::SixelSize(c.window);
    EXPECT_EQ(size.width, c.width) << c.window.pixel_width << "x" << c.window.pixel_height;
    EXPECT_EQ(size.height, c.height) << c.window.pixel_width << "x" << c.window.pixel_height;
  }
}

TEST(Sixel, ThinLinesSurviveShrinking) {
  auto frame = Filled(0);
  FillRect(*frame, 80, 20, 635, 460, 3);
  FillRect(*frame, 333, 20, 333, 460, 12);   // a grid line, one pixel wide
  FillRect(*frame, 200, 20, 200, 460, 15);   // a text stroke
  FillRect(*frame, 201, 20, 201, 460, 12);   // beside a grid line: the grid wins
  FillRect(*frame, 80, 101, 635, 101, 14);   // a curve, one pixel high, drawn over them
  const SixelPicture picture = DecodeSixel(platform::EncodeSixel(*frame, WindowGeometry{50, 20, 500, 400}));
  ASSERT_EQ(picture.width, 500);
  ASSERT_EQ(picture.height, 375);  // not a whole number of bands
  EXPECT_FALSE(picture.painted_outside);
  for (int y = 0; y < picture.height; ++y)
    for (int x = 0; x < picture.width; ++x) ASSERT_GE(picture.At(x, y), 0) << x << "," << y;

  // Both ways the frame shrinks by 1.28: destination pixel d shows source
  // pixels floor(1.28 d) up to floor(1.28 (d + 1)) - 1. So row 79 shows rows
  // 101 (the curve) alone, column 260 columns 332 and 333 (the grid line),
  // column 157 columns 200 and 201 (the text stroke beside the grid line);
  // the frame's columns 80 ... 635 are columns 63 ... 496, rows 22 ... 458
  // rows 17 ... 358.
  const int curve_row = 79;
  const int grid_column = 260;
  const int pair_column = 157;
  const int left = 63;
  const int right = 496;
  for (int x = left; x <= right; ++x) EXPECT_EQ(picture.At(x, curve_row), 14) << x;
  for (int y = 17; y <= 358; ++y) {
    if (y == curve_row) continue;
    EXPECT_EQ(picture.At(grid_column, y), 12) << y;
    EXPECT_EQ(picture.At(pair_column, y), 12) << y;
  }
  EXPECT_EQ(picture.At(grid_column, curve_row), 14);  // the curve crosses over the grid
  EXPECT_EQ(picture.At(pair_column, curve_row), 14);
  EXPECT_EQ(picture.At(10, 10), 0);
  EXPECT_EQ(picture.At(300, 200), 3);
}

// ---------------------------------------------------------------- rules

TEST(DisplayRules, MostImportantColourWins) {
  using platform::display_rules::ColourCounts;
  struct Case {
    std::vector<std::pair<int, int>> counts;  // colour, pixels
    int winner;
  };
  const Case cases[] = {
      {{{3, 30}, {15, 1}}, 15},           // anything beats the background
      {{{3, 30}, {0, 31}}, 0},            // backgrounds: the larger one
      {{{15, 20}, {12, 1}}, 12},          // grid beats text
      {{{12, 20}, {5, 1}}, 5},            // zero line beats grid
      {{{5, 20}, {14, 1}}, 14},           // curves beat the zero line
      {{{5, 20}, {9, 1}}, 9},
      {{{14, 2}, {9, 3}}, 9},             // two curves: the larger share
      {{{3, 20}, {7, 1}, {15, 1}}, 15},   // text beats other colours
      {{{0, 20}, {7, 1}}, 7},
  };
  for (const Case& c : cases) {
    ColourCounts counts{};
    for (auto [colour, n] : c.counts) counts[static_cast<std::size_t>(colour)] = n;
    EXPECT_EQ(platform::display_rules::MostImportant(counts, GraphColourRanks, [](std::uint8_t) { return true; }), c.winner);
  }
}

TEST(DisplayRules, SpansTileTheSourceWhenShrinkingAndHitOnePixelWhenGrowing) {
  for (const int dest : {1, 7, 160, 375, 479, 480}) {
    int next = 0;
    for (int d = 0; d < dest; ++d) {
      const auto span = platform::display_rules::SourceSpan(d, dest, 480);
      EXPECT_EQ(span.begin, next);
      EXPECT_GT(span.end, span.begin);
      next = span.end;
    }
    EXPECT_EQ(next, 480) << dest;
  }
  for (int d = 0; d < 1000; ++d) {
    const auto span = platform::display_rules::SourceSpan(d, 1000, 480);
    EXPECT_EQ(span.end - span.begin, 1) << d;
  }
  // 480 rows shown as 1000: destination d falls on source row floor(0.48 d).
  const std::pair<int, int> growing[] = {{0, 0}, {1, 0}, {2, 0}, {3, 1}, {500, 240}, {521, 250}, {999, 479}};
  for (const auto& [d, source] : growing) {
    EXPECT_EQ(platform::display_rules::SourceSpan(d, 1000, 480).begin, source) << d;
  }
}

// ---------------------------------------------------------------- symbols

struct SymbolCell {
  char32_t symbol = 0;
  int foreground = -1;
  int background = -1;
};

// Replays the coloured symbols: cursor moves, SGR codes and UTF-8 text.
struct SymbolScreen {
  std::map<std::pair<int, int>, SymbolCell> cells;  // (row, column) from 1
  bool reset_at_end = false;
  int max_row = 0;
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
        row = numbers[0];
        column = numbers[1];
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
      EXPECT_EQ(byte, ' ') << "at " << at;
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
  const std::string stream = platform::EncodeSymbols(*frame, WindowGeometry{80, 25, 0, 0});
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
  const Case cases[] = {
      {{80, 25, 0, 0}, 67, 25},
      {{80, 60, 0, 0}, 80, 30},
      {{200, 60, 0, 0}, 160, 60},     // larger than the frame: dots smaller than pixels
      {{80, 24, 640, 480}, 80, 24},
      {{20, 5, 0, 0}, 13, 5},
  };
  auto frame = Filled(0);
  FillRect(*frame, 80, 20, 635, 460, 3);
  for (const Case& c : cases) {
    const SymbolScreen screen = ReplaySymbols(platform::EncodeSymbols(*frame, c.window));
    EXPECT_EQ(screen.cells.size(), static_cast<std::size_t>(c.columns * c.rows)) << c.window.columns;
    EXPECT_EQ(screen.max_row, c.rows);
    for (int r = 1; r <= c.rows; ++r) {
      EXPECT_EQ(screen.cells.count({r, 1}), 1u);
      EXPECT_EQ(screen.cells.count({r, c.columns}), 1u);
      EXPECT_EQ(screen.cells.count({r, c.columns + 1}), 0u);
    }
  }
}

TEST(Symbols, OnePixelLinesLightDotsInTheirColours) {
  auto frame = Filled(0);
  FillRect(*frame, 80, 20, 635, 460, 3);
  FillRect(*frame, 80, 240, 635, 240, 14);  // a curve one pixel high
  FillRect(*frame, 400, 20, 400, 460, 12);  // a grid line one pixel wide
  // 80 x 60 cells of 1 x 2: the frame fills 80 x 30 cells, 160 x 120 dots of
  // 4 x 4 pixels; row 240 is dot row 60 (cell row 16, top dots), column 400
  // dot column 100 (cell column 51, left dots).
  const SymbolScreen screen = ReplaySymbols(platform::EncodeSymbols(*frame, WindowGeometry{80, 60, 0, 0}));
  const int yellow = 93, light_red = 91, cyan = 46, black = 40;
  for (int column = 11; column <= 79; ++column) {
    const SymbolCell& cell = screen.cells.at({16, column});
    if (column == 51) continue;
    EXPECT_EQ(cell.symbol, U'\u2809') << column;  // top row of dots
    EXPECT_EQ(cell.foreground, yellow) << column;
    EXPECT_EQ(cell.background, cyan) << column;
  }
  const SymbolCell& crossing = screen.cells.at({16, 51});
  EXPECT_EQ(crossing.symbol, U'\u284F');  // left column and top row
  EXPECT_EQ(crossing.foreground, yellow);  // the curve beats the grid
  EXPECT_EQ(screen.cells.at({16, 80}).symbol, U'\u2801');  // x = 632 ... 635: the left dot only
  for (const int row : {6, 10, 20, 28}) {
    const SymbolCell& cell = screen.cells.at({row, 51});
    EXPECT_EQ(cell.symbol, U'\u2847') << row;  // left column of dots
    EXPECT_EQ(cell.foreground, light_red) << row;
    EXPECT_EQ(cell.background, cyan) << row;
  }
  EXPECT_EQ(screen.cells.at({10, 30}).symbol, U' ');
  EXPECT_EQ(screen.cells.at({10, 30}).background, cyan);
  EXPECT_EQ(screen.cells.at({10, 5}).symbol, U' ');
  EXPECT_EQ(screen.cells.at({10, 5}).background, black);
}

// ---------------------------------------------------------------- transcript

std::vector<std::vector<char32_t>> TranscriptLines(const std::string& text) {
  std::vector<std::vector<char32_t>> lines(1);
  for (std::size_t i = 0; i < text.size();) {
    if (text[i] == '\n') {
      lines.emplace_back();
      ++i;
      continue;
    }
    EXPECT_EQ(static_cast<unsigned char>(text[i]), 0xE2) << i;
    const char32_t symbol = 0x2000 | (static_cast<char32_t>(static_cast<unsigned char>(text[i + 1]) & 0x3F) << 6) |
                            (static_cast<unsigned char>(text[i + 2]) & 0x3F);
    EXPECT_GE(symbol, U'\u2800');
    EXPECT_LE(symbol, U'\u28FF');
    lines.back().push_back(symbol);
    i += 3;
  }
  EXPECT_TRUE(lines.back().empty()) << "the last line ends with a newline";
  lines.pop_back();
  return lines;
}

TEST(Transcript, GridFrameAndTextsLightNothing) {
  auto frame = Filled(0);
  FillRect(*frame, 80, 20, 635, 460, 3);
  for (int x = 100; x < 635; x += 10) FillRect(*frame, x, 20, x, 460, 12);
  for (int y = 30; y < 460; y += 10) FillRect(*frame, 80, y, 635, y, 12);
  FillRect(*frame, 79, 19, 636, 21, 12);
  FillRect(*frame, 300, 5, 340, 12, 15);
  const std::vector<std::vector<char32_t>> lines = TranscriptLines(platform::EncodeTranscriptGraph(*frame));
  ASSERT_EQ(lines.size(), 25u);
  for (const auto& line : lines) {
    ASSERT_EQ(line.size(), 80u);
    for (const char32_t symbol : line) EXPECT_EQ(symbol, U'\u2800');
  }
}

TEST(Transcript, CurvesAndZeroLinesLightTheirDots) {
  auto frame = Filled(0);
  FillRect(*frame, 80, 20, 635, 460, 3);
  for (int x = 100; x < 635; x += 10) FillRect(*frame, x, 20, x, 460, 12);
  // Dots are 4 pixels wide and 4.8 high (rows 4.8 d ... 4.8 (d + 1), cut
  // down); symbols 2 x 4 dots. The lines run from x = 80 (symbol 10) to 635
  // (symbol 79, its left dot only).
  FillRect(*frame, 80, 240, 635, 240, 14);  // dot row 50: line 12, third dot row
  FillRect(*frame, 80, 402, 635, 402, 9);   // dot row 83: line 20, fourth dot row
  FillRect(*frame, 130, 20, 130, 460, 5);   // dot column 32: symbol 16, left; dot rows 4 ... 96
  const std::vector<std::vector<char32_t>> lines = TranscriptLines(platform::EncodeTranscriptGraph(*frame));
  ASSERT_EQ(lines.size(), 25u);
  for (std::size_t row = 0; row < 25; ++row) {
    ASSERT_EQ(lines[row].size(), 80u);
    for (std::size_t column = 0; column < 80; ++column) {
      char32_t bits = 0;
      const bool on_curve = column >= 10 && column <= 79;
      const char32_t both = column == 79 ? 0 : 1;  // the right dot of symbol 79 lies past x = 635
      if (row == 12 && on_curve) bits |= 0x04 | (both * 0x20);
      if (row == 20 && on_curve) bits |= 0x40 | (both * 0x80);
      if (column == 16 && row >= 1 && row <= 23) bits |= 0x01 | 0x02 | 0x04 | 0x40;
      if (column == 16 && row == 24) bits |= 0x01;
      EXPECT_EQ(lines[row][column] - U'\u2800', bits) << "line " << row << " symbol " << column;
    }
  }
}

}  // namespace
