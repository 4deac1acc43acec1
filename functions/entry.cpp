#include "functions/entry.hpp"

#include <algorithm>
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

// One answer field: its prompt, where the prompt starts, and its row.
struct Field {
  int column;
  int row;
  std::string prompt;
};

// Writes the prompt of a field. A prompt in column 1 wipes its row with
// DeleteLine (the rows below move up); a prompt further right wipes the
// field with ClearField and leaves the fields before it standing. A rejected
// answer that ran on past column 80 first has the rows it reached below
// removed, so that no part of it stays on the screen (the rows below the
// field have not been asked yet).
void ShowPrompt(const Field& field, int spilled_rows) {
  if (spilled_rows > 0) {
    GoTo(1, field.row + 1);
    for (int r = 0; r < spilled_rows; ++r) DeleteLine();
  }
  if (field.column == 1) {
    GoTo(1, field.row);
    DeleteLine();
    GoTo(1, field.row);
  } else {
    GoTo(field.column, field.row);
    Write(ClearField);
    GoTo(field.column, field.row);
  }
  Write(field.prompt);
}

// Asks the field until the answer is accepted; a rejected answer vanishes
// and the prompt comes back in place, without a message.
template <typename Accept>
void Ask(const Field& field, Accept accept) {
  int spilled_rows = 0;
  for (;;) {
    ShowPrompt(field, spilled_rows);
    if (accept(ReadLine())) return;
    // ReadLine ends on the row after the last one the answer reached.
    spilled_rows = std::max(0, CursorRow() - field.row - 1);
  }
}

// An integer field: the answer must convert and lie in low … high.
std::int16_t AskInteger(const Field& field, int low, int high) {
  std::int16_t value = 0;
  Ask(field, [&](const std::string& answer) {
    return ParseInteger(answer, value) && value >= low && value <= high;
  });
  return value;
}

// A Real field: every answer that converts is accepted.
Real AskReal(const Field& field) {
  Real value = 0;
  Ask(field, [&](const std::string& answer) { return ParseReal(answer, value); });
  return value;
}

std::string Ordinal(int j) { return IntegerText(j) + "\xF8"; }  // "1°"

void EnterRealPoles(int s) {
  FunctionStoreRecord& store = FunctionStore;
  const auto index = static_cast<std::size_t>(s);
  store.NumRealPoles[index] = AskInteger({1, 2, "Quanti poli reali sono presenti ? ( < 6 ) : "}, 0, MaxTerms);
  const int count = store.NumRealPoles[index];
  for (int j = 1; j <= count; ++j) {
    const int row = j + 2;
    store.Pole(j, s) = AskReal({1, row, "Valore " + Ordinal(j) + " polo reale : "});
    store.PoleMult(j, s) = AskInteger({34, row, "Molteplicit\x85 : "}, 1, count);
    store.Residue(j, s) = AskReal({59, row, "Residuo : "});
  }
}

void EnterTrinomials(int s) {
  FunctionStoreRecord& store = FunctionStore;
  const auto index = static_cast<std::size_t>(s);
  const int poles = store.NumRealPoles[index];
  store.NumTrinomials[index] =
      AskInteger({1, poles + 4, "Quanti trinomi originanti poli complessi sono presenti ? ( < 6 ) : "}, 0, MaxTerms);
  const int count = store.NumTrinomials[index];
  for (int j = 1; j <= count; ++j) {
    const int row = poles + (2 * j) + 3;
    store.TrinM(j, s) = AskReal({1, row, "Valore M " + Ordinal(j) + " trin. : "});
    store.TrinN(j, s) = AskReal({34, row, "Valore N " + Ordinal(j) + " trin. : "});
    store.TrinMult(j, s) = AskInteger({65, row, "Molt. : "}, 1, count);
    store.TrinB(j, s) = AskReal({1, row + 1, "Valore residuo B  : "});
    store.TrinC(j, s) = AskReal({34, row + 1, "Valore residuo C  : "});
  }
}

}  // namespace

void EnterFunctions() {
  // A rejected number of functions clears the whole screen again.
  for (;;) {
    ClearScreen();
    GoTo(1, 1);
    DeleteLine();
    Write("Quante funzioni vuoi graficizzare ? (1 o 2) : ");
    std::int16_t count = 0;
    if (ParseInteger(ReadLine(), count) && count >= 1 && count <= MaxFunctions) {
      FunctionStore.NumFunctions = count;
      break;
    }
  }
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
