// The time-interval dialogue.
//
//   row 1  the heading
//   row 3  the blinking warning, when a term grows without bound
//   row 3 (5 with the warning)  "Istante iniziale 0 [s]."
//   row 4 (6)  the final-instant prompt, written again in place until the
//          answer lies strictly between 0 and the bound
//   (32, 12)  "Attendi prego ..." while the samples are computed
// then the graph, and the question whether to change the interval.
#include "response/interval.hpp"

#include <cmath>
#include <string>

#include "dialogue/console.hpp"
#include "functions/function_store.hpp"
#include "functions/trinomial_transforms.hpp"
#include "numbers/number_texts.hpp"
#include "plot/curves.hpp"
#include "response/sampling.hpp"

namespace {

constexpr int NormalColour = 7;
constexpr int BlinkingWhite = 143;

// The Real nearest to 10^-6: a magnitude up to it counts as a zero pole.
constexpr Real NegligibleMagnitude = 1e-6;
// The start of the search for the smallest magnitude; it is never beaten by
// a magnitude of 1e6 or more.
constexpr Real MagnitudeStart = 1e6;

void ScanValue(Real x, PoleScan& scan) {
  if (x > 0) scan.divergence = 'S';
  const Real magnitude = std::fabs(x);
  if (magnitude > NegligibleMagnitude && magnitude < scan.MinMagnitude)
    scan.MinMagnitude = magnitude;
}

// R·t^(k−1)/(k−1)! at a pole of exactly 0 grows without bound from k = 2
// on (the ramp of 1/S², for one), unless R is 0; a step (k = 1) does not.
bool RealPoleGrowsLikeAPowerOfT(int j, int s) {
  const FunctionStoreRecord& store = FunctionStore;
  return store.Pole(j, s) == 0 && store.PoleMult(j, s) >= 2 && store.Residue(j, s) != 0;
}

Real FinalInstantBound(const PoleScan& scan) { return 10.0 / scan.MinMagnitude; }

// Reads the final instant into TimeGrid[200] on the prompt row, until it lies
// strictly above 0 and strictly below the bound.
void ReadFinalInstant(const PoleScan& scan, int promptRow) {
  Real& finalInstant = TimeGrid[SampleCount - 1];
  const std::string prompt = "Istante finale ( > 0 [s] e < " + ScientificText(FinalInstantBound(scan)) + " [s] ) : ";
  AskInPlace(1, promptRow, prompt, [&](const std::string& answer) {
    return ParseReal(answer, finalInstant) && finalInstant > TimeGrid[0] && FinalInstantBound(scan) > finalInstant;
  });
}

}  // namespace

PoleScan ScanPoles() {
  PoleScan scan;
  scan.divergence = 'N';
  scan.MinMagnitude = MagnitudeStart;
  const FunctionStoreRecord& store = FunctionStore;
  for (int s = 1; s <= store.NumFunctions; ++s) {
    const auto index = static_cast<std::size_t>(s);
    for (int j = 1; j <= store.NumRealPoles[index]; ++j) {
      ScanValue(store.Pole(j, s), scan);
      if (RealPoleGrowsLikeAPowerOfT(j, s)) scan.divergence = 'S';
    }
    // Alpha for a pair of complex roots or a double root, both roots for
    // two real roots.
    for (int j = 1; j <= store.NumTrinomials[index]; ++j) {
      const TrinomialTerm& term = StoredTrinomialTerm(j, s);
      const TrinomialExponents exponents = ScanExponents(term);
      for (int e = 0; e < exponents.count; ++e) ScanValue(exponents.values[static_cast<std::size_t>(e)], scan);
      if (GrowsLikeAPowerOfT(term)) scan.divergence = 'S';
    }
  }
  if (scan.MinMagnitude == MagnitudeStart) scan.MinMagnitude = 1.0;
  return scan;
}

void PlotResponses() {
  if (FunctionStore.NumFunctions == 1)
    PlotOneCurve(TimeGrid, Response1, SampleCount, "GRAFICO DELLA ANTITRASFORMATA", "tempo [s]",
                 "valori");
  if (FunctionStore.NumFunctions == 2)
    PlotTwoCurves(TimeGrid, Response1, Response2, SampleCount, "GRAFICO DELLE ANTITRASFORMATE",
                  "tempo [s]", "valori");
}

void RunIntervalDialogue() {
  // First the divergence flag of a pass, then the user's answer; the loop
  // test only ever sees the answer.
  char IntervalAnswer = 'S';
  do {
    ClearScreen();
    Write("************ Introduzione dell'intervallo di tempo per i grafici ************");
    NewLine();
    const PoleScan scan = ScanPoles();
    IntervalAnswer = scan.divergence;
    if (IntervalAnswer == 'S') {
      NewLine();
      SetTextColour(BlinkingWhite);
      Write("Attenzione, la antitrasformata tende ad infinito !");
      NewLine();
      SetTextColour(NormalColour);
    }
    TimeGrid[0] = 0;
    NewLine();
    Write("Istante iniziale 0 [s].");
    NewLine();
    const int promptRow = CursorRow();
    ReadFinalInstant(scan, promptRow);

    SetTextColour(BlinkingWhite);
    GoTo(32, 12);
    Write("Attendi prego ...");
    SetTextColour(NormalColour);
    ShowScreen();  // on the screen until the graph takes its place
    SampleResponses();
    PlotResponses();

    ClearScreen();
    Write("Vuoi modificare l'intervallo di tempo (S/N) ? : ");
    IntervalAnswer = UpperCase(ReadAnswer());
  } while (IntervalAnswer == 'S');
}
