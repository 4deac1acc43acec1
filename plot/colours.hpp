// The colours of the graph, by what they draw, and what each palette index
// means to the display that has to shrink or trace the picture.
#pragma once

#include <array>
#include <cstdint>

// Palette indices of the standard 16-colour palette.
inline constexpr std::int16_t ScreenColour = 0;        // black, around the plot area
inline constexpr std::int16_t BackgroundColour = 3;    // cyan, the plot area inside the frame
inline constexpr std::int16_t ZeroLineColour = 5;      // magenta: zero lines and the "0" at the origin
inline constexpr std::int16_t SecondCurveColour = 9;   // light blue
inline constexpr std::int16_t FrameColour = 12;        // light red: frame, grid and range ends
inline constexpr std::int16_t FirstCurveColour = 14;   // yellow
inline constexpr std::int16_t TextColour = 15;         // white: title, captions, scales, notes
inline constexpr std::int16_t GridColour = FrameColour;
inline constexpr std::int16_t RangeColour = FrameColour;
inline constexpr std::int16_t OriginColour = ZeroLineColour;
inline constexpr std::int16_t NoteColour = TextColour;

// How much each index matters when several pixels must become one (higher
// wins; 0 marks a background):
//   5  the curves          4  the zero lines
//   3  frame and grid      2  texts
//   1  any other colour    0  the two backgrounds
inline constexpr std::array<std::uint8_t, 16> GraphColourRanks = {0, 1, 1, 0, 1, 4, 1, 1, 1, 5, 1, 1, 3, 1, 5, 2};

// The indices that a graph without colours shows: the curves and the zero
// lines, the lines that carry the data.
inline constexpr std::array<bool, 16> GraphTracedColours = {false, false, false, false, false, true,  false, false,
                                                            false, true,  false, false, false, false, true,  false};
