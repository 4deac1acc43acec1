#include "platform/raster/resource_text.hpp"

#include "platform/raster/resource_places.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace platform {

namespace {

// Reads the whole of an open regular file, one byte more than allowed at
// most, so that a file that is too long tells itself.
ResourceProblem ReadOpenFile(int fd, std::size_t maxBytes, std::string& contents, int& error) {
  contents.assign(maxBytes + 1, '\0');
  std::size_t got = 0;
  while (got < contents.size()) {
    const ssize_t n = read(fd, contents.data() + got, contents.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      error = errno;
      return ResourceProblem::Unreadable;
    }
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
  }
  if (got > maxBytes) return ResourceProblem::TooLong;
  contents.resize(got);
  return ResourceProblem::None;
}

ResourceProblem OpenProblem(int error) {
  return error == ENOENT || error == ENOTDIR ? ResourceProblem::Missing : ResourceProblem::Unreadable;
}

// The file `name` in the one folder `folder` ("" = the current directory);
// `error` is the system's reason when the file cannot be read.
ResourceProblem ReadResourceAt(const std::string& folder, const std::string& name, std::size_t maxBytes,
                               std::string& contents, int& error) {
  contents.clear();
  std::string path = name;
  if (!folder.empty()) path = folder.back() == '/' ? folder + name : folder + "/" + name;
  // Look before opening, so that no device is even opened (opening one can
  // have effects of its own); then make sure of what was opened.
  struct stat before {};
  if (stat(path.c_str(), &before) != 0) {
    error = errno;
    return OpenProblem(error);
  }
  if (!S_ISREG(before.st_mode)) return ResourceProblem::NotARegularFile;
  // Non-blocking, so that a FIFO put there in between cannot make open()
  // wait for a writer; no controlling terminal; not inherited.
  const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) {
    error = errno;
    return OpenProblem(error);
  }
  struct stat opened {};
  ResourceProblem problem = ResourceProblem::None;
  if (fstat(fd, &opened) != 0) {
    error = errno;
    problem = ResourceProblem::Unreadable;
  } else if (!S_ISREG(opened.st_mode)) {
    problem = ResourceProblem::NotARegularFile;
  } else {
    problem = ReadOpenFile(fd, maxBytes, contents, error);
  }
  close(fd);
  if (problem != ResourceProblem::None) contents.clear();
  return problem;
}

}  // namespace

ResourceProblem ReadResource(const std::string& folder, const std::string& name, std::size_t maxBytes,
                             std::string& contents, int* systemError) {
  // Only a file that is not there sends the search on: one that is there
  // but wrong is reported as it stands, where the user put it.
  ResourceProblem problem = ResourceProblem::Missing;
  int error = 0;
  for (const std::string& place : ResourcePlaces(folder)) {
    problem = ReadResourceAt(place, name, maxBytes, contents, error);
    if (problem != ResourceProblem::Missing) break;
  }
  if (systemError != nullptr) *systemError = problem == ResourceProblem::Unreadable ? error : 0;
  return problem;
}

bool ReadResourceFile(const std::string& folder, const std::string& name, std::size_t maxBytes,
                      std::string& contents) {
  return ReadResource(folder, name, maxBytes, contents) == ResourceProblem::None;
}

bool ResourceLines::Next(Words& words) {
  while (!bad_ && !rest_.empty()) {
    const std::size_t end = rest_.find('\n');
    std::string_view line = rest_.substr(0, end);
    rest_ = end == std::string_view::npos ? std::string_view{} : rest_.substr(end + 1);
    ++line_;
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
