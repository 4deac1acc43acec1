#include "platform/browser/browser_io.hpp"

#include <emscripten.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/browser/page_graph.hpp"
#include "platform/browser/page_keys.hpp"
#include "platform/cells/transcript.hpp"
#include "platform/raster/framebuffer.hpp"
#include "platform/raster/image.hpp"
#include "platform/raster/picture.hpp"
#include "platform/raster/scaled_drawing.hpp"
#include "platform/run_state.hpp"
#include "platform/text/cp437.hpp"

// The page's side (Module.page in web/page.js). At each wait the program
// first takes a key the page already has; only when there is none does it
// hand the page what is to be shown and await the next key's code
// (page_keys.hpp), so that keys typed or pasted ahead cost no drawing.
// Every array is copied or drawn by the page before the call returns.
//
//   setUp(sizes)                     once, before anything else: the sizes
//                                    and key codes the page works with
//   takeKey()                        a key that waits, or PageNoKey
//   showScreen(cells, column, row)   cells: 80 x 25 x 2 bytes, row after row, a code
//                                    page 437 byte and an attribute byte for
//                                    each of the 80 x 25 cells; the cursor's
//                                    column and row, both from 1 (0: none)
//   graphSize()                      the canvas the graph is shown on, in
//                                    device pixels: width * 65536 + height
//   showGraph(image, width, height, frame, texts, curves)
//                                    image: the graph drawn for the canvas
//                                    (its RGBA pixels, width x height, at most
//                                    page_graph::PageMaxPicture: beyond
//                                    that the page asks for a whole fraction
//                                    of the canvas); frame: the
//                                    640 x 480 reference drawing (palette
//                                    indices); texts: the graph's texts, one
//                                    a line; curves: the curves' palette
//                                    indices. A null image: the graph shown
//                                    last, unchanged
//   nextKey()                        the next key's code, or a code that is
//                                    no key when the page wants the graph
//                                    drawn again (a new canvas size)
//   ended(code, why)                 the program has ended

// clang-format off
EM_JS(void, PageSetUp, (int columns, int rows, int frame_width, int frame_height, int max_width, int max_height,
                        int enter, int backspace, int escape, int brk, int redraw, int no_key, int max_keys), {
  Module.page.setUp({columns, rows, frameWidth: frame_width, frameHeight: frame_height,
                     maxWidth: max_width, maxHeight: max_height,
                     keys: {enter, backspace, escape, break: brk, redraw, none: no_key}, maxWaitingKeys: max_keys});
});

EM_JS(int, PageTakeKey, (), { return Module.page.takeKey(); });

EM_JS(void, PageShowScreen, (const std::uint8_t* cells, int size, int column, int row), {
  Module.page.showScreen(HEAPU8.subarray(cells, cells + size), column, row);
});

EM_JS(int, PageGraphSize, (), { return Module.page.graphSize(); });

EM_JS(void, PageShowGraph, (const std::uint8_t* rgba, int width, int height, const std::uint8_t* frame,
                            int frame_size, const char* texts, const std::uint8_t* curves, int curve_count), {
  Module.page.showGraph(rgba ? HEAPU8.subarray(rgba, rgba + width * height * 4) : null, width, height,
                        HEAPU8.subarray(frame, frame + frame_size), UTF8ToString(texts),
                        Array.from(HEAPU8.subarray(curves, curves + curve_count)));
});

EM_ASYNC_JS(int, PageNextKey, (), { return await Module.page.nextKey(); });

EM_JS(void, PageEnded, (int code, const char* why), { Module.page.ended(code, UTF8ToString(why)); });
// clang-format on

namespace platform {

namespace {

constexpr std::size_t CellBytes = static_cast<std::size_t>(ScreenColumns) * ScreenRows * 2;

// The screen as the page reads it.
std::array<std::uint8_t, CellBytes> FlatCells(const Screen& screen) {
  std::array<std::uint8_t, CellBytes> flat{};
  std::size_t i = 0;
  for (const auto& line : screen.cells) {
    for (const Cell& cell : line) {
      flat[i++] = cell.ch;
      flat[i++] = cell.attr;
    }
  }
  return flat;
}

// An image in its palette's colours, 4 bytes a pixel (red, green, blue,
// opaque), as a canvas takes them.
void ToRgba(const Image& image, const Palette& palette, std::vector<std::uint8_t>& rgba) {
  rgba.resize(image.pixels.size() * 4);
  std::uint8_t* out = rgba.data();
  for (std::uint8_t index : image.pixels) {
    const Rgb c = palette[index & 15];
    *out++ = c.r;
    *out++ = c.g;
    *out++ = c.b;
    *out++ = 255;
  }
}

class BrowserIo final : public Io {
 public:
  Key WaitKey(const Screen& screen, const Picture* picture) override {
    NoteSessionPage(screen, picture);
    for (;;) {
      int code = PageTakeKey();
      if (code == PageNoKey) {
        if (picture != nullptr) {
          ShowGraph(*picture);
        } else {
          shown_ = false;
          const auto cells = FlatCells(screen);
          PageShowScreen(cells.data(), static_cast<int>(cells.size()), screen.column, screen.row);
        }
        code = PageNextKey();
      }
      if (const auto key = KeyFromPage(code)) {
        if (key->kind == KeyKind::Enter) page_noted_ = false;
        return *key;
      }
    }
  }

  // Show before long work needs nothing here: the page paints only once the
  // program waits again, and the work between two waits (the sampling and
  // the graph) takes milliseconds.

  void Finish(const Screen& screen) override {
    session_ += TranscriptPage(screen);
    const auto cells = FlatCells(screen);
    PageShowScreen(cells.data(), static_cast<int>(cells.size()), 0, 0);
  }

  // The session's screens as text, as the terminal program writes them
  // when its output is not a terminal (transcript_io.hpp): a page before
  // each new input line, the graph as braille symbols with its texts.
  const std::string& Session() const { return session_; }

 private:
  void NoteSessionPage(const Screen& screen, const Picture* picture) {
    if (page_noted_) return;
    page_noted_ = true;
    session_ += picture != nullptr ? "\f\n" + EncodeTranscriptGraph(*picture) : TranscriptPage(screen);
  }

  // The graph drawn for the canvas; drawn again only when the canvas's size
  // or the picture's generation has changed since (a key typed while a
  // graph is shown changes neither).
  void ShowGraph(const Picture& picture) {
    const int size = PageGraphSize();
    const PixelSize drawn = page_graph::DrawingSize(size >> 16, size & 0xFFFF);
    const bool same =
        shown_ && drawn.width == width_ && drawn.height == height_ && picture.generation == generation_;
    if (!same) {
      const Image image = PictureAtSize(picture, drawn.width, drawn.height);
      ToRgba(image, picture.palette, rgba_);
      width_ = image.width;
      height_ = image.height;
      generation_ = picture.generation;
      frame_ = DrawFrame(picture.list);
      texts_ = page_graph::Texts(picture.list);
      curves_ = page_graph::CurveColours(picture);
      shown_ = true;
    }
    PageShowGraph(same ? nullptr : rgba_.data(), width_, height_, frame_.pixels.data(),
                  static_cast<int>(frame_.pixels.size()), texts_.c_str(), curves_.data(),
                  static_cast<int>(curves_.size()));
  }

  std::string session_;
  bool page_noted_ = false;  // this line's page is in session_
  bool shown_ = false;       // the graph below is on the page
  int width_ = 0;
  int height_ = 0;
  std::uint64_t generation_ = 0;
  std::vector<std::uint8_t> rgba_;
  Image frame_ = FrameImage();
  std::string texts_;
  std::vector<std::uint8_t> curves_;
};

BrowserIo browser;

// The kept picture of the graph on show, as RGBA for the page to encode.
std::vector<std::uint8_t> kept_rgba;

}  // namespace

Io& StartBrowser() {
  PageSetUp(ScreenColumns, ScreenRows, FrameWidth, FrameHeight, page_graph::PageMaxPicture.width,
            page_graph::PageMaxPicture.height, PageEnter, PageBackspace, PageEscape, PageBreak, PageRedraw, PageNoKey,
            PageMaxWaitingKeys);
  return browser;
}

void EndBrowser(const Screen& screen, const ProgramExit& end) {
  browser.Finish(screen);
  PageEnded(end.code, end.why.c_str());
}

void EndBrowserUnstarted(const ProgramExit& end) { PageEnded(end.code, end.why.c_str()); }

}  // namespace platform

// For the page: the character shown for a code page 437 byte, and the 16
// colours of the text screen as 0xRRGGBB, so that the page needs no tables
// of its own.
extern "C" {

EMSCRIPTEN_KEEPALIVE int anti_cp437_unicode(int byte) {
  return static_cast<int>(platform::Cp437ToUnicode(static_cast<std::uint8_t>(byte)));
}

EMSCRIPTEN_KEEPALIVE int anti_text_colour(int index) {
  const platform::Rgb c = platform::StandardPalette[static_cast<std::size_t>(index) & 15];
  return (c.r << 16) | (c.g << 8) | c.b;
}

// For the page's save buttons (web/save.js). While a graph is shown: its
// number in the run (0 when none is shown); the graph drawn at width x
// height as RGBA (4 bytes a pixel, row after row; null when none is
// shown), kept until anti_graph_taken; and its samples as CSV: what --png
// and --csv write. At any time: the session's screens as text. A text is
// handed over as its address, its length from anti_text_length; both stay
// valid until the program goes on.
EMSCRIPTEN_KEEPALIVE int anti_graph_number() {
  return platform::ShownPicture(platform::Run()) != nullptr ? platform::Run().kept.shown : 0;
}

EMSCRIPTEN_KEEPALIVE const std::uint8_t* anti_graph_rgba(int width, int height) {
  const platform::Picture* picture = platform::ShownPicture(platform::Run());
  if (picture == nullptr) return nullptr;
  const platform::Image image = platform::PictureAtSize(*picture, width, height);
  platform::ToRgba(image, picture->palette, platform::kept_rgba);
  return platform::kept_rgba.data();
}

// The page has taken the picture: its megabytes go back.
EMSCRIPTEN_KEEPALIVE void anti_graph_taken() { std::vector<std::uint8_t>().swap(platform::kept_rgba); }

EMSCRIPTEN_KEEPALIVE const char* anti_graph_csv() { return platform::Run().kept.samples.c_str(); }

EMSCRIPTEN_KEEPALIVE const char* anti_session_text() { return platform::browser.Session().c_str(); }

EMSCRIPTEN_KEEPALIVE int anti_text_length(const char* text) {
  return static_cast<int>(std::char_traits<char>::length(text));
}

}
