// antitrasformate: partial fractions in, time-domain formulas and graphs out.
#include <cerrno>
#include <cstdio>
#include <exception>
#include <new>
#include <string>
#include <utility>

#include "app/command_line.hpp"
#include "app/file_name_checks.hpp"
#include "app/main_loop.hpp"
#include "platform/io.hpp"
#include "platform/run_state.hpp"
#include "platform/terminal/signals.hpp"
#include "platform/terminal/terminal.hpp"
#include "platform/terminal/terminal_output.hpp"

int main(int argc, char** argv) {
  // The whole command line is judged before the terminal is touched.
  CommandLine command;
  try {
    command = ReadCommandLine(argc, argv);
  } catch (const std::bad_alloc&) {
    std::fputs("antitrasformate: memoria esaurita\n", stderr);
    return 134;
  } catch (const std::exception& error) {
    // A failure the reading did not foresee ends the program as an abort
    // would, with its reason, but never without a word.
    std::fprintf(stderr, "antitrasformate: errore interno: %s\n", error.what());
    return 134;
  }
  if (!command.run) {
    errno = 0;
    const bool written = std::fputs(command.out.c_str(), stdout) >= 0 && std::fflush(stdout) == 0;
    const int error = errno;
    if (!command.error.empty()) std::fprintf(stderr, "antitrasformate: %s\n", command.error.c_str());
    if (!written && command.exit_code == 0) {
      // As a failed write ends a run: why on standard error, or nothing
      // for a closed pipe.
      const platform::ProgramExit failure = platform::OutputFailureFor(error);
      if (!failure.why.empty()) std::fprintf(stderr, "antitrasformate: %s\n", failure.why.c_str());
      return failure.code;
    }
    return command.exit_code;
  }
  // What only the file system can tell of the files to keep, still before
  // the terminal.
  if (const std::string why = KeptFilesRefusal(command.png, command.csv); !why.empty()) {
    std::fprintf(stderr, "antitrasformate: %s\n", why.c_str());
    return ArgumentErrorExit;
  }
  platform::Io* io = platform::StartTerminal();
  if (io == nullptr) return 1;  // StartTerminal has said why
  platform::StartRun(*io);
  platform::RunState& run = platform::Run();
  run.kept.png = command.png;
  run.kept.csv = command.csv;
  const CheckedFunctions check{std::move(command.check_texts), std::move(command.check_terms)};
  platform::ProgramExit end = RunProgram(std::move(command.entry_answers), check);
  platform::EndTerminal(run.screen);
  // A write to standard output that failed, also the last one, ends the
  // run with exit code 1 (a closed pipe without a word).
  if (const auto failure = platform::OutputFailure()) end = *failure;
  // Once the terminal is back as it was, where the lines can be read: what
  // the run did without, the graphs that could not be kept (which make the
  // run a failure too), and why it ended.
  for (const std::string& note : run.notes) std::fprintf(stderr, "antitrasformate: %s\n", note.c_str());
  for (const std::string& why : run.kept.failures) std::fprintf(stderr, "antitrasformate: %s\n", why.c_str());
  if (!run.kept.failures.empty() && end.code == 0) end.code = 1;
  if (!end.why.empty()) std::fprintf(stderr, "antitrasformate: %s\n", end.why.c_str());
  return end.code;
}
