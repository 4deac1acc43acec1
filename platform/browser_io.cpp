#include "platform/browser_io.hpp"

#include <emscripten.h>

#include <array>
#include <cstdint>

#include "platform/cp437.hpp"
#include "platform/display_rules.hpp"
#include "platform/framebuffer.hpp"
#include "platform/image.hpp"
#include "platform/page_keys.hpp"
#include "platform/picture.hpp"

// The page's side (Module.page in web/page.js). At each wait the program
// hands the page what is to be shown, then awaits the next key's code
// (page_keys.hpp); every array is copied or drawn by the page before the
// call returns.
//
//   showScreen(cells, column, row)   cells: 4000 bytes, row after row, a code
//                                    page 437 byte and an attribute byte for
//                                    each of the 80 x 25 cells; the cursor's
//                                    column and row, both from 1 (0: none)
//   graphSize()                      the canvas the graph is drawn for, in
//                                    device pixels: width * 65536 + height
//   showGraph(image, width, height,  image: width x height palette indices,
//             palette, frame)        drawn at that size; palette: 16 x (red,
//                                    green, blue); frame: the 640 x 480
//                                    reference drawing. A null image: the
//                                    graph shown last, unchanged
//   nextKey()                        the next key's code, or a code that is
//                                    no key when the page wants the graph
//                                    drawn again (a new canvas size)
//   ended(code, why)                 the program has ended

// clang-format off
EM_JS(void, PageShowScreen, (const std::uint8_t* cells, int column, int row), {
  Module.page.showScreen(HEAPU8.subarray(cells, cells + 4000), column, row);
});

EM_JS(int, PageGraphSize, (), { return Module.page.graphSize(); });

EM_JS(void, PageShowGraph, (const std::uint8_t* image, int width, int height, const std::uint8_t* palette,
                            const std::uint8_t* frame), {
  Module.page.showGraph(image ? HEAPU8.subarray(image, image + width * height) : null, width, height,
                        HEAPU8.subarray(palette, palette + 48), HEAPU8.subarray(frame, frame + 640 * 480));
});

EM_ASYNC_JS(int, PageNextKey, (), { return await Module.page.nextKey(); });

EM_JS(void, PageEnded, (int code, const char* why), { Module.page.ended(code, UTF8ToString(why)); });
// clang-format on

namespace platform {

namespace {

constexpr std::size_t CellBytes = static_cast<std::size_t>(ScreenColumns) * ScreenRows * 2;
constexpr std::size_t PaletteBytes = 16 * 3;

// The screen and the palette as the page reads them.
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

std::array<std::uint8_t, PaletteBytes> FlatPalette(const Palette& palette) {
  std::array<std::uint8_t, PaletteBytes> flat{};
  for (std::size_t c = 0; c < palette.size(); ++c) {
    flat[3 * c] = palette[c].r;
    flat[3 * c + 1] = palette[c].g;
    flat[3 * c + 2] = palette[c].b;
  }
  return flat;
}

class BrowserIo final : public Io {
 public:
  Key WaitKey(const Screen& screen, const Picture* picture) override {
    for (;;) {
      if (picture != nullptr) {
        ShowGraph(*picture);
      } else {
        shown_ = false;
        const auto cells = FlatCells(screen);
        PageShowScreen(cells.data(), screen.column, screen.row);
      }
      if (const auto key = KeyFromPage(PageNextKey())) return *key;
    }
  }

  void Finish(const Screen& screen) override {
    const auto cells = FlatCells(screen);
    PageShowScreen(cells.data(), 0, 0);
  }

 private:
  // The graph drawn at the canvas's size; drawn again only when the canvas
  // or the picture has changed since (a key typed while a graph is shown
  // changes neither).
  void ShowGraph(const Picture& picture) {
    const int size = PageGraphSize();
    const int width = size >> 16;
    const int height = size & 0xFFFF;
    const bool same = shown_ && width == image_.width && height == image_.height &&
                      picture.frame.pixels == frame_.pixels && picture.palette == palette_ && picture.list == list_;
    if (!same) {
      image_ = display_rules::PictureAtSize(picture, width, height);
      frame_ = picture.frame;
      palette_ = picture.palette;
      list_ = picture.list;
      shown_ = true;
    }
    const auto palette = FlatPalette(palette_);
    PageShowGraph(same ? nullptr : image_.pixels.data(), image_.width, image_.height, palette.data(),
                  frame_.pixels.data());
  }

  bool shown_ = false;
  Image image_;
  Framebuffer frame_;
  Palette palette_{};
  DisplayList list_;
};

BrowserIo browser;

}  // namespace

Io& StartBrowser() { return browser; }

void EndBrowser(const Screen& screen, const ProgramExit& end) {
  browser.Finish(screen);
  PageEnded(end.code, end.why.c_str());
}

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

}
