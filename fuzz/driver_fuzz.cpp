// The display driver loader on any file contents.
#include <cstddef>
#include <cstdint>

#include "fuzz/driver_check.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz_checks::CheckDriver(data, size);
  return 0;
}
