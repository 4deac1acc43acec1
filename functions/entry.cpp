#include "functions/entry.hpp"

#include "dialogue/console.hpp"
#include "functions/function_store.hpp"
#include "functions/trinomials.hpp"

// Placeholder until the entry dialogue lands: asks for the number of
// functions only.
void EnterFunctions() {
  std::int16_t count = 0;
  do {
    ClearScreen();
    GoTo(1, 1);
    DeleteLine();
    Write("Quante funzioni vuoi graficizzare ? (1 o 2) : ");
  } while (!ParseInteger(ReadLine(), count) || count < 1 || count > 2);
  FunctionStore.NumFunctions = count;
  for (int s = 1; s <= count; ++s) AnalyseTrinomials(s);
}
