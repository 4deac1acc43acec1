// The kitty graphics encoder (platform/encode/display_kitty.cpp): the PNG
// in chunks with the right keys, drawn at the size of its block of cells;
// and the bytes that delete every kitty image when the graph goes.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "platform/encode/display.hpp"
#include "platform/encode/png.hpp"
#include "tests/support/block_case.hpp"
#include "tests/support/drawing.hpp"
#include "tests/support/png_chunks.hpp"

namespace {

using platform::WindowGeometry;
using testing_support::BigEndian;
using testing_support::BlockCase;
using testing_support::DecodeBase64;
using testing_support::Drawing;
using testing_support::Filled;
using testing_support::PatternedImage;
using testing_support::Patterned;
using testing_support::PngChunk;
using testing_support::ReadPngChunks;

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

TEST(Display, LeavingGraphicsDeletesEveryKittyImageQuietly) {
  EXPECT_EQ(platform::LeaveGraphicsBytes(platform::GraphicsKind::Kitty), "\x1b_Ga=d,d=A,q=2\x1b\\");
  EXPECT_EQ(platform::LeaveGraphicsBytes(platform::GraphicsKind::Sixel), "");
  EXPECT_EQ(platform::LeaveGraphicsBytes(platform::GraphicsKind::Symbols), "");
}

// The block of cells an image covers and its size in pixels, worked out by
// hand: the block the largest of the frame's 4:3 shape above the last row, in whole
// cells (to within half a cell).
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

}  // namespace
