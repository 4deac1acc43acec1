// The key decoder on any byte stream.
#include <cstddef>
#include <cstdint>

#include "fuzz/keys_check.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz_checks::CheckKeys(data, size);
  return 0;
}
