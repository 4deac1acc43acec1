// Drawing the text screen in the terminal: a full redraw of a filled screen,
// and the update after one typed key, with the bytes written as "bytes";
// decoding typed bytes into keys.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/encode/text_screen.hpp"
#include "platform/terminal/keys.hpp"
#include "platform/text/screen.hpp"

namespace {

// Fills each row with 79 copies of one letter, taken from the row number (row 1 gets B, row 12
// gets M), and one byte above 127, so output beyond ASCII is exercised too.
platform::Screen Filled() {
  platform::Screen screen;
  platform::ClearCells(screen);
  for (int r = 1; r <= platform::ScreenRows; ++r) {
    platform::MoveCursor(screen, 1, r);
    // Every third row changes colour, so a redraw also has to switch attributes between rows.
    platform::SelectColour(screen, r % 3 == 0 ? 143 : 7);
    platform::PutText(screen, std::string(79, static_cast<char>('A' + r % 26)) + "\x85");
  }
  platform::MoveCursor(screen, 40, 12);
  return screen;
}

void BM_FullRedraw(benchmark::State& state) {
  const platform::Screen screen = Filled();
  std::size_t bytes = 0;
  for (auto _ : state) {
    // A new Frame each pass: one kept from the pass before would turn the full redraw into an
    // update.
    platform::Frame shown;
    const std::string out = platform::RenderScreen(shown, screen, 80, 25);
    bytes = out.size();
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_FullRedraw);

void BM_OneKeyEchoed(benchmark::State& state) {
  platform::Screen screen = Filled();
  platform::Frame shown;
  // Brings shown up to date before timing, so the loop measures only the update after a key.
  platform::RenderScreen(shown, screen, 80, 25);
  std::size_t bytes = 0;
  char key = 'a';
  for (auto _ : state) {
    // PutText moves the cursor on; going back keeps every key in the same cell.
    platform::MoveCursor(screen, 40, 12);
    platform::PutText(screen, std::string_view(&key, 1));
    // The letter differs from the last one, z wrapping to a, so each pass has a changed cell to
    // draw.
    key = key == 'z' ? 'a' : static_cast<char>(key + 1);
    const std::string out = platform::RenderScreen(shown, screen, 80, 25);
    bytes = out.size();
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_OneKeyEchoed);

void BM_DecodeTyping(benchmark::State& state) {
  std::string typed;
  // Twelve bytes a round, 768 in all: plain characters, a two-byte UTF-8 letter, an arrow's escape
  // sequence and Enter.
  for (int i = 0; i < 64; ++i) typed += "1.5e-3\xc3\xa0\x1b[A\r";
  for (auto _ : state) {
    platform::KeyDecoder decoder;
    decoder.Feed(typed);
    int keys = 0;
    while (decoder.NextKey()) ++keys;
    benchmark::DoNotOptimize(keys);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(typed.size()));
}
BENCHMARK(BM_DecodeTyping);

}  // namespace
