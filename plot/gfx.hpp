// The graphics services of the graph: a 640 x 480 screen with 16 palette
// colours, (0, 0) at the top left. Graphics mode lasts from GfxOpen to
// GfxClose; texts are justified left and top.
#pragma once

#include <cstdint>
#include <string>

// The one graphics mode there is: the 640 x 480 screen with 16 colours,
// asked for as this device kind and mode number.
inline constexpr std::int16_t GraphDevice = 9;
inline constexpr std::int16_t GraphMode = 2;

// Enter graphics mode (GraphDevice, GraphMode), reading the display driver
// and the font from resourceFolder ("" = the current directory). When the
// driver cannot be read, or describes another mode, graphics mode is not
// entered and the first drawing call ends the program with exit code 1.
void GfxOpen(std::int16_t deviceKind, std::int16_t mode, const std::string& resourceFolder);
void GfxClose();
void GfxColor(std::int16_t colour);
void GfxLineStyle(std::int16_t style, std::uint16_t pattern, std::int16_t thickness);
void GfxFillStyle(std::int16_t pattern, std::int16_t colour);
void GfxBar(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2);
void GfxLine(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2);
void GfxTextStyle(std::int16_t font, std::int16_t direction, std::int16_t size);
std::int16_t GfxTextWidth(const std::string& text);
// Direction 0: (x, y) is the top left corner of the text. Direction 1 (bottom
// to top, the letters' tops to the left): (x, y) is the top left corner of the
// turned box, so the text starts at row y + GfxTextWidth(text) - 1 and reads
// upward to row y, its letters in columns x to x + height - 1.
void GfxText(std::int16_t x, std::int16_t y, const std::string& text);

// What the graph says of its own drawing, for a display that cannot show
// every pixel as drawn (a picture of another size, text cells); none of
// these calls changes a pixel of the 640 x 480 screen.
//
// The plot area: the rectangle the data are drawn in, corners included; the
// texts stand around it.
void GfxPlotArea(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2);
// What the lines drawn from here on are, until said otherwise (GfxOpen
// starts with Plain).
enum class LineKind : std::int16_t { Plain, Frame, ZeroLine, Grid, Curve };
void GfxLineKind(LineKind kind);
// What the texts drawn from here on are, until said otherwise (GfxOpen
// starts with Plain): the caption of the time axis or of the value axis,
// which ends in its grid spacing as "1:" and a number of the scientific
// form of width 10, then ")"; or a number (a range end, the origin's "0").
enum class TextKind : std::int16_t { Plain, TimeScale, ValueScale, Number };
void GfxTextKind(TextKind kind);
// The grid spacing that the axis caption just drawn (the last GfxText, of
// TextKind TimeScale or ValueScale) ends in, as the number itself: a display
// that draws only every m-th grid line writes the caption anew with m times
// it, without reading the number back from the text. When the last thing
// drawn is no text, nothing is recorded.
void GfxCaptionSpacing(double spacing);
