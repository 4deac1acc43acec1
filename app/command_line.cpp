#include "app/command_line.hpp"

#include <cmath>
#include <string_view>

#include "numbers/number_texts.hpp"

namespace {

const char* const Version = "antitrasformate 1.0";

const char* const Help =
    "Uso: antitrasformate [--png FILE] [--csv FILE] [F1 [F2]]\n"
    "     antitrasformate --expand F1 [F2]\n"
    "     antitrasformate --help | --version\n"
    "\n"
    "Traccia l'antitrasformata di Laplace di una o due funzioni F(S), date come\n"
    "somma di frazioni parziali: i poli reali R/(S - p)^k e i trinomi\n"
    "(B*S + C)/(S^2 + M*S + N)^k.\n"
    "\n"
    "Senza argomenti il programma chiede ogni termine, uno alla volta.\n"
    "Con F1 (e F2) la funzione si scrive intera, come nel libro di testo: il\n"
    "programma la scompone esattamente in frazioni parziali e, chiusa\n"
    "l'introduzione con INVIO, risponde da solo alle domande dell'introduzione\n"
    "delle funzioni; da l\xc3\xac in poi si procede come sempre.\n"
    "  --expand   scrive soltanto le frazioni parziali, un termine per riga\n"
    "  --help     questo aiuto\n"
    "  --version  la versione del programma\n"
    "  --         dopo di esso ogni argomento \xc3\xa8 una funzione\n"
    "  --png FILE scrive anche ogni grafico mostrato come immagine PNG di\n"
    "             1280 x 960 punti: il primo in FILE, il secondo in FILE-2 (prima\n"
    "             dell'estensione: grafico-2.png), il terzo in FILE-3 ...\n"
    "  --csv FILE scrive i campioni di ogni grafico mostrato (t, f1 e f2, un\n"
    "             istante per riga), numerati come per --png\n"
    "\n"
    "Come si scrive F(S):\n"
    "  numeri come nelle risposte del programma: 2  0.5  .5  3.  1e-3  2.5E6\n"
    "  la variabile S (o s), le operazioni + - * / e le parentesi ( )\n"
    "  potenze con esponente intero non negativo: S^2  (S+1)^3\n"
    "  il prodotto anche senza *: 2S  3(S+1)  (S+1)(S+2)  S(S^2+1)\n"
    "  anche una somma di frazioni: 1/(S+1) + 2/(S+2)^2\n"
    "Il grado del numeratore dev'essere minore di quello del denominatore; ogni\n"
    "funzione pu\xc3\xb2 avere al pi\xc3\xb9 5 termini di poli reali e 5 trinomi, con\n"
    "molteplicit\xc3\xa0 al pi\xc3\xb9 5. Un argomento si scrive tra apici, perch\xc3\xa9 la shell\n"
    "non ne tocchi le parentesi.\n"
    "\n"
    "Esempi:\n"
    "  antitrasformate '768/(S^2 + 6S + 25)^2'\n"
    "  antitrasformate '(S + 3)/((S + 1)(S^2 + 2S + 5))' '10(S + 2)/(S^3 + 4S^2 + 5S)'\n"
    "  antitrasformate --expand '1/((S + 1)^2 (S + 1.000001))'\n"
    "\n"
    "Codici di uscita: 0 fine normale, 2 funzione o argomenti non accettati,\n"
    "1 il driver grafico manca o un file di --png o --csv non si \xc3\xa8 potuto\n"
    "scrivere, 255 Ctrl-C o fine dell'ingresso.\n";

std::string FunctionName(std::size_t index) { return "F" + std::to_string(index + 1) + "(S)"; }

// The expression, and a caret under the character of the column.
std::string Pointed(std::string_view text, std::size_t column) {
  std::string shown(text);
  for (char& c : shown) {
    if (c == '\t') c = ' ';
  }
  std::string caret(column > 0 ? column - 1 : 0, ' ');
  return "  " + shown + "\n  " + caret + "^";
}

CommandLine Refused(std::string error) {
  CommandLine line;
  line.run = false;
  line.exit_code = ArgumentErrorExit;
  line.error = std::move(error);
  return line;
}

CommandLine Printed(std::string out) {
  CommandLine line;
  line.run = false;
  line.out = std::move(out);
  return line;
}

// A signed value after an operator: " + 2" or " - 2".
std::string Folded(Real value) {
  return (std::signbit(value) && value != 0 ? " - " : " + ") + ShortestRealText(std::fabs(value));
}

}  // namespace

std::vector<std::string> TermLines(const expansion::Expansion& terms) {
  std::vector<std::string> lines;
  for (const expansion::RealPoleTerm& t : terms.real_poles) {
    const std::string pole = t.pole > 0 || t.pole == 0 ? " - " + ShortestRealText(std::fabs(t.pole)) : Folded(-t.pole);
    lines.push_back(ShortestRealText(t.residue) + "/(S" + pole + ")^" + std::to_string(t.multiplicity));
  }
  for (const expansion::TrinomialTerm& t : terms.trinomials) {
    lines.push_back("(" + ShortestRealText(t.b) + "*S" + Folded(t.c) + ")/(S^2" + Folded(t.m) + "*S" + Folded(t.n) +
                    ")^" + std::to_string(t.multiplicity));
  }
  return lines;
}

std::vector<std::string> EntryAnswers(const std::vector<expansion::Expansion>& functions) {
  std::vector<std::string> lines{std::to_string(functions.size())};
  for (const expansion::Expansion& f : functions) {
    lines.push_back(std::to_string(f.real_poles.size()));
    for (const expansion::RealPoleTerm& t : f.real_poles) {
      lines.push_back(ShortestRealText(t.pole));
      lines.push_back(std::to_string(t.multiplicity));
      lines.push_back(ShortestRealText(t.residue));
    }
    lines.push_back(std::to_string(f.trinomials.size()));
    for (const expansion::TrinomialTerm& t : f.trinomials) {
      lines.push_back(ShortestRealText(t.m));
      lines.push_back(ShortestRealText(t.n));
      lines.push_back(std::to_string(t.multiplicity));
      lines.push_back(ShortestRealText(t.b));
      lines.push_back(ShortestRealText(t.c));
    }
  }
  return lines;
}

CommandLine ReadCommandLine(int argc, const char* const* argv) {
  std::vector<std::string_view> functions;
  bool expand = false;
  bool options_over = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view a = argv[i];
    if (!options_over && a.starts_with("--")) {
      if (a == "--") {
        options_over = true;
      } else if (a == "--help") {
        return Printed(Help);
      } else if (a == "--version") {
        return Printed(std::string(Version) + "\n");
      } else if (a == "--expand") {
        expand = true;
      } else {
        return Refused("opzione sconosciuta: " + std::string(a) + " (antitrasformate --help dice come si usa)");
      }
      continue;
    }
    functions.push_back(a);
  }
  if (functions.empty() && !expand) return {};
  if (functions.empty() || functions.size() > 2) {
    return Refused(std::string(functions.empty() ? "manca la funzione" : "troppe funzioni") +
                   ": se ne possono dare una o due (antitrasformate [--expand] F1 [F2]; antitrasformate --help)");
  }
  std::vector<expansion::Expansion> expanded;
  for (std::size_t i = 0; i < functions.size(); ++i) {
    const expansion::ExpansionResult result = expansion::ExpandExpression(functions[i]);
    if (result.error) {
      std::string error = FunctionName(i) + ": " + result.error->message;
      if (result.error->caret) error += "\n" + Pointed(functions[i], result.error->column);
      return Refused(error);
    }
    expanded.push_back(result.terms);
  }
  if (expand) {
    std::string out;
    for (std::size_t i = 0; i < functions.size(); ++i) {
      out += FunctionName(i) + " = " + std::string(functions[i]) + "\n";
      for (const std::string& line : TermLines(expanded[i])) out += line + "\n";
    }
    return Printed(out);
  }
  CommandLine line;
  line.entry_answers = EntryAnswers(expanded);
  return line;
}
