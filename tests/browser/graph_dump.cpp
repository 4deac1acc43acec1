// graph_dump DIR [WIDTHxHEIGHT ...] < answers
//
// Runs the program natively on the typed lines of standard input (code page
// 437 bytes, one answer a line), with a console that types them key by key,
// and writes every graph that is on show when a line begins as
// DIR/graph-N.pgm (N from 1), a binary PGM of its 640 x 480 palette indices
// (maxval 15), and as DIR/graph-N.ppm, a binary PPM of their colours; for
// each size given, also the graph drawn at that size as a display draws it
// (PictureAtSize), as DIR/graph-N-WIDTHxHEIGHT.ppm. The
// browser tests compare the page's graphs with these. Run it in the folder
// of the display driver and the font. The exit code is the program's.
#include <cstdint>
#include <cstdio>
#include <deque>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "app/main_loop.hpp"
#include "platform/io.hpp"
#include "platform/raster/framebuffer.hpp"
#include "platform/raster/image.hpp"
#include "platform/raster/picture.hpp"
#include "platform/raster/scaled_drawing.hpp"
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

bool WriteNetpbm(const std::string& path, const char* magic, int width, int height, int maxval,
                 const std::string& data) {
  std::ofstream out(path, std::ios::binary);
  out << magic << '\n' << width << ' ' << height << '\n' << maxval << '\n';
  out.write(data.data(), static_cast<std::streamsize>(data.size()));
  return static_cast<bool>(out);
}

// Palette indices in their colours, 3 bytes each.
template <typename Indices>
std::string Colours(const Indices& indices, const platform::Palette& palette) {
  std::string rgb;
  rgb.reserve(indices.size() * 3);
  for (std::uint8_t index : indices) {
    const platform::Rgb c = palette[index & 15];
    rgb += static_cast<char>(c.r);
    rgb += static_cast<char>(c.g);
    rgb += static_cast<char>(c.b);
  }
  return rgb;
}

struct Size {
  int width = 0;
  int height = 0;
};

}  // namespace

int main(int argc, char** argv) {
  std::vector<Size> sizes;
  for (int i = 2; i < argc; ++i) {
    Size size;
    char x = 0;
    if (std::sscanf(argv[i], "%d%c%d", &size.width, &x, &size.height) != 3 || x != 'x' || size.width < 1 ||
        size.height < 1) {
      argc = 0;
      break;
    }
    sizes.push_back(size);
  }
  if (argc < 2) {
    std::fprintf(stderr, "usage: graph_dump DIR [WIDTHxHEIGHT ...] < answers\n");
    return 2;
  }
  static LinesIo io;  // pictures are large: not on the stack
  std::string line;
  while (std::getline(std::cin, line)) io.TypeLine(line);
  platform::StartRun(io);
  const int code = RunProgram().code;
  using platform::FrameHeight;
  using platform::FrameWidth;
  for (std::size_t n = 0; n < io.graphs.size(); ++n) {
    const platform::Picture& graph = io.graphs[n];
    const platform::Image frame = platform::DrawFrame(graph.list);
    const std::string stem = std::string(argv[1]) + "/graph-" + std::to_string(n + 1);
    bool written =
        WriteNetpbm(stem + ".pgm", "P5", FrameWidth, FrameHeight, 15,
                    std::string(frame.pixels.begin(), frame.pixels.end())) &&
        WriteNetpbm(stem + ".ppm", "P6", FrameWidth, FrameHeight, 255, Colours(frame.pixels, graph.palette));
    for (const Size& size : sizes) {
      const platform::Image image = platform::PictureAtSize(graph, size.width, size.height);
      written = written && WriteNetpbm(stem + "-" + std::to_string(size.width) + "x" + std::to_string(size.height) +
                                           ".ppm",
                                       "P6", image.width, image.height, 255, Colours(image.pixels, graph.palette));
    }
    if (!written) {
      std::fprintf(stderr, "graph_dump: cannot write %s\n", stem.c_str());
      return 2;
    }
  }
  return code;
}
