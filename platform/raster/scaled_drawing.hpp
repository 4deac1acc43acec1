// Drawing a display list at the size it is shown, the 640 x 480 reference
// frame included: every line keeps its weight and every text stays legible
// at any size.
//
// Positions. Each axis maps the frame's coordinates by a piecewise-linear
// function. With scale s = min(width / 640, height / 480):
//   s >= 1   everything scales by s;
//   s < 1    the margins around the plot area (as the list marks it) keep
//            their own size, since
//            the texts there are never drawn smaller, and the plot area
//            shrinks by what is left.
// The graph fills width x height from the top left corner as far as its
// shape allows; what is left is colour 0, the frame's screen colour.
//
// Weights. A one-pixel line is max(1, round(s)) pixels wide, a thick one
// three times that; the frame's thick lines end square, so that its corners
// are closed (at the frame's own size they end as drawn); a bar covers what
// its corners map to, at least one pixel. A text is drawn at max(1, s) times its size, its strokes as wide
// as a one-pixel line.
//
// Texts. Each text keeps its centre's place, then
//   - stays clear of the frame and the zero lines it lies
//     beside, by at least its distance from that line on the frame, when
//     that distance is below the text's height;
//   - stays inside the picture;
//   - is pushed apart (by up to half a text's height) from any text it
//     stood apart from on the frame.
// So at small sizes the captions and range ends stay beside their frame and
// apart from each other.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/raster/display_list.hpp"
#include "platform/raster/framebuffer.hpp"
#include "platform/raster/image.hpp"
#include "platform/raster/picture.hpp"

namespace platform {

// An increasing piecewise-linear map from frame coordinates to target
// coordinates, through its knots (frame, target); beyond the last knot it
// goes on with the last piece's slope.
struct AxisMap {
  std::vector<std::pair<double, double>> knots;
  double operator()(double u) const;
};

struct Box {
  double left = 0, top = 0, right = 0, bottom = 0;
  double Width() const { return right - left; }
  double Height() const { return bottom - top; }
};

// How the list is drawn into a target of a given size.
struct ScaledLayout {
  int width = 0, height = 0;  // the target
  double scale = 1;           // s
  AxisMap x, y;
  int line_width = 1;   // across a one-pixel line
  int thick_width = 3;  // across a thick line
  double text_scale = 1;
};

// The layout for a width x height target (both at least 1).
ScaledLayout LayoutForSize(const DisplayList& list, int width, int height);

// A text to place: its box on the frame, the part of that box its ink can
// take (a text's box ends in a blank column and row), its size at the
// target, and how far its ink lies inside its box there, per side.
struct TextItem {
  Box reference;
  Box ink;
  double width = 0, height = 0;
  Box inset;
};
// Something the texts keep clear of: the frame or a zero line, on the frame
// and at the target.
struct Obstacle {
  Box reference;
  Box target;
};
// Where each text goes, by the rules above; distances on the frame count
// `gap_scale` times at the target.
std::vector<Box> PlaceTexts(const std::vector<TextItem>& items, const std::vector<Obstacle>& obstacles,
                            const AxisMap& x, const AxisMap& y, double gap_scale, const Box& bounds);

// Where not every text fits (a small picture, few cells), none is drawn
// over another or cut: each text, the most important first, takes the
// first of its forms that lies inside the bounds and clear of the texts
// already taken, where it was placed or slid along its own direction to the
// nearest place where it is clear (a number, beside what it names, by at
// most its own length along it or twice its height across it); or it is
// left out whole.
//
// The forms a text may take, longest first: the whole text, then, when it
// has parts (it is cut after ", " and before " ("), each part whole, the
// last first ("tempo [s], (scala 1: 1.000E-01)" gives "(scala 1:
// 1.000E-01)", then "tempo [s]").
std::vector<std::string> TextForms(const std::string& text);
// How much a text matters there: numbers most, then the axis captions, then
// the others.
int TextImportance(const DrawCommand& text);
// Per text, its importance and the box each of its forms would take; the
// form each text takes (-1: left out). Equals keep the order given.
struct TextChoices {
  int importance = 0;
  double slide = 1e9;     // how far it may move along its direction to be clear
  double slide_across = 0;  // and across it
  bool vertical = false;  // slides up and down, else across
  std::vector<Box> forms;
};
struct ChosenForm {
  int form = -1;  // -1: left out
  Box box;        // where it goes
};
// Texts side by side keep `gap_across` between them, texts one above the
// other `gap_down`.
std::vector<ChosenForm> ChooseTextForms(const std::vector<TextChoices>& texts, const Box& bounds, double gap_across,
                                        double gap_down);

// The box of a text command on the frame, and the part of it that its ink
// can take.
Box ReferenceTextBox(const DisplayList& list, const DrawCommand& text);
Box InkBox(const DisplayList& list, const DrawCommand& text);

// The plot area the list marks, as edges on the frame; false when it marks
// none (or one off the frame).
bool PlotAreaOf(const DisplayList& list, Box& area);

// One bar or line of the list drawn onto the canvas by `layout`, in
// `colour`.
void DrawShape(const DrawCommand& command, const ScaledLayout& layout, Image& canvas, std::uint8_t colour);
// The texts of the list as DrawScaled places them: each text_scale times
// its size, its ink one text pixel short of its box's end.
std::vector<TextItem> ScaledTextItems(const DisplayList& list, const ScaledLayout& layout);
// The frame and zero lines of the list, on the frame and where `layout`
// draws them.
std::vector<Obstacle> ThickLines(const DisplayList& list, const ScaledLayout& layout);

// Each text command of the list as DrawScaled draws it: the form shown
// (empty: left out) and its box at the target.
struct ShownText {
  std::string text;
  Box box;
};
std::vector<ShownText> ShownTexts(const DisplayList& list, const ScaledLayout& layout);

// Draws the whole list onto the canvas (of layout.width x layout.height).
void DrawScaled(const DisplayList& list, const ScaledLayout& layout, Image& canvas);
// The list drawn into a new width x height image.
Image DrawAtSize(const DisplayList& list, int width, int height);
// The list at the graph screen's own size, 640 x 480: the reference frame,
// every call drawn as it was made (scale 1: lines 1 or 3 pixels wide, every
// text where it was drawn).
Image DrawFrame(const DisplayList& list);

// A size in pixels of a picture.
struct PixelSize {
  int width = FrameWidth;
  int height = FrameHeight;
};
// No picture is drawn larger than four times the frame, however large the
// window (a terminal may claim cells of 256 pixels and thousands of them).
inline constexpr PixelSize MaxPicture{4 * FrameWidth, 4 * FrameHeight};

// The picture drawn at width x height (each at least 1) from its display
// list (at 640 x 480 the reference frame itself), from the top left corner,
// the rest in colour 0.
Image PictureAtSize(const Picture& picture, int width, int height);

}  // namespace platform
