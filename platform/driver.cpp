/*
 * Reads a driver's text strictly in order: a header line, a mode line, sixteen colour lines and an
 * end line. Any deviation rejects the whole text, and the caller's DriverInfo is assigned only
 * after the last check, so a failed load leaves it as it was.
 */
#include "platform/driver.hpp"

#include "platform/resource_text.hpp"

namespace platform {

namespace {

// The count includes the keyword, so a match on 5 means that word[1] to word[4] are there to read.
bool Is(const Words& words, std::string_view keyword, int count) {
  return words.count == count && words.word[0] == keyword;
}

}  // namespace

bool LoadDriver(std::string_view contents, DriverInfo& driver) {
  if (contents.size() > DriverMaxBytes) return false;
  ResourceLines lines(contents);
  Words words;
  DriverInfo read;

  if (!lines.Next(words) || !Is(words, "antitrasformate-display", 2) || words.word[1] != "1") return false;

  if (!lines.Next(words) || !Is(words, "mode", 5)) return false;
  if (!SmallNumber(words.word[1], 999, read.mode) || !SmallNumber(words.word[2], 999, read.width) ||
      !SmallNumber(words.word[3], 999, read.height) || !SmallNumber(words.word[4], 999, read.colours)) {
    return false;
  }
  if (read.width != FrameWidth || read.height != FrameHeight || read.colours != 16) return false;

  for (int index = 0; index < 16; ++index) {
    int i = 0, r = 0, g = 0, b = 0;
    if (!lines.Next(words) || !Is(words, "colour", 5)) return false;
    // Colours must come as 0 to 15 in order; a missing, repeated or swapped one fails here.
    if (!SmallNumber(words.word[1], 15, i) || i != index) return false;
    if (!SmallNumber(words.word[2], 255, r) || !SmallNumber(words.word[3], 255, g) ||
        !SmallNumber(words.word[4], 255, b)) {
      return false;
    }
    read.palette[static_cast<std::size_t>(index)] =
        Rgb{static_cast<std::uint8_t>(r), static_cast<std::uint8_t>(g), static_cast<std::uint8_t>(b)};
  }

  if (!lines.Next(words) || !Is(words, "end", 1)) return false;
  if (lines.Next(words) || lines.Bad()) return false;  // nothing may follow
  driver = read;
  return true;
}

}  // namespace platform
