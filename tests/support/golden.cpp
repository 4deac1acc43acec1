/*
 * Compares a rendered frame with a stored PNG and turns the outcome into a gtest assertion result.
 * MatchesGolden either rewrites the stored file and succeeds, or decodes it, counts the differing
 * pixels and compares the palettes. A full match deletes leftover failure images; any other
 * outcome goes through DifferenceImage and WriteFile before the message is built. No state is kept
 * between calls, so the files on disk are the only thing that carries over.
 */
#include "tests/support/golden.hpp"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "platform/encode/png.hpp"
#include "tests/support/png_reader.hpp"

namespace testing_support {

namespace {

namespace fs = std::filesystem;
using platform::Image;

// A file that cannot be opened gives an empty string, the same as an empty file; MatchesGolden
// reports both as missing.
std::string ReadFile(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::stringstream bytes;
  bytes << file.rdbuf();
  return bytes.str();
}

bool WriteFile(const fs::path& path, const std::string& bytes) {
  // The error code keeps create_directories from throwing. If the folder could not be made,
  // opening the file fails and the flush below returns false.
  std::error_code ignored;
  fs::create_directories(path.parent_path(), ignored);
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file << bytes;
  return static_cast<bool>(file.flush());
}

// The actual picture at two fifths of its brightness, and the pixels that
// differ from the golden image in pure red. Red takes a palette entry that
// no pixel of the actual picture uses (the graph uses 7 of the 16).
std::string DifferenceImage(const Image& actual, platform::Palette palette, const Image* expected) {
  auto diff = std::make_unique<Image>(actual);
  for (platform::Rgb& c : palette) {
    // The product is an int, so 255 * 2 = 510 does not wrap before the division gives 102.
    // `palette` is a by-value copy, so the caller's colours stay as they are.
    c = {static_cast<std::uint8_t>(c.r * 2 / 5), static_cast<std::uint8_t>(c.g * 2 / 5),
         static_cast<std::uint8_t>(c.b * 2 / 5)};
  }
  bool used[16] = {};
  for (const std::uint8_t p : actual.pixels) used[p & 15] = true;
  std::uint8_t red = 15;
  // Takes the lowest index that no pixel uses: with 0, 1 and 3 in use, red becomes 2. If all
  // sixteen are in use it stays 15.
  for (std::uint8_t i = 0; i < 16; ++i) {
    if (!used[i]) {
      red = i;
      break;
    }
  }
  palette[red] = {255, 0, 0};
  for (std::size_t i = 0; i < diff->pixels.size(); ++i) {
    // Without a golden image to compare with, the whole picture turns red.
    if (expected == nullptr || expected->pixels[i] != actual.pixels[i]) diff->pixels[i] = red;
  }
  return platform::EncodePalettePng(*diff, palette);
}

}  // namespace

testing::AssertionResult MatchesGolden(const Image& actual, const platform::Palette& palette,
                                       const std::string& name) {
  const fs::path golden = fs::path(ANTI_SOURCE_DIR) / "tests" / "data" / "golden" / (name + ".png");
  const char* update = std::getenv("ANTI_UPDATE_GOLDEN");
  if (update != nullptr && std::string(update) == "1") {
    if (!WriteFile(golden, platform::EncodePalettePng(actual, palette))) {
      return testing::AssertionFailure() << "could not write " << golden;
    }
    return testing::AssertionSuccess() << "wrote " << golden;
  }

  auto expected = std::make_unique<Image>(platform::FrameImage());
  platform::Palette expected_palette{};
  std::string problem;
  const std::string bytes = ReadFile(golden);
  bool readable = false;
  if (bytes.empty()) {
    problem = "the golden image " + golden.string() + " is missing";
  } else if (!ReadPalettePng(bytes, *expected, expected_palette, problem)) {
    problem = "the golden image " + golden.string() + " does not read: " + problem;
  } else {
    readable = true;
  }

  int differing = 0;
  // The box starts inside out, so the first differing pixel sets all four sides. Differences at
  // (10, 20) and (12, 18) give x 10 ... 12, y 18 ... 20.
  int left = platform::FrameWidth, top = platform::FrameHeight, right = -1, bottom = -1;
  if (readable) {
    for (int y = 0; y < platform::FrameHeight; ++y) {
      for (int x = 0; x < platform::FrameWidth; ++x) {
        if (expected->At(x, y) == actual.At(x, y)) continue;
        ++differing;
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
      }
    }
  }
  const fs::path failures = fs::path(ANTI_BINARY_DIR) / "golden-failures";
  const fs::path actual_path = failures / (name + ".actual.png");
  const fs::path diff_path = failures / (name + ".diff.png");
  // The palettes are compared whole, so a changed colour fails the test even if no pixel uses it.
  if (readable && differing == 0 && expected_palette == palette) {
    std::error_code ignored;  // the images of an earlier failure are stale now
    fs::remove(actual_path, ignored);
    fs::remove(diff_path, ignored);
    return testing::AssertionSuccess();
  }
  WriteFile(actual_path, platform::EncodePalettePng(actual, palette));
  // The reader can refuse a file after filling part of the image, so `expected` counts only when
  // `readable` is set. If just the palette differs, the picture comes out dimmed with no red.
  WriteFile(diff_path, DifferenceImage(actual, palette, readable ? expected.get() : nullptr));

  testing::AssertionResult result = testing::AssertionFailure();
  if (!readable) {
    result << problem;
  } else if (differing > 0) {
    result << differing << " pixels differ from " << golden.string() << ", within x " << left << " ... " << right
           << ", y " << top << " ... " << bottom;
  } else {
    result << "the palette differs from that of " << golden.string();
  }
  result << "\n  actual image:     " << actual_path.string() << "\n  difference image: " << diff_path.string()
         << "\n  an intended change is accepted by running the test again with ANTI_UPDATE_GOLDEN=1";
  return result;
}

}  // namespace testing_support
