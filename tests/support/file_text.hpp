// A whole file's bytes, for the tests that read back what the program wrote
// or what it ships.
#pragma once

#include <fstream>
#include <iterator>
#include <string>

namespace testing_support {

// The bytes of the file at `path`; "" when it cannot be read.
inline std::string FileText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace testing_support
