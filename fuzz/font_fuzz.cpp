// The stroked font loader, and drawing with what it loads, on any file contents.
#include <cstddef>
#include <cstdint>

#include "fuzz/font_check.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz_checks::CheckFont(data, size);
  return 0;
}
