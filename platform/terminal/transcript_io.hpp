// The Io for standard output that is not a terminal (a file, a pipe): no
// escape sequence at all. Before each new input line the screen, or the
// graph as braille symbols, is written as plain text after a line holding a
// form feed; input is read line by line.
#pragma once

#include <string>
#include <vector>

#include "platform/io.hpp"
#include "platform/terminal/key_input.hpp"

namespace platform {

class TranscriptIo final : public Io {
 public:
  Key WaitKey(const Screen& screen, const Picture* picture) override;
  void Finish(const Screen& screen) override;
  std::vector<std::string> KeepGraph(const Picture& picture, const std::string& png, const std::string& csv,
                                     const std::string& samples) override;

 private:
  KeyInput input_{false};
  bool page_written_ = false;  // this line's page is out
};

}  // namespace platform
