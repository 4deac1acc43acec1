// antitrasformate in a web page: the same program, with the page as its
// screen and keyboard. The page passes the command line as the module's
// `arguments`; output of --expand, --help and --version goes to the page's
// print, messages to its printErr.
#include <cstdio>
#include <utility>

#include "dialogue/arguments.hpp"
#include "dialogue/main_loop.hpp"
#include "platform/browser/browser_io.hpp"
#include "platform/run_state.hpp"

int main(int argc, char** argv) {
  CommandLine command = ReadCommandLine(argc, argv);
  if (!command.run) {
    std::fputs(command.out.c_str(), stdout);
    std::fflush(stdout);
    if (!command.error.empty()) std::fprintf(stderr, "antitrasformate: %s\n", command.error.c_str());
    platform::EndBrowserUnstarted(platform::ProgramExit{command.exit_code, command.error});
    return command.exit_code;
  }
  platform::StartRun(platform::StartBrowser());
  // The page's "Salva dati" asks for the samples of the graph on show.
  platform::Run().kept.offer_samples = true;
  const platform::ProgramExit end = RunProgram(std::move(command.entry_answers));
  platform::EndBrowser(platform::Run().screen, end);
  return end.code;
}
