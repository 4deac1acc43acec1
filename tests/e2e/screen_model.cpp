// screen_model [ARGUMENTS] < keys
//
// The program's own screens for a script of answers, for the end-to-end
// tests to compare the real binary's terminal with. Runs the program
// natively on the lines of standard input (code page 437 bytes, one answer a
// line, typed key by key and ended with Enter) with the tests' scripted
// console, and writes to standard output the screen as it stood before the
// first key of every line, then the screen the program ended on:
//
//   screen N text|graph COLUMN ROW     N from 1 ("end" for the last); the cursor
//   25 lines                           the rows as UTF-8, trailing blanks cut
//   25 lines                           each cell's attribute, 80 x 2 hex digits
//
// The arguments are the program's command line (the functions given, or
// --check and its functions); one that ends the reading before the run
// ends the model with its exit code. Run it in the folder of the display
// driver and the font. The exit code is the program's.
#include <cstdio>
#include <iostream>
#include <string>
#include <utility>

#include "app/command_line.hpp"
#include "app/main_loop.hpp"
#include "platform/run_state.hpp"
#include "platform/text/cp437.hpp"
#include "platform/text/screen.hpp"
#include "tests/support/scripted_io.hpp"

namespace {

void WriteScreen(const std::string& name, bool graph, const platform::Screen& screen) {
  std::printf("screen %s %s %d %d\n", name.c_str(), graph ? "graph" : "text", screen.column, screen.row);
  for (int row = 1; row <= platform::ScreenRows; ++row) {
    std::printf("%s\n", platform::Cp437ToUtf8(testing_support::RowString(screen, row)).c_str());
  }
  for (int row = 1; row <= platform::ScreenRows; ++row) {
    for (int column = 1; column <= platform::ScreenColumns; ++column) std::printf("%02x", screen.At(column, row).attr);
    std::printf("\n");
  }
}

}  // namespace

int main(int argc, char** argv) {
  CommandLine command = ReadCommandLine(argc, argv);
  if (!command.run) return command.exit_code;
  testing_support::ScriptedIo& io = testing_support::FreshConsole();
  std::string line;
  while (std::getline(std::cin, line)) io.TypeLine(line);
  const CheckedFunctions check{std::move(command.check_texts), std::move(command.check_terms)};
  const int code = RunProgram(std::move(command.entry_answers), check).code;
  for (std::size_t n = 0; n < io.prompts.size(); ++n) {
    WriteScreen(std::to_string(n + 1), io.prompts_with_picture[n], io.prompts[n]);
  }
  WriteScreen("end", false, platform::Run().screen);
  return code;
}
