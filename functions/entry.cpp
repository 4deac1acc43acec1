#include "functions/entry.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "dialogue/console.hpp"
#include "functions/function_store.hpp"
#include "functions/trinomials.hpp"
#include "numbers/exact.hpp"
#include "numbers/number_texts.hpp"

namespace {

// An integer field: the answer must convert and lie in low … high.
std::int16_t AskInteger(int column, int row, const std::string& prompt, int low, int high) {
  // The check below also does the conversion, writing the parsed number here through the reference
  // capture.
  std::int16_t value = 0;
  AskInPlace(column, row, prompt, [&](const std::string& answer) {
    return ParseInteger(answer, value) && value >= low && value <= high;
  });
  return value;
}

// The power of ten of the last digit of a text that ParseReal accepts:
// "0.333" -3, "-1" 0, "3." 0, "2.5e3" 2, "1e-3" -3.
std::int16_t LastDigitPower(std::string_view text) {
  std::size_t i = text.find_first_not_of(' ');
  if (i == std::string_view::npos) return 0;
  if (text[i] == '+' || text[i] == '-') ++i;
  int decimals = 0;
  bool point = false;
  for (; i < text.size() && ((text[i] >= '0' && text[i] <= '9') || text[i] == '.'); ++i) {
    if (text[i] == '.') {
      point = true;
    } else if (point) {
      ++decimals;
    }
  }
  std::int16_t exponent = 0;
  if (i < text.size()) ParseInteger(text.substr(i + 1), exponent);
  return static_cast<std::int16_t>(exponent - decimals);
}

// A Real field: every answer that converts is accepted. Its exact value
// goes to exact: the one that came with the line, else the decimal typed
// (0 where the Real is 0); the power of ten of its last digit to
// last_digit.
Real AskReal(int column, int row, const std::string& prompt, Exact& exact, std::int16_t& last_digit) {
  Real value = 0;
  AskInPlace(column, row, prompt, [&](const std::string& answer) {
    if (!ParseReal(answer, value)) return false;
    const std::optional<Exact>& given = ExactOfLastLine();
    exact = value == 0 ? Exact(0) : (given ? *given : ExactOfTypedText(answer));
    last_digit = LastDigitPower(answer);
    return true;
  });
  return value;
}

std::string Ordinal(int j) { return IntegerText(j) + "\xF8"; }  // "1°"

void EnterRealPoles(int s) {
  FunctionStoreRecord& store = FunctionStore;
  const auto index = static_cast<std::size_t>(s);
  store.NumRealPoles[index] = AskInteger(1, 2, "Quanti poli reali sono presenti ? ( < 6 ) : ", 0, MaxTerms);
  const int count = store.NumRealPoles[index];
  for (int j = 1; j <= count; ++j) {
    const int row = j + 2;
    store.Pole(j, s) =
        AskReal(1, row, "Valore " + Ordinal(j) + " polo reale : ", store.ExactPole(j, s), store.LastDigitPole(j, s));
    store.PoleMult(j, s) = AskInteger(34, row, "Molteplicit\x85 : ", 1, count);
    store.Residue(j, s) = AskReal(59, row, "Residuo : ", store.ExactResidue(j, s), store.LastDigitResidue(j, s));
  }
}

void EnterTrinomials(int s) {
  FunctionStoreRecord& store = FunctionStore;
  const auto index = static_cast<std::size_t>(s);
  const int poles = store.NumRealPoles[index];
  store.NumTrinomials[index] =
      AskInteger(1, poles + 4, "Quanti trinomi originanti poli complessi sono presenti ? ( < 6 ) : ", 0, MaxTerms);
  const int count = store.NumTrinomials[index];
  for (int j = 1; j <= count; ++j) {
    const int row = poles + (2 * j) + 3;
    store.TrinM(j, s) =
        AskReal(1, row, "Valore M " + Ordinal(j) + " trin. : ", store.ExactTrinM(j, s), store.LastDigitTrinM(j, s));
    store.TrinN(j, s) =
        AskReal(34, row, "Valore N " + Ordinal(j) + " trin. : ", store.ExactTrinN(j, s), store.LastDigitTrinN(j, s));
    store.TrinMult(j, s) = AskInteger(65, row, "Molt. : ", 1, count);
    store.TrinB(j, s) =
        AskReal(1, row + 1, "Valore residuo B  : ", store.ExactTrinB(j, s), store.LastDigitTrinB(j, s));
    store.TrinC(j, s) =
        AskReal(34, row + 1, "Valore residuo C  : ", store.ExactTrinC(j, s), store.LastDigitTrinC(j, s));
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
    // A local count keeps a rejected answer out of the store.
    std::int16_t count = 0;
    if (ParseInteger(ReadLine(), count) && count >= 1 && count <= MaxFunctions) {
      FunctionStore.NumFunctions = count;
      break;
    }
  }
  for (int s = 1; s <= FunctionStore.NumFunctions; ++s) {
    ClearScreen();
    // The title takes row 1, which is why the pole question is placed on row 2.
    Write("*********************** Introduzione della funzione " + IntegerText(s) + " ************************");
    NewLine();
    EnterRealPoles(s);
    EnterTrinomials(s);
    // Before the next function is asked for.
    AnalyseTrinomials(s);
  }
}
