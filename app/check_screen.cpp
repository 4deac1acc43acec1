// The check's screen: the rows written from the judgement of
// expansion/fraction_check, cut into pages as the listing cuts its own.
#include "app/check_screen.hpp"

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>

#include "app/command_line.hpp"
#include "dialogue/console.hpp"
#include "functions/function_store.hpp"
#include "numbers/number_texts.hpp"

// The rows' helpers are named, not anonymous, so that the page's list of
// the functions that never wait for a key can name them (web/web.cmake):
// they only build texts.
namespace check_rows {

using expansion::CheckRow;
using expansion::TermKind;
using expansion::Verdict;

// The widest row: column 80 is never written, so that no row wraps.
constexpr std::size_t RowWidth = 79;
// The rows of a page below its title and empty row: 3 … 21, the empty row
// 22, the prompt on 23 (as the listing's).
constexpr std::size_t PageRows = 19;
// Where the verdict of a term stands, when the term leaves room for it.
constexpr std::size_t VerdictColumn = 40;
constexpr std::size_t Indent = 2;

const char* const CheckTitle = "Verifica delle frazioni parziali";
const char* const SolutionTitle = "Le frazioni parziali giuste";
const char* const SolutionQuestion = "Vuoi vedere la soluzione (S/N) ? : ";

// (The texts are built by appending to one string, which keeps the page's
// code for them small.)
std::string FunctionName(std::size_t index) { return std::string("F").append(std::to_string(index + 1)).append("(S)"); }

// The function as given, on one row: the bytes a code page 437 screen
// could show wrongly as '?', and cut with "..." when too long.
std::string Heading(std::size_t index, const std::string& text) {
  std::string shown = FunctionName(index).append(" = ");
  for (char c : text) shown += c >= ' ' && c <= '~' ? c : '?';
  if (shown.size() > RowWidth) {
    shown.resize(RowWidth - 3);
    shown.append("...");
  }
  return shown;
}

const char* VerdictText(Verdict verdict) {
  switch (verdict) {
    case Verdict::Right: return "giusto";
    case Verdict::WrongResidue: return "sbagliato: il residuo";
    case Verdict::WrongMultiplicity: return "sbagliato: la molteplicit\x85";
    case Verdict::NotAPole: return "sbagliato: il polo non \x8A un polo di F(S)";
    case Verdict::PoleInTrinomial: return "sbagliato: il polo va in un trinomio";
    case Verdict::WrongB: return "sbagliato: B";
    case Verdict::WrongC: return "sbagliato: C";
    case Verdict::WrongBAndC: return "sbagliato: B e C";
    case Verdict::WrongM: return "sbagliato: M";
    case Verdict::WrongN: return "sbagliato: N";
    case Verdict::WrongMAndN: return "sbagliato: M e N";
    case Verdict::Missing: return "manca";
  }
  return "";
}

// A term's line, indented, on as many rows as it needs: a trinomial too
// wide for one row is cut after its numerator.
void AddTermRows(std::vector<std::string>& lines, const std::string& term) {
  const std::size_t cut = Indent + term.size() <= RowWidth ? 0 : term.find(")/(") + 2;
  if (cut > 0) lines.push_back(std::string(Indent, ' ').append(term, 0, cut));
  lines.push_back(std::string(Indent, ' ').append(term, cut));
}

// The term (or what stands for it) and its verdict: on one row, the
// verdict in its column where the term leaves room; else the verdict on a
// row of its own below the term.
void AddVerdictRows(std::vector<std::string>& lines, const std::string& term, Verdict verdict) {
  const std::string_view said = VerdictText(verdict);
  const std::size_t first = lines.size();
  AddTermRows(lines, term);
  std::string& last = lines.back();
  const bool one_row = lines.size() == first + 1;
  if (one_row && last.size() + 2 <= VerdictColumn - 1) {
    last.resize(VerdictColumn - 1, ' ');
    last.append(said);
  } else if (one_row && last.size() + 2 + said.size() <= RowWidth) {
    last.append("  ").append(said);
  } else {
    lines.push_back(std::string(2 * Indent, ' ').append(said));
  }
}

// The terms typed as the --expand lines write them (pushed as the
// expansion pushes its own: the page carries that code once).
expansion::Expansion TypedAsTerms(int s) {
  const FunctionStoreRecord& store = FunctionStore;
  const auto index = static_cast<std::size_t>(s);
  expansion::Expansion terms;
  for (int j = 1; j <= store.NumRealPoles[index]; ++j) {
    terms.real_poles.push_back({store.Pole(j, s), store.PoleMult(j, s), store.Residue(j, s)});
  }
  for (int j = 1; j <= store.NumTrinomials[index]; ++j) {
    terms.trinomials.push_back(
        {store.TrinM(j, s), store.TrinN(j, s), store.TrinMult(j, s), store.TrinB(j, s), store.TrinC(j, s)});
  }
  return terms;
}

// A missing term names its kind and multiplicity, not its values.
std::string MissingTerm(TermKind kind, int multiplicity) {
  return std::string(kind == TermKind::RealPole ? "polo reale" : "trinomio")
      .append(", molteplicit\x85 ")
      .append(IntegerText(multiplicity));
}

void AddFunctionRows(std::vector<std::string>& lines, std::size_t index, const std::string& text,
                     const expansion::Expansion& truth) {
  const int s = static_cast<int>(index) + 1;
  lines.push_back(Heading(index, text));
  const expansion::Expansion typed = TypedAsTerms(s);
  const std::vector<std::string> typed_lines = TermLines(typed);
  const std::vector<CheckRow> rows = expansion::CheckFractions(TypedTermsOf(s), truth);
  for (const CheckRow& row : rows) {
    const bool real = row.kind == TermKind::RealPole;
    std::string term;
    if (row.typed >= 0) {
      term = typed_lines[static_cast<std::size_t>(row.typed) + (real ? 0 : typed.real_poles.size())];
    } else {
      const auto e = static_cast<std::size_t>(row.expected);
      term = MissingTerm(row.kind, real ? truth.real_poles[e].multiplicity : truth.trinomials[e].multiplicity);
    }
    AddVerdictRows(lines, term, row.verdict);
  }
  lines.push_back(std::string("I termini introdotti ")
                      .append(expansion::AllRight(rows) ? "danno " : "non danno ")
                      .append(FunctionName(index))
                      .append("."));
}

expansion::TypedNumber Typed(const TermTable<Exact>& exact, const TermTable<Real>& real,
                             const TermTable<std::int16_t>& last_digit, int j, int s) {
  return expansion::TypedNumber{ExactOf(exact, real, j, s), last_digit(j, s)};
}

}  // namespace check_rows

using namespace check_rows;

namespace {

void WriteRow(std::string_view text) {
  Write(text);
  NewLine();
}

// The lines on pages: each a cleared screen with the title, at most
// PageRows lines, an empty row and the prompt; the last page ends with
// `last_prompt` instead when it is given, which the caller then reads.
void ShowPages(const char* title, const std::vector<std::string>& lines, const char* last_prompt) {
  std::size_t at = 0;
  do {
    ClearScreen();
    SetTextColour(7);
    WriteRow(title);
    NewLine();
    const std::size_t end = std::min(lines.size(), at + PageRows);
    for (; at < end; ++at) WriteRow(lines[at]);
    NewLine();
    if (at == lines.size() && last_prompt != nullptr) {
      Write(last_prompt);
      return;
    }
    SetTextColour(143);
    Write("Premi il tasto INVIO per continuare ...");
    SetTextColour(7);
    WaitForEnter();
  } while (at < lines.size());
}

}  // namespace

expansion::TypedFunction TypedTermsOf(int s) {
  const FunctionStoreRecord& store = FunctionStore;
  const auto index = static_cast<std::size_t>(s);
  expansion::TypedFunction typed;
  typed.real_poles = std::vector<expansion::TypedTerm>(static_cast<std::size_t>(store.NumRealPoles[index]));
  for (int j = 1; j <= store.NumRealPoles[index]; ++j) {
    typed.real_poles[static_cast<std::size_t>(j - 1)] =
        expansion::TypedRealPole(Typed(store.ExactPole, store.Pole, store.LastDigitPole, j, s), store.PoleMult(j, s),
                                 Typed(store.ExactResidue, store.Residue, store.LastDigitResidue, j, s));
  }
  typed.trinomials = std::vector<expansion::TypedTerm>(static_cast<std::size_t>(store.NumTrinomials[index]));
  for (int j = 1; j <= store.NumTrinomials[index]; ++j) {
    typed.trinomials[static_cast<std::size_t>(j - 1)] = expansion::TypedTrinomial(
        Typed(store.ExactTrinM, store.TrinM, store.LastDigitTrinM, j, s),
        Typed(store.ExactTrinN, store.TrinN, store.LastDigitTrinN, j, s), store.TrinMult(j, s),
        Typed(store.ExactTrinB, store.TrinB, store.LastDigitTrinB, j, s),
        Typed(store.ExactTrinC, store.TrinC, store.LastDigitTrinC, j, s));
  }
  return typed;
}

// Not inlined into the functions that wait for a key, which the page
// instruments (and so doubles) whole: these only build texts.
[[gnu::noinline]] std::vector<std::string> CheckLines(const CheckedFunctions& functions) {
  std::vector<std::string> lines;
  const std::size_t given = functions.texts.size();
  const auto typed = static_cast<std::size_t>(FunctionStore.NumFunctions);
  for (std::size_t i = 0; i < std::min(given, typed); ++i) {
    if (i > 0) lines.emplace_back();
    AddFunctionRows(lines, i, functions.texts[i], functions.terms[i]);
  }
  if (typed < given) {
    lines.emplace_back();
    lines.push_back("Hai introdotto una funzione sola, ma ne sono date due: F2(S) non \x8A verificata.");
  } else if (typed > given) {
    lines.emplace_back();
    lines.push_back("Hai introdotto due funzioni, ma ne \x8A data una sola: la seconda non si verifica.");
  }
  return lines;
}

[[gnu::noinline]] std::vector<std::string> SolutionLines(const CheckedFunctions& functions) {
  std::vector<std::string> lines;
  for (std::size_t i = 0; i < functions.texts.size(); ++i) {
    if (i > 0) lines.emplace_back();
    lines.push_back(Heading(i, functions.texts[i]));
    const std::vector<std::string> terms = TermLines(functions.terms[i]);
    if (terms.empty()) lines.push_back(std::string(Indent, ' ').append("nessun termine: F(S) = 0"));
    for (const std::string& term : terms) AddTermRows(lines, term);
  }
  return lines;
}

void ShowFractionCheck(const CheckedFunctions& functions) {
  ShowPages(CheckTitle, CheckLines(functions), SolutionQuestion);
  if (UpperCase(ReadAnswer()) == 'S') ShowPages(SolutionTitle, SolutionLines(functions), nullptr);
}
