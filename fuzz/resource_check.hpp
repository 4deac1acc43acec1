// What both resource loaders must keep to, whatever the file holds.
#pragma once

#include <string_view>

namespace fuzz_checks {

// A file that loaded holds only printable ASCII, blanks, tabs, and line ends
// (LF, or CR LF; the last line, without its LF, may still end in CR).
inline bool OnlyResourceText(std::string_view contents) {
  for (std::size_t i = 0; i < contents.size(); ++i) {
    const auto c = static_cast<unsigned char>(contents[i]);
    if (c == '\r' && (i + 1 == contents.size() || contents[i + 1] == '\n')) continue;
    if (c != '\n' && c != '\t' && (c < 32 || c > 126)) return false;
  }
  return true;
}

}  // namespace fuzz_checks
