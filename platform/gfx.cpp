#include "plot/gfx.hpp"

// Placeholders until the raster layer lands.
void GfxOpen(std::int16_t, std::int16_t, const std::string&) {}
void GfxClose() {}
void GfxColor(std::int16_t) {}
void GfxLineStyle(std::int16_t, std::uint16_t, std::int16_t) {}
void GfxFillStyle(std::int16_t, std::int16_t) {}
void GfxBar(std::int16_t, std::int16_t, std::int16_t, std::int16_t) {}
void GfxLine(std::int16_t, std::int16_t, std::int16_t, std::int16_t) {}
void GfxTextStyle(std::int16_t, std::int16_t, std::int16_t) {}
std::int16_t GfxTextWidth(const std::string&) { return 0; }
void GfxText(std::int16_t, std::int16_t, const std::string&) {}
