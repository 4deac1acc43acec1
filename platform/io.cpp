/*
 * Holds the process-wide screen and a borrowed Io, which must outlive its use; ConsoleIo throws
 * until SetConsoleIo has run.
 */
#include "platform/io.hpp"

#include <stdexcept>

namespace platform {

namespace {

Screen console_screen;
Io* console_io = nullptr;

}  // namespace

Screen& ConsoleScreen() { return console_screen; }

Io& ConsoleIo() {
  if (console_io == nullptr) throw std::logic_error("console used before an Io was set");
  return *console_io;
}

void SetConsoleIo(Io& io) { console_io = &io; }

}  // namespace platform
