// The coloured braille symbols read back, for the tests of the symbols and
// of the cells they show: a small replay of the cursor moves, the SGR
// colour codes and the UTF-8 text the symbol encoder writes.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace testing_support {

struct SymbolCell {
  char32_t symbol = 0;
  int foreground = -1;
  int background = -1;
};

// Replays the coloured symbols: cursor moves, SGR codes and UTF-8 text.
// The cells are counted from the block's top left cell, where the first
// row starts.
struct SymbolScreen {
  std::map<std::pair<int, int>, SymbolCell> cells;  // (row, column) from 1
  bool reset_at_end = false;
  int max_row = 0;
  int origin_row = 0, origin_column = 0;  // of the block in the window
};

inline SymbolScreen ReplaySymbols(const std::string& stream) {
  SymbolScreen screen;
  int row = 1;
  int column = 1;
  int foreground = -1;
  int background = -1;
  std::size_t at = 0;
  EXPECT_EQ(stream.substr(0, 2), "\x1b" "7");
  EXPECT_EQ(stream.substr(stream.size() - 6), "\x1b[0m\x1b" "8");
  screen.reset_at_end = true;
  at = 2;
  const std::size_t end = stream.size() - 6;
  while (at < end) {
    const auto byte = static_cast<unsigned char>(stream[at]);
    if (byte == 0x1b) {
      if (stream[at + 1] != '[') {
        ADD_FAILURE() << "not a CSI at " << at;
        return screen;
      }
      std::size_t final_at = at + 2;
      while (final_at < end && (stream[final_at] == ';' || (stream[final_at] >= '0' && stream[final_at] <= '9'))) ++final_at;
      const std::string params = stream.substr(at + 2, final_at - at - 2);
      std::vector<int> numbers;
      std::size_t p = 0;
      while (p <= params.size()) {
        std::size_t semi = params.find(';', p);
        if (semi == std::string::npos) semi = params.size();
        numbers.push_back(std::stoi(params.substr(p, semi - p)));
        p = semi + 1;
      }
      if (stream[final_at] == 'H') {
        EXPECT_EQ(numbers.size(), 2u);
        if (screen.origin_row == 0) screen.origin_row = numbers[0], screen.origin_column = numbers[1];
        EXPECT_EQ(numbers[1], screen.origin_column) << "every row starts in the block's first column";
        row = numbers[0] - screen.origin_row + 1;
        column = 1;
      } else if (stream[final_at] == 'm') {
        for (const int code : numbers) {
          if ((code >= 30 && code <= 37) || (code >= 90 && code <= 97)) {
            foreground = code;
          } else if ((code >= 40 && code <= 47) || (code >= 100 && code <= 107)) {
            background = code;
          } else {
            ADD_FAILURE() << "SGR " << code;
          }
        }
      } else {
        ADD_FAILURE() << "CSI ending in " << stream[final_at];
      }
      at = final_at + 1;
      continue;
    }
    EXPECT_TRUE(byte >= 0x20 && byte != 0x7f) << "control byte " << static_cast<int>(byte) << " at " << at;
    char32_t symbol = byte;
    if (byte == 0xE2) {
      symbol = (static_cast<char32_t>(byte & 0x0F) << 12) |
               (static_cast<char32_t>(static_cast<unsigned char>(stream[at + 1]) & 0x3F) << 6) |
               (static_cast<unsigned char>(stream[at + 2]) & 0x3F);
      at += 3;
    } else {
      EXPECT_LT(byte, 0x80) << "at " << at;  // a blank, or a letter of a text
      ++at;
    }
    screen.cells[{row, column}] = {symbol, foreground, background};
    screen.max_row = std::max(screen.max_row, row);
    ++column;
  }
  return screen;
}

// The text of a row of replayed cells, from column `from` for `count` cells.
inline std::string CellText(const SymbolScreen& screen, int row, int from, int count) {
  std::string text;
  for (int column = from; column < from + count; ++column) {
    const auto at = screen.cells.find({row, column});
    text += at == screen.cells.end() || at->second.symbol >= 0x80 ? '#' : static_cast<char>(at->second.symbol);
  }
  return text;
}

}  // namespace testing_support
