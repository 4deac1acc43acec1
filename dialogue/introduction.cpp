/*
 * Fills the opening screen from top to bottom and holds it until Enter. The rows are written in
 * sequence with NewLine rather than placed by GoTo, so each text's row depends on how many lines
 * come before it.
 */
#include "dialogue/introduction.hpp"

#include <string>
#include <string_view>

#include "dialogue/console.hpp"

namespace {

// The banner of row 1: school, town and course, 79 characters.
std::string Banner() {
  std::string banner = " RIVU ";
  banner += "\"T. Varsoni\"";
  banner += ",Pennafrio";
  // The blanks push the course to the right: 6 + 12 + 10 + 27 + 24 makes 79, so a change to any
  // part needs this number adjusted.
  banner += std::string(27, ' ');
  banner += "Indirizzo Elettrotecnico";
  return banner;
}

// Rows 4 to 23, in colour 7; an empty text is an empty row. "\x85" is the
// code page 437 "à".
constexpr std::string_view Explanation[] = {
    "",
    " Le frazioni parziali che compongono la funzione in  S  da antitrasformare",
    " devono essere introdotte separatamente secondo i vari poli reali e i vari",
    " trinomi originanti le coppie di poli complessi coniugati :",
    "",
    "        Residuo",
    "-----------------------       per i poli reali",
    " (S - PoloReale)^Grado",
    "",
    "        B*S + C",
    "-----------------------       per i poli complessi coniugati",
    " (S^2 + M*S + N)^Grado",
    "",
    " Per ciascun polo reale sono da fornire i valori del  polo, del residuo e del",
    " grado derivante dalla molteplicit\x85 del polo.",
    " Per ciascuna coppia di poli complessi coniugati sono da fornire i valori dei",
    " coefficienti  M  ed  N  del trinomio, i valori  B  e  C  del residuo, il",
    " valore del grado derivante dalla molteplicit\x85 del trinomio.",
    " Si possono tracciare fino a due funzioni contemporaneamente.",
    "",
};

}  // namespace

void ShowIntroduction() {
  ClearScreen();
  SetTextColour(15);
  Write(Banner());
  NewLine();
  NewLine();
  Write(" *******  PROGRAMMA PER IL TRACCIAMENTO DELLE FUNZIONI ANTITRASFORMATE  *******");
  NewLine();
  SetTextColour(7);
  for (std::string_view line : Explanation) {
    Write(line);
    NewLine();
  }
  // The twenty rows above leave the prompt on row 24, and Enter moves to row 25, the last, without
  // scrolling.
  SetTextColour(143);
  Write(" Premi il tasto di INVIO per continuare ...");
  // Set back before the wait, so that whatever is typed is not echoed in the prompt's colour.
  SetTextColour(7);
  // Reads a whole line and drops it. Answers queued with QueueTypedLines before this point would
  // lose their first line here.
  WaitForEnter();
}
