// graph_dump DIR < answers
//
// Runs the program natively on the typed lines of standard input (code page
// 437 bytes, one answer a line), with a console that types them key by key,
// and writes every graph that is on show when a line begins as
// DIR/graph-N.pgm (N from 1), a binary PGM of its 640 x 480 palette indices
// (maxval 15), and as DIR/graph-N.ppm, a binary PPM of their colours. The
// browser tests compare the page's graphs with these. Run it in the folder
// of the display driver and the font. The exit code is the program's.
#include <cstdint>
#include <cstdio>
#include <deque>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "dialogue/main_loop.hpp"
#include "platform/framebuffer.hpp"
#include "platform/io.hpp"
#include "platform/picture.hpp"
#include "platform/run_state.hpp"

namespace {

using platform::Key;
using platform::KeyKind;

class LinesIo final : public platform::Io {
 public:
  void TypeLine(const std::string& line) {
    for (char c : line) keys_.push_back(Key{KeyKind::Character, static_cast<std::uint8_t>(c)});
    keys_.push_back(Key{KeyKind::Enter, 0});
  }

  Key WaitKey(const platform::Screen&, const platform::Picture* picture) override {
    if (at_line_start_ && picture != nullptr) graphs.push_back(*picture);
    if (keys_.empty()) return Key{KeyKind::EndOfInput, 0};
    const Key key = keys_.front();
    keys_.pop_front();
    at_line_start_ = key.kind == KeyKind::Enter;
    return key;
  }

  void Finish(const platform::Screen&) override {}

  std::vector<platform::Picture> graphs;

 private:
  std::deque<Key> keys_;
  bool at_line_start_ = true;
};

bool WriteNetpbm(const std::string& path, const char* magic, int maxval, const std::string& data) {
  std::ofstream out(path, std::ios::binary);
  out << magic << '\n' << platform::FrameWidth << ' ' << platform::FrameHeight << '\n' << maxval << '\n';
  out.write(data.data(), static_cast<std::streamsize>(data.size()));
  return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: graph_dump DIR < answers\n");
    return 2;
  }
  static LinesIo io;  // a picture is large: not on the stack
  std::string line;
  while (std::getline(std::cin, line)) io.TypeLine(line);
  platform::StartRun(io);
  const int code = RunProgram().code;
  for (std::size_t n = 0; n < io.graphs.size(); ++n) {
    const platform::Picture& graph = io.graphs[n];
    const std::string stem = std::string(argv[1]) + "/graph-" + std::to_string(n + 1);
    const std::string indices(graph.frame.pixels.begin(), graph.frame.pixels.end());
    std::string colours;
    for (std::uint8_t index : graph.frame.pixels) {
      const platform::Rgb c = graph.palette[index & 15];
      colours += static_cast<char>(c.r);
      colours += static_cast<char>(c.g);
      colours += static_cast<char>(c.b);
    }
    if (!WriteNetpbm(stem + ".pgm", "P5", 15, indices) || !WriteNetpbm(stem + ".ppm", "P6", 255, colours)) {
      std::fprintf(stderr, "graph_dump: cannot write %s\n", stem.c_str());
      return 2;
    }
  }
  return code;
}
