// The graphs kept for later (a lab report): every graph shown is counted
// and its samples noted as CSV; when the user asked for it (--png FILE,
// --csv FILE, in the run's record) the Io writes the picture and the
// samples. The first graph goes to FILE itself, the second to FILE with
// "-2" before its extension, and so on; both files of a graph carry the
// same number. A write that fails is noted in the record, the run goes on,
// and main reports it at the end with a non-zero exit code.
//
// The browser edition writes no files: its page asks for the graph on show
// and its samples when the user saves them.
#pragma once

#include <string>

#include "numbers/real.hpp"

// Called while a graph is shown, before its wait. times and values1 (and
// values2 for two curves, else nullptr) hold the n samples drawn.
void KeepShownGraph(const Real* times, const Real* values1, const Real* values2, int n);

// FILE for the first graph, then FILE with "-N" before the extension of its
// last part: "grafico.png" -> "grafico-2.png", "dati" -> "dati-2",
// "lab.v1/grafico" -> "lab.v1/grafico-2", ".grafico" -> ".grafico-2".
std::string NumberedFileName(const std::string& name, int number);

// The number of the graph whose file NumberedFileName(first, number) is
// `name`: 1 for first itself, 2 for "grafico-2.png" after "grafico.png"
// ...; 0 when no graph's is ("grafico-1.png", "grafico-02.png",
// "grafico-2" after "grafico.png").
int GraphNumberOfFile(const std::string& name, const std::string& first);

// Two numberings that would write one file twice: the graph of each whose
// file is the same name (the first of them), or {0, 0} when no graph of
// `a` has a file of `b`'s. They meet only when one's first name is in the
// other's numbering: "g" and "g-2" (the second graph of g), "g.png" and
// "g-3.png"; never "g" and "g-2.png", "g.png" and "g.csv".
struct SharedGraphFile {
  int a = 0;
  int b = 0;
};
SharedGraphFile NumberingsMeet(const std::string& a, const std::string& b);

// The samples as CSV: a header naming the columns ("t,f1" or "t,f1,f2"),
// then one instant a line, every value in the fewest digits that read back
// as the same double.
std::string SamplesCsv(const Real* times, const Real* values1, const Real* values2, int n);
