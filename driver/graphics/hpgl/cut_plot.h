#pragma once
// The HP-GL/2 cut plot of a cut job: the number format and the coordinate frame of the plot,
// device pixels to plotter units per model, and the writers that turn paths, line segments and
// black bars into pen-up moves, point runs and Bezier runs. The plot's opening and closing
// (BeginCutVectors, EndCutVectors) and the cut-frame plot are declared with the job stream parts.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "driver/graphics/printer_pdev.h"

namespace qlgdi {

// A signed number as the plot writes it: no leading zeros, and with `decimals` implied decimals a
// point before the last that many digits (50000, 2 -> "500.00"; 98, 2 -> ".98").
std::string FormatPlotterNumber(std::int32_t value, int decimals = 0);

// One piece of the page's plot, through the cut stream writer.
void WriteCutText(PrinterPdev& pdev, std::string_view text);

// The printable extents along and across the tape, in device pixels and in 0.1 mm.
struct TapeExtents {
  std::int32_t alongPixels = 0, acrossPixels = 0;
  std::int32_t alongTenthMm = 0, acrossTenthMm = 0;
};
TapeExtents GetTapeExtents(const PrinterPdev& pdev);
// The job lies on the head grid (application flags 0x4 or 0x8).
bool IsHeadGridJob(const PrinterPdev& pdev);

struct PlotterPoint {
  std::int64_t x = 0;  // along the tape
  std::int64_t y = 0;  // across it
  friend bool operator==(const PlotterPoint&, const PlotterPoint&) = default;
};

// A device pixel in plotter units (user units of the plot); none when the job resolution is not
// positive.
std::optional<PlotterPoint> DeviceToPlotterPoint(const PrinterPdev& pdev, plat::Point point);

// The line attributes of cut geometry that comes without any: flags 2, join 1, end cap 2.
plat::LineAttrs DefaultCutLineAttributes();
// Joins and end caps the cutter knows (0, 1, 2); no attributes at all are accepted.
bool CheckLineAttributes(const plat::LineAttrs* la);

// The writers; points in device pixels. False when the attributes are refused (nothing written).
bool WritePolylinePath(PrinterPdev& pdev, std::span<const plat::Point> points, const plat::LineAttrs* la);
bool WriteBezierPath(PrinterPdev& pdev, std::span<const plat::Point> points, const plat::LineAttrs* la);
bool WriteClosedPolygon(PrinterPdev& pdev, std::span<const plat::Point> points, const plat::LineAttrs* la);

// A path object into the page's plot, record by record; true when every record was written.
// Records written before a refused one stay in the plot.
bool PathToHpgl(PrinterPdev& pdev, plat::PathObj* path, const plat::LineAttrs* la);

// Grey level 0 (black) to 255 of a solid brush; none for a brush without a solid colour.
std::optional<int> GetSolidGrayLevel(const plat::BrushObj* brush);
struct CenterLine {
  plat::Point from, to;
};
// The middle line of a rectangle (exclusive right and bottom) along its longer side.
CenterLine RectToCenterLine(const plat::Rect& rect);
// A black pattern-copy bar without clipping, cut along its middle line. True when taken.
bool BlackBarToCutLine(PrinterPdev& pdev, const plat::ClipObj* clip, const plat::Rect* rect,
                       const plat::BrushObj* brush, std::uint32_t rop4);
// A line segment, cut as it is. True when taken.
bool LineToCutLine(PrinterPdev& pdev, plat::Point from, plat::Point to);

}  // namespace qlgdi
