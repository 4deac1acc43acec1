// The check's screen: the rows written from the judgement of
// expansion/fraction_check, cut into pages as the listing cuts its own.
#include "app/check_screen.hpp"

#include <algorithm>
#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "app/command_line.hpp"
#include "dialogue/console.hpp"
#include "functions/function_store.hpp"
#include "numbers/number_texts.hpp"

namespace {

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

std::string FunctionName(std::size_t index) { return "F" + std::to_string(index + 1) + "(S)"; }

// The function as given, on one row: the bytes a code page 437 screen
// could show wrongly as '?', and cut with "..." when too long.
std::string Heading(std::size_t index, const std::string& text) {
  std::string shown = FunctionName(index) + " = ";
  for (char c : text) shown += c >= ' ' && c <= '~' ? c : '?';
  if (shown.size() > RowWidth) shown = shown.substr(0, RowWidth - 3) + "...";
  return shown;
}

std::string VerdictText(Verdict verdict) {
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
std::vector<std::string> TermRows(const std::string& term) {
  const std::string indent(Indent, ' ');
  if (Indent + term.size() <= RowWidth) return {indent + term};
  const std::size_t cut = term.find(")/(") + 2;
  return {indent + term.substr(0, cut), indent + term.substr(cut)};
}

// The term (or what stands for it) and its verdict: on one row, the
// verdict in its column where the term leaves room; else the verdict on a
// row of its own below the term.
void AddVerdictRows(std::vector<std::string>& lines, const std::string& term, Verdict verdict) {
  const std::string said = VerdictText(verdict);
  std::vector<std::string> rows = TermRows(term);
  std::string& last = rows.back();
  if (rows.size() == 1 && last.size() + 2 <= VerdictColumn - 1) {
    last.resize(VerdictColumn - 1, ' ');
    last += said;
  } else if (rows.size() == 1 && last.size() + 2 + said.size() <= RowWidth) {
    last += "  " + said;
  } else {
    rows.push_back(std::string(2 * Indent, ' ') + said);
  }
  lines.insert(lines.end(), rows.begin(), rows.end());
}

// The terms typed as the --expand lines write them.
expansion::Expansion TypedAsTerms(int s) {
  const FunctionStoreRecord& store = FunctionStore;
  const auto index = static_cast<std::size_t>(s);
  expansion::Expansion terms;
  for (int j = 1; j <= store.NumRealPoles[index]; ++j) {
    expansion::RealPoleTerm t;
    t.pole = store.Pole(j, s);
    t.multiplicity = store.PoleMult(j, s);
    t.residue = store.Residue(j, s);
    terms.real_poles.push_back(t);
  }
  for (int j = 1; j <= store.NumTrinomials[index]; ++j) {
    expansion::TrinomialTerm t;
    t.m = store.TrinM(j, s);
    t.n = store.TrinN(j, s);
    t.multiplicity = store.TrinMult(j, s);
    t.b = store.TrinB(j, s);
    t.c = store.TrinC(j, s);
    terms.trinomials.push_back(t);
  }
  return terms;
}

// A missing term names its kind and multiplicity, not its values.
std::string MissingTerm(TermKind kind, int multiplicity) {
  return std::string(kind == TermKind::RealPole ? "polo reale" : "trinomio") + ", molteplicit\x85 " +
         IntegerText(multiplicity);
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
  lines.push_back(std::string(expansion::AllRight(rows) ? "I termini introdotti danno " : "I termini introdotti non danno ") +
                  FunctionName(index) + ".");
}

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

expansion::TypedNumber Typed(const TermTable<Exact>& exact, const TermTable<Real>& real,
                             const TermTable<std::int16_t>& last_digit, int j, int s) {
  return expansion::TypedNumber{ExactOf(exact, real, j, s), last_digit(j, s)};
}

}  // namespace

expansion::TypedFunction TypedTermsOf(int s) {
  const FunctionStoreRecord& store = FunctionStore;
  const auto index = static_cast<std::size_t>(s);
  expansion::TypedFunction typed;
  for (int j = 1; j <= store.NumRealPoles[index]; ++j) {
    typed.real_poles.push_back(
        {Typed(store.ExactPole, store.Pole, store.LastDigitPole, j, s), store.PoleMult(j, s),
         Typed(store.ExactResidue, store.Residue, store.LastDigitResidue, j, s)});
  }
  for (int j = 1; j <= store.NumTrinomials[index]; ++j) {
    typed.trinomials.push_back({Typed(store.ExactTrinM, store.TrinM, store.LastDigitTrinM, j, s),
                                Typed(store.ExactTrinN, store.TrinN, store.LastDigitTrinN, j, s),
                                store.TrinMult(j, s),
                                Typed(store.ExactTrinB, store.TrinB, store.LastDigitTrinB, j, s),
                                Typed(store.ExactTrinC, store.TrinC, store.LastDigitTrinC, j, s)});
  }
  return typed;
}

std::vector<std::string> CheckLines(const CheckedFunctions& functions) {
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

std::vector<std::string> SolutionLines(const CheckedFunctions& functions) {
  std::vector<std::string> lines;
  for (std::size_t i = 0; i < functions.texts.size(); ++i) {
    if (i > 0) lines.emplace_back();
    lines.push_back(Heading(i, functions.texts[i]));
    const std::vector<std::string> terms = TermLines(functions.terms[i]);
    if (terms.empty()) lines.push_back(std::string(Indent, ' ') + "nessun termine: F(S) = 0");
    for (const std::string& term : terms) {
      for (std::string& row : TermRows(term)) lines.push_back(std::move(row));
    }
  }
  return lines;
}

void ShowFractionCheck(const CheckedFunctions& functions) {
  ShowPages(CheckTitle, CheckLines(functions), SolutionQuestion);
  if (UpperCase(ReadAnswer()) == 'S') ShowPages(SolutionTitle, SolutionLines(functions), nullptr);
}
