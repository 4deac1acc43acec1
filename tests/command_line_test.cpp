// The command line: what it prints, what it refuses and how, and in which
// order; the files --png and --csv name (and, on the file system, what the
// terminal refuses of them), and the options the page refuses;
// and the functions it hands the entry dialogue as typed lines: the same
// screen and the same store as when a student types them, the first cycle
// only.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "app/command_line.hpp"
#include "app/file_name_checks.hpp"
#include "app/main_loop.hpp"
#include "dialogue/console.hpp"
#include "functions/entry.hpp"
#include "functions/function_store.hpp"
#include "numbers/exact.hpp"
#include "numbers/number_texts.hpp"
#include "platform/io.hpp"
#include "platform/run_state.hpp"
#include "tests/support/resource_folder.hpp"
#include "tests/support/scripted_io.hpp"

namespace {

using Strings = std::vector<std::string>;

CommandLine Read(const Strings& arguments, Edition edition = Edition::Terminal) {
  std::vector<const char*> argv{"antitrasformate"};
  for (const std::string& a : arguments) argv.push_back(a.c_str());
  return ReadCommandLine(static_cast<int>(argv.size()), argv.data(), edition);
}

// The texts of the entry's lines, without their exact values.
Strings Texts(const std::vector<TypedLine>& lines) {
  Strings texts;
  for (const TypedLine& line : lines) texts.push_back(line.text);
  return texts;
}

std::string Shown(const Strings& arguments) {
  std::string text;
  for (const std::string& a : arguments) text += (text.empty() ? "[" : ", [") + a + "]";
  return text;
}

TEST(CommandLine, WithoutArgumentsTheProgramRunsAsAlways) {
  const CommandLine line = Read({});
  EXPECT_TRUE(line.run);
  EXPECT_TRUE(line.entry_answers.empty());
  EXPECT_TRUE(line.out.empty() && line.error.empty());
}

TEST(CommandLine, ExpandPrintsEachFunctionAndItsTermsInTheEntrysForms) {
  const CommandLine line =
      Read({"--expand", "(S + 3)/((S + 1)(S^2 + 2S + 5))", "10(S - 2)/(S^3 - 4S^2 + 5S) + 1.5/(S + 2)"});
  EXPECT_FALSE(line.run);
  EXPECT_EQ(line.exit_code, 0);
  EXPECT_TRUE(line.error.empty());
  // Worked by hand: (S+3)/((S+1)(S^2+2S+5)) = 0.5/(S+1) + (-0.5S+0.5)/(S^2+2S+5);
  // 10(S-2)/(S(S^2-4S+5)) = -4/S + (4S-6)/(S^2-4S+5).
  EXPECT_EQ(line.out,
            "F1(S) = (S + 3)/((S + 1)(S^2 + 2S + 5))\n"
            "      = (S + 3)/(S^3 + 3S^2 + 7S + 5)\n"
            "0.5/(S + 1)^1\n"
            "(-0.5*S + 0.5)/(S^2 + 2*S + 5)^1\n"
            "F2(S) = 10(S - 2)/(S^3 - 4S^2 + 5S) + 1.5/(S + 2)\n"
            "      = ((3/2)S^3 + 4S^2 + (15/2)S - 40)/(S^4 - 2S^3 - 3S^2 + 10S)\n"
            "1.5/(S + 2)^1\n"
            "-4/(S - 0)^1\n"
            "(4*S - 6)/(S^2 - 4*S + 5)^1\n");
  EXPECT_EQ(Read({"--expand", "0"}).out, "F1(S) = 0\n      = 0\n");
  // As typed, without the line end copied with it; then as read.
  EXPECT_EQ(Read({"--expand", "2\u00b7(S\u2212 3)/(S\u00b2+1)\r\n"}).out,
            "F1(S) = 2\u00b7(S\u2212 3)/(S\u00b2+1)\n      = (2S - 6)/(S^2 + 1)\n(2*S - 6)/(S^2 + 0*S + 1)^1\n");
  EXPECT_EQ(Read({"--expand", "(S+1)^-1", "S**-2"}).out,
            "F1(S) = (S+1)^-1\n      = 1/(S + 1)\n1/(S + 1)^1\nF2(S) = S**-2\n      = 1/S^2\n0/(S - 0)^1\n"
            "1/(S - 0)^2\n");
  EXPECT_EQ(Read({"--expand", "1/(S-1e-7)^2"}).out,
            "F1(S) = 1/(S-1e-7)^2\n      = 1/(S^2 - (1/5000000)S + 1/100000000000000)\n0/(S - 1e-7)^1\n"
            "1/(S - 1e-7)^2\n");
}

TEST(CommandLine, HelpAndVersion) {
  const CommandLine help = Read({"--help"});
  EXPECT_FALSE(help.run);
  EXPECT_EQ(help.exit_code, 0);
  for (const char* part : {"Uso: antitrasformate [--png FILE] [--csv FILE] [F1 [F2]]", "--expand", "--png FILE",
                           "--csv FILE", "2S  3(S+1)  (S+1)(S+2)", "Esempi:"}) {
    EXPECT_NE(help.out.find(part), std::string::npos) << part;
  }
  const CommandLine version = Read({"--version"});
  EXPECT_EQ(version.exit_code, 0);
  EXPECT_TRUE(version.out.starts_with("antitrasformate "));
}

struct RefusedLine {
  std::vector<std::string> arguments;
  std::string error;  // the whole text, or its first line when it ends in "..."
};

TEST(CommandLine, RefusalsSayWhyWithExitCode2) {
  const RefusedLine cases[] = {
      {{"(S+1)(S+2"},
       "F1(S): errore di sintassi alla colonna 10: manca la \")\" che chiude la \"(\" della colonna 6\n"
       "  (S+1)(S+2\n"
       "           ^"},
      {{"1/(S+1)", "1/(S+\t2x)"},
       "F2(S): errore di sintassi alla colonna 8: carattere non ammesso\n"
       "  1/(S+ 2x)\n"
       "         ^"},
      {{"--expand", "S^2/(S+1)"}, "F1(S): il grado del numeratore (2) non \u00e8 minore di quello del denominatore (1)..."},
      {{"1/S^6"}, "F1(S): troppi termini: un polo ha molteplicit\u00e0 6, e il programma accetta al pi\u00f9 5"},
      {{"1", "2", "3"}, "troppe funzioni: se ne possono dare una o due..."},
      {{"--expand"}, "manca la funzione: se ne possono dare una o due..."},
      {{"--colours"}, "opzione sconosciuta: --colours (antitrasformate --help dice come si usa)"},
      {{"1/(S+1)", ""}, "F2(S): errore di sintassi alla colonna 1: espressione vuota\n  \n  ^"},
      // Both functions' refusals, each in its own lines, in order.
      {{"1/S(S+1)", "1/(S2+1)"},
       "F1(S): il grado del numeratore (1) non \u00e8 minore di quello del denominatore (1): F(S) avrebbe una parte "
       "polinomiale, cio\u00e8 impulsi in t = 0, che il grafico non pu\u00f2 mostrare; forse 1/(S(S+1))?\n"
       "F2(S): errore di sintassi alla colonna 5: numero subito dopo S: forse S^2 o 2S?\n"
       "  1/(S2+1)\n"
       "      ^"},
      {{"(S+1", "--expand", "1/(S+1) 2"},
       "F1(S): errore di sintassi alla colonna 5: manca la \")\" che chiude la \"(\" della colonna 1\n"
       "  (S+1\n"
       "      ^\n"
       "F2(S): errore di sintassi alla colonna 9: manca un + o un * prima di questo numero?\n"
       "  1/(S+1) 2\n"
       "          ^"},
      // The caret under the character typed, however many bytes each is.
      {{"1/(S\u00b2\u2212x)"},
       "F1(S): errore di sintassi alla colonna 7: carattere non ammesso\n  1/(S\u00b2\u2212x)\n        ^"},
      {{"1/(S+x)\r\n"}, "F1(S): errore di sintassi alla colonna 6: carattere non ammesso\n  1/(S+x)\n       ^"},
  };
  for (const RefusedLine& c : cases) {
    const CommandLine line = Read(c.arguments);
    EXPECT_FALSE(line.run) << c.error;
    EXPECT_EQ(line.exit_code, 2) << c.error;
    EXPECT_TRUE(line.out.empty()) << c.error;
    if (c.error.ends_with("...")) {
      EXPECT_TRUE(line.error.starts_with(c.error.substr(0, c.error.size() - 3))) << line.error;
    } else {
      EXPECT_EQ(line.error, c.error);
    }
  }
  // "--" ends the options: what follows is a function, also "-1/(S+1)".
  const CommandLine dashes = Read({"--", "-1/(S+1)"});
  EXPECT_TRUE(dashes.run);
  EXPECT_EQ(Texts(dashes.entry_answers), (std::vector<std::string>{"1", "1", "-1", "1", "-1", "0"}));
}

// The refusal of a file name that begins with "-".
std::string Dashed(const std::string& option, const std::string& file) {
  return "l'opzione " + option + " vuole il nome di un file, non " + file +
         " (un file il cui nome comincia con \"-\" si scrive ./" + file + ")";
}

// The options that keep the graphs take their files, and leave every other
// argument to the rest of the command line, in order: the line reads as the
// rest alone does.
TEST(CommandLine, FileOptionsTakeTheirFilesAndLeaveTheRest) {
  const char* const f1 = "1/(S+1)";
  const char* const f2 = "2/(S+2)";
  const struct {
    Strings arguments;
    std::string png, csv, error;
    Strings rest;
  } cases[] = {
      {{}, "", "", "", {}},
      {{"--png", "g.png"}, "g.png", "", "", {}},
      {{"--csv=d.csv", "--png=g.png"}, "g.png", "d.csv", "", {}},
      {{f1, "--png", "./--csv", f2}, "./--csv", "", "", {f1, f2}},  // a file may look like an option
      {{f1, "--png", "--csv", f2}, "", "", Dashed("--png", "--csv"), {}},  // but not begin as one
      {{"--expand", "--csv", "d.csv", "2/S"}, "", "d.csv", "", {"--expand", "2/S"}},
      {{"--png"}, "", "", "l'opzione --png vuole il nome di un file", {}},
      {{"--csv="}, "", "", "l'opzione --csv vuole il nome di un file", {}},
      {{"--png", "a", "--png=b"}, "", "", "l'opzione --png \u00e8 data due volte", {}},
      {{"--csv", "d", "--", "--png", "x"}, "", "d", "", {"--", "--png", "x"}},  // the rest's after "--"
      {{"--pngx", "a"}, "", "", "", {"--pngx", "a"}},
  };
  for (const auto& c : cases) {
    const CommandLine line = Read(c.arguments);
    if (!c.error.empty()) {
      EXPECT_FALSE(line.run) << Shown(c.arguments);
      EXPECT_EQ(line.exit_code, ArgumentErrorExit) << Shown(c.arguments);
      EXPECT_EQ(line.error, c.error) << Shown(c.arguments);
      continue;
    }
    EXPECT_EQ(line.png, c.png) << Shown(c.arguments);
    EXPECT_EQ(line.csv, c.csv) << Shown(c.arguments);
    const CommandLine rest = Read(c.rest);
    EXPECT_EQ(line.run, rest.run) << Shown(c.arguments);
    EXPECT_EQ(line.exit_code, rest.exit_code) << Shown(c.arguments);
    EXPECT_EQ(line.out, rest.out) << Shown(c.arguments);
    EXPECT_EQ(line.error, rest.error) << Shown(c.arguments);
    EXPECT_EQ(line.entry_answers, rest.entry_answers) << Shown(c.arguments);
  }
}

enum class Outcome { Runs, Prints, Refuses };

struct ReadCase {
  Strings arguments;
  Outcome outcome;
  // Refuses: the whole error. Prints: how the output begins. Runs: the
  // entry's first answer (the count of the functions), "" for none.
  std::string said;
  std::string png = "", csv = "";
};

const char* const Unknown = " (antitrasformate --help dice come si usa)";

std::string Alone(const std::string& option, const std::string& prints, const std::string& other) {
  return "l'opzione " + option + " va data da sola: il programma scrive soltanto " + prints + ", e \"" + other +
         "\" resterebbe senza effetto";
}
const char* const Count = ": se ne possono dare una o due (antitrasformate [--expand] F1 [F2]; antitrasformate --help)";

// What each command line ends in, and which of its faults is told when it
// has several: an option without its file, or given twice, wherever it
// stands, before anything else; then the first of --help, --version and an
// unknown option; then the count of the functions, then each function.
// Every case as the terminal program has always answered it.
const std::vector<ReadCase>& ReadCases() {
  static const std::vector<ReadCase> cases = {
      {{}, Outcome::Runs, ""},
      {{"--help"}, Outcome::Prints, "Uso: antitrasformate"},
      {{"--version"}, Outcome::Prints, "antitrasformate 1.0\n"},
      {{"--png"}, Outcome::Refuses, "l'opzione --png vuole il nome di un file"},
      {{"--csv"}, Outcome::Refuses, "l'opzione --csv vuole il nome di un file"},
      {{"--png="}, Outcome::Refuses, "l'opzione --png vuole il nome di un file"},
      {{"--csv="}, Outcome::Refuses, "l'opzione --csv vuole il nome di un file"},
      {{"--png", ""}, Outcome::Refuses, "l'opzione --png vuole il nome di un file"},
      {{"--png", "g.png"}, Outcome::Runs, "", "g.png"},
      {{"--png=g.png", "--csv", "d.csv"}, Outcome::Runs, "", "g.png", "d.csv"},
      {{"--png", "g.png", "--csv", "d.csv", "1/(S+1)"}, Outcome::Runs, "1", "g.png", "d.csv"},
      {{"1/(S+1)", "--png", "a"}, Outcome::Runs, "1", "a"},
      // The same file for both is the terminal's to tell (KeptFilesRefusal).
      {{"--png", "a", "--csv", "a"}, Outcome::Runs, "", "a", "a"},
      // Twice, or a second time without its file: the first fault met.
      {{"--png", "a.png", "--png", "b.png"}, Outcome::Refuses, "l'opzione --png \u00e8 data due volte"},
      {{"--png=a", "--png=b"}, Outcome::Refuses, "l'opzione --png \u00e8 data due volte"},
      {{"--csv", "a", "--csv", "b"}, Outcome::Refuses, "l'opzione --csv \u00e8 data due volte"},
      {{"--png", "a", "--png="}, Outcome::Refuses, "l'opzione --png vuole il nome di un file"},
      {{"--png", "a", "--png"}, Outcome::Refuses, "l'opzione --png vuole il nome di un file"},
      {{"--png", "a", "--csv"}, Outcome::Refuses, "l'opzione --csv vuole il nome di un file"},
      {{"--png", "a", "--csv", "b", "--png", "c", "--csv"}, Outcome::Refuses, "l'opzione --png \u00e8 data due volte"},
      {{"--png=", "--csv"}, Outcome::Refuses, "l'opzione --png vuole il nome di un file"},
      // The file's name is the next argument; one that begins with "-" is
      // an option that has lost its file, or "-" (not standard output),
      // and is refused: such a file is written "./-name".
      {{"--png", "--expand"}, Outcome::Refuses, Dashed("--png", "--expand")},
      {{"--csv", "--png"}, Outcome::Refuses, Dashed("--csv", "--png")},
      {{"--csv", "--png=", "--png"}, Outcome::Refuses, Dashed("--csv", "--png=")},
      {{"--png", "--", "1/(S+1)"}, Outcome::Refuses, Dashed("--png", "--")},
      {{"--png", "--", "x"}, Outcome::Refuses, Dashed("--png", "--")},
      {{"--png", "(S+1)(S+2"}, Outcome::Runs, "", "(S+1)(S+2"},
      {{"--png", "-"}, Outcome::Refuses, Dashed("--png", "-")},
      {{"--png", "-h"}, Outcome::Refuses, Dashed("--png", "-h")},
      {{"--png", "--help", "--help"}, Outcome::Refuses, Dashed("--png", "--help")},
      {{"--png=a=b"}, Outcome::Runs, "", "a=b"},
      {{"--png=--"}, Outcome::Refuses, Dashed("--png", "--")},
      {{"--csv=--png"}, Outcome::Refuses, Dashed("--csv", "--png")},
      {{"--csv=-1/(S+1)", "1/(S+1)"}, Outcome::Refuses, Dashed("--csv", "-1/(S+1)")},
      {{"--png", "./--expand"}, Outcome::Runs, "", "./--expand"},
      {{"--png=./-", "--csv", "a/-"}, Outcome::Runs, "", "./-", "a/-"},
      {{"--png", "-x", "--png", "b"}, Outcome::Refuses, Dashed("--png", "-x")},
      {{"--png", "a", "--png", "-x"}, Outcome::Refuses, Dashed("--png", "-x")},  // as one without its file
      // A folder's name, by its shape: the graphs would be "lab/-2" ...
      {{"--png", "lab/"}, Outcome::Refuses, "l'opzione --png vuole il nome di un file, non di una cartella: lab/"},
      {{"--csv=/"}, Outcome::Refuses, "l'opzione --csv vuole il nome di un file, non di una cartella: /"},
      {{"--png", "."}, Outcome::Refuses, "l'opzione --png vuole il nome di un file, non di una cartella: ."},
      {{"--png", ".."}, Outcome::Refuses, "l'opzione --png vuole il nome di un file, non di una cartella: .."},
      {{"--csv", "lab/.", "1/(S+1)"}, Outcome::Refuses,
       "l'opzione --csv vuole il nome di un file, non di una cartella: lab/."},
      {{"--csv", "lab/..", "--png"}, Outcome::Refuses,
       "l'opzione --csv vuole il nome di un file, non di una cartella: lab/.."},
      {{"--png", "lab//g", "--csv", "..g"}, Outcome::Runs, "", "lab//g", "..g"},
      {{"--png", "lab/...", "--csv", "./g."}, Outcome::Runs, "", "lab/...", "./g."},
      // A missing file is told before anything else on the line.
      {{"(S+1)(S+2", "--png"}, Outcome::Refuses, "l'opzione --png vuole il nome di un file"},
      {{"--expand", "(S+1)(S+2", "--png"}, Outcome::Refuses, "l'opzione --png vuole il nome di un file"},
      {{"--expand", "S^2/(S+1)", "--png"}, Outcome::Refuses, "l'opzione --png vuole il nome di un file"},
      {{"--expand", "1/(S+1)", "--png="}, Outcome::Refuses, "l'opzione --png vuole il nome di un file"},
      {{"--help", "--png"}, Outcome::Refuses, "l'opzione --png vuole il nome di un file"},
      {{"--colours", "--png"}, Outcome::Refuses, "l'opzione --png vuole il nome di un file"},
      {{"-", "--png"}, Outcome::Refuses, "l'opzione --png vuole il nome di un file"},
      // Then the first of --help, --version and an unknown option; --help
      // and --version (-h, -v) stand alone, as nothing else would be done.
      {{"-h"}, Outcome::Prints, "Uso: antitrasformate"},
      {{"-v"}, Outcome::Prints, "antitrasformate 1.0\n"},
      {{"--png", "a", "--help"}, Outcome::Refuses, Alone("--help", "l'aiuto", "--png")},
      {{"--colours", "--png", "a"}, Outcome::Refuses, std::string("opzione sconosciuta: --colours") + Unknown},
      {{"--help", "--colours"}, Outcome::Refuses, Alone("--help", "l'aiuto", "--colours")},
      {{"--colours", "--help"}, Outcome::Refuses, std::string("opzione sconosciuta: --colours") + Unknown},
      {{"--version", "--help"}, Outcome::Refuses, Alone("--version", "la versione", "--help")},
      {{"--help", "--version"}, Outcome::Refuses, Alone("--help", "l'aiuto", "--version")},
      {{"--help", "x", "y", "z"}, Outcome::Refuses, Alone("--help", "l'aiuto", "x")},
      {{"1", "2", "3", "--help"}, Outcome::Refuses, Alone("--help", "l'aiuto", "1")},
      {{"--version", "extra"}, Outcome::Refuses, Alone("--version", "la versione", "extra")},
      {{"extra", "-v"}, Outcome::Refuses, Alone("-v", "la versione", "extra")},
      {{"-h", "-h"}, Outcome::Refuses, Alone("-h", "l'aiuto", "-h")},
      {{"--help", "--"}, Outcome::Refuses, Alone("--help", "l'aiuto", "--")},
      {{"-h", "(S+1)(S+2"}, Outcome::Refuses, Alone("-h", "l'aiuto", "(S+1)(S+2")},
      {{"-v", "--colours"}, Outcome::Refuses, Alone("-v", "la versione", "--colours")},
      {{"--help", std::string(70, 'x')}, Outcome::Refuses, Alone("--help", "l'aiuto", std::string(57, 'x') + "...")},
      {{"-h", "--png"}, Outcome::Refuses, "l'opzione --png vuole il nome di un file"},
      // "-" and a letter other than S is an option too, known or not.
      {{"-H"}, Outcome::Refuses, std::string("opzione sconosciuta: -H") + Unknown},
      {{"-hv"}, Outcome::Refuses, std::string("opzione sconosciuta: -hv") + Unknown},
      {{"-x", "1/(S+1)"}, Outcome::Refuses, std::string("opzione sconosciuta: -x") + Unknown},
      {{"1/(S+1)", "-e"}, Outcome::Refuses, std::string("opzione sconosciuta: -e") + Unknown},
      {{"--", "-h"}, Outcome::Refuses, "F1(S): errore di sintassi alla colonna 2: carattere non ammesso\n  -h\n   ^"},
      {{"--h"}, Outcome::Refuses, std::string("opzione sconosciuta: --h") + Unknown},
      // An unknown option is written back in at most 60 characters.
      {{std::string(131000, '-')}, Outcome::Refuses,
       "opzione sconosciuta: " + std::string(57, '-') + "..." + Unknown},
      {{"--" + std::string(58, 'x')}, Outcome::Refuses, "opzione sconosciuta: --" + std::string(58, 'x') + Unknown},
      {{"--" + std::string(59, 'x')}, Outcome::Refuses,
       "opzione sconosciuta: --" + std::string(55, 'x') + "..." + Unknown},
      {{"(S+1)(S+2", "--colours"}, Outcome::Refuses, std::string("opzione sconosciuta: --colours") + Unknown},
      {{"--pngx", "a"}, Outcome::Refuses, std::string("opzione sconosciuta: --pngx") + Unknown},
      {{"--PNG", "a"}, Outcome::Refuses, std::string("opzione sconosciuta: --PNG") + Unknown},
      {{"---png", "a"}, Outcome::Refuses, std::string("opzione sconosciuta: ---png") + Unknown},
      {{"--expand=1", "1/(S+1)"}, Outcome::Refuses, std::string("opzione sconosciuta: --expand=1") + Unknown},
      {{"--help=x"}, Outcome::Refuses, std::string("opzione sconosciuta: --help=x") + Unknown},
      {{"--=png"}, Outcome::Refuses, std::string("opzione sconosciuta: --=png") + Unknown},
      // Then the count of the functions, then each in order.
      {{"--expand"}, Outcome::Refuses, std::string("manca la funzione") + Count},
      {{"--png", "a", "1", "2", "3"}, Outcome::Refuses, std::string("troppe funzioni") + Count},
      {{"--expand", "1/(S+1)", "1", "2"}, Outcome::Refuses, std::string("troppe funzioni") + Count},
      {{"1/(S+1)", "(S+1)(S+2"}, Outcome::Refuses,
       "F2(S): errore di sintassi alla colonna 10: manca la \")\" che chiude la \"(\" della colonna 6\n"
       "  (S+1)(S+2\n           ^"},
      {{"(S+1)(S+2", "1/(S+1)"}, Outcome::Refuses,
       "F1(S): errore di sintassi alla colonna 10: manca la \")\" che chiude la \"(\" della colonna 6\n"
       "  (S+1)(S+2\n           ^"},
      {{"--expand", "--png", "a", "1/(S+1)"}, Outcome::Prints, "F1(S) = 1/(S+1)\n      = 1/(S + 1)\n1/(S + 1)^1\n"},
      {{"--expand", "--expand", "1/(S+1)"}, Outcome::Prints, "F1(S) = 1/(S+1)\n      = 1/(S + 1)\n1/(S + 1)^1\n"},
      // "--" ends the options: what follows is a function, whatever it
      // looks like; an argument of a single "-" is not an option.
      {{"--"}, Outcome::Runs, ""},
      {{"--", "-1/(S+1)"}, Outcome::Runs, "1"},
      {{"--", "--png"}, Outcome::Refuses,
       "F1(S): errore di sintassi alla colonna 3: carattere non ammesso\n  --png\n    ^"},
      {{"--", "--png", "a"}, Outcome::Refuses,
       "F1(S): errore di sintassi alla colonna 3: carattere non ammesso\n  --png\n    ^\n"
       "F2(S): errore di sintassi alla colonna 1: carattere non ammesso\n  a\n  ^"},
      {{"--png", "a", "--", "--png", "b"}, Outcome::Refuses,
       "F1(S): errore di sintassi alla colonna 3: carattere non ammesso\n  --png\n    ^\n"
       "F2(S): errore di sintassi alla colonna 1: carattere non ammesso\n  b\n  ^"},
      {{"--png", "x", "--", "-1/(S+1)", "--csv"}, Outcome::Refuses,
       "F2(S): errore di sintassi alla colonna 3: carattere non ammesso\n  --csv\n    ^"},
      {{"--", "--help"}, Outcome::Refuses,
       "F1(S): errore di sintassi alla colonna 3: carattere non ammesso\n  --help\n    ^"},
      {{"--", "--"}, Outcome::Refuses,
       "F1(S): errore di sintassi alla colonna 3: manca un numero, S o \"(\" alla fine\n  --\n    ^"},
      {{"-png", "a"}, Outcome::Refuses, std::string("opzione sconosciuta: -png") + Unknown},
      // A function may begin with "-": "-S", "-s", a number, "(", "-".
      {{"-s/(s^2+1)"}, Outcome::Runs, "1"},
      {{"-S/(S^2+1)", "-2/(S+1)"}, Outcome::Runs, "2"},
      {{"-(S+1)/(S+2)^2", "-.5/S"}, Outcome::Runs, "2"},
      {{"-"}, Outcome::Refuses,
       "F1(S): errore di sintassi alla colonna 2: manca un numero, S o \"(\" alla fine\n  -\n   ^"},
      {{"-x/(S+1)"}, Outcome::Refuses, std::string("opzione sconosciuta: -x/(S+1)") + Unknown},
  };
  return cases;
}

void ExpectReadAs(const ReadCase& c, const CommandLine& line) {
  const std::string shown = Shown(c.arguments);
  EXPECT_EQ(line.run, c.outcome == Outcome::Runs) << shown;
  switch (c.outcome) {
    case Outcome::Runs:
      EXPECT_EQ(line.exit_code, 0) << shown;
      EXPECT_TRUE(line.out.empty() && line.error.empty()) << shown;
      EXPECT_EQ(line.entry_answers.empty() ? "" : line.entry_answers.front().text, c.said) << shown;
      EXPECT_EQ(line.png, c.png) << shown;
      EXPECT_EQ(line.csv, c.csv) << shown;
      break;
    case Outcome::Prints:
      EXPECT_EQ(line.exit_code, 0) << shown;
      EXPECT_TRUE(line.out.starts_with(c.said)) << shown << "\n" << line.out;
      EXPECT_TRUE(line.error.empty()) << shown;
      break;
    case Outcome::Refuses:
      EXPECT_EQ(line.exit_code, ArgumentErrorExit) << shown;
      EXPECT_TRUE(line.out.empty()) << shown;
      EXPECT_EQ(line.error, c.said) << shown;
      break;
  }
}

TEST(CommandLine, WhatEndsTheReadingComesInAFixedOrder) {
  for (const ReadCase& c : ReadCases()) ExpectReadAs(c, Read(c.arguments));
}

// The page writes no files: an option that names one is refused as soon as
// it is met, with the page's way of saving instead. Every other command
// line reads in the page as in the terminal.
TEST(CommandLine, ThePageRefusesTheOptionsThatWriteFiles) {
  const std::string png =
      "l'opzione --png non vale nella pagina: la pagina non scrive file (il grafico si salva con "
      "\u00abSalva grafico\u00bb)";
  const std::string csv =
      "l'opzione --csv non vale nella pagina: la pagina non scrive file (i dati si salvano con \u00abSalva dati\u00bb)";
  const ReadCase cases[] = {
      {{"--png", "g.png"}, Outcome::Refuses, png},
      {{"--png=g.png", "1/(S+1)"}, Outcome::Refuses, png},
      {{"--png"}, Outcome::Refuses, png},
      {{"--csv", "d.csv"}, Outcome::Refuses, csv},
      {{"--csv="}, Outcome::Refuses, csv},
      {{"--help", "--csv=d.csv"}, Outcome::Refuses, csv},
      {{"--colours", "--png", "g.png"}, Outcome::Refuses, png},
      {{"(S+1)(S+2", "--csv", "a", "--png", "b"}, Outcome::Refuses, csv},
      {{"--expand", "1/(S+1)", "--png", "g.png"}, Outcome::Refuses, png},
      {{"--", "--png"}, Outcome::Refuses,
       "F1(S): errore di sintassi alla colonna 3: carattere non ammesso\n  --png\n    ^"},
      {{"--pngx"}, Outcome::Refuses, std::string("opzione sconosciuta: --pngx") + Unknown},
  };
  for (const ReadCase& c : cases) ExpectReadAs(c, Read(c.arguments, Edition::Page));
  // The buttons the messages name are the page's.
  std::ifstream page(std::string(ANTI_SOURCE_DIR) + "/web/index.html");
  const std::string html((std::istreambuf_iterator<char>(page)), std::istreambuf_iterator<char>());
  for (const char* button : {">Salva grafico</button>", ">Salva dati</button>"}) {
    EXPECT_NE(html.find(button), std::string::npos) << button;
  }
  int same = 0;
  for (const ReadCase& c : ReadCases()) {
    bool names_a_file = false;
    for (const std::string& a : c.arguments) {
      if (a == "--") break;
      names_a_file = names_a_file || a.starts_with("--png") || a.starts_with("--csv");
    }
    if (names_a_file) continue;
    ExpectReadAs(c, Read(c.arguments, Edition::Page));
    ++same;
  }
  EXPECT_GT(same, 20);
}

// What a refusal writes back of an argument: at most 60 characters, a
// UTF-8 sequence counted as one and never cut.
TEST(CommandLine, ArgumentsAreWrittenBackInAtMost60Characters) {
  auto times = [](int n, const std::string& text) {
    std::string all;
    for (int i = 0; i < n; ++i) all += text;
    return all;
  };
  const std::pair<std::string, std::string> cases[] = {
      {"", ""},
      {"--colours", "--colours"},
      {times(60, "x"), times(60, "x")},
      {times(61, "x"), times(57, "x") + "..."},
      {times(131000, "x"), times(57, "x") + "..."},
      {times(60, "\u00e8"), times(60, "\u00e8")},
      {times(61, "\u00e8"), times(57, "\u00e8") + "..."},
      {"x" + times(70, "\u20ac"), "x" + times(56, "\u20ac") + "..."},
      {times(56, "x") + "\U0001F600\U0001F600\U0001F600\U0001F600\U0001F600",
       times(56, "x") + "\U0001F600..."},
      {times(61, "\xff"), times(57, "\xff") + "..."},  // bytes that are no UTF-8: one a character
  };
  for (const auto& [argument, echoed] : cases) EXPECT_EQ(Echoed(argument), echoed) << argument.size();
}

// The files of --png and --csv on the file system, before the terminal's
// program starts: a folder, and two names whose graphs would share a file,
// however the names are written or linked.
TEST(KeptFilesRefusal, FoldersAndFilesSharedByBothOptionsAreRefused) {
  namespace fs = std::filesystem;
  testing_support::TemporaryFolder folder;
  const std::string here = folder.path();
  testing_support::InResourceFolder in(here.c_str());
  fs::create_directory("lab");
  folder.Write("esiste.png", "un grafico");
  fs::create_symlink("esiste.png", "link.png");
  fs::create_hard_link("esiste.png", "hard.png");
  fs::create_symlink("nuovo.csv", "dangling");  // to a file not yet made
  fs::create_symlink("dangling", "dangling2");
  fs::create_symlink("lab", "sub");
  fs::create_symlink("g-2.csv", "later");
  fs::create_symlink(here + "/lab/dati-4.csv", "lab/far.png");
  const std::string same = "le opzioni --png e --csv nominano lo stesso file (";
  const std::string whose = ": ognuna ne vuole uno suo";
  auto overlap = [](const std::string& png, const std::string& csv, int a, int b) {
    return "le opzioni --png e --csv nominano file che si sovrappongono (" + png + " e " + csv + "): il grafico " +
           std::to_string(a) + " di --png andrebbe nel file del grafico " + std::to_string(b) + " di --csv";
  };
  const struct {
    std::string png, csv, refusal;
  } cases[] = {
      {"", "", ""},
      {"g.png", "", ""},
      {"", "d.csv", ""},
      {"g.png", "d.csv", ""},
      {"x", "x", same + "x)" + whose},
      {"esiste.png", "esiste.png", same + "esiste.png)" + whose},
      {"x", "./x", same + "x e ./x)" + whose},
      {"a/../x", "x", same + "a/../x e x)" + whose},
      {"lab/../x", "x", same + "lab/../x e x)" + whose},
      {"sub/../x", "x", same + "sub/../x e x)" + whose},
      {here + "/x", "x", same + here + "/x e x)" + whose},
      {"lab//x", "lab/./x", same + "lab//x e lab/./x)" + whose},
      {"esiste.png", "link.png", same + "esiste.png e link.png)" + whose},
      {"link.png", "hard.png", same + "link.png e hard.png)" + whose},
      {"nuovo.csv", "dangling", same + "nuovo.csv e dangling)" + whose},
      {"dangling2", "./nuovo.csv", same + "dangling2 e ./nuovo.csv)" + whose},
      {"sub/g", "lab/g", same + "sub/g e lab/g)" + whose},
      {"g", "g-2", overlap("g", "g-2", 2, 1)},
      {"g.png", "g-2.png", overlap("g.png", "g-2.png", 2, 1)},
      {"./g-2", "g", overlap("./g-2", "g", 1, 2)},
      {"sub/g.png", "lab/g-3.png", overlap("sub/g.png", "lab/g-3.png", 3, 1)},
      {"later", "g.csv", overlap("later", "g.csv", 1, 2)},
      {"lab/dati.csv", "sub/far.png", overlap("lab/dati.csv", "sub/far.png", 4, 1)},
      {"dati.csv", "sub/far.png", ""},
      {"g.png", "g.csv", ""},
      {"g", "g-2.png", ""},
      {"g", "g-1", ""},
      {"lab/g", "g-2", ""},
      {"x", "lab/x", ""},
      {"later", "g-2.png", ""},  // later's own second graph is later-2
      {"lab", "x", "l'opzione --png vuole il nome di un file, non di una cartella: lab"},
      {"x", "sub", "l'opzione --csv vuole il nome di un file, non di una cartella: sub"},
      {"", here, "l'opzione --csv vuole il nome di un file, non di una cartella: " + here},
      {"lab", "lab", "l'opzione --png vuole il nome di un file, non di una cartella: lab"},
  };
  for (const auto& c : cases) EXPECT_EQ(KeptFilesRefusal(c.png, c.csv), c.refusal) << c.png << " and " << c.csv;
  // Nothing was made, nothing removed.
  std::vector<std::string> names;
  for (const fs::directory_entry& entry : fs::directory_iterator(".")) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (Strings{"dangling", "dangling2", "esiste.png", "hard.png", "lab", "later", "link.png", "sub"}));
}

TEST(ShortestRealText, FewestDigitsThatReadBackExactly) {
  const std::pair<Real, const char*> cases[] = {
      {0, "0"},          {-0.0, "0"},        {1.5, "1.5"},
      {-2, "-2"},        {0.1, "0.1"},       {1e-7, "1e-7"},
      {-0.001, "-1e-3"}, {-0.25, "-0.25"}, {1.0 / 3, "0.3333333333333333"}, {123456789012.0, "123456789012"},
      {1e20, "1e20"},    {1.7e38, "1.7e38"}, {RealMin, "2.938735877055719e-39"},
      {2.5e-5, "2.5e-5"}, {1.000001, "1.000001"}, {RealMax, "1.7014118346031449e38"},
  };
  for (const auto& [value, text] : cases) EXPECT_EQ(ShortestRealText(value), text) << text;
  // Any value within the range of Real comes back from its text, which the
  // entry's fields take whole.
  std::mt19937_64 random(7);
  std::uniform_real_distribution<double> exponent(-38.5, 38.2);
  for (int i = 0; i < 20000; ++i) {
    const Real value = (i % 2 == 0 ? 1 : -1) * std::pow(10.0, exponent(random));
    const std::string text = ShortestRealText(value);
    Real back = 0;
    ASSERT_TRUE(ParseReal(text, back)) << text;
    EXPECT_EQ(back, value) << text;
    EXPECT_LE(text.size(), 24u) << text;
  }
}

TEST(PlainRealText, FewestDigitsWrittenPlainlyUnlessMuchLonger) {
  const std::pair<Real, const char*> cases[] = {
      {0, "0"},
      {-0.0, "0"},
      {30, "30"},
      {250, "250"},
      {-20, "-20"},
      {10, "10"},
      {1000, "1000"},          // as long as 1e3, one more than it at most
      {10000, "1e4"},          // two more
      {120000, "120000"},      // one more than 1.2e5
      {1200000, "1.2e6"},      // two more
      {0.001, "0.001"},        // one more than 1e-3
      {0.0001, "1e-4"},        // two more
      {-0.00015, "-0.00015"},  // one more than -1.5e-4
      {0.5, "0.5"},
      {-0.25, "-0.25"},
      {1.000001, "1.000001"},
      {1.0 / 3, "0.3333333333333333"},
      {5.952380952380953e-4, "0.0005952380952380953"},
      {123456789012.0, "123456789012"},
      {1e12, "1e12"},
      {3e24, "3e24"},
      {1e-12, "1e-12"},
      {-1.3778659611992946e-6, "-1.3778659611992946e-6"},
      {RealMin, "2.938735877055719e-39"},
      {RealMax, "1.7014118346031449e38"},
  };
  for (const auto& [value, text] : cases) EXPECT_EQ(PlainRealText(value), text) << text;
  // Every value within the range of Real comes back from its text, which is
  // never more than one character longer than the shortest.
  std::mt19937_64 random(11);
  std::uniform_real_distribution<double> exponent(-38.5, 38.2);
  for (int i = 0; i < 20000; ++i) {
    Real value = (i % 2 == 0 ? 1 : -1) * std::pow(10.0, exponent(random));
    if (i % 4 == 1) value = std::round(value * 1e3) / 1e3;  // short numbers too
    if (value == 0) continue;
    const std::string text = PlainRealText(value);
    Real back = 0;
    ASSERT_TRUE(ParseReal(text, back)) << text;
    EXPECT_EQ(back, value) << text;
    EXPECT_LE(text.size(), ShortestRealText(value).size() + 1) << text;
  }
}

// The lines the entry is given, typed by a student, and queued: the same
// screen, the same store.
TEST(EntryFromTheCommandLine, QueuedLinesFillTheEntryAsTypedLinesDo) {
  const CommandLine line = Read({"(S + 3)/((S + 1)(S^2 + 2S + 5))", "1/((S+1)^2 (S+1.000001) (S^2+1)^2)"});
  ASSERT_TRUE(line.run);
  auto& typed = testing_support::FreshConsole();
  for (const TypedLine& answer : line.entry_answers) typed.TypeLine(answer.text);
  EnterFunctions();
  const platform::Screen typed_screen = platform::Run().screen;
  const FunctionStoreRecord typed_store = FunctionStore;
  EXPECT_FALSE(typed.exhausted);

  auto& queued = testing_support::FreshConsole();
  QueueTypedLines(line.entry_answers);
  EnterFunctions();
  EXPECT_TRUE(queued.prompts.empty());  // no key was awaited
  EXPECT_EQ(testing_support::ScreenText(platform::Run().screen), testing_support::ScreenText(typed_screen));
  EXPECT_EQ(platform::Run().screen.cells, typed_screen.cells);
  // Each answer was shown as it stood.
  EXPECT_EQ(queued.shown.size(), line.entry_answers.size());
  for (int s = 1; s <= 2; ++s) {
    ASSERT_EQ(FunctionStore.NumRealPoles[static_cast<std::size_t>(s)],
              typed_store.NumRealPoles[static_cast<std::size_t>(s)]);
    for (int j = 1; j <= FunctionStore.NumRealPoles[static_cast<std::size_t>(s)]; ++j) {
      EXPECT_EQ(FunctionStore.Pole(j, s), typed_store.Pole(j, s));
      EXPECT_EQ(FunctionStore.Residue(j, s), typed_store.Residue(j, s));
      EXPECT_EQ(FunctionStore.PoleMult(j, s), typed_store.PoleMult(j, s));
    }
  }
  // The store holds the expansion's very Reals: -1.000001 and its residue 1e12.
  EXPECT_EQ(FunctionStore.NumFunctions, 2);
  EXPECT_EQ(FunctionStore.Pole(1, 2), -1.000001);
  // 1/((p+1)^2 (p^2+1)^2) at p = -1.000001: 1/(1e-12 (1.000001^2 + 1)^2).
  const long double square = 1.000001L * 1.000001L + 1;
  EXPECT_NEAR(FunctionStore.Residue(1, 2), 1 / (1e-12L * square * square), 1e-9 * 2.5e11);
  // Beside them, the expansion's exact values, which the typed texts only
  // round: the pole -1.000001 and its residue to 100 digits, where the text
  // typed for the residue holds 17.
  EXPECT_LT(abs(FunctionStore.ExactPole(1, 2) - ExactOfTypedText("-1.000001")), Exact("1e-95"));
  const Exact residue = Exact("1e12") / pow(Exact("2.000002000001"), 2);
  EXPECT_LT(abs(FunctionStore.ExactResidue(1, 2) - residue), residue * Exact("1e-60"));
  EXPECT_GT(abs(Exact(FunctionStore.Residue(1, 2)) - residue), residue * Exact("1e-30"));
  // The student's typed texts mean their decimals.
  EXPECT_EQ(typed_store.ExactResidue(1, 2), ExactOfTypedText(ShortestRealText(typed_store.Residue(1, 2))));
}

bool Has(const std::string& row, const char* text) { return row.find(text) != std::string::npos; }

// A keyboard that answers from the row the cursor stands on.
class PromptIo final : public platform::Io {
 public:
  using Answer = std::function<const char*(const std::string& row)>;
  explicit PromptIo(Answer answer) : answer_(std::move(answer)) {}
  platform::Key WaitKey(const platform::Screen& screen, const platform::Picture* picture) override {
    if (keys_.empty()) {
      const char* line = picture != nullptr ? "" : answer_(testing_support::RowString(screen, screen.row));
      if (line == nullptr || ++lines_ > 200) return platform::Key{platform::KeyKind::EndOfInput, 0};
      for (const char* c = line; *c != '\0'; ++c) {
        keys_.push_back(platform::Key{platform::KeyKind::Character, static_cast<std::uint8_t>(*c)});
      }
      keys_.push_back(platform::Key{platform::KeyKind::Enter, 0});
    }
    const platform::Key key = keys_.front();
    keys_.pop_front();
    return key;
  }
  void Finish(const platform::Screen&) override {}

 private:
  Answer answer_;
  std::deque<platform::Key> keys_;
  int lines_ = 0;
};

// The introduction first, closed by the student; the entry from the
// command line; a new cycle ("S") is the student's again.
TEST(EntryFromTheCommandLine, OnlyTheFirstCycleAfterItsIntroduction) {
  testing_support::InResourceFolder folder;
  const CommandLine line = Read({"2/(S+4)"});
  int intros = 0;
  int entry_prompts = 0;
  int closings = 0;
  std::vector<Real> poles_at_interval;
  PromptIo io([&](const std::string& row) -> const char* {
    if (Has(row, "Premi il tasto di INVIO")) {
      ++intros;
      return "";
    }
    if (Has(row, "Premi il tasto")) return "";
    if (Has(row, "Quante funzioni")) {
      ++entry_prompts;
      return "1";
    }
    if (Has(row, "Quanti poli reali")) return "1";
    if (Has(row, "Residuo :")) return "3";
    if (Has(row, "Molt")) return "1";
    if (Has(row, "polo reale")) return "-7";
    if (Has(row, "Quanti trinomi")) return "0";
    if (Has(row, "Istante finale")) {
      poles_at_interval.push_back(FunctionStore.Pole(1, 1));
      return "1";
    }
    if (Has(row, "Vuoi modificare")) return "N";
    if (Has(row, "Vuoi continuare")) return ++closings == 1 ? "S" : "N";
    ADD_FAILURE() << "unexpected prompt row: " << row;
    return nullptr;
  });
  platform::StartRun(io);
  const platform::ProgramExit end = RunProgram(line.entry_answers);
  EXPECT_EQ(end.code, 0);
  EXPECT_EQ(intros, 2);
  EXPECT_EQ(entry_prompts, 1);  // the second cycle's only
  EXPECT_EQ(poles_at_interval, (std::vector<Real>{-4, -7}));
}

}  // namespace
