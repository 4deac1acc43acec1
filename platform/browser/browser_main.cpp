// antitrasformate in a web page: the same program, with the page as its
// screen and keyboard.
#include "dialogue/main_loop.hpp"
#include "platform/browser/browser_io.hpp"
#include "platform/run_state.hpp"

int main() {
  platform::StartRun(platform::StartBrowser());
  const platform::ProgramExit end = RunProgram();
  platform::EndBrowser(platform::Run().screen, end);
  return end.code;
}
