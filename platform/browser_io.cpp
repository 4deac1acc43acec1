#include "platform/browser_io.hpp"

#include <emscripten.h>

#include <array>
#include <cstdint>

#include "platform/cp437.hpp"
#include "platform/framebuffer.hpp"
#include "platform/picture.hpp"
#include "platform/page_keys.hpp"

// The page's side of the wait: Module.page (see web/page.js) receives copies
// of what is to be shown, and its waitKey resolves with the code of the next
// key (page_keys.hpp).
//
//   text screen  cells: 4000 bytes, row after row, a code page 437 byte and
//                an attribute byte for each of the 80 x 25 cells; the
//                cursor's column and row, both from 1
//   graph        pixels: 640 x 480 palette indices, row after row; palette:
//                16 x (red, green, blue)

// clang-format off
EM_ASYNC_JS(int, PageWaitKey, (const std::uint8_t* cells, int column, int row,
                               const std::uint8_t* pixels, const std::uint8_t* palette), {
  const view = pixels
      ? {pixels: HEAPU8.slice(pixels, pixels + 640 * 480), palette: HEAPU8.slice(palette, palette + 48)}
      : {cells: HEAPU8.slice(cells, cells + 4000), column: column, row: row};
  return await Module.page.waitKey(view);
});

EM_JS(void, PageFinish, (const std::uint8_t* cells), {
  Module.page.finish({cells: HEAPU8.slice(cells, cells + 4000)});
});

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
      int code = 0;
      if (picture != nullptr) {
        const auto palette = FlatPalette(picture->palette);
        code = PageWaitKey(nullptr, 0, 0, picture->frame.pixels.data(), palette.data());
      } else {
        const auto cells = FlatCells(screen);
        code = PageWaitKey(cells.data(), screen.column, screen.row, nullptr, nullptr);
      }
      if (const auto key = KeyFromPage(code)) return *key;
    }
  }

  void Finish(const Screen& screen) override {
    const auto cells = FlatCells(screen);
    PageFinish(cells.data());
  }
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
