#include "platform/raster/scaled_drawing.hpp"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "platform/raster/framebuffer.hpp"
#include "platform/raster/raster.hpp"

namespace platform {

namespace {

int Round(double v) { return static_cast<int>(std::lround(v)); }

// The pixels a bar covers on the frame, as edges; false when none.
bool BarOnFrame(const DrawCommand& bar, Box& box) {
  box = Box{static_cast<double>(std::clamp(std::min(bar.x1, bar.x2), 0, FrameWidth)),
            static_cast<double>(std::clamp(std::min(bar.y1, bar.y2), 0, FrameHeight)),
            static_cast<double>(std::clamp(std::max(bar.x1, bar.x2) + 1, 0, FrameWidth)),
            static_cast<double>(std::clamp(std::max(bar.y1, bar.y2) + 1, 0, FrameHeight))};
  return box.right > box.left && box.bottom > box.top;
}

// Fills what the edges (xa, ya) and (xb, yb), in either order, cover at the
// target: rounded to whole pixels, at least one.
void FillEdges(Image& canvas, double xa, double ya, double xb, double yb, std::uint8_t colour) {
  const int left = Round(std::min(xa, xb)), top = Round(std::min(ya, yb));
  const int right = std::max(Round(std::max(xa, xb)), left + 1), bottom = std::max(Round(std::max(ya, yb)), top + 1);
  FillBar(canvas, left, top, right - 1, bottom - 1, colour);
}

}  // namespace

namespace {

// One axis: the frame's `total` pixels onto `target` = s * total, the
// stretch [low, high) being the plot area and the rest its margins, which
// grow by `margin_scale`.
AxisMap MapAxis(double total, double target, double low, double high, double margin_scale) {
  const double inside = target - margin_scale * (total - (high - low));
  // Margins that would leave the plot area almost nothing: scale evenly.
  if (inside < 0.25 * (high - low) * target / total) return AxisMap{{{0, 0}, {total, target}}};
  return AxisMap{{{0, 0}, {low, margin_scale * low}, {high, margin_scale * low + inside}, {total, target}}};
}

bool Overlap(double a_low, double a_high, double b_low, double b_high) { return a_low < b_high && b_low < a_high; }
bool OverlapX(const Box& a, const Box& b) { return Overlap(a.left, a.right, b.left, b.right); }
bool OverlapY(const Box& a, const Box& b) { return Overlap(a.top, a.bottom, b.top, b.bottom); }

void ShiftX(Box& box, double by) {
  box.left += by;
  box.right += by;
}
void ShiftY(Box& box, double by) {
  box.top += by;
  box.bottom += by;
}

// One direction of the picture: the box's low and high edges along it, and
// how a box moves along it. The rules below are written once for both.
struct Axis {
  double Box::*low;
  double Box::*high;
  void (*shift)(Box&, double);
};
constexpr Axis Across{&Box::left, &Box::right, ShiftX};
constexpr Axis Down{&Box::top, &Box::bottom, ShiftY};

void KeepInside(Box& box, const Box& bounds) {
  for (const Axis& axis : {Across, Down}) {
    if (box.*axis.high > bounds.*axis.high) axis.shift(box, bounds.*axis.high - box.*axis.high);
    if (box.*axis.low < bounds.*axis.low) axis.shift(box, bounds.*axis.low - box.*axis.low);
  }
}

// Keeps the ink of a text (`reference` on the frame, `box` less `inset` at
// the target) on its side of the obstacle, at least its frame distance
// (times gap_scale) away, if it lies beside the obstacle along `axis` at
// less than `near`. Moves `box`.
void KeepClearAlong(const Axis& axis, const Box& reference, const Box& inset, Box& box, const Obstacle& obstacle,
                    double near, double gap_scale) {
  const Box& line = obstacle.reference;
  if (reference.*axis.high <= line.*axis.low) {
    const double gap = line.*axis.low - reference.*axis.high;
    const double limit = obstacle.target.*axis.low - gap * gap_scale;
    const double edge = box.*axis.high - inset.*axis.high;
    if (gap <= near && edge > limit) axis.shift(box, limit - edge);
  } else {
    const double gap = reference.*axis.low - line.*axis.high;
    const double limit = obstacle.target.*axis.high + gap * gap_scale;
    const double edge = box.*axis.low + inset.*axis.low;
    if (gap <= near && edge < limit) axis.shift(box, limit - edge);
  }
}

void KeepClear(const Box& reference, const Box& inset, Box& box, const Obstacle& obstacle, double near,
               double gap_scale) {
  const Box& line = obstacle.reference;
  if (OverlapY(reference, line) && !OverlapX(reference, line)) {
    KeepClearAlong(Across, reference, inset, box, obstacle, near, gap_scale);
  }
  if (OverlapX(reference, line) && !OverlapY(reference, line)) {
    KeepClearAlong(Down, reference, inset, box, obstacle, near, gap_scale);
  }
}

// Pushes two texts apart along one axis: `first` is the one that lies
// before the other on the frame; `gap` is what should be left between.
// Each moves half the way, then whichever can moves the rest.
void PushApart(const Axis& axis, Box& first, Box& second, double gap, const Box& bounds) {
  double overlap = first.*axis.high + gap - second.*axis.low;
  if (overlap <= 0) return;
  axis.shift(first, -overlap / 2);
  axis.shift(second, overlap / 2);
  KeepInside(first, bounds);
  KeepInside(second, bounds);
  overlap = first.*axis.high + gap - second.*axis.low;
  if (overlap <= 0) return;
  axis.shift(first, -overlap);
  KeepInside(first, bounds);
  overlap = first.*axis.high + gap - second.*axis.low;
  if (overlap > 0) {
    axis.shift(second, overlap);
    KeepInside(second, bounds);
  }
}

// Two texts that stand apart along `axis` on the frame stay apart at the
// target, by their frame distance (at most `most`) times gap_scale.
void SeparateAlong(const Axis& axis, const Box& ra, const Box& rb, Box& box_a, Box& box_b, double most,
                   double gap_scale, const Box& bounds) {
  const bool a_first = ra.*axis.high <= rb.*axis.low;
  const double gap =
      std::min(a_first ? rb.*axis.low - ra.*axis.high : ra.*axis.low - rb.*axis.high, most) * gap_scale;
  if (a_first) {
    PushApart(axis, box_a, box_b, gap, bounds);
  } else {
    PushApart(axis, box_b, box_a, gap, bounds);
  }
}

void Separate(const TextItem& a, const TextItem& b, Box& box_a, Box& box_b, double gap_scale, const Box& bounds) {
  const Box& ra = a.reference;
  const Box& rb = b.reference;
  // At most half a text's height apart (on the frame they may stand far
  // apart).
  const double most = std::min(std::min(ra.Height(), ra.Width()), std::min(rb.Height(), rb.Width())) / 2;
  if (!OverlapX(ra, rb)) {
    SeparateAlong(Across, ra, rb, box_a, box_b, most, gap_scale, bounds);
  } else if (!OverlapY(ra, rb)) {
    SeparateAlong(Down, ra, rb, box_a, box_b, most, gap_scale, bounds);
  }
}

// The top left corner of a brush of `size` pixels centred on the middle of
// frame pixel `at`.
int BrushStart(const AxisMap& map, int at, int size) { return Round(map(at + 0.5) - size / 2.0); }

bool XMajor(const DrawCommand& line) {
  return std::labs(static_cast<long>(line.x2) - line.x1) >= std::labs(static_cast<long>(line.y2) - line.y1);
}

// A line at the target: its brush and where the brush's top left corner
// starts and ends.
struct BrushPath {
  int width, height;
  int x1, y1, x2, y2;
};

BrushPath PathOf(const DrawCommand& line, const ScaledLayout& layout) {
  const int across = line.thick ? layout.thick_width : layout.line_width;
  const int width = XMajor(line) ? layout.line_width : across;
  const int height = XMajor(line) ? across : layout.line_width;
  return BrushPath{width,
                   height,
                   BrushStart(layout.x, line.x1, width),
                   BrushStart(layout.y, line.y1, height),
                   BrushStart(layout.x, line.x2, width),
                   BrushStart(layout.y, line.y2, height)};
}

// Whether the layout draws the frame at its own size: every call as it was
// made there.
bool AtTheFramesOwnSize(const ScaledLayout& layout) {
  return layout.width == FrameWidth && layout.height == FrameHeight;
}

// A thick frame line ends square: along the frame's edge its brush, a
// one-pixel line's width along it, reaches past each end point by what the
// line is thick on either side of its middle, so that the outer edges of two
// frame lines that meet close the corner. Drawn only by their end points'
// brushes, the lines would leave open a square of a one-pixel line's width
// at every outer corner, a pixel at scale 1 and more at every larger scale.
// At the frame's own size the lines end where they were drawn, as the frame
// is designed.
void SquareTheEnds(const DrawCommand& line, const ScaledLayout& layout, BrushPath& path) {
  if (line.role != LineRole::Frame || !line.thick || AtTheFramesOwnSize(layout)) return;
  const int reach = (layout.thick_width - layout.line_width) / 2;
  int* from = nullptr;
  int* to = nullptr;
  if (line.y1 == line.y2 && line.x1 != line.x2) from = &path.x1, to = &path.x2;
  if (line.x1 == line.x2 && line.y1 != line.y2) from = &path.y1, to = &path.y2;
  if (from == nullptr) return;  // a slanting line, or a point: as drawn
  if (*from > *to) std::swap(from, to);
  *from -= reach;
  *to += reach;
}

void DrawLineCommand(const DrawCommand& line, const ScaledLayout& layout, Image& canvas) {
  BrushPath path = PathOf(line, layout);
  SquareTheEnds(line, layout, path);
  DrawBrushLine(canvas, path.x1, path.y1, path.x2, path.y2, path.width, path.height, line.colour);
}

void DrawBarCommand(const DrawCommand& bar, const ScaledLayout& layout, Image& canvas) {
  Box box;
  if (!BarOnFrame(bar, box)) return;
  FillEdges(canvas, layout.x(box.left), layout.y(box.top), layout.x(box.right), layout.y(box.bottom), bar.colour);
}

// A text command drawn in `box` as `shown` (the text or one of its forms),
// scaled by layout.text_scale.
void DrawTextCommand(const DisplayList& list, const DrawCommand& text, const std::string& shown, const Box& box,
                     const ScaledLayout& layout, Image& canvas) {
  const TextStyle style = list.StyleOf(text);
  const int along = TextWidth(style, shown);
  const bool vertical = text.direction == 1;
  const double t = layout.text_scale;
  const int w = layout.line_width;
  // Where the point (u, v) of the text lands at the target (text pixel
  // (u, v) covers [u, u + 1) x [v, v + 1); turned, it lands in column v and
  // row along - 1 - u of the box).
  auto at_x = [&](double u, double v) { return box.left + t * (vertical ? v : u); };
  auto at_y = [&](double u, double v) { return box.top + t * (vertical ? along - u : v); };
  ForEachTextMark(style, shown, [&](const TextMark& mark) {
    if (mark.block) {  // between the corners of the block's outer edges
      FillEdges(canvas, at_x(mark.u1, mark.v1), at_y(mark.u1, mark.v1), at_x(mark.u2 + 1, mark.v2 + 1),
                at_y(mark.u2 + 1, mark.v2 + 1), text.colour);
      return;
    }
    const double u1 = mark.u1 + 0.5, v1 = mark.v1 + 0.5, u2 = mark.u2 + 0.5, v2 = mark.v2 + 0.5;
    DrawBrushLine(canvas, Round(at_x(u1, v1) - w / 2.0), Round(at_y(u1, v1) - w / 2.0), Round(at_x(u2, v2) - w / 2.0),
                  Round(at_y(u2, v2) - w / 2.0), w, w, text.colour);
  });
}

}  // namespace

std::vector<std::string> TextForms(const std::string& text) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  for (std::size_t at = 0; at + 1 < text.size(); ++at) {
    std::size_t end = std::string::npos, next = 0;
    if (text.compare(at, 2, ", ") == 0) end = at, next = at + 2;
    if (text.compare(at, 2, " (") == 0) end = at, next = at + 1;
    if (end == std::string::npos || end <= start) continue;
    parts.push_back(text.substr(start, end - start));
    start = next;
  }
  std::vector<std::string> forms{text};
  if (parts.empty()) return forms;
  parts.push_back(text.substr(start));
  for (auto part = parts.rbegin(); part != parts.rend(); ++part) {
    if (!part->empty() && *part != text) forms.push_back(*part);
  }
  return forms;
}

int TextImportance(const DrawCommand& text) {
  switch (text.text_role) {
    case TextRole::Number: return 2;
    case TextRole::TimeScale:
    case TextRole::ValueScale: return 1;
    case TextRole::Plain: break;
  }
  return 0;
}

std::vector<ChosenForm> ChooseTextForms(const std::vector<TextChoices>& texts, const Box& bounds, double gap_across,
                                        double gap_down) {
  constexpr double Slack = 1e-6;
  const auto inside = [&](const Box& b) {
    return b.left >= bounds.left - Slack && b.top >= bounds.top - Slack && b.right <= bounds.right + Slack &&
           b.bottom <= bounds.bottom + Slack;
  };
  const auto apart = [&](const Box& a, const Box& b) {
    return a.right + gap_across <= b.left + Slack || b.right + gap_across <= a.left + Slack ||
           a.bottom + gap_down <= b.top + Slack || b.bottom + gap_down <= a.top + Slack;
  };
  std::vector<std::size_t> order(texts.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::stable_sort(order.begin(), order.end(),
                   [&](std::size_t a, std::size_t b) { return texts[a].importance > texts[b].importance; });
  std::vector<ChosenForm> chosen(texts.size());
  std::vector<Box> taken;
  for (const std::size_t i : order) {
    const Axis& along = texts[i].vertical ? Down : Across;
    const Axis& across = texts[i].vertical ? Across : Down;
    for (std::size_t form = 0; form < texts[i].forms.size() && chosen[i].form < 0; ++form) {
      const Box& box = texts[i].forms[form];
      // Where it was placed, then, sliding, beside each text taken or
      // against an edge of the bounds, the nearest first.
      struct Shift {
        const Axis* axis;
        double by;
      };
      std::vector<Shift> shifts{{&along, 0}};
      for (const Axis* axis : {&along, &across}) {
        const double gap = axis == &Down ? gap_down : gap_across;
        const double limit = axis == &along ? texts[i].slide : texts[i].slide_across;
        std::vector<double> by;
        for (const Box& t : taken) {
          by.push_back(t.*axis->high + gap - box.*axis->low);
          by.push_back(t.*axis->low - gap - box.*axis->high);
        }
        by.push_back(bounds.*axis->low - box.*axis->low);
        by.push_back(bounds.*axis->high - box.*axis->high);
        for (const double b : by) {
          if (std::fabs(b) <= limit) shifts.push_back({axis, b});
        }
      }
      std::stable_sort(shifts.begin(), shifts.end(),
                       [](const Shift& a, const Shift& b) { return std::fabs(a.by) < std::fabs(b.by); });
      for (const Shift& shift : shifts) {
        Box moved = box;
        shift.axis->shift(moved, shift.by);
        if (!inside(moved) || !std::all_of(taken.begin(), taken.end(), [&](const Box& t) { return apart(moved, t); })) {
          continue;
        }
        chosen[i] = ChosenForm{static_cast<int>(form), moved};
        taken.push_back(moved);
        break;
      }
    }
  }
  return chosen;
}

bool PlotAreaOf(const DisplayList& list, Box& area) {
  if (!list.has_plot_area) return false;
  const FrameRect& r = list.plot_area;
  DrawCommand bar;
  bar.x1 = r.x1, bar.y1 = r.y1, bar.x2 = r.x2, bar.y2 = r.y2;
  return BarOnFrame(bar, area);
}

double AxisMap::operator()(double u) const {
  if (knots.size() < 2) return u;
  std::size_t k = 1;
  while (k + 1 < knots.size() && u > knots[k].first) ++k;
  const auto& [u0, t0] = knots[k - 1];
  const auto& [u1, t1] = knots[k];
  return u1 == u0 ? t0 : t0 + (u - u0) * (t1 - t0) / (u1 - u0);
}

ScaledLayout LayoutForSize(const DisplayList& list, int width, int height) {
  ScaledLayout layout;
  layout.width = std::max(width, 1);
  layout.height = std::max(height, 1);
  const double s = std::min(static_cast<double>(layout.width) / FrameWidth, static_cast<double>(layout.height) / FrameHeight);
  layout.scale = s;
  layout.text_scale = std::max(1.0, s);
  layout.line_width = std::max(1, Round(s));
  layout.thick_width = 3 * layout.line_width;
  Box area;
  if (PlotAreaOf(list, area)) {
    layout.x = MapAxis(FrameWidth, s * FrameWidth, area.left, area.right, layout.text_scale);
    layout.y = MapAxis(FrameHeight, s * FrameHeight, area.top, area.bottom, layout.text_scale);
  } else {
    layout.x = AxisMap{{{0, 0}, {FrameWidth, s * FrameWidth}}};
    layout.y = AxisMap{{{0, 0}, {FrameHeight, s * FrameHeight}}};
  }
  return layout;
}

std::vector<Box> PlaceTexts(const std::vector<TextItem>& items, const std::vector<Obstacle>& obstacles,
                            const AxisMap& x, const AxisMap& y, double gap_scale, const Box& bounds) {
  std::vector<Box> boxes;
  boxes.reserve(items.size());
  for (const TextItem& item : items) {
    const Box& r = item.reference;
    const double cx = x((r.left + r.right) / 2), cy = y((r.top + r.bottom) / 2);
    Box box{cx - item.width / 2, cy - item.height / 2, cx + item.width / 2, cy + item.height / 2};
    const double near = std::min(r.Width(), r.Height());
    for (const Obstacle& obstacle : obstacles) KeepClear(item.ink, item.inset, box, obstacle, near, gap_scale);
    KeepInside(box, bounds);
    boxes.push_back(box);
  }
  // A few rounds settle the handful of texts of a graph.
  for (int round = 0; round < 8; ++round) {
    bool moved = false;
    for (std::size_t i = 0; i < boxes.size(); ++i) {
      for (std::size_t j = i + 1; j < boxes.size(); ++j) {
        const Box& ri = items[i].reference;
        const Box& rj = items[j].reference;
        // Apart on the frame across, beside each other here: keep them apart;
        // the same the other way.
        const bool across = !OverlapX(ri, rj) && OverlapY(boxes[i], boxes[j]);
        const bool along = OverlapX(ri, rj) && !OverlapY(ri, rj) && OverlapX(boxes[i], boxes[j]);
        if (!across && !along) continue;
        const Box before_i = boxes[i], before_j = boxes[j];
        Separate(items[i], items[j], boxes[i], boxes[j], gap_scale, bounds);
        moved = moved || before_i.left != boxes[i].left || before_i.top != boxes[i].top ||
                before_j.left != boxes[j].left || before_j.top != boxes[j].top;
      }
    }
    if (!moved) break;
  }
  return boxes;
}

Box ReferenceTextBox(const DisplayList& list, const DrawCommand& text) {
  const TextStyle style = list.StyleOf(text);
  const double along = TextWidth(style, text.text);
  const double across = TextHeight(style);
  const double x = text.x1, y = text.y1;
  return text.direction == 1 ? Box{x, y, x + across, y + along} : Box{x, y, x + along, y + across};
}

Box InkBox(const DisplayList& list, const DrawCommand& text) {
  const Box box = ReferenceTextBox(list, text);
  // The blank after the last letter: at the right, or turned, at the top.
  return text.direction == 1 ? Box{box.left, box.top + 1, box.right - 1, box.bottom}
                             : Box{box.left, box.top, box.right - 1, box.bottom - 1};
}

std::vector<Obstacle> ThickLines(const DisplayList& list, const ScaledLayout& layout) {
  std::vector<Obstacle> lines;
  for (const DrawCommand& command : list.commands) {
    if (command.kind != DrawKind::Line || (command.role != LineRole::Frame && command.role != LineRole::Zero)) continue;
    const bool x_major = XMajor(command);
    const double left = std::min(command.x1, command.x2), right = std::max(command.x1, command.x2) + 1.0;
    const double top = std::min(command.y1, command.y2), bottom = std::max(command.y1, command.y2) + 1.0;
    Obstacle obstacle;
    obstacle.reference = x_major ? Box{left, top - 1, right, bottom + 1} : Box{left - 1, top, right + 1, bottom};
    const BrushPath path = PathOf(command, layout);
    obstacle.target = Box{static_cast<double>(std::min(path.x1, path.x2)), static_cast<double>(std::min(path.y1, path.y2)),
                          static_cast<double>(std::max(path.x1, path.x2) + path.width),
                          static_cast<double>(std::max(path.y1, path.y2) + path.height)};
    lines.push_back(obstacle);
  }
  return lines;
}

void DrawShape(const DrawCommand& command, const ScaledLayout& layout, Image& canvas, std::uint8_t colour) {
  DrawCommand shape = command;
  shape.colour = colour;
  if (shape.kind == DrawKind::Bar) DrawBarCommand(shape, layout, canvas);
  if (shape.kind == DrawKind::Line) DrawLineCommand(shape, layout, canvas);
}

std::vector<TextItem> ScaledTextItems(const DisplayList& list, const ScaledLayout& layout) {
  const double t = layout.text_scale;
  std::vector<TextItem> items;
  for (const DrawCommand& command : list.commands) {
    if (command.kind != DrawKind::Text) continue;
    TextItem item;
    item.reference = ReferenceTextBox(list, command);
    item.ink = InkBox(list, command);
    item.width = item.reference.Width() * t;
    item.height = item.reference.Height() * t;
    item.inset = command.direction == 1 ? Box{0, t, t, 0} : Box{0, 0, t, t};
    items.push_back(item);
  }
  return items;
}

std::vector<ShownText> ShownTexts(const DisplayList& list, const ScaledLayout& layout) {
  const Box bounds{0, 0, static_cast<double>(layout.width), static_cast<double>(layout.height)};
  const std::vector<TextItem> items = ScaledTextItems(list, layout);
  std::vector<ShownText> shown;
  if (AtTheFramesOwnSize(layout)) {
    // At the frame's own size every text stands where it was drawn, whole.
    for (const DrawCommand& command : list.commands) {
      if (command.kind == DrawKind::Text) shown.push_back(ShownText{command.text, items[shown.size()].reference});
    }
  } else {
    const std::vector<Box> placed =
        PlaceTexts(items, ThickLines(list, layout), layout.x, layout.y, layout.text_scale, bounds);
    std::vector<std::vector<std::string>> forms;
    std::vector<TextChoices> choices;
    for (const DrawCommand& command : list.commands) {
      if (command.kind != DrawKind::Text) continue;
      const Box& at = placed[choices.size()];
      const TextStyle style = list.StyleOf(command);
      TextChoices choice;
      choice.importance = TextImportance(command);
      choice.vertical = command.direction == 1;
      if (command.text_role == TextRole::Number) {
        choice.slide = choice.vertical ? at.Height() : at.Width();
        choice.slide_across = 2 * (choice.vertical ? at.Width() : at.Height());
      }
      forms.push_back(TextForms(command.text));
      for (const std::string& form : forms.back()) {
        // A shorter form keeps the whole text's centre, within the picture.
        const double along = TextWidth(style, form) * layout.text_scale;
        const bool vertical = command.direction == 1;
        const double cx = (at.left + at.right) / 2, cy = (at.top + at.bottom) / 2;
        const double w = vertical ? at.Width() : along, h = vertical ? along : at.Height();
        Box box = forms.back().size() == 1 || form == command.text ? at : Box{cx - w / 2, cy - h / 2, cx + w / 2, cy + h / 2};
        KeepInside(box, bounds);
        choice.forms.push_back(box);
      }
      choices.push_back(std::move(choice));
    }
    // Half a letter's width between texts side by side.
    const double gap = 3 * layout.text_scale;
    const std::vector<ChosenForm> chosen = ChooseTextForms(choices, bounds, gap, 0);
    for (std::size_t i = 0; i < choices.size(); ++i) {
      const int form = chosen[i].form;
      shown.push_back(ShownText{form < 0 ? std::string() : forms[i][static_cast<std::size_t>(form)], chosen[i].box});
    }
  }
  return shown;

}

void DrawScaled(const DisplayList& list, const ScaledLayout& layout, Image& canvas) {
  const std::vector<ShownText> texts = ShownTexts(list, layout);
  std::size_t next_text = 0;
  for (const DrawCommand& command : list.commands) {
    switch (command.kind) {
      case DrawKind::Bar: DrawBarCommand(command, layout, canvas); break;
      case DrawKind::Line: DrawLineCommand(command, layout, canvas); break;
      case DrawKind::Text: {
        const ShownText& text = texts[next_text++];
        if (!text.text.empty()) DrawTextCommand(list, command, text.text, text.box, layout, canvas);
        break;
      }
    }
  }
}

Image DrawAtSize(const DisplayList& list, int width, int height) {
  const ScaledLayout layout = LayoutForSize(list, width, height);
  Image image(layout.width, layout.height, 0);
  DrawScaled(list, layout, image);
  return image;
}

Image DrawFrame(const DisplayList& list) { return DrawAtSize(list, FrameWidth, FrameHeight); }

Image PictureAtSize(const Picture& picture, int width, int height) {
  width = std::max(width, 1);
  height = std::max(height, 1);
  return DrawAtSize(picture.list, width, height);
}

}  // namespace platform
