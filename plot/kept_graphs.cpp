#include "plot/kept_graphs.hpp"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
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
