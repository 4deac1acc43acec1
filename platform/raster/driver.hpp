// The display driver file: which graphics mode the display offers and its
// palette. A small versioned text file of our own, read at every GfxOpen:
//
//   antitrasformate-display 1
//   mode 2 640 480 16          mode number, width, height, colours
//   colour 0 0 0 0             16 lines "colour INDEX R G B", index 0 to 15
//   ...                        in order, components 0 to 255
//   colour 15 255 255 255
//   end
//
// Lines as in resource_text.hpp (comments, blank lines, CR LF allowed). The
// only mode this program can show is 640 x 480 with 16 colours.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/raster/framebuffer.hpp"

namespace platform {

inline constexpr const char* DriverFileName = "display.drv";
inline constexpr std::size_t DriverMaxBytes = 4096;

struct DriverInfo {
  int mode = 0;
  int width = 0;
  int height = 0;
  int colours = 0;
  Palette palette{};
};

// Where a driver file is malformed: the number (from 1) of the first line
// that is wrong, or, when the file ends before its "end" line, the number
// of its last line with `early_end` set (0 for a file without a line).
struct DriverFault {
  int line = 0;
  bool early_end = false;
};

// Parse a driver file. False, with `driver` left as it was, for anything
// malformed: wrong header or version, a mode other than 640 x 480 x 16,
// colours missing, repeated, out of order or out of range, extra words or
// lines, a missing "end"; `fault` (when given) then says where.
bool LoadDriver(std::string_view contents, DriverInfo& driver, DriverFault* fault = nullptr);

// Reads the driver file in folder ("" = the current directory) into
// `driver`. Returns why it cannot give graphics mode `mode`, as a line for a
// person ("il driver grafico display.drv manca", "il driver grafico
// display.drv ha un errore alla riga 5", ...); empty when it can.
std::string LoadDriverFile(const std::string& folder, int mode, DriverInfo& driver);
// The same, for a caller that needs only the answer.
std::string DriverFileProblem(const std::string& folder, int mode);

}  // namespace platform
