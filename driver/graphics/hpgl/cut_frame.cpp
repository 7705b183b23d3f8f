// The cut-frame plot after a print-only job: one more page, an HP-GL/2 plot of a closed outline
// around what was printed (rectangle, rounded rectangle or ellipse on the K9 and A9 builds, a
// fixed rounded rectangle on the W4 and A7 builds).

#include <cmath>
#include <functional>
#include <string>

#include "driver/graphics/hpgl/cut_plot.h"
#include "driver/graphics/job_stream_parts.h"
#include "driver/graphics/stream_writers.h"

namespace {

using F = ExtField;
using qlgdi::TapeExtents;

// Sends the characters without a terminating zero.
void Write(PrinterPdev& pdev, const std::string& text) {
  WriteJobStream(pdev, text.data(), static_cast<std::uint32_t>(text.size()));
}

// The quarter circle's control points lie this far from its end points.
std::int64_t ControlOffset(std::int64_t radius) {
  // The factor is about 0.5523, and the result is truncated: a radius of 100 gives 55.
  return static_cast<std::int64_t>(static_cast<double>(radius) * 4.0 * (std::sqrt(2.0) - 1.0) / 3.0);
}

// 0.1 mm along and across the tape in plotter units.
std::int64_t AlongTenthMmToPlotter(ModelId model, std::int64_t a) {
  // Rounds to whole steps of 0.125 mm, 5 units each: 100 (10 mm) gives 80 steps, so 400 units.
  if (model == ModelId::A9) return 5 * ((a * 1000 + 625) / 1250);
  // The step here is 0.0625 mm and 2.5 units, with a half rounded up: 3 gives 5 steps, 12.5 units,
  // so 13.
  return (5 * ((a * 10000 + 3125) / 6250) + 1) / 2;
}
std::int64_t AcrossTenthMmToPlotter(ModelId model, std::int64_t a) {
  if (model == ModelId::A9) return 5 * ((a * 1000 + 625) / 1250);
  // Across the tape the step differs, so equal lengths can differ by a unit: 100 gives 157 steps
  // and 399 units, against 400 along.
  return (((a * 100000 + 31761) / 63522) * 254087 + 50000) / 100000;
}

// The figure's commands; `pair` writes one point as plotter units.
class Figure {
 public:
  // Points are converted as commands are added, and nothing reaches the job stream until
  // WritePlotEnd sends the collected text.
  explicit Figure(std::function<std::string(std::int64_t, std::int64_t)> pair) : pair_(std::move(pair)) {}
  void PenUp(std::int64_t p, std::int64_t q) { text_ += "PU" + pair_(p, q) + ";"; }
  void Line(std::int64_t p, std::int64_t q) { text_ += "PDPA" + pair_(p, q) + ";"; }
  // Two control points and an end point; the curve starts wherever the previous command left the
  // pen, so the order of calls shapes the outline.
  void Curve(std::int64_t p1, std::int64_t q1, std::int64_t p2, std::int64_t q2, std::int64_t p3, std::int64_t q3) {
    text_ += "PDBZ" + pair_(p1, q1) + "," + pair_(p2, q2) + "," + pair_(p3, q3) + ";";
  }
  const std::string& text() const { return text_; }

 private:
  std::function<std::string(std::int64_t, std::int64_t)> pair_;
  std::string text_;
};

// IN resets the plotter state, so the window and the scaling points have to be sent after this.
void WritePlotStart(PrinterPdev& pdev) {
  Write(pdev, "@PJL ENTER LANGUAGE=PCL\n");
  Write(pdev, "\33%0A");
  Write(pdev, "\33E");
  Write(pdev, "\33%0B");
  Write(pdev, "IN;");
}

void WritePlotEnd(PrinterPdev& pdev, const Figure& figure) {
  // The IP points sent before span 1000 plotter units each way, so this scale makes one figure
  // unit equal one plotter unit, counted from the first IP point. It must precede the figure.
  Write(pdev, "SC0,1000,0,1000;");
  Write(pdev, figure.text());
  Write(pdev, "PU;PG;");
  Write(pdev, "\33%0A");
  Write(pdev, "\33E");
  Write(pdev, "\f");
}

void WriteCutFrameWindow(PrinterPdev& pdev, std::int64_t alongPixels) {
  // Outside the A9 a pixel is 2.5 units, rounded up at a half: 801 pixels give 2003, and the
  // window's right edge becomes -37997.
  const std::int64_t length = pdev.model->id == ModelId::A9 ? alongPixels * 5 : (alongPixels * 5 + 1) / 2;
  Write(pdev, "IW-40000,-2000," + qlgdi::FormatPlotterNumber(static_cast<std::int32_t>(length - 40000)) + ",2000;");
  Write(pdev, "IP-40000,-2000,-39000,-1000;");
}

void WriteShapeCutFrame(PrinterPdev& pdev) {
  const ModelId model = pdev.model->id;
  const TapeExtents e = qlgdi::GetTapeExtents(pdev);
  // Without a custom shape the frame covers the whole printed extent from the origin. A and L run
  // along the tape, C and W across it.
  std::int64_t A = 0, C = 0, W = e.acrossTenthMm, L = e.alongTenthMm;
  if (ExtOr(pdev, F::extCutShapeCustom, 0) == 1) {
    A = ExtOr(pdev, F::extCutShapeY, 0);
    W = ExtOr(pdev, F::extCutShapeWidth, 0);
    L = ExtOr(pdev, F::extCutShapeLength, 0);
    const std::int64_t x = ExtOr(pdev, F::extCutShapeX, 0);
    // On a turned page the origin across the tape counts from the other edge.
    C = pdev.orientation == 1 ? x : e.acrossTenthMm - W - x;
  }
  Figure f([model](std::int64_t p, std::int64_t q) {
    return std::to_string(AlongTenthMmToPlotter(model, p)) + "," + std::to_string(AcrossTenthMmToPlotter(model, q));
  });
  // Values other than 0 and 2, and a missing setting, give the plain rectangle.
  const std::int64_t shape = ExtOr(pdev, F::extCutShape, 1);
  if (shape == 0) {
    const std::int64_t R = ExtOr(pdev, F::extCutShapeRadius, 0);
    const std::int64_t k = ControlOffset(R);
    // All sides are drawn in by 5, which is 0.5 mm. With A and C 0, W 200 and R 30, the first side
    // runs from (5,35) to (5,165) and its corner ends at (35,195). The last curve returns to the
    // starting point, closing the outline.
    f.PenUp(A + 5, C + R + 5);
    f.Line(A + 5, C + W - R - 5);
    f.Curve(A + 5, C + W - R + k - 5, A + R - k + 5, C + W - 5, A + R + 5, C + W - 5);
    f.Line(A + L - R - 5, C + W - 5);
    f.Curve(A + L - R + k - 5, C + W - 5, A + L - 5, C + W - R + k - 5, A + L - 5, C + W - R - 5);
    f.Line(A + L - 5, C + R + 5);
    f.Curve(A + L - 5, C + R - k + 5, A + L - R + k - 5, C + 5, A + L - R - 5, C + 5);
    f.Line(A + R + 5, C + 5);
    f.Curve(A + R - k + 5, C + 5, A + 5, C + R - k + 5, A + 5, C + R + 5);
  } else if (shape == 2) {
    // Each axis has its own control offset because the half-lengths differ; four quarter curves
    // lead back to the start.
    const std::int64_t hl = L / 2, hw = W / 2;
    const std::int64_t kl = ControlOffset(hl), kw = ControlOffset(hw);
    f.PenUp(A + 5, C + hw);
    f.Curve(A + 5, C + W - hw + kw, A + hl - kl, C + W - 5, A + hl, C + W - 5);
    f.Curve(A + L - hl + kl, C + W - 5, A + L - 5, C + W - hw + kw, A + L - 5, C + W - hw);
    f.Curve(A + L - 5, C + hw - kw, A + L - hl + kl, C + 5, A + L - hl, C + 5);
    f.Curve(A + hl - kl, C + 5, A + 5, C + hw - kw, A + 5, C + hw);
  } else {
    f.PenUp(A + 5, C + 5);
    f.Line(A + 5, C + W - 5);
    f.Line(A + L - 5, C + W - 5);
    f.Line(A + L - 5, C + 5);
    f.Line(A + 5, C + 5);
  }
  WritePlotStart(pdev);
  WriteCutFrameWindow(pdev, e.alongPixels);
  WritePlotEnd(pdev, f);
}

void WriteFixedCutFrame(PrinterPdev& pdev) {
  const bool w4 = pdev.model->id == ModelId::W4;
  const bool dpi203 = pdev.working->pdm().pdmDpi == 203;
  const TapeExtents e = qlgdi::GetTapeExtents(pdev);
  // Pixels to plotter units; the last case truncates, so 100 pixels give 254.
  auto along = [&](std::int64_t px) { return w4 ? px * 6 : dpi203 ? px * 5 : px * 254 / 100; };
  auto across = [&](std::int64_t px) { return w4 ? (px * 7990242 + 500000) / 1000000 : along(px); };
  const std::int64_t Xe = along(e.alongPixels), Ye = across(e.acrossPixels);
  // Rounded down to whole dots: 203 dpi gives 39 and 300 dpi gives 59, which on the W4 becomes 354
  // units along and 471 across.
  const std::int64_t dots = std::int64_t{pdev.resolution[0]} * 50 / 254;  // 5 mm
  const std::int64_t rx = along(dots), ry = across(dots);
  const std::int64_t f = w4 ? 4 : 2, g = w4 ? 24 : 10;
  Figure fig([](std::int64_t x, std::int64_t y) { return std::to_string(x) + "," + std::to_string(y); });
  fig.PenUp(f + rx, g);
  // Both control points sit on the corner itself, so the curve hugs the corner more closely than a
  // quarter circle would.
  fig.Curve(f, g, f, g, f, g + ry);
  fig.Line(f, Ye - g - ry);
  fig.Curve(f, Ye - g, f, Ye - g, f + rx, Ye - g);
  fig.Line(Xe - f - rx, Ye - g);
  fig.Curve(Xe - f, Ye - g, Xe - f, Ye - g, Xe - f, Ye - g - ry);
  fig.Line(Xe - f, g + ry);
  fig.Curve(Xe - f, g, Xe - f, g, Xe - f - rx, g);
  fig.Line(f + rx, g);
  WritePlotStart(pdev);
  // The window starts at the first IP point, so adding it to the figure's length gives the right
  // edge: on the W4 a length of 6000 ends at -65112.
  const std::int64_t x0 = w4 ? -71112 : -40000;
  Write(pdev, (w4 ? "IW-71112,-9456," : "IW-40000,-2000,") + std::to_string(Xe + x0) + (w4 ? ",9456;" : ",2000;"));
  Write(pdev, w4 ? "IP-71112,-9456,-70112,-8456;" : "IP-40000,-2000,-39000,-1000;");
  WritePlotEnd(pdev, fig);
}

}  // namespace

// The cut-shape settings matter only on the K9 and A9; the fixed frame never reads them.
void WriteCutFramePlot(PrinterPdev& pdev) {
  if (pdev.model->id == ModelId::W4 || pdev.model->id == ModelId::A7)
    WriteFixedCutFrame(pdev);
  else
    WriteShapeCutFrame(pdev);
}
