// The Io for standard output that is a terminal: the screen model drawn
// cell by cell (text_screen.hpp), the graph as pixels or symbols (display.hpp),
// keys read raw when standard input is that terminal too, line by line
// otherwise (key_input.hpp).
#pragma once

#include <string>
#include <vector>

#include <chrono>
#include <cstdint>
#include <string>

#include "platform/encode/display.hpp"
#include "platform/io.hpp"
#include "platform/terminal/key_input.hpp"
#include "platform/terminal/multiplexer.hpp"
#include "platform/raster/picture.hpp"
#include "platform/encode/text_screen.hpp"
#include "platform/terminal/terminal_replies.hpp"

namespace platform {

// What the terminal can show is asked once, right after the first screen
// (the introduction) is drawn, and its replies are taken in while the
// program waits for keys anyway; the first graph waits only for what is
// left of the half second the replies may take (nothing, unless it comes
// within half a second of the start).
class TerminalIo final : public Io {
 public:
  TerminalIo(bool raw, Multiplexer multiplexer);

  Key WaitKey(const Screen& screen, const Picture* picture) override;
  void Show(const Screen& screen, const Picture* picture) override;
  void Finish(const Screen& screen) override;
  std::vector<std::string> KeepGraph(const Picture& picture, const std::string& png, const std::string& csv,
                                     const std::string& samples) override;

 private:
  void QuerySize();
  void ForgetWhatIsShown();
  std::string ScreenBytes(const Screen& screen);
  void ShowScreen(const Screen& screen);
  void ShowGraph(const Picture& graph);
  std::string LeaveGraph();
  std::string LeaveBytes() const;
  void Ask();
  void TakeReplies();
  void AwaitReplies();
  void SettleSizes();
  WindowGeometry Window() const;

  KeyInput input_;

  int columns_ = ScreenColumns;
  int rows_ = ScreenRows;
  int x_pixels_ = 0;  // the window's pixel size from the kernel, 0 if unknown
  int y_pixels_ = 0;
  Frame frame_;

  const Multiplexer multiplexer_;
  enum class Detection { NotAsked, Asking, Done };
  Detection detection_ = Detection::NotAsked;
  std::chrono::steady_clock::time_point asked_at_;
  TerminalReplies replies_;
  GraphicsKind kind_ = GraphicsKind::Symbols;
  CellPixels cell_;
  ImageLimit image_limit_;
  bool graph_shown_ = false;
  std::uint64_t shown_generation_ = 0;  // of the picture shown
  WindowGeometry graph_window_;
};

}  // namespace platform
