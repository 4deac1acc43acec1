// antitrasformate in a web page: the same program, with the page as its
// screen and keyboard. The page passes the command line as the module's
// `arguments`; output of --expand, --help and --version goes to the page's
// print, messages to its printErr. The page writes no files: --png and
// --csv are refused, with the page's own ways of saving them as the reason.
#include <cstdio>
#include <exception>
#include <new>
#include <string>
#include <utility>

#include "app/command_line.hpp"
#include "app/main_loop.hpp"
#include "platform/browser/browser_io.hpp"
#include "platform/run_state.hpp"

namespace {

// Nothing may escape into the page, which would be left with a program that
// neither runs nor has ended: a failure ends the run, with its reason, as an
// abort would end the terminal program.
template <typename Work>
platform::ProgramExit Guarded(Work work) {
  try {
    return work();
  } catch (const std::bad_alloc&) {
    return platform::ProgramExit{134, "memoria esaurita"};
  } catch (const std::exception& error) {
    return platform::ProgramExit{134, std::string("errore interno: ") + error.what()};
  }
}

}  // namespace

int main(int argc, char** argv) {
  CommandLine command;
  const platform::ProgramExit refused = Guarded([&] {
    command = ReadCommandLine(argc, argv, Edition::Page);
    return platform::ProgramExit{command.exit_code, command.error};
  });
  if (refused.code != 0 || !command.run) {
    std::fputs(command.out.c_str(), stdout);
    std::fflush(stdout);
    if (!refused.why.empty()) std::fprintf(stderr, "antitrasformate: %s\n", refused.why.c_str());
    platform::EndBrowserUnstarted(refused);
    return refused.code;
  }
  platform::StartRun(platform::StartBrowser());
  // The page's "Salva dati" asks for the samples of the graph on show.
  platform::Run().kept.offer_samples = true;
  const CheckedFunctions check{std::move(command.check_texts), std::move(command.check_terms)};
  const platform::ProgramExit end =
      Guarded([&] { return RunProgram(std::move(command.entry_answers), check); });
  platform::EndBrowser(platform::Run().screen, end);
  return end.code;
}
