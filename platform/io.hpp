// What the dialogues need of a keyboard and a display, and the one console
// session of the run.
//
// The console services keep the text screen as a Screen model and ask an Io
// for keys. An Io shows the model (or, while graphics mode lasts, the active
// framebuffer) each time it is about to wait, so the screen is drawn only at
// the points where the program blocks.
#pragma once

#include <cstdint>

#include "platform/screen.hpp"

namespace platform {

enum class KeyKind : std::uint8_t {
  Character,   // ch holds the code page 437 byte
  Enter,
  Backspace,
  Escape,      // a lone Esc: clears the line being typed
  Break,       // Ctrl-C, or SIGINT: Ctrl-Break
  EndOfInput,  // standard input closed
};

struct Key {
  KeyKind kind = KeyKind::Character;
  std::uint8_t ch = 0;
  bool operator==(const Key&) const = default;
};

class Io {
 public:
  virtual ~Io() = default;
  // Show the screen (or the active graph), then block until the next key.
  virtual Key WaitKey(const Screen& screen) = 0;
  // Show the screen one last time before the program ends.
  virtual void Finish(const Screen& screen) = 0;
};

// Thrown to end the program from anywhere below main, which shows the last
// screen, restores the terminal and returns the code.
struct ProgramExit {
  int code;
};

// The run's text screen and the Io that shows it and reads the keyboard.
Screen& ConsoleScreen();
Io& ConsoleIo();
void SetConsoleIo(Io& io);

}  // namespace platform
