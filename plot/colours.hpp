// The colours of the graph, by what they draw.
#pragma once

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
