// The number texts of any value: shape, repeatability and the reference digits.
#include <cstddef>
#include <cstdint>

#include "fuzz/number_texts_check.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz_checks::CheckNumberTexts(data, size);
  return 0;
}
