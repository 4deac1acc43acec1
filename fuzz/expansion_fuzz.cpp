// Any text as F(S), through the expansion and the command line.
#include <cstddef>
#include <cstdint>

#include "fuzz/expansion_check.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz_checks::CheckExpansion(data, size);
  return 0;
}
