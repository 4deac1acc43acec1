// ParseInteger and ParseReal on any text, against the reference grammar.
#include <cstddef>
#include <cstdint>

#include "fuzz/parse_check.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz_checks::CheckParse(data, size);
  return 0;
}
