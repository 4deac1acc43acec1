#include "app/command_line.hpp"

#include <array>
#include <cmath>
#include <cstddef>
#include <optional>
#include <string_view>
#include <utility>

#include "expansion/steps.hpp"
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
    "  --help     questo aiuto (anche -h)\n"
    "  --version  la versione del programma (anche -v)\n"
    "  --         dopo di esso ogni argomento \xc3\xa8 una funzione\n"
    "  --png FILE scrive anche ogni grafico mostrato come immagine PNG di\n"
    "             1280 x 960 punti: il primo in FILE, il secondo in FILE-2 (prima\n"
    "             dell'estensione: grafico-2.png), il terzo in FILE-3 ...\n"
    "  --csv FILE scrive i campioni di ogni grafico mostrato (t, f1 e f2, un\n"
    "             istante per riga), numerati come per --png, in file diversi\n"
    "             dai suoi; un FILE che comincia con - si scrive ./-FILE\n"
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

// How a reading ends without running the program: what it prints, or why
// it refuses the command line.
struct Ending {
  int exit_code = 0;
  std::string out;
  std::string error;
};

Ending Printing(std::string out) { return Ending{0, std::move(out), {}}; }

Ending Refusal(std::string error) { return Ending{ArgumentErrorExit, {}, std::move(error)}; }

// The line as read so far, which is not to run.
CommandLine Ended(CommandLine line, Ending ending) {
  line.run = false;
  line.exit_code = ending.exit_code;
  line.out = std::move(ending.out);
  line.error = std::move(ending.error);
  return line;
}

// The command line while it is read.
struct Reading {
  CommandLine line;
  // Every argument, and the one being read (as written: "-h" or "--help").
  std::vector<std::string_view> arguments;
  std::size_t at = 0;
  std::vector<std::string_view> functions;
  // The first of --help, --version and an unknown option: it ends the
  // reading, but only once every option's file has been judged.
  std::optional<Ending> ending;
  void EndWith(Ending first) {
    if (!ending) ending = std::move(first);
  }
};

// What --help and --version print, when either is the only argument;
// with any other it would be left without effect, so the line is refused.
Ending Alone(const Reading& reading, Ending printing, const char* prints) {
  if (reading.arguments.size() == 1) return printing;
  const std::string_view other = reading.arguments[reading.at == 0 ? 1 : 0];
  return Refusal("l'opzione " + std::string(reading.arguments[reading.at]) +
                 " va data da sola: il programma scrive soltanto " + prints + ", e \"" + Echoed(other) +
                 "\" resterebbe senza effetto");
}

// The options, one a row. A new option is a row here (and a field of
// CommandLine, and its lines in the help).
struct Option {
  const char* name;
  // Its one-letter name ("-h"), or nullptr.
  const char* letter;
  // What the option wants after it, as its refusal names it ("l'opzione
  // --png vuole il nome di un file"): given as the next argument or after
  // "=" (--png FILE, --png=FILE), never empty, the option once only.
  // nullptr for an option that stands by itself (--expand may be repeated).
  const char* wants;
  // What it does to the command line; `value` is what it wants, if it does.
  void (*take)(Reading& reading, std::string_view value);
  // Why the page refuses the option; nullptr when the page serves it.
  const char* not_in_page;
};

const Option Options[] = {
    {"--expand", nullptr, nullptr, [](Reading& r, std::string_view) { r.line.expand = true; }, nullptr},
    {"--steps", nullptr, nullptr, [](Reading& r, std::string_view) { r.line.steps = true; }, nullptr},
    {"--check", nullptr, nullptr, [](Reading& r, std::string_view) { r.line.check = true; }, nullptr},
    {"--help", "-h", nullptr, [](Reading& r, std::string_view) { r.EndWith(Alone(r, Printing(Help), "l'aiuto")); },
     nullptr},
    {"--version", "-v", nullptr,
     [](Reading& r, std::string_view) {
       r.EndWith(Alone(r, Printing(std::string(Version) + "\n"), "la versione"));
     },
     nullptr},
    {"--png", nullptr, "il nome di un file", [](Reading& r, std::string_view file) { r.line.png = file; },
     "l'opzione --png non vale nella pagina: la pagina non scrive file (il grafico si salva con "
     "\xc2\xabSalva grafico\xc2\xbb)"},
    {"--csv", nullptr, "il nome di un file", [](Reading& r, std::string_view file) { r.line.csv = file; },
     "l'opzione --csv non vale nella pagina: la pagina non scrive file (i dati si salvano con "
     "\xc2\xabSalva dati\xc2\xbb)"},
};

// The row of the option `argument` names, alone or (for one that wants a
// value) followed by "=" and its value; nullptr for none.
const Option* OptionNamed(std::string_view argument) {
  for (const Option& option : Options) {
    const std::string_view name = option.name;
    if (argument == name || (option.letter != nullptr && argument == option.letter)) return &option;
    if (option.wants != nullptr && argument.starts_with(name) && argument.substr(name.size()).starts_with('=')) {
      return &option;
    }
  }
  return nullptr;
}

// Why `file` cannot be the file an option wants, told by its name alone;
// "" when it can. A name that begins with "-" is taken for an option that
// has lost its file ("--png --csv"), or for "-", which is no file here; a
// folder's name for a folder.
std::string FileNameRefusal(const std::string& option, std::string_view file) {
  if (file.starts_with('-')) {
    return "l'opzione " + option + " vuole il nome di un file, non " + Echoed(file) +
           " (un file il cui nome comincia con \"-\" si scrive ./" + Echoed(file) + ")";
  }
  const std::string_view last = file.substr(file.rfind('/') + 1);
  if (last.empty() || last == "." || last == "..") return FolderRefusal(option, file);
  return "";
}

}  // namespace

std::string Echoed(std::string_view argument) {
  // Counted in characters, a UTF-8 sequence as one, and never cut inside.
  std::size_t characters = 0;
  std::size_t cut = 0;  // where the first character left out begins
  for (std::size_t i = 0; i < argument.size(); ++i) {
    if ((static_cast<unsigned char>(argument[i]) & 0xC0) == 0x80) continue;
    ++characters;
    if (characters == EchoedCharacters - 2) cut = i;
    if (characters > EchoedCharacters) return std::string(argument.substr(0, cut)) + "...";
  }
  return std::string(argument);
}

std::string FolderRefusal(const std::string& option, std::string_view folder) {
  return "l'opzione " + option + " vuole il nome di un file, non di una cartella: " + Echoed(folder);
}

std::vector<TypedLine> EntryAnswers(const std::vector<expansion::Expansion>& functions) {
  std::vector<TypedLine> lines{std::to_string(functions.size())};
  // The shortest text of the Real, and the exact value it rounds.
  const auto number = [&](Real value, const Exact& exact) { lines.emplace_back(ShortestRealText(value), exact); };
  for (const expansion::Expansion& f : functions) {
    lines.emplace_back(std::to_string(f.real_poles.size()));
    for (const expansion::RealPoleTerm& t : f.real_poles) {
      number(t.pole, t.exact_pole);
      lines.emplace_back(std::to_string(t.multiplicity));
      number(t.residue, t.exact_residue);
    }
    lines.emplace_back(std::to_string(f.trinomials.size()));
    for (const expansion::TrinomialTerm& t : f.trinomials) {
      number(t.m, t.exact_m);
      number(t.n, t.exact_n);
      lines.emplace_back(std::to_string(t.multiplicity));
      number(t.b, t.exact_b);
      number(t.c, t.exact_c);
    }
  }
  return lines;
}

CommandLine ReadCommandLine(int argc, const char* const* argv, Edition edition) {
  Reading reading;
  reading.arguments.assign(argv + 1, argv + argc);
  std::array<bool, std::size(Options)> given{};
  bool options_over = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view a = argv[i];
    reading.at = static_cast<std::size_t>(i - 1);
    if (options_over || (!a.starts_with("--") && OptionNamed(a) == nullptr)) {
      reading.functions.push_back(a);
      continue;
    }
    if (a == "--") {
      options_over = true;
      continue;
    }
    const Option* option = OptionNamed(a);
    if (option == nullptr) {
      reading.EndWith(Refusal("opzione sconosciuta: " + Echoed(a) + " (antitrasformate --help dice come si usa)"));
      continue;
    }
    if (edition == Edition::Page && option->not_in_page != nullptr) {
      return Ended(std::move(reading.line), Refusal(option->not_in_page));
    }
    std::string_view value;
    if (option->wants != nullptr) {
      const std::string name = option->name;
      // The next argument is the value whatever it looks like, "--" too.
      if (a == name && i + 1 < argc) value = argv[++i];
      if (a != name) value = a.substr(name.size() + 1);
      if (value.empty()) {
        return Ended(std::move(reading.line), Refusal("l'opzione " + name + " vuole " + option->wants));
      }
      if (std::string why = FileNameRefusal(name, value); !why.empty()) {
        return Ended(std::move(reading.line), Refusal(std::move(why)));
      }
      bool& before = given[static_cast<std::size_t>(option - Options)];
      if (before) {
        return Ended(std::move(reading.line), Refusal("l'opzione " + name + " \xc3\xa8 data due volte"));
      }
      before = true;
    }
    option->take(reading, value);
  }
  CommandLine& line = reading.line;
  if (reading.ending) return Ended(std::move(line), std::move(*reading.ending));
  const std::vector<std::string_view>& functions = reading.functions;
  const int modes = int(line.expand) + int(line.steps) + int(line.check);
  if (modes > 1) {
    return Ended(std::move(line), Refusal("le opzioni --expand, --steps e --check non vanno insieme: se ne pu\xc3\xb2 "
                                          "dare una sola"));
  }
  if (functions.empty() && modes == 0) return std::move(line);
  if (functions.empty() || functions.size() > 2) {
    const std::string count = functions.empty() ? "manca la funzione" : "troppe funzioni";
    return Ended(std::move(line), Refusal(count + ": se ne possono dare una o due (antitrasformate [--expand] F1 "
                                                  "[F2]; antitrasformate --help)"));
  }
  std::vector<expansion::Expansion> expanded;
  for (std::size_t i = 0; i < functions.size(); ++i) {
    const expansion::ExpansionResult result = expansion::ExpandExpression(functions[i]);
    if (result.error) {
      std::string error = FunctionName(i) + ": " + result.error->message;
      if (result.error->caret) error += "\n" + Pointed(functions[i], result.error->column);
      return Ended(std::move(line), Refusal(error));
    }
    expanded.push_back(result.terms);
  }
  if (line.steps) {
    std::string out;
    const auto format = edition == Edition::Page ? expansion::StepsFormat::MathMl : expansion::StepsFormat::Text;
    for (std::size_t i = 0; i < functions.size(); ++i) {
      if (i > 0 && format == expansion::StepsFormat::Text) out += "\n";
      out += expansion::WorkedSolution(FunctionName(i), functions[i], format);
    }
    return Ended(std::move(line), Printing(out));
  }
  if (line.check) {
    line.check_texts.assign(functions.begin(), functions.end());
    line.check_terms = std::move(expanded);
    return std::move(line);
  }
  if (line.expand) {
    std::string out;
    for (std::size_t i = 0; i < functions.size(); ++i) {
      out += FunctionName(i) + " = " + std::string(functions[i]) + "\n";
      for (const std::string& text : TermLines(expanded[i])) out += text + "\n";
    }
    return Ended(std::move(line), Printing(out));
  }
  line.entry_answers = EntryAnswers(expanded);
  return std::move(line);
}
