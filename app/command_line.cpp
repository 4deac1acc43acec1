#include "app/command_line.hpp"

#include <array>
#include <cmath>
#include <cstddef>
#include <optional>
#include <string_view>
#include <utility>

#include "expansion/function_text.hpp"
#include "expansion/steps.hpp"
#include "expansion/typed_text.hpp"
#include "numbers/number_texts.hpp"

namespace {

const char* const Version = "antitrasformate 1.0";

// Written from the guide's source (scripts/guide --write), so that --help,
// the manual page and the page's guide say the same.
const char* const Help =
#include "app/help_text.inc"
    ;

std::string FunctionName(std::size_t index) { return "F" + std::to_string(index + 1) + "(S)"; }

// The expression, and a caret under the character of the column.
std::string Pointed(std::string_view text, std::size_t column) {
  std::string shown(expansion::WithoutLineEnd(text));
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

// An argument that is an option, known or not: "--" and anything after it,
// or "-" and a letter other than S (-x); "-s/(s^2+1)", "-2/(S+1)" and "-"
// are functions.
bool LooksLikeAnOption(std::string_view argument) {
  if (argument.starts_with("--")) return true;
  if (argument.size() < 2 || argument[0] != '-') return false;
  const char c = argument[1];
  return ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) && c != 's' && c != 'S';
}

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
    if (options_over || !LooksLikeAnOption(a)) {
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
  // Each function's refusal, in order: the first line names the first.
  std::vector<expansion::Expansion> expanded;
  std::vector<expansion::RationalFunction> read;
  std::string errors;
  for (std::size_t i = 0; i < functions.size(); ++i) {
    const expansion::ExpansionResult result = expansion::ExpandExpression(functions[i]);
    if (result.error) {
      if (!errors.empty()) errors += "\n";
      errors += FunctionName(i) + ": " + result.error->message;
      if (result.error->caret) errors += "\n" + Pointed(functions[i], result.error->column);
    }
    expanded.push_back(result.terms);
    read.push_back(result.read);
  }
  if (!errors.empty()) return Ended(std::move(line), Refusal(errors));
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
      out += FunctionName(i) + " = " + std::string(expansion::WithoutLineEnd(functions[i])) + "\n";
      out += expansion::AsReadLine(FunctionName(i), read[i]) + "\n";
      for (const std::string& text : TermLines(expanded[i])) out += text + "\n";
    }
    return Ended(std::move(line), Printing(out));
  }
  line.entry_answers = EntryAnswers(expanded);
  return std::move(line);
}
