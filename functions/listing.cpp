#include "functions/listing.hpp"

#include <cmath>
#include <string>
#include <string_view>

#include "dialogue/console.hpp"
#include "functions/function_store.hpp"

namespace {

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

// (B S + C) / (S^2 + M S + N)^k  --->  t^(k-1) Amplitude e^(Alpha t)
// sin(Omega t + Phase) / (k-1)!, or, for a trinomial without a sine form,
// t^(k-1) e^(Alpha t) (B + E t) / (k-1)! with E = C + Alpha B.
TermLines TrinomialLines(int j, int s) {
  const FunctionStoreRecord& store = FunctionStore;
  const Real m = store.TrinM(j, s);
  const Real n = store.TrinN(j, s);
  const Real b = store.TrinB(j, s);
  const Real c = store.TrinC(j, s);
  const int k = store.TrinMult(j, s);
  const std::string head = "---------------------  --->  -------*t^(" + Int(k - 1) + ")*";
  TermLines lines;
  lines.top = " " + Fix(b) + std::string(SignText(c, "*S+", "*S-")) + Fix(std::fabs(c)) + "                  1";
  if (store.LimitForm(j, s)) {
    const Real e = store.LimitSlope(j, s);
    lines.middle = head + "e^(" + Fix(store.Alpha(j, s)) + "*t)*(" + Fix(b) + std::string(SignText(e, "+", "-")) +
                   Fix(std::fabs(e)) + "*t)";
  } else {
    const Real phase = store.Phase(j, s);
    lines.middle = head + Fix(store.Amplitude(j, s)) + "*e^(" + Fix(store.Alpha(j, s)) + "*t)*sin(" +
                   Fix(store.Omega(j, s)) + std::string(SignText(phase, "*t+", "*t-")) + Fix(std::fabs(phase)) + ")";
  }
  lines.bottom = "(" + std::string(SignText(m, "S^2+", "S^2-")) + Fix(std::fabs(m)) +
                 std::string(SignText(n, "*S+", "*S-")) + Fix(std::fabs(n)) + ")^" + Int(k) + "         (" + Int(k) +
                 "-1)!";
  return lines;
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

void ListTrinomials(int s) {
  StartPage("Trinomi generanti poli immaginari della funzione ", s);
  for (int j = 1; j <= FunctionStore.NumTrinomials[static_cast<std::size_t>(s)]; ++j) WriteTerm(TrinomialLines(j, s));
  NewLine();
  ClosePage();
}

}  // namespace

void ListInverseTransforms() {
  for (int s = 1; s <= FunctionStore.NumFunctions; ++s) {
    const auto index = static_cast<std::size_t>(s);
    if (FunctionStore.NumRealPoles[index] > 0) ListRealPoles(s);
    if (FunctionStore.NumTrinomials[index] > 0) ListTrinomials(s);
  }
}
