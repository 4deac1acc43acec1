/*
 * Records drawing calls as commands appended to one list, so the list keeps the order in which
 * they were made. A text command carries only a flag for the stroked font; the font itself is held
 * once by the list, and StyleOf joins the two into a style again. The comparisons tell whether two
 * lists hold the same drawing.
 */
#include "platform/raster/display_list.hpp"

#include <cmath>

namespace platform {

void DisplayList::AddBar(int x1, int y1, int x2, int y2, std::uint8_t colour) {
  DrawCommand command;
  command.kind = DrawKind::Bar;
  command.colour = colour;
  command.x1 = x1, command.y1 = y1, command.x2 = x2, command.y2 = y2;
  commands.push_back(std::move(command));
}

void DisplayList::AddLine(int x1, int y1, int x2, int y2, std::uint8_t colour, bool thick, LineRole role) {
  DrawCommand command;
  command.kind = DrawKind::Line;
  command.colour = colour;
  command.thick = thick;
  command.role = role;
  command.x1 = x1, command.y1 = y1, command.x2 = x2, command.y2 = y2;
  commands.push_back(std::move(command));
}

void DisplayList::AddText(int x, int y, const std::string& text, const TextStyle& style, std::uint8_t colour,
                          TextRole role) {
  DrawCommand command;
  command.text_role = role;
  command.kind = DrawKind::Text;
  command.colour = colour;
  command.x1 = x, command.y1 = y;
  command.text = text;
  command.stroked = style.stroked != nullptr;
  // Any direction but 1 draws left to right, so it is stored as 0 and such texts compare equal.
  command.direction = style.direction == 1 ? 1 : 0;
  command.scale = style.scale;
  // Graphics mode has one stroked font: the first text that uses it keeps a copy.
  if (command.stroked && !font) font = std::make_shared<const Font>(*style.stroked);
  commands.push_back(std::move(command));
}

TextStyle DisplayList::StyleOf(const DrawCommand& command) const {
  TextStyle style;
  // The pointer is borrowed: it stays valid only while some owner still holds this font.
  style.stroked = command.stroked ? font.get() : nullptr;
  style.direction = command.direction;
  style.scale = command.scale;
  return style;
}

bool operator==(const DrawCommand& a, const DrawCommand& b) {
  return a.kind == b.kind && a.colour == b.colour && a.thick == b.thick && a.role == b.role && a.x1 == b.x1 && a.y1 == b.y1 &&
         a.x2 == b.x2 && a.y2 == b.y2 && a.text == b.text && a.stroked == b.stroked &&
         a.direction == b.direction && a.scale == b.scale && a.text_role == b.text_role &&
         // A spacing that is not a number (of a range that is none) is still the same one.
         (a.grid_spacing == b.grid_spacing || (std::isnan(a.grid_spacing) && std::isnan(b.grid_spacing)));
}

// Fonts compare by pointer, not content: a copied list shares its font and matches, while two
// lists that each copied the same font in AddText differ.
bool DisplayList::operator==(const DisplayList& other) const {
  return commands == other.commands && font == other.font && has_plot_area == other.has_plot_area &&
         plot_area == other.plot_area;
}

}  // namespace platform
