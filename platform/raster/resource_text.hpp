// What the two resource files of the graphics layer (the display driver and
// the stroked font) have in common: they are small text files of
// blank-separated words, read whole and checked strictly.
//
// A file is lines ended by LF (a CR that ends a line is dropped; the last line
// may lack its LF). Blank lines and lines whose first word begins with '#'
// are skipped. Any other byte than printable ASCII, blank and tab makes the
// whole file malformed.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

// Why a resource file was not read.
enum class ResourceProblem { None, Missing, NotARegularFile, TooLong, Unreadable };

// The contents of folder/name, at most maxBytes of it. For folder "" the
// file is looked for in the current directory, then in the installed folder
// (resource_places.hpp): the first place that has it is read, and a file
// found but unusable is reported as such, never passed over. Only a regular file is read: a FIFO, a terminal, a directory or any
// other device counts as no file at all (NotARegularFile), and opening never
// blocks (a FIFO without a writer) nor makes a terminal the program's own.
// On any problem `contents` is left empty; `systemError` (when given) is
// then the system's reason (errno) for an Unreadable file, else 0.
ResourceProblem ReadResource(const std::string& folder, const std::string& name, std::size_t maxBytes,
                             std::string& contents, int* systemError = nullptr);
// The same, true when the file was read.
bool ReadResourceFile(const std::string& folder, const std::string& name, std::size_t maxBytes,
                      std::string& contents);

inline constexpr int MaxWordsPerLine = 80;

struct Words {
  std::array<std::string_view, MaxWordsPerLine> word{};
  int count = 0;
};

class ResourceLines {
 public:
  explicit ResourceLines(std::string_view text) : rest_(text) {}
  // The words of the next line that counts; false at the end of the text, or
  // when a line holds a forbidden byte or more than MaxWordsPerLine words
  // (then Bad() tells so).
  bool Next(Words& words);
  bool Bad() const { return bad_; }
  // The number (from 1) of the line Next read last: the one it returned, or
  // the one that was bad; at the end of the text, the number of lines.
  int Line() const { return line_; }

 private:
  std::string_view rest_;
  bool bad_ = false;
  int line_ = 0;
};

// A decimal number of one to three digits, no sign, at most max.
bool SmallNumber(std::string_view word, int max, int& value);

}  // namespace platform
