// antitrasformate: partial fractions in, time-domain formulas and graphs out.
#include <cstdio>
#include <string>
#include <vector>

#include "dialogue/graph_file_options.hpp"
#include "dialogue/kept_graphs.hpp"
#include "dialogue/main_loop.hpp"
#include "platform/io.hpp"
#include "platform/resource_places.hpp"
#include "platform/run_state.hpp"
#include "platform/signals.hpp"
#include "platform/terminal.hpp"

int main(int argc, char** argv) {
  std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
  KeptGraphFiles kept;
  std::string error;
  if (TakeGraphFileOptions(arguments, kept, error) && !arguments.empty()) error = "unknown argument " + arguments[0];
  if (!error.empty()) {
    std::fprintf(stderr, "antitrasformate: %s\n", error.c_str());
    return 2;
  }
  KeepGraphsIn(kept);
  platform::Io* io = platform::StartTerminal();
  if (io == nullptr) return 1;  // StartTerminal has said why
  platform::StartRun(*io);
  platform::ProgramExit end = RunProgram();
  platform::EndTerminal(platform::Run().screen);
  // A write to standard output that failed, also the last one, ends the
  // run with exit code 1 (a closed pipe without a word).
  if (const auto failure = platform::OutputFailure()) end = *failure;
  for (const std::string& note : platform::NotesForTheEnd()) std::fprintf(stderr, "antitrasformate: %s\n", note.c_str());
  // A graph that could not be kept makes the run a failure too.
  for (const std::string& why : KeptGraphFailures()) std::fprintf(stderr, "antitrasformate: %s\n", why.c_str());
  if (!KeptGraphFailures().empty() && end.code == 0) end.code = 1;
  // Once the terminal is back as it was, where the line can be read.
  if (!end.why.empty()) std::fprintf(stderr, "antitrasformate: %s\n", end.why.c_str());
  return end.code;
}
