/*
 * Loads a text resource within a size limit, splits text into lines of blank-separated words, and
 * turns single words into small numbers. All three steps report failure by returning false, and
 * Next also returns false at the plain end of the text.
 */
#include "platform/resource_text.hpp"

#include <fstream>

namespace platform {

bool ReadResourceFile(const std::string& folder, const std::string& name, std::size_t maxBytes,
                      std::string& contents) {
  std::string path = name;
  if (!folder.empty()) path = folder.back() == '/' ? folder + name : folder + "/" + name;
  std::ifstream file(path, std::ios::binary);
  if (!file) return false;
  // One byte more than allowed tells a file that is too long.
  contents.assign(maxBytes + 1, '\0');
  file.read(contents.data(), static_cast<std::streamsize>(contents.size()));
  const std::streamsize got = file.gcount();
  // Reaching the end of the file sets eof and fail but not bad, so a short read is the normal
  // case.
  if (file.bad() || got < 0 || static_cast<std::size_t>(got) > maxBytes) {
    contents.clear();
    return false;
  }
  contents.resize(static_cast<std::size_t>(got));
  return true;
}

bool ResourceLines::Next(Words& words) {
  // Once bad_ is set it stays set, so every later call returns false too.
  while (!bad_ && !rest_.empty()) {
    const std::size_t end = rest_.find('\n');
    std::string_view line = rest_.substr(0, end);
    rest_ = end == std::string_view::npos ? std::string_view{} : rest_.substr(end + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);

    words.count = 0;
    std::size_t i = 0;
    while (i < line.size()) {
      const unsigned char c = static_cast<unsigned char>(line[i]);
      if (c == ' ' || c == '\t') {
        ++i;
        continue;
      }
      const std::size_t start = i;
      while (i < line.size()) {
        const unsigned char d = static_cast<unsigned char>(line[i]);
        if (d == ' ' || d == '\t') break;
        // Comment lines are split before they are skipped, so a byte outside printable ASCII or
        // too many words in one also ends the reading.
        if (d < 0x21 || d > 0x7E) {
          bad_ = true;
          return false;
        }
        ++i;
      }
      if (words.count == MaxWordsPerLine) {
        bad_ = true;
        return false;
      }
      words.word[static_cast<std::size_t>(words.count++)] = line.substr(start, i - start);
    }
    if (words.count == 0 || words.word[0].front() == '#') continue;
    return true;
  }
  return false;
}

bool SmallNumber(std::string_view word, int max, int& value) {
  // Three digits at most keep v within 999, so it cannot overflow; "007" gives 7. On failure value
  // is left untouched.
  if (word.empty() || word.size() > 3) return false;
  int v = 0;
  for (char c : word) {
    if (c < '0' || c > '9') return false;
    v = v * 10 + (c - '0');
  }
  if (v > max) return false;
  value = v;
  return true;
}

}  // namespace platform
