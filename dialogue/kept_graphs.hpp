// The graphs kept for later (a lab report): every graph shown is also
// written as a PNG picture and as its samples in CSV, when the user asked
// for it (--png FILE, --csv FILE). The first graph goes to FILE itself, the
// second to FILE with "-2" before its extension, and so on; both files of a
// graph carry the same number. A write that fails is noted, the run goes
// on, and main reports it at the end with a non-zero exit code.
//
// The browser edition writes no files: its page asks for the graph on show
// and its samples (ShownGraphNumber, ShownGraphCsv) when the user saves.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "response/sampling.hpp"

struct KeptGraphFiles {
  std::string png;  // "" = no picture kept
  std::string csv;  // "" = no samples kept
};

// Where the graphs of this run go; the count of graphs starts again.
void KeepGraphsIn(const KeptGraphFiles& files);

// Called while a graph is shown, before its wait: counts it and writes its
// files. times and values1 (and values2 for two curves) hold the n samples
// drawn.
void KeepShownGraph(const SampleArray& times, const SampleArray& values1, const SampleArray* values2,
                    std::int16_t n);

// The number (from 1) of the last graph shown in this run, 0 before the
// first; and its samples as CSV.
int ShownGraphNumber();
const std::string& ShownGraphCsv();

// Why the writes that failed failed, one line each, in order.
const std::vector<std::string>& KeptGraphFailures();

// FILE for the first graph, then FILE with "-N" before the extension of its
// last part: "grafico.png" -> "grafico-2.png", "dati" -> "dati-2",
// "lab.v1/grafico" -> "lab.v1/grafico-2", ".grafico" -> ".grafico-2".
std::string NumberedFileName(const std::string& name, int number);

// The samples as CSV: a header naming the columns ("t,f1" or "t,f1,f2"),
// then one instant a line, every value in the shortest text that reads
// back as the same double.
std::string SamplesCsv(const SampleArray& times, const SampleArray& values1, const SampleArray* values2,
                       std::int16_t n);
