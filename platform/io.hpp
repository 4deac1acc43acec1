// What the dialogues need of a keyboard and a display.
//
// The console services keep the text screen as a Screen model and ask an Io
// for keys. At every wait they hand the Io what to show: the screen, and
// while graphics mode lasts the picture. The Io shows it each time it is
// about to wait, so the screen is drawn only where the program blocks.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/raster/picture.hpp"
#include "platform/text/screen.hpp"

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
  // Show the screen, or the picture when there is one (nullptr in text
  // mode), then block until the next key.
  virtual Key WaitKey(const Screen& screen, const Picture* picture) = 0;
  // Show the screen (or the picture) now, without waiting: before long work,
  // so that what the screen says meanwhile is seen. An Io that shows only
  // at its waits (a transcript) does nothing.
  virtual void Show(const Screen&, const Picture*) {}
  // Show the screen one last time before the program ends.
  virtual void Finish(const Screen& screen) = 0;
  // Keep the graph on show (--png FILE, --csv FILE): write the picture,
  // drawn at 1280 x 960, as a PNG file named `png`, and `samples` to the
  // file named `csv` (an empty name: not that file). Returns why each write
  // that failed failed. An Io that writes no files (the page's, the tests')
  // keeps nothing.
  virtual std::vector<std::string> KeepGraph(const Picture&, const std::string& /*png*/,
                                             const std::string& /*csv*/, const std::string& /*samples*/) {
    return {};
  }
};

// Thrown to end the program from anywhere below main, which shows the last
// screen, restores the terminal and returns the code; `why`, when not
// empty, is then written to standard error as a line of its own.
struct ProgramExit {
  int code;
  std::string why = {};
};

}  // namespace platform
