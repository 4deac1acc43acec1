/*
 * Draws a graph of one or two curves and holds it on the screen until Enter. Both public plot
 * functions go through Plot, which turns the samples into a pixel layout, enters graphics mode,
 * draws, hands the samples on to be kept and waits. DrawPlot needs only a finished layout and an
 * open graphics mode. It paints from back to front, so the order of its steps decides what covers
 * what.
 */
#include "plot/curves.hpp"

#include <utility>

#include "dialogue/console.hpp"
#include "plot/colours.hpp"
#include "plot/gfx.hpp"
#include "plot/graph.hpp"
#include "plot/grid.hpp"
#include "plot/kept_graphs.hpp"
#include "plot/ranges.hpp"

namespace {

// Graphics mode lasts for one graph. Should the program end while the graph
// is shown (Ctrl-Break at the wait), graphics mode is left all the same.
class GraphicsMode {
 public:
  GraphicsMode() { GfxOpen(GraphDevice, GraphMode, ""); }
  ~GraphicsMode() { GfxClose(); }
  // A copy would call GfxClose a second time, so copying is ruled out.
  GraphicsMode(const GraphicsMode&) = delete;
  GraphicsMode& operator=(const GraphicsMode&) = delete;
};

// A segment that touches a sample that is not a number is left out.
void Segment(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2) {
  // A missing sample inside a curve removes two segments, the one before it and the one after it,
  // and leaves a gap. A missing time does so in both curves, a missing value only in its own.
  if (x1 == MissingPixel || y1 == MissingPixel || x2 == MissingPixel || y2 == MissingPixel) return;
  GfxLine(x1, y1, x2, y2);
}

void DrawCurves(const PlotLayout& layout) {
  GfxLineStyle(0, 0, 1);
  GfxLineKind(LineKind::Curve);
  const auto& x = layout.PixelX;
  const auto& y1 = layout.PixelY1;
  const auto& y2 = layout.PixelY2;
  if (!layout.two_curves) GfxColor(FirstCurveColour);
  // Segment i joins samples i - 1 and i, so 5 samples give 4 segments, and a single sample draws
  // nothing.
  for (std::size_t i = 1; i < static_cast<std::size_t>(layout.count); ++i) {
    // Both curves advance together, segment by segment: where they cross,
    // the later segment covers the earlier one.
    if (layout.two_curves) GfxColor(FirstCurveColour);
    Segment(x[i - 1], y1[i - 1], x[i], y1[i]);
    if (layout.two_curves) {
      GfxColor(SecondCurveColour);
      Segment(x[i - 1], y2[i - 1], x[i], y2[i]);
    }
  }
}

// A null values2 means a graph of one curve.
void Plot(const SampleArray& times, const SampleArray& values1, const SampleArray* values2,
          std::int16_t n, std::string title, std::string xCaption, std::string yCaption) {
  PlotLayout layout;
  LayOutPlot(times, values1, values2, n, layout);
  // Declared after the layout and destroyed when Plot is left, so graphics mode spans the drawing,
  // the keeping and the wait.
  GraphicsMode graphics;
  DrawPlot(layout, std::move(title), std::move(xCaption), std::move(yCaption));
  // Must follow the drawing and precede the end of graphics mode, because it works on the picture
  // being shown. Standing before the wait, it is done even if the program ends there.
  KeepShownGraph(times.data(), values1.data(), values2 != nullptr ? values2->data() : nullptr, n);
  WaitForEnter();
}

}  // namespace

void DrawPlot(const PlotLayout& layout, std::string title, std::string xCaption,
              std::string yCaption) {
  GfxFillStyle(1, BackgroundColour);
  GfxBar(PlotLeft, PlotTop, PlotRight, PlotBottom);
  // Changes no pixel; it records the rectangle for displays that redraw the graph in another size.
  GfxPlotArea(PlotLeft, PlotTop, PlotRight, PlotBottom);

  GfxColor(FrameColour);
  GfxLineStyle(0, 0, 3);
  GfxLineKind(LineKind::Frame);
  GfxLine(PlotLeft, PlotTop, PlotRight, PlotTop);
  GfxLine(PlotRight, PlotTop, PlotRight, PlotBottom);
  GfxLine(PlotRight, PlotBottom, PlotLeft, PlotBottom);
  GfxLine(PlotLeft, PlotBottom, PlotLeft, PlotTop);

  // The thickness of 3 set for the frame still holds for the zero lines; DrawGrid then sets it to
  // 1.
  GfxColor(ZeroLineColour);
  GfxLineKind(LineKind::ZeroLine);
  GfxLine(PlotLeft, layout.ZeroRow, PlotRight, layout.ZeroRow);
  GfxLine(layout.ZeroColumn, PlotTop, layout.ZeroColumn, PlotBottom);

  // The spacings chosen for the grid go on to DrawLabels, whose captions state them. The curves
  // come after the grid and so lie over its lines.
  const GridSteps steps = DrawGrid(layout.ranges);
  DrawCurves(layout);
  DrawLabels(layout.ranges, steps, layout.ZeroColumn, layout.ZeroRow, std::move(title),
             std::move(xCaption), std::move(yCaption), layout.two_curves);

  // Comes last, so that neither grid nor curves cover the note. DrawLabels has set the text kind
  // back to Plain by then.
  if (layout.out_of_scale) {
    GfxColor(NoteColour);
    GfxTextStyle(2, 0, 0);
    GfxText(OutOfScaleX, OutOfScaleY, OutOfScaleNote);
  }
}

void PlotOneCurve(SampleArray times, SampleArray values, std::int16_t n, std::string title,
                  std::string xCaption, std::string yCaption) {
  Plot(times, values, nullptr, n, std::move(title), std::move(xCaption), std::move(yCaption));
}

void PlotTwoCurves(SampleArray times, SampleArray values1, SampleArray values2, std::int16_t n,
                   std::string title, std::string xCaption, std::string yCaption) {
  // The address is that of this function's own parameter, which outlives the call to Plot.
  Plot(times, values1, &values2, n, std::move(title), std::move(xCaption), std::move(yCaption));
}
