#include "platform/terminal.hpp"

#include <unistd.h>

#include <cstdio>
#include <string>

// Placeholder until the terminal layer lands: reads lines, writes the
// screen as text before each line is read.
namespace platform {

namespace {

class LineIo final : public Io {
 public:
  Key WaitKey(const Screen& screen) override {
    if (pending_ >= line_.size()) {
      if (line_done_) {
        line_done_ = false;
        line_.clear();
        pending_ = 0;
        return Key{KeyKind::Enter, 0};
      }
      Show(screen);
      line_.clear();
      pending_ = 0;
      char c;
      for (;;) {
        const ssize_t n = read(0, &c, 1);
        if (n <= 0) {
          if (line_.empty()) return Key{KeyKind::EndOfInput, 0};
          break;
        }
        if (c == '\n') break;
        line_.push_back(c);
      }
      line_done_ = true;
      if (line_.empty()) {
        line_done_ = false;
        return Key{KeyKind::Enter, 0};
      }
    }
    return Key{KeyKind::Character, static_cast<std::uint8_t>(line_[pending_++])};
  }
  void Finish(const Screen& screen) override { Show(screen); }

 private:
  static void Show(const Screen& screen) {
    std::string out = "\f\n";
    for (int r = 1; r <= ScreenRows; ++r) {
      std::string row = RowText(screen, r);
      while (!row.empty() && row.back() == ' ') row.pop_back();
      out += row + "\n";
    }
    std::fwrite(out.data(), 1, out.size(), stdout);
    std::fflush(stdout);
  }
  std::string line_;
  std::size_t pending_ = 0;
  bool line_done_ = false;
};

LineIo line_io;

}  // namespace

Io* StartTerminal() { return &line_io; }
void EndTerminal(const Screen& screen) { line_io.Finish(screen); }

}  // namespace platform
