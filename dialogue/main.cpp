// antitrasformate: partial fractions in, time-domain formulas and graphs out.
#include "dialogue/main_loop.hpp"
#include "platform/io.hpp"
#include "platform/run_state.hpp"
#include "platform/terminal.hpp"

int main() {
  platform::Io* io = platform::StartTerminal();
  if (io == nullptr) return 1;  // StartTerminal has said why
  platform::StartRun(*io);
  int code = 0;
  try {
    RunMainLoop();
  } catch (const platform::ProgramExit& exit) {
    code = exit.code;
  }
  platform::EndTerminal(platform::Run().screen);
  return code;
}
