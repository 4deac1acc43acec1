#include "response/interval.hpp"

#include "dialogue/console.hpp"

// Placeholders until the interval dialogue lands.
PoleScan ScanPoles() { return {}; }
void PlotResponses() {}
void RunIntervalDialogue() {
  ClearScreen();
  Write("Vuoi modificare l'intervallo di tempo (S/N) ? : ");
  while (UpperCase(ReadAnswer()) == 'S') {
    ClearScreen();
    Write("Vuoi modificare l'intervallo di tempo (S/N) ? : ");
  }
}
