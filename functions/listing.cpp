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
// a new page with the same heading. A term too tall for any page starts a
// page of its own and breaks between its components, three rows at a time;
// the component that opens the next page shows the term's fraction again.
// Rows are counted by
// where the cursor really gets to, so lines that run past column 80 and take
// two or three rows are counted as such.
#include "functions/listing.hpp"

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

#include "dialogue/console.hpp"
#include "functions/function_store.hpp"
#include "functions/transform_lines.hpp"
#include "functions/trinomial_transforms.hpp"
#include "numbers/number_texts.hpp"

namespace {

// The lowest row the closing prompt may stand on.
constexpr int LastPromptRow = 23;
// Every component of a trinomial term takes this many lines.
constexpr int ComponentLines = 3;

void WriteLine(std::string_view text) {
  Write(text);
  NewLine();
}

// Residue / (S - Pole)^k  --->  t^(k-1) Residue e^(Pole t) / (k-1)!: the
// fraction over the long bar on the left, "--->", and the time function
// with 1/(k-1)! on the right.
void WriteRealPoleTerm(int j, int s) {
  const FunctionStoreRecord& store = FunctionStore;
  const Real p = store.Pole(j, s);
  const std::string r = ScientificText(store.Residue(j, s));
  const int k = store.PoleMult(j, s);
  WriteLine("    " + r + "                 1");
  WriteLine("------------------   --->   ------- * t^(" + IntegerText(k - 1) + ") * " + r + " * e^(" +
            ScientificText(p) + "*t)");
  WriteLine(" (" + SignedText(p, "S-", "S+", ScientificText) + ")^" + IntegerText(k) + "           (" +
            IntegerText(k) + "-1)!");
}

void StartPage(std::string_view title, int s) {
  ClearScreen();
  WriteLine(std::string(title) + IntegerText(s) + " :");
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
    WriteRealPoleTerm(j, s);
    NewLine();
  }
  ClosePage();
}

// The pages of the complex-pair terms of function s.
class TrinomialPages {
 public:
  explicit TrinomialPages(int s) : s_(s) { Start(); }

  void Add(const TrinomialTransformText& text) {
    const auto count = static_cast<std::size_t>(text.line_count);
    const std::span<const std::string> lines(text.lines.data(), count);
    const std::span<const std::string> withFraction(text.lines_with_fraction.data(), count);
    if (!Fits(lines)) Break();
    for (std::size_t first = 0; first < lines.size(); first += ComponentLines) {
      std::span<const std::string> component = lines.subspan(first, ComponentLines);
      // A component that goes on on a new page takes the term's fraction
      // with it.
      if (!Fits(component) && Break()) component = withFraction.subspan(first, ComponentLines);
      for (const std::string& line : component) WriteLine(line);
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
  static bool Fits(std::span<const std::string> lines) { return RowAfterWriting(lines) + 1 <= LastPromptRow; }

  // A new page, unless this one holds nothing yet: what does not fit on an
  // empty page is written there all the same. True when a page began.
  bool Break() {
    if (empty_) return false;
    Close();
    Start();
    return true;
  }

  int s_;
  bool empty_ = true;
};

void ListTrinomials(int s) {
  TrinomialPages pages(s);
  for (int j = 1; j <= FunctionStore.NumTrinomials[static_cast<std::size_t>(s)]; ++j)
    pages.Add(TrinomialTransformLines(StoredTrinomialTerm(j, s)));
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
