// graph_dump DIR < answers
//
// Runs the program natively on the typed lines of standard input, as the
// scripted console of the screen tests, and writes every graph that was on
// show when a line began as DIR/graph-N.pgm (N from 1), a binary PGM of its
// 640 x 480 palette indices (maxval 15), and as DIR/graph-N.ppm, a binary
// PPM of their colours. The browser tests compare the page's graphs with
// these. The lines are code page 437 bytes. Run it in the folder of the display driver and
// the font. The exit code is the program's.
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>

#include "dialogue/main_loop.hpp"
#include "platform/framebuffer.hpp"
#include "tests/support/scripted_io.hpp"

namespace {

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
  testing_support::ScriptedIo& io = testing_support::FreshConsole();
  std::string line;
  while (std::getline(std::cin, line)) io.TypeLine(line);
  const int code = RunProgram();
  for (std::size_t n = 0; n < io.graphs.size(); ++n) {
    const platform::Framebuffer& graph = io.graphs[n];
    const std::string stem = std::string(argv[1]) + "/graph-" + std::to_string(n + 1);
    std::string indices(graph.pixels.begin(), graph.pixels.end());
    std::string colours;
    for (std::uint8_t index : graph.pixels) {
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
