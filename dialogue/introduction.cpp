#include "dialogue/introduction.hpp"

#include "dialogue/console.hpp"

// Placeholder until the introduction screen lands.
void ShowIntroduction() {
  ClearScreen();
  SetTextColour(143);
  Write(" Premi il tasto di INVIO per continuare ...");
  SetTextColour(7);
  WaitForEnter();
}
