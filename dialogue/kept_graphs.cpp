/*
 * Counts the graphs shown in a run and keeps the samples of the latest as CSV text, writing that
 * text and the picture to numbered files where names were given. One record, reached through Kept,
 * holds the file names, the count, the text and the failures. KeepGraphsIn replaces it whole, so a
 * call after a graph was shown loses its count and failures.
 */
#include "dialogue/kept_graphs.hpp"

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "platform/run_state.hpp"
#ifndef __EMSCRIPTEN__
#include "platform/file_output.hpp"
#include "platform/picture_file.hpp"
#endif

namespace {

struct KeptGraphs {
  KeptGraphFiles files;
  int shown = 0;
  std::string csv;
  std::vector<std::string> failures;
};

KeptGraphs& Kept() {
  static KeptGraphs kept;
  return kept;
}

// The fewest significant digits that read back as the very same value (17
// always do); not a number and the infinities as "nan", "inf", "-inf".
void AppendValue(std::string& text, double value) {
  char buffer[40];
  // 0.1 stops at one digit, 1.0/3 needs sixteen. Not a number never equals what was read back, so
  // the second test ends the loop for it.
  for (int digits = 1; digits <= 17; ++digits) {
    std::snprintf(buffer, sizeof buffer, "%.*g", digits, value);
    if (std::strtod(buffer, nullptr) == value || value != value) break;
  }
  text += buffer;
}

}  // namespace

void KeepGraphsIn(const KeptGraphFiles& files) { Kept() = KeptGraphs{files, 0, {}, {}}; }

void KeepShownGraph(const SampleArray& times, const SampleArray& values1, const SampleArray* values2,
                    std::int16_t n) {
  KeptGraphs& kept = Kept();
  // Counted before the names are made, so the first graph is number 1 and gets the plain name.
  ++kept.shown;
  // Made even when no file is wanted, since ShownGraphCsv hands it out.
  kept.csv = SamplesCsv(times, values1, values2, n);
#ifndef __EMSCRIPTEN__
  auto note = [&](const std::string& why) {
    if (!why.empty()) kept.failures.push_back(why);
  };
  const platform::Picture* picture = platform::ShownPicture(platform::Run());
  if (!kept.files.png.empty() && picture != nullptr) {
    note(platform::WritePicturePng(NumberedFileName(kept.files.png, kept.shown), *picture,
                                   platform::KeptPictureWidth, platform::KeptPictureHeight));
  }
  if (!kept.files.csv.empty()) {
    note(platform::WriteWholeFile(NumberedFileName(kept.files.csv, kept.shown), kept.csv));
  }
#endif
}

int ShownGraphNumber() { return Kept().shown; }
const std::string& ShownGraphCsv() { return Kept().csv; }
const std::vector<std::string>& KeptGraphFailures() { return Kept().failures; }

std::string NumberedFileName(const std::string& name, int number) {
  if (number <= 1) return name;
  const std::filesystem::path path(name);
  const std::string extension = path.filename().extension().string();
  // The extension is the tail of name, so cutting by length keeps any directories: grafico.png is
  // 11 characters, less 4.
  return name.substr(0, name.size() - extension.size()) + "-" + std::to_string(number) + extension;
}

std::string SamplesCsv(const SampleArray& times, const SampleArray& values1, const SampleArray* values2,
                       std::int16_t n) {
  std::string text = values2 != nullptr ? "t,f1,f2\n" : "t,f1\n";
  for (std::size_t i = 0; i < static_cast<std::size_t>(n); ++i) {
    AppendValue(text, times[i]);
    text += ',';
    AppendValue(text, values1[i]);
    if (values2 != nullptr) {
      text += ',';
      AppendValue(text, (*values2)[i]);
    }
    text += '\n';
  }
  return text;
}
