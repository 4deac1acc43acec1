#include "plot/kept_graphs.hpp"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <utility>

#include "platform/io.hpp"
#include "platform/run_state.hpp"

namespace {

// The fewest significant digits that read back as the very same value (17
// always do); not a number and the infinities as "nan", "inf", "-inf". A
// value that reads back from fewer than 15 digits comes out of "%.15g"
// with them alone (the rest are zeros, which %g drops), so 15 is where
// the search starts.
void AppendValue(std::string& text, double value) {
  char buffer[40];
  for (int digits = 15; digits <= 17; ++digits) {
    std::snprintf(buffer, sizeof buffer, "%.*g", digits, value);
    if (std::strtod(buffer, nullptr) == value || value != value) break;
  }
  text += buffer;
}

}  // namespace

void KeepShownGraph(const Real* times, const Real* values1, const Real* values2, int n) {
  platform::RunState& run = platform::Run();
  platform::KeptGraphs& kept = run.kept;
  ++kept.shown;
  // The samples' text only for whoever may want it: the page, or --csv.
  kept.samples.clear();
  if (kept.offer_samples || !kept.csv.empty()) kept.samples = SamplesCsv(times, values1, values2, n);
  const platform::Picture* picture = platform::ShownPicture(run);
  if (picture == nullptr || (kept.png.empty() && kept.csv.empty())) return;
  const std::string png = kept.png.empty() ? "" : NumberedFileName(kept.png, kept.shown);
  const std::string csv = kept.csv.empty() ? "" : NumberedFileName(kept.csv, kept.shown);
  for (std::string& why : platform::RunIo().KeepGraph(*picture, png, csv, kept.samples)) {
    kept.failures.push_back(std::move(why));
  }
}

std::string NumberedFileName(const std::string& name, int number) {
  if (number <= 1) return name;
  const std::filesystem::path path(name);
  const std::string extension = path.filename().extension().string();
  return name.substr(0, name.size() - extension.size()) + "-" + std::to_string(number) + extension;
}

int GraphNumberOfFile(const std::string& name, const std::string& first) {
  if (name == first) return 1;
  // NumberedFileName(first, k) is first's text before its extension, "-",
  // k in decimal (no leading zero, at least 2), then the extension.
  const std::string extension = std::filesystem::path(first).filename().extension().string();
  const std::string before = first.substr(0, first.size() - extension.size()) + "-";
  if (name.size() <= before.size() + extension.size() || !name.starts_with(before) || !name.ends_with(extension)) {
    return 0;
  }
  const std::string digits = name.substr(before.size(), name.size() - before.size() - extension.size());
  if (digits.size() > 10 || digits.front() == '0') return 0;
  long long number = 0;
  for (const char c : digits) {
    if (c < '0' || c > '9') return 0;
    number = number * 10 + (c - '0');
  }
  if (number < 2 || number > std::numeric_limits<int>::max()) return 0;
  return static_cast<int>(number);
}

SharedGraphFile NumberingsMeet(const std::string& a, const std::string& b) {
  // Two later graphs never meet when their first names differ: a numbered
  // name ends in "-k" and the extension, which give back k and the first
  // name's text, so a's graph n and b's graph m (both at least 2) share a
  // name only when n = m and a = b.
  if (const int m = GraphNumberOfFile(a, b)) return {1, m};
  if (const int n = GraphNumberOfFile(b, a)) return {n, 1};
  return {};
}

std::string SamplesCsv(const Real* times, const Real* values1, const Real* values2, int n) {
  std::string text = values2 != nullptr ? "t,f1,f2\n" : "t,f1\n";
  for (int i = 0; i < n; ++i) {
    AppendValue(text, times[i]);
    text += ',';
    AppendValue(text, values1[i]);
    if (values2 != nullptr) {
      text += ',';
      AppendValue(text, values2[i]);
    }
    text += '\n';
  }
  return text;
}
