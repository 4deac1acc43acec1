// The command line, read once and whole, the same in the terminal and in
// the browser:
//
//   antitrasformate                     the program as always
//   antitrasformate F1 [F2]             the same, with the entry answered
//                                       from the partial fractions of F1(S)
//                                       (and F2(S)) once the introduction
//                                       is closed
//   antitrasformate --expand F1 [F2]    the partial fractions, printed
//   antitrasformate --steps F1 [F2]     the worked solution, printed (in
//                                       the page as MathML)
//   antitrasformate --check F1 [F2]     the program as always, the entry
//                                       typed by the student, then the
//                                       check of the fractions typed
//                                       against F1(S) (and F2(S))
//   antitrasformate --help | --version  (also -h, -v), alone on the line
//   --png FILE, --csv FILE              (also --png=FILE) every graph shown
//                                       kept as a picture, its samples as CSV
//   --                                  what follows is a function, also
//                                       when it begins with "--"
//
// Whatever cannot be drawn (a syntax error, an improper fraction, too many
// terms, a value beyond the range of Real, ...) is refused before anything
// starts, with an Italian message and exit code 2. What ends the reading
// comes in a fixed order: first, wherever it stands, an option without its
// file (or with an empty one, one that begins with "-", or a folder's name
// by its shape: "lab/", "."), an option given twice, or one the edition
// does not serve; then the first of --help, --version (either with any
// other argument is refused: it would be left without effect) and an
// unknown option (an argument that begins with "--", or with "-" and a
// letter other than S: "-s/(s^2+1)" is a function); then the count of the
// functions, and the refusals of the functions, each of them, in order. What only the file system can tell of the files, the terminal
// asks before it starts (app/file_name_checks.hpp).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "dialogue/console.hpp"
#include "expansion/partial_fractions.hpp"
#include "expansion/term_lines.hpp"

inline constexpr int ArgumentErrorExit = 2;

// Which program reads the command line: the terminal's serves every
// option; the page writes no files, so it refuses --png and --csv, saying
// which of its buttons saves them instead.
enum class Edition { Terminal, Page };

struct CommandLine {
  // Start the program (with entry_answers, when there are any); otherwise
  // end at once with exit_code after writing `out` to standard output and
  // `error` to standard error.
  bool run = true;
  int exit_code = 0;
  std::string out;
  // Without the program's name; lines separated by '\n', no final one. Its
  // first line begins with "F1(S): " or "F2(S): " when it is about one of
  // the functions; when both are refused, F1(S)'s lines come first, then
  // F2(S)'s, beginning "F2(S): ".
  std::string error;
  std::vector<TypedLine> entry_answers;
  // The options, as given.
  bool expand = false;
  bool steps = false;
  bool check = false;
  // With --check: the functions as given, and their partial fractions.
  std::vector<std::string> check_texts;
  std::vector<expansion::Expansion> check_terms;
  std::string png;  // --png FILE; "" = no picture kept
  std::string csv;  // --csv FILE; "" = no samples kept
};

// argv[0] is the program's name, which is not read.
CommandLine ReadCommandLine(int argc, const char* const* argv, Edition edition = Edition::Terminal);

// An argument as a refusal repeats it: whole when it has at most
// EchoedCharacters characters, else its first ones and "...", as many in
// all (an option of a hundred thousand characters is not written back).
inline constexpr std::size_t EchoedCharacters = 60;
std::string Echoed(std::string_view argument);

// The refusal of a folder named where `option` wants a file.
std::string FolderRefusal(const std::string& option, std::string_view folder);

// The lines the entry dialogue is to be typed, for these functions (one or
// two): the number of functions, then for each the count of real-pole
// terms and pole, multiplicity, residue of each, the count of trinomials and
// M, N, multiplicity, B, C of each. Every number in the shortest text that
// the entry reads back to the same Real, with the expansion's exact value
// beside it.
std::vector<TypedLine> EntryAnswers(const std::vector<expansion::Expansion>& functions);

// The terms as --expand prints them (expansion/term_lines.hpp).
using expansion::TermLines;
