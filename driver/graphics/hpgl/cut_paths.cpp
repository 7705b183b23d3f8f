// Cut geometry into the page's plot: open polylines, point runs smoothed by the vertex filter,
// Bezier runs, closed figures, the pen-position memory that keeps the blade down between paths
// that join, and path objects walked record by record. Also the cut lines of black bars and line
// segments.

#include <cstdlib>
#include <new>
#include <vector>

#include "driver/graphics/hpgl/cut_plot.h"

namespace qlgdi {

namespace {

constexpr std::uint64_t kMaxShortLength = 8200;  // summed squared lengths of a point's two segments
constexpr std::uint64_t kMinBend = 4;            // squared distance from the neighbours' midpoint
constexpr std::uint64_t kSnapLimit = 64;
constexpr std::uint64_t kMaxBend = 400;

std::string Pair(const PlotterPoint& p) { return std::to_string(p.x) + "," + std::to_string(p.y); }

PlotterPoint Convert(const PrinterPdev& pdev, plat::Point p) {
  return DeviceToPlotterPoint(pdev, p).value_or(PlotterPoint{});
}

void Remember(PrinterPdev& pdev, plat::Point p) {
  PenPositionMemory& m = pdev.stream.penMemory;
  if (!m.enabled) return;
  m.valid = true;
  m.point = p;
}

// The pen test before a figure: no move when the pen is known to be at its first point.
void MoveUnlessThere(PrinterPdev& pdev, plat::Point first) {
  PenPositionMemory& m = pdev.stream.penMemory;
  if (m.enabled && m.valid && m.point == first) {
    m.valid = false;
    return;
  }
  WriteCutText(pdev, "PU" + Pair(Convert(pdev, first)));
}

// Squared distances in 64 bits without sign: a tape of two metres has differences whose squares
// overflow 32 bits, and the far ends of the coordinate range those of signed 64 bits.
std::uint64_t Squared(const PlotterPoint& a, const PlotterPoint& b) {
  const std::uint64_t dx = static_cast<std::uint64_t>(std::llabs(a.x - b.x));
  const std::uint64_t dy = static_cast<std::uint64_t>(std::llabs(a.y - b.y));
  return dx * dx + dy * dy;
}

// Smooths the middle points of a run, each decision seeing the points already changed.
void ApplyVertexFilter(const VertexFilterSettings& f, std::vector<PlotterPoint>& run) {
  if (!f.enabled || run.size() < 3) return;
  for (std::size_t i = 1; i + 1 < run.size(); ++i) {
    const PlotterPoint a = run[i - 1], b = run[i + 1];
    PlotterPoint& p = run[i];
    const PlotterPoint mid{(a.x + b.x) / 2, (a.y + b.y) / 2};
    const std::uint64_t v = Squared(mid, p), m = Squared(a, p), o = Squared(p, b);
    const bool isShort = m <= kMaxShortLength && o <= kMaxShortLength - m;
    const bool bent = v >= kMinBend && v <= kMaxBend;
    if (!(f.andDecision ? isShort && bent : isShort || bent)) continue;
    const PlotterPoint halfway{(p.x + mid.x) / 2, (p.y + mid.y) / 2};
    switch (f.correction) {
      case 0: p = a; break;
      case 1: p = halfway; break;
      case 2:
      case 3: p = v <= kSnapLimit ? a : halfway; break;
      default: break;
    }
  }
}

// "PA" and the points of a run, filtered; `closing` adds the figure's first point after them,
// unfiltered, so that a closed figure ends where it began. False when the work array cannot be had.
bool WriteAbsoluteRun(PrinterPdev& pdev, std::span<const plat::Point> points,
                      std::optional<plat::Point> closing = std::nullopt) {
  std::vector<PlotterPoint> run;
  try {
    run.reserve(points.size() + 1);
  } catch (const std::bad_alloc&) {
    return false;
  }
  for (plat::Point p : points) run.push_back(Convert(pdev, p));
  ApplyVertexFilter(pdev.stream.vertexFilter, run);
  if (closing) run.push_back(Convert(pdev, *closing));
  if (!run.empty()) {
    std::string text = "PA";
    for (std::size_t i = 0; i < run.size(); ++i) text += (i ? "," : "") + Pair(run[i]);
    WriteCutText(pdev, text);
  }
  if (closing)
    Remember(pdev, *closing);
  else if (!points.empty())
    Remember(pdev, points.back());
  pdev.stream.pathWriterState = 0;
  return true;
}

// "BZ" and the groups of three points (control, control, end), then ";".
void WriteBezierRun(PrinterPdev& pdev, std::span<const plat::Point> points) {
  std::string text;
  for (std::size_t i = 0; i + 3 <= points.size(); i += 3) {
    text += i == 0 ? "BZ" : ",";
    text += Pair(Convert(pdev, points[i])) + "," + Pair(Convert(pdev, points[i + 1])) + "," +
            Pair(Convert(pdev, points[i + 2]));
  }
  WriteCutText(pdev, text + ";");
  if (points.size() >= 3) Remember(pdev, points[points.size() / 3 * 3 - 1]);
  pdev.stream.pathWriterState = 1;
}

// Pen up to the first point and down, the run that follows drawing from there. The pen's place
// is not known afterwards until that run says where it ended.
void WritePenUpMove(PrinterPdev& pdev, plat::Point first) {
  WriteCutText(pdev, "PU" + Pair(Convert(pdev, first)) + "PD");
  pdev.stream.penMemory.valid = false;
  pdev.stream.pathWriterState = 0;
}

void TerminateRun(PrinterPdev& pdev) {
  if (pdev.stream.pathWriterState == 0) WriteCutText(pdev, ";");
  pdev.stream.pathWriterState = 1;
}

// A Bezier figure that closed away from its start gets the side back to it.
void CloseBezierFigure(PrinterPdev& pdev, plat::Point start, plat::Point end) {
  if (start == end) return;
  WriteCutText(pdev, "PA" + Pair(Convert(pdev, start)) + ";");
  Remember(pdev, start);
}

}  // namespace

plat::LineAttrs DefaultCutLineAttributes() {
  plat::LineAttrs la;
  la.fl = 2;
  la.iJoin = 1;
  la.iEndCap = 2;
  la.elWidth = 1;
  la.eMiterLimit = 0;
  return la;
}

bool CheckLineAttributes(const plat::LineAttrs* la) {
  return !la || (la->iJoin <= 2 && la->iEndCap <= 2);
}

bool WritePolylinePath(PrinterPdev& pdev, std::span<const plat::Point> points, const plat::LineAttrs* la) {
  if (!CheckLineAttributes(la)) return false;
  if (points.empty()) return true;
  MoveUnlessThere(pdev, points.front());
  WriteCutText(pdev, "PD");
  WriteAbsoluteRun(pdev, points.subspan(1));
  WriteCutText(pdev, ";");
  Remember(pdev, points.back());
  pdev.stream.pathWriterState = 1;
  return true;
}

bool WriteBezierPath(PrinterPdev& pdev, std::span<const plat::Point> points, const plat::LineAttrs* la) {
  if (!CheckLineAttributes(la)) return false;
  if (points.empty()) return true;
  MoveUnlessThere(pdev, points.front());
  Remember(pdev, points.back());
  WriteCutText(pdev, "PD");
  pdev.stream.pathWriterState = 0;
  WriteBezierRun(pdev, points.subspan(1));
  return true;
}

bool WriteClosedPolygon(PrinterPdev& pdev, std::span<const plat::Point> points, const plat::LineAttrs* la) {
  if (!CheckLineAttributes(la)) return false;
  if (points.empty()) return true;
  std::string text = "PU" + Pair(Convert(pdev, points.front())) + "PD";
  for (plat::Point p : points.subspan(1)) text += "," + Pair(Convert(pdev, p));
  // A closed figure does not repeat its first point: the side back to it is cut too.
  if (points.back() != points.front()) text += "," + Pair(Convert(pdev, points.front()));
  WriteCutText(pdev, text + ";");
  Remember(pdev, points.front());
  pdev.stream.pathWriterState = 1;
  return true;
}

bool PathToHpgl(PrinterPdev& pdev, plat::PathObj* path, const plat::LineAttrs* la) {
  if (!path) return false;
  bool closed = false;
  plat::PathData record;
  plat::PathObjEnumStart(path);
  for (bool more = true; more;) {
    more = plat::PathObjEnum(path, &record);
    if (record.flags & plat::PD_CLOSEFIGURE) closed = true;
  }
  const std::optional<plat::LineAttrs> attributes = la ? std::optional(*la) : std::nullopt;
  const plat::LineAttrs* lineAttrs = attributes ? &*attributes : nullptr;

  std::vector<plat::Point> points;
  plat::Point figureStart;
  plat::PathObjEnumStart(path);
  for (bool more = true; more;) {
    more = plat::PathObjEnum(path, &record);
    if (record.count == 0 || !record.pptfx) continue;
    points.resize(record.count);
    for (std::uint32_t i = 0; i < record.count; ++i)
      points[i] = plat::Point{record.pptfx[i].x >> 4, record.pptfx[i].y >> 4};
    const std::span<const plat::Point> all(points);
    const bool begins = record.flags & plat::PD_BEGINSUBPATH;
    const bool closes = record.flags & plat::PD_CLOSEFIGURE;
    if (begins) figureStart = points.front();

    if (!(record.flags & plat::PD_BEZIERS)) {
      if (closes) {
        if (begins ? WriteClosedPolygon(pdev, all, lineAttrs) : WriteAbsoluteRun(pdev, all, figureStart)) {
          if (!begins) TerminateRun(pdev);
          continue;
        }
      }
      if (!begins) {
        if (!WriteAbsoluteRun(pdev, all)) return false;
      } else if (closed) {
        WritePenUpMove(pdev, points.front());
        if (!WriteAbsoluteRun(pdev, all.subspan(1))) return false;
      } else if (!WritePolylinePath(pdev, all, lineAttrs)) {
        return false;
      }
      continue;
    }

    if (begins && (record.count - 1) % 3 == 0) {
      if (closed) {
        WritePenUpMove(pdev, points.front());
        WriteBezierRun(pdev, all.subspan(1));
      } else if (!WriteBezierPath(pdev, all, lineAttrs)) {
        return false;
      }
    } else if (!begins && record.count % 3 == 0) {
      WriteBezierRun(pdev, all);
    } else {
      return false;  // a Bezier record must hold whole curves
    }
    if (closed && closes) {
      TerminateRun(pdev);
      CloseBezierFigure(pdev, figureStart, points.back());
    }
  }
  return true;
}

std::optional<int> GetSolidGrayLevel(const plat::BrushObj* brush) {
  if (!brush || brush->iSolidColor == plat::kBrushNotSolid) return std::nullopt;
  const std::uint32_t c = brush->iSolidColor;
  return static_cast<int>((((c >> 16) & 0xFF) * 2 + ((c >> 8) & 0xFF) * 9 + (c & 0xFF) * 5) >> 4);
}

CenterLine RectToCenterLine(const plat::Rect& r) {
  if (r.right - r.left < r.bottom - r.top) {
    const int x = (r.left + r.right - 1) / 2;
    return {{x, r.top}, {x, r.bottom - 1}};
  }
  const int y = (r.top + r.bottom - 1) / 2;
  return {{r.left, y}, {r.right - 1, y}};
}

bool BlackBarToCutLine(PrinterPdev& pdev, const plat::ClipObj* clip, const plat::Rect* rect,
                       const plat::BrushObj* brush, std::uint32_t rop4) {
  if (rop4 != 0xF0F0 || clip || !rect || GetSolidGrayLevel(brush) != 0) return false;
  const CenterLine line = RectToCenterLine(*rect);
  const plat::Point points[] = {line.from, line.to};
  const plat::LineAttrs la = DefaultCutLineAttributes();
  return WritePolylinePath(pdev, points, &la);
}

bool LineToCutLine(PrinterPdev& pdev, plat::Point from, plat::Point to) {
  const plat::Point points[] = {from, to};
  const plat::LineAttrs la = DefaultCutLineAttributes();
  return WritePolylinePath(pdev, points, &la);
}

}  // namespace qlgdi
