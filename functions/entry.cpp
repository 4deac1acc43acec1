#include "functions/entry.hpp"

#include <cstdint>
#include <string>
#include <string_view>

#include "dialogue/console.hpp"
#include "functions/function_store.hpp"
#include "functions/trinomials.hpp"

namespace {

// Wipes a field further right on its row, and its old answer, before the
// prompt is written again. From columns 34, 59 and 65 it runs on into the
// next row, where nothing has been asked yet.
const std::string ClearField(49, ' ');

// A prompt in column 1: its row is removed and the rows below move up.
void PromptOnRow(int row, std::string_view prompt) {
  GoTo(1, row);
  DeleteLine();
  GoTo(1, row);
  Write(prompt);
}

// A prompt further right: the field is wiped, the fields before it stay.
void PromptInField(int column, int row, std::string_view prompt) {
  GoTo(column, row);
  Write(ClearField);
  GoTo(column, row);
  Write(prompt);
}

// Writes the prompt and reads answers until one converts to an integer in
// low … high; a rejected answer vanishes and the prompt comes back in place.
template <typename ShowPrompt>
std::int16_t AskInteger(ShowPrompt show_prompt, int low, int high) {
  for (;;) {
    show_prompt();
    std::int16_t value = 0;
    if (ParseInteger(ReadLine(), value) && value >= low && value <= high) return value;
  }
}

// The same for a Real answer, which has no range.
template <typename ShowPrompt>
Real AskReal(ShowPrompt show_prompt) {
  for (;;) {
    show_prompt();
    Real value = 0;
    if (ParseReal(ReadLine(), value)) return value;
  }
}

std::string Ordinal(int j) { return IntegerText(j) + "\xF8"; }  // "1°"

void EnterRealPoles(int s) {
  FunctionStoreRecord& store = FunctionStore;
  const auto index = static_cast<std::size_t>(s);
  store.NumRealPoles[index] = AskInteger(
      [] { PromptOnRow(2, "Quanti poli reali sono presenti ? ( < 6 ) : "); }, 0, MaxTerms);
  const int count = store.NumRealPoles[index];
  for (int j = 1; j <= count; ++j) {
    const int row = j + 2;
    const std::string pole_prompt = "Valore " + Ordinal(j) + " polo reale : ";
    store.Pole(j, s) = AskReal([&] { PromptOnRow(row, pole_prompt); });
    store.PoleMult(j, s) = AskInteger([&] { PromptInField(34, row, "Molteplicit\x85 : "); }, 1, count);
    store.Residue(j, s) = AskReal([&] { PromptInField(59, row, "Residuo : "); });
  }
}

void EnterTrinomials(int s) {
  FunctionStoreRecord& store = FunctionStore;
  const auto index = static_cast<std::size_t>(s);
  const int poles = store.NumRealPoles[index];
  store.NumTrinomials[index] = AskInteger(
      [&] { PromptOnRow(poles + 4, "Quanti trinomi originanti poli complessi sono presenti ? ( < 6 ) : "); }, 0,
      MaxTerms);
  const int count = store.NumTrinomials[index];
  for (int j = 1; j <= count; ++j) {
    const int row = poles + (2 * j) + 3;
    const std::string m_prompt = "Valore M " + Ordinal(j) + " trin. : ";
    const std::string n_prompt = "Valore N " + Ordinal(j) + " trin. : ";
    store.TrinM(j, s) = AskReal([&] { PromptOnRow(row, m_prompt); });
    store.TrinN(j, s) = AskReal([&] { PromptInField(34, row, n_prompt); });
    store.TrinMult(j, s) = AskInteger([&] { PromptInField(65, row, "Molt. : "); }, 1, count);
    store.TrinB(j, s) = AskReal([&] { PromptOnRow(row + 1, "Valore residuo B  : "); });
    store.TrinC(j, s) = AskReal([&] { PromptInField(34, row + 1, "Valore residuo C  : "); });
  }
}

}  // namespace

void EnterFunctions() {
  FunctionStore.NumFunctions = AskInteger(
      [] {
        ClearScreen();
        GoTo(1, 1);
        DeleteLine();
        Write("Quante funzioni vuoi graficizzare ? (1 o 2) : ");
      },
      1, MaxFunctions);
  for (int s = 1; s <= FunctionStore.NumFunctions; ++s) {
    ClearScreen();
    Write("*********************** Introduzione della funzione " + IntegerText(s) + " ************************");
    NewLine();
    EnterRealPoles(s);
    EnterTrinomials(s);
    // Before the next function is asked for.
    AnalyseTrinomials(s);
  }
}
