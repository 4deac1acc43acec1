// The saved fuzz inputs, run through the same checks as the fuzz targets.
// Each folder tests/data/fuzz-regressions/<target>/ holds inputs for one
// target, one file each.
//
// A group of its own: the fuzzers' regression corpus. Each input goes
// through the checks of fuzz/ (which call the parser, the number texts, the
// expansion, the key decoder, the driver and the font loaders), and the
// references those checks compare with are tested here with them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "fuzz/driver_check.hpp"
#include "fuzz/expansion_check.hpp"
#include "fuzz/font_check.hpp"
#include "fuzz/fuzz_check.hpp"
#include "fuzz/keys_check.hpp"
#include "fuzz/number_texts_check.hpp"
#include "fuzz/parse_check.hpp"

namespace {

namespace fs = std::filesystem;

using CheckFunction = void (*)(const std::uint8_t*, std::size_t);

// The failure is recorded without ending the test, so the remaining inputs still run.
void RecordFailure(const std::string& message) { ADD_FAILURE() << message; }

// A folder that doesn't exist gives an empty list instead of an exception; the tests then fail
// because they demand at least one input. Subfolders are not searched.
std::vector<fs::path> InputsOf(const std::string& target) {
  const fs::path folder = fs::path(ANTI_SOURCE_DIR) / "tests" / "data" / "fuzz-regressions" / target;
  std::vector<fs::path> inputs;
  if (fs::is_directory(folder)) {
    for (const auto& entry : fs::directory_iterator(folder)) {
      if (entry.is_regular_file()) inputs.push_back(entry.path());
    }
  }
  // Directory iteration has no defined order, so sorting keeps the runs and their reports in the
  // same order everywhere.
  std::sort(inputs.begin(), inputs.end());
  return inputs;
}

std::size_t RunInputs(const std::string& target, CheckFunction check) {
  // The handler is shared by all checks in the process. It is replaced for this run and set back
  // to AbortOnFailure at the end, so it doesn't leak into other tests.
  fuzz_checks::OnFailure() = RecordFailure;
  const auto inputs = InputsOf(target);
  for (const auto& path : inputs) {
    std::ifstream file(path, std::ios::binary);
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    SCOPED_TRACE(path.string());
    check(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
  }
  fuzz_checks::OnFailure() = fuzz_checks::AbortOnFailure;
  return inputs.size();
}

// The count must be above zero, since a missing or empty folder would otherwise pass without
// checking anything.
TEST(FuzzRegressions, Parse) { EXPECT_GT(RunInputs("parse_fuzz", fuzz_checks::CheckParse), 0u); }

TEST(FuzzRegressions, NumberTexts) { EXPECT_GT(RunInputs("number_texts_fuzz", fuzz_checks::CheckNumberTexts), 0u); }

TEST(FuzzRegressions, Expansion) { EXPECT_GT(RunInputs("expansion_fuzz", fuzz_checks::CheckExpansion), 0u); }

TEST(FuzzRegressions, Keys) { EXPECT_GT(RunInputs("keys_fuzz", fuzz_checks::CheckKeys), 0u); }

TEST(FuzzRegressions, Driver) { EXPECT_GT(RunInputs("driver_fuzz", fuzz_checks::CheckDriver), 0u); }

TEST(FuzzRegressions, Font) { EXPECT_GT(RunInputs("font_fuzz", fuzz_checks::CheckFont), 0u); }

// The references agree with hand-worked texts and conversions, and the
// checks report a value that differs from them.
TEST(FuzzRegressions, ReferencesAgreeWithWorkedExamples) {
  using fuzz_checks::reference::Integer;
  using fuzz_checks::reference::Real;
  using fuzz_checks::reference::TextsOf;
  // 9.9996 rounds up to 10.000, so its exponent rises to E+01. -0.04 keeps its sign in " -0.0".
  // The last value keeps 11 significant digits and is filled up with zeros.
  const std::vector<std::pair<double, std::pair<std::string, std::string>>> texts = {
      {1, {" 1.000E+00", "  1.0"}},           {-0.5, {"-5.000E-01", " -0.5"}},
      {0.15, {" 1.500E-01", "  0.2"}},        {1.0005, {" 1.001E+00", "  1.0"}},
      {9.9996, {" 1.000E+01", " 10.0"}},      {-0.04, {"-4.000E-02", " -0.0"}},
      {123456789012345.6, {" 1.235E+14", "123456789010000.0"}},
  };
  for (const auto& [value, expected] : texts) {
    EXPECT_EQ(TextsOf(value).scientific, expected.first) << value;
    EXPECT_EQ(TextsOf(value).fixed, expected.second) << value;
  }
  // Hexadecimal input is read as 16 bits in two's complement, so $FFFF is -1. Decimal input must
  // fit the range itself, which is why 32768 is refused below.
  EXPECT_EQ(Integer(" $FFFF"), -1);
  EXPECT_EQ(Integer("-32768"), -32768);
  EXPECT_FALSE(Integer("32768").has_value());
  EXPECT_FALSE(Integer("-$1").has_value());
  EXPECT_EQ(Real("."), 0.0);
  EXPECT_EQ(Real(" -2.5e$1"), -2.5e1);
  EXPECT_FALSE(Real("1e64").has_value());
  EXPECT_FALSE(Real("1 ").has_value());

  // Being static, the counter can be used by the lambda without a capture. It is reset on the next
  // line because a repeated run in the same process would keep the old count.
  static int failures = 0;
  failures = 0;
  fuzz_checks::OnFailure() = [](const std::string&) { ++failures; };
  fuzz_checks::Check(false, "a fault");
  fuzz_checks::Check(true, "no fault");
  fuzz_checks::OnFailure() = fuzz_checks::AbortOnFailure;
  // Exactly one call may report: the false condition, not the true one.
  EXPECT_EQ(failures, 1);
}

}  // namespace
