// The listing pages.
//
// A real-pole page: the heading, an empty row, four rows a term (the last
// one empty) from row 3, the prompt below them. Five terms end on row 22 and
// put the prompt on row 23; their lines never reach column 80.
//
// A complex-pair page: the heading, an empty row, the terms from row 3, an
// empty row, the prompt. A term whose transform is the plain sine form takes
// three rows; every other term takes three rows for each component of its
// exact transform. The prompt never stands below row 23 and the screen never
// scrolls: when the next term would push the prompt below row 23, the page
// ends before it, with its empty row and prompt, and the listing goes on, on
// a new page with the same heading. A term too tall for any page starts a page of its own and
// breaks between its components, three rows at a time. Rows are counted by
// where the cursor really gets to, so lines that run past column 80 and take
// two or three rows are counted as such.
#include "functions/listing.hpp"

#include <cmath>
#include <cstddef>
#include <string>
#include <string_view>

#include "dialogue/console.hpp"
#include "functions/function_store.hpp"
#include "functions/transform_lines.hpp"
#include "functions/trinomial_transforms.hpp"
#include "platform/run_state.hpp"
#include "platform/screen.hpp"

namespace {

// The lowest row the closing prompt may stand on.
constexpr int LastPromptRow = 23;
// Every component of a trinomial term takes this many lines.
constexpr int ComponentLines = 3;

// The three formula lines of one term: the fraction over the long bar on the
// left, "--->", and the time function with 1/(k-1)! on the right.
struct TermLines {
  std::string top;
  std::string middle;
  std::string bottom;
};

// A signed value inside a formula: a sign text chosen by the value (zero
// counts as non-negative), then the text of the absolute value.
std::string_view SignText(Real value, std::string_view plus, std::string_view minus) {
  return value >= 0 ? plus : minus;
}

std::string Sci(Real x) { return ScientificText(x); }
std::string Fix(Real x) { return FixedText(x); }
std::string Int(long n) { return IntegerText(n); }

// Residue / (S - Pole)^k  --->  t^(k-1) Residue e^(Pole t) / (k-1)!
TermLines RealPoleLines(int j, int s) {
  const FunctionStoreRecord& store = FunctionStore;
  const Real p = store.Pole(j, s);
  const Real r = store.Residue(j, s);
  const int k = store.PoleMult(j, s);
  TermLines lines;
  lines.top = "    " + Sci(r) + "                 1";
  lines.middle = "------------------   --->   ------- * t^(" + Int(k - 1) + ") * " + Sci(r) + " * e^(" + Sci(p) + "*t)";
  lines.bottom = " (" + std::string(SignText(p, "S-", "S+")) + Sci(std::fabs(p)) + ")^" + Int(k) + "           (" +
                 Int(k) + "-1)!";
  return lines;
}

// (B S + C) / (S^2 + M S + N)  --->  Amplitude e^(Alpha t) sin(Omega t +
// Phase), with the values the analysis stored for the term.
void SineFormLines(int j, int s, TrinomialTransformText& text) {
  const FunctionStoreRecord& store = FunctionStore;
  const Real m = store.TrinM(j, s);
  const Real n = store.TrinN(j, s);
  const Real c = store.TrinC(j, s);
  const int k = store.TrinMult(j, s);
  const Real phase = store.Phase(j, s);
  text.Lines[0] = " " + Fix(store.TrinB(j, s)) + std::string(SignText(c, "*S+", "*S-")) + Fix(std::fabs(c)) +
                  "                  1";
  text.Lines[1] = "---------------------  --->  -------*t^(" + Int(k - 1) + ")*" + Fix(store.Amplitude(j, s)) +
                  "*e^(" + Fix(store.Alpha(j, s)) + "*t)*sin(" + Fix(store.Omega(j, s)) +
                  std::string(SignText(phase, "*t+", "*t-")) + Fix(std::fabs(phase)) + ")";
  text.Lines[2] = "(" + std::string(SignText(m, "S^2+", "S^2-")) + Fix(std::fabs(m)) +
                  std::string(SignText(n, "*S+", "*S-")) + Fix(std::fabs(n)) + ")^" + Int(k) + "         (" +
                  Int(k) + "-1)!";
  text.LineCount = 3;
}

// Every line of complex-pair term j: the sine form for a simple pair of
// complex roots, the components of the exact transform for every other term.
TrinomialTransformText TrinomialText(int j, int s) {
  const TrinomialTerm term = StoredTrinomialTerm(j, s);
  if (!term.ExactSineForm) return TrinomialTransformLines(term, TrinomialFraction(term));
  TrinomialTransformText text;
  SineFormLines(j, s, text);
  return text;
}

void WriteLine(std::string_view text) {
  Write(text);
  NewLine();
}

void WriteTerm(const TermLines& lines) {
  WriteLine(lines.top);
  WriteLine(lines.middle);
  WriteLine(lines.bottom);
}

// The row the cursor would reach after these lines, each with its end of
// line, written from where it stands now: they are written on a copy of the
// screen. A copy that had to scroll says row 25, which is past every limit.
int RowAfter(const std::string* lines, int count) {
  platform::Screen probe = platform::Run().screen;
  for (int i = 0; i < count; ++i) {
    platform::PutText(probe, lines[i]);
    platform::LineFeed(probe);
  }
  return probe.row;
}

void StartPage(std::string_view title, int s) {
  ClearScreen();
  WriteLine(std::string(title) + Int(s) + " :");
  NewLine();
}

void ClosePage() {
  SetTextColour(143);
  Write("Premi il tasto INVIO per continuare ...");
  SetTextColour(7);
  WaitForEnter();
}

void ListRealPoles(int s) {
  StartPage("Poli reali della funzione ", s);
  for (int j = 1; j <= FunctionStore.NumRealPoles[static_cast<std::size_t>(s)]; ++j) {
    WriteTerm(RealPoleLines(j, s));
    NewLine();
  }
  ClosePage();
}

// The pages of the complex-pair terms of function s.
class TrinomialPages {
 public:
  explicit TrinomialPages(int s) : s_(s) { Start(); }

  void Add(const TrinomialTransformText& text) {
    const std::string* lines = text.Lines.data();
    if (!Fits(lines, text.LineCount)) Break();
    for (int first = 0; first < text.LineCount; first += ComponentLines) {
      if (!Fits(lines + first, ComponentLines)) Break();
      for (int i = first; i < first + ComponentLines; ++i) WriteLine(lines[i]);
      empty_ = false;
    }
  }

  void Close() {
    NewLine();
    ClosePage();
  }

 private:
  void Start() {
    StartPage("Trinomi generanti poli immaginari della funzione ", s_);
    empty_ = true;
  }

  // The lines fit when the empty row and the prompt still follow them on
  // row 23 at the latest.
  static bool Fits(const std::string* lines, int count) { return RowAfter(lines, count) + 1 <= LastPromptRow; }

  // A new page, unless this one holds nothing yet: what does not fit on an
  // empty page is written there all the same.
  void Break() {
    if (empty_) return;
    Close();
    Start();
  }

  int s_;
  bool empty_ = true;
};

void ListTrinomials(int s) {
  TrinomialPages pages(s);
  for (int j = 1; j <= FunctionStore.NumTrinomials[static_cast<std::size_t>(s)]; ++j) pages.Add(TrinomialText(j, s));
  pages.Close();
}

}  // namespace

void ListInverseTransforms() {
  for (int s = 1; s <= FunctionStore.NumFunctions; ++s) {
    const auto index = static_cast<std::size_t>(s);
    if (FunctionStore.NumRealPoles[index] > 0) ListRealPoles(s);
    if (FunctionStore.NumTrinomials[index] > 0) ListTrinomials(s);
  }
}
