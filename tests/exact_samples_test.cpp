// Whole functions whose partial fractions cancel, given as the program is
// given them (an F(S) on the command line, or terms typed by hand), sampled
// against the true inverse transform (tests/data/exact_samples_reference.txt,
// written by tests/reference/exact_samples_reference.py with mpmath): every
// sample within 1e-12 of the curve's largest absolute value.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/command_line.hpp"
#include "dialogue/console.hpp"
#include "functions/entry.hpp"
#include "functions/function_store.hpp"
#include "numbers/sample_arrays.hpp"
#include "response/sampling.hpp"
#include "tests/support/scripted_io.hpp"

namespace {

struct ReferenceCase {
  std::string name;
  double tf = 0;
  std::string expression;           // an F(S) given on the command line, or
  std::vector<std::string> typed;   // the entry's lines of the one function
  std::vector<double> values;
};

std::vector<ReferenceCase> ReadReference() {
  std::ifstream in(std::string(ANTI_SOURCE_DIR) + "/tests/data/exact_samples_reference.txt");
  std::vector<ReferenceCase> cases;
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    if (line.rfind("case ", 0) == 0) {
      cases.push_back({});
      cases.back().name = line.substr(5);
    } else if (line.rfind("final ", 0) == 0) {
      cases.back().tf = std::stod(line.substr(6));
    } else if (line.rfind("expression ", 0) == 0) {
      cases.back().expression = line.substr(11);
    } else if (line.rfind("typed ", 0) == 0) {
      std::istringstream words(line.substr(6));
      for (std::string word; words >> word;) cases.back().typed.push_back(word);
    } else {
      cases.back().values.push_back(std::stod(line));
    }
  }
  return cases;
}

// The entry's lines of the case, as the command line or the student gives
// them.
std::vector<TypedLine> EntryLines(const ReferenceCase& c) {
  if (!c.expression.empty()) {
    const char* argv[] = {"antitrasformate", c.expression.c_str()};
    const CommandLine line = ReadCommandLine(2, argv);
    EXPECT_TRUE(line.run) << c.name << ": " << line.error;
    return line.entry_answers;
  }
  std::vector<TypedLine> lines{"1"};
  for (const std::string& word : c.typed) lines.emplace_back(word);
  return lines;
}

TEST(ExactSamples, EverySampleIsTrueWhereThePartialFractionsCancel) {
  const std::vector<ReferenceCase> cases = ReadReference();
  ASSERT_EQ(cases.size(), 14u);
  for (const ReferenceCase& c : cases) {
    ASSERT_EQ(c.values.size(), 201u) << c.name;
    testing_support::FreshConsole();
    ResetFunctionStore();
    QueueTypedLines(EntryLines(c));
    EnterFunctions();
    ASSERT_EQ(FunctionStore.NumFunctions, 1) << c.name;
    TimeGrid[0] = 0;
    TimeGrid[SampleCount - 1] = c.tf;
    SampleResponses();
    double largest = 0;
    for (double v : c.values) largest = std::max(largest, std::fabs(v));
    for (int i = 0; i < SampleCount; ++i) {
      const auto index = static_cast<std::size_t>(i);
      ASSERT_NEAR(Response1[index], c.values[index], 1e-12 * largest) << c.name << " at i = " << i;
    }
  }
}

}  // namespace
