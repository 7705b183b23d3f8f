// The frame of a cut job's HP-GL/2 plot: its opening (reset, window, scaling points, scale, pen)
// and closing per page, the number format of the window and scale, and the conversion of device
// pixels into the plot's units for each model.

#include <cstdio>
#include <cstdlib>

#include "driver/graphics/hpgl/cut_plot.h"
#include "driver/graphics/job_stream_parts.h"

namespace qlgdi {

namespace {

using F = ExtField;

bool ScalingChangeable(const PrinterPdev& pdev) { return ExtOr(pdev, F::extScalingChangeable, 0) == 1; }

// Plotter units per user unit of the scaled plot, 1016 / dpi in whole units. A resolution above
// 1016 dpi (which no model has) keeps the divisor at 1 rather than dividing by zero.
std::int64_t ScaleDivisor(std::int64_t dpi) {
  const std::int64_t d = dpi > 0 ? 101600 / (dpi * 100) : 1;
  return d > 0 ? d : 1;
}

// The window length in plotter units.
std::int64_t WindowLength(const PrinterPdev& pdev) {
  const TapeExtents e = GetTapeExtents(pdev);
  const std::int64_t px = e.alongPixels;
  const bool dpi203 = pdev.working->pdm().pdmDpi == 203;
  switch (pdev.model->id) {
    case ModelId::W4:
      return px * 6;
    case ModelId::A7:
      if (!IsHeadGridJob(pdev)) return std::int64_t{e.alongTenthMm} * 4;
      if (dpi203) return ((px * 2032 + 1015) / 2030) * 5;
      if (pdev.stream.cutResolution == 254) return px * 4;
      return (((px * 4064 + 2000) / 4000) * 5 + 1) / 2;
    case ModelId::K9:
    case ModelId::A9:
      break;
  }
  if (!IsHeadGridJob(pdev)) return std::int64_t{e.alongTenthMm} * 4;
  return dpi203 ? px * 5 : (px * 5 + 1) / 2;
}

}  // namespace

void WriteCutText(PrinterPdev& pdev, std::string_view text) {
  WriteCutStream(pdev, text.data(), static_cast<std::uint32_t>(text.size()));
}

TapeExtents GetTapeExtents(const PrinterPdev& pdev) {
  const PageGeometry& g = pdev.geometry;
  if (pdev.orientation == 1) return {g.printableHeightDots, g.printableWidthDots, g.printableHeight, g.printableWidth};
  return {g.printableWidthDots, g.printableHeightDots, g.printableWidth, g.printableHeight};
}

bool IsHeadGridJob(const PrinterPdev& pdev) { return (ExtOr(pdev, F::extAppFlags, 0) & 0xC) != 0; }

std::string FormatPlotterNumber(std::int32_t value, int decimals) {
  const std::int64_t v = value;
  std::string digits = std::to_string(std::llabs(v));
  if (decimals > 0) {
    if (digits.size() < static_cast<std::size_t>(decimals)) digits.insert(0, decimals - digits.size(), '0');
    digits.insert(digits.size() - static_cast<std::size_t>(decimals), 1, '.');
  }
  return v < 0 ? "-" + digits : digits;
}

std::optional<PlotterPoint> DeviceToPlotterPoint(const PrinterPdev& pdev, plat::Point p) {
  const std::int64_t dpi = pdev.stream.cutResolution;
  if (dpi <= 0) return std::nullopt;
  std::int64_t along = 0, across = 0;
  if (pdev.orientation == 1) {
    along = p.y;
    across = p.x;
  } else if (ExtOr(pdev, F::extRotate90, 1) == 0) {
    along = std::int64_t{pdev.geometry.printableWidthDots} - p.x;
    across = p.y;
  } else {
    along = p.x;
    across = std::int64_t{pdev.geometry.printableHeightDots} - p.y;
  }
  const bool headGrid = IsHeadGridJob(pdev);
  const bool dpi203 = pdev.working->pdm().pdmDpi == 203;
  const std::int64_t d = ScalingChangeable(pdev) ? ScaleDivisor(dpi) : 1;
  PlotterPoint r;
  const ModelId model = pdev.model->id;
  if (model == ModelId::W4) {
    r = {along * 6, (across * 7990242 + 500000) / 1000000};
  } else if (!headGrid) {
    // The nominal rule already works in user units of the scaled plot.
    return PlotterPoint{along * 1016 / dpi / d, across * 1016 / dpi / d};
  } else if (model != ModelId::A7) {
    if (dpi203)
      r = {along * 5, across * 5};
    else
      r = {(along * 5 + 1) / 2, (across * 254087 + 50000) / 100000};
  } else if (!dpi203 && dpi == 254) {
    r = {along * 4, across * 4};
    if (r.y == 4000) r.y = 3996;
    if (r.y == 0) r.y = 4;
  } else {
    // The 2000 mm end of the tape stays one unit short of the limit.
    auto alongRule = [dpi203](std::int64_t a) {
      return dpi203 ? ((a * 2032 + 1015) / 2030) * 5 : (((a * 4064 + 2000) / 4000) * 5 + 1) / 2;
    };
    r = {alongRule(along), dpi203 ? across * 5 : across * 254 / 100};
    if (r.x == alongRule(dpi * 20000 / 254)) r.x -= 1;
  }
  // In the scaled plot one user unit is d plotter units: the model's units are divided alike.
  return PlotterPoint{r.x / d, r.y / d};
}

}  // namespace qlgdi

using qlgdi::WriteCutText;

void BeginCutVectors(PrinterPdev& pdev) {
  if (Ext(pdev, ExtField::extOutputMode) != 2) return;
  // The plot starts from the printer's reset: the pen is nowhere known and no run is open.
  pdev.stream.penMemory.valid = false;
  pdev.stream.pathWriterState = 1;
  if (pdev.working->pdm().pdmMakerMachine != 1) {
    WriteCutText(pdev, "\33%0B");
    WriteCutText(pdev, "IN");
    WriteCutText(pdev, "SP1");
    return;
  }
  WriteCutText(pdev, "\33E");
  WriteCutText(pdev, "\33%0B");
  WriteCutText(pdev, "IN;");
  const bool w4 = pdev.model->id == ModelId::W4;
  const std::int64_t x0 = w4 ? -71112 : -40000;
  const std::int64_t y = w4 ? 9457 : 2000;
  const std::int64_t length = qlgdi::WindowLength(pdev);
  using qlgdi::FormatPlotterNumber;
  WriteCutText(pdev, "IW" + FormatPlotterNumber(std::int32_t(x0)) + "," + FormatPlotterNumber(std::int32_t(-y)) +
                         "," + FormatPlotterNumber(std::int32_t(length + x0)) + "," +
                         FormatPlotterNumber(std::int32_t(y)) + ";");
  WriteCutText(pdev, w4 ? "IP-71112,-9457,-70112,-8457;" : "IP-40000,-2000,-39000,-1000;");
  if (qlgdi::ScalingChangeable(pdev)) {
    const std::int64_t divisor = qlgdi::ScaleDivisor(pdev.stream.cutResolution);
    const std::string s = FormatPlotterNumber(std::int32_t(100000 / divisor), 2);
    WriteCutText(pdev, "SC0.00," + s + ",0.00," + s + ";");
  } else {
    WriteCutText(pdev, "SC0,1000,0,1000;");
  }
  WriteCutText(pdev, "SP1;");
}

void EndCutVectors(PrinterPdev& pdev) {
  pdev.cutPlotOpen = 0;
  if (Ext(pdev, ExtField::extOutputMode) != 2) return;
  if (pdev.working->pdm().pdmMakerMachine == 1) {
    WriteCutText(pdev, "PU;PG;");
    WriteCutText(pdev, "\33%0A");
    WriteCutText(pdev, "\33E");
  } else {
    WriteCutText(pdev, "\33%0A");
  }
}
