// antitrasformate in a web page: the same program, with the page as its
// screen and keyboard.
#include <exception>
#include <new>
#include <string>

#include "dialogue/main_loop.hpp"
#include "platform/browser_io.hpp"
#include "platform/run_state.hpp"

int main() {
  platform::StartRun(platform::StartBrowser());
  platform::ProgramExit end{0};
  // Nothing may escape into the page, which would be left with a program
  // that neither runs nor has ended: a failure ends the run, with its
  // reason, as an abort would end the terminal program.
  try {
    end = RunProgram();
  } catch (const std::bad_alloc&) {
    end = platform::ProgramExit{134, "memoria esaurita"};
  } catch (const std::exception& error) {
    end = platform::ProgramExit{134, std::string("errore interno: ") + error.what()};
  }
  platform::EndBrowser(platform::Run().screen, end);
  return end.code;
}
