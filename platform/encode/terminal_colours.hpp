// The terminal's 16 colours for the adapter's palette indices. The adapter
// numbers its colours black, blue, green, cyan, red, magenta, brown, grey,
// then their bright forms; a terminal's SGR colours run black, red, green,
// yellow, blue, magenta, cyan, white, the bright forms in a range of their
// own.
#pragma once

namespace platform {

inline constexpr int SgrColourOrder[8] = {0, 4, 2, 6, 1, 5, 3, 7};  // adapter index -> SGR colour

// The SGR parameter of a foreground (30-37, 90-97) or background (40-47,
// 100-107) in palette index 0 … 15.
inline int SgrForeground(int index) { return (index >= 8 ? 90 : 30) + SgrColourOrder[index & 7]; }
inline int SgrBackground(int index) { return (index >= 8 ? 100 : 40) + SgrColourOrder[index & 7]; }

}  // namespace platform
