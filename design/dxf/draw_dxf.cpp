// The DXF drawing objects: their record, drawing in print and cut, the silhouette, handle
// tracking with a live outline, copies, and the DXF group's runs, outline take-over and
// Symbol Properties values.
#include "design/dxf/draw_dxf.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "design/document/cut_outline.h"
#include "design/document/document_view.h"
#include "design/document/screen_clip.h"
#include "design/document/tavik_doc.h"
#include "design/shell/tavik_app.h"
#include "platform/archive/archive_exception.h"
#include "platform/gdi/dc.h"

using plat::Point;
using plat::Rect;

namespace {

// Keeps an outline as fractions of a base rectangle and computes document points when it is drawn.
// MapPathToDevice scales the path to a rectangle, TurnedPath rotates the result, and DrawPath
// receives those points with the types from PathTypes. Drawing, silhouettes and drag bands share
// this route and differ in pen, brush and raster mode. BuildFromGroup joins the members' paths
// into one, storing length, fill, pen and line type in the first point of a run, and the group's
// Draw steps through the path by those lengths. The initializer here registers the group's traits
// during static initialisation.
[[maybe_unused]] const bool g_dxfTraitsRegistered = (RegisterDxfTraits(), true);

// Subtracts in unsigned arithmetic, so an overflow wraps instead of being undefined: -2147483648
// minus 1 gives 2147483647.
int Sub(int a, int b) { return std::int32_t(std::uint32_t(a) - std::uint32_t(b)); }

// The rubber band's pen: light grey, 0 wide, NOTXORPEN, no brush.
struct BandDc {
  explicit BandDc(CDocumentView* view) : dc(view != nullptr ? view->CreateClientDc() : nullptr) {
    if (!dc) return;
    saved.emplace(*dc);
    dc->SelectStockObject(plat::NULL_BRUSH);
    dc->SelectObject(plat::Pen::Create(plat::PS_SOLID, 0, RGB(192, 192, 192)));
    // With this raster mode, drawing the same outline a second time restores the pixels beneath;
    // TrackBand erases the old band that way.
    dc->SetROP2(plat::R2_NOTXORPEN);
  }
  std::unique_ptr<plat::Dc> dc;
  std::optional<plat::SavedDc> saved;
};

}  // namespace

void RegisterDxfTraits() {
  RegisterObjectTraits(CDrawDxfGroup::runtimeClass, {.kinds = {ObjectKind::DxfGroup}});
}

// In a constructor a virtual call runs this class's version anyway; the qualified name makes that
// plain.
CDrawDxf::CDrawDxf() { CDrawDxf::ResetAttributes(); }

CDrawDxf::CDrawDxf(const Rect& rect) : CFrame(rect) { CDrawDxf::ResetAttributes(); }

void CDrawDxf::ResetAttributes() {
  CFrame::ResetAttributes();
  m_path.clear();
  m_bCmykPrint = 0;
  m_bFill = 0;
  m_pContext = nullptr;
}

void CDrawDxf::SetDxfAttributes(int angle, std::uint16_t lineWidth, int colorIndex, int outputMode,
                                double transform) {
  m_nAngle = m_nTrackAngle = angle;
  m_nLineWidth = lineWidth;
  m_nColorIndex = colorIndex;
  // A process colour switches the flag on, but another colour doesn't switch it off.
  if (IsProcessColor(colorIndex)) m_bCmykPrint = 1;
  m_nOutputMode = outputMode;
  m_dGroupLeft = m_dGroupTop = m_dGroupRight = m_dGroupBottom = transform;
  m_nLineStyle = 0;
  m_pDocument = nullptr;
}

void CDrawDxf::SetDxfAttributes(int angle, std::uint16_t lineWidth, int colorIndex, int outputMode, double transform,
                                CDxfImportContext* context, CTavikDoc* document, int fill) {
  // Has to come first, because the shorter overload sets m_pDocument to null.
  SetDxfAttributes(angle, lineWidth, colorIndex, outputMode, transform);
  m_pDocument = document;
  m_pContext = context;
  m_bFill = fill;
}

// Scales the distance from baseX into the units of `rect`, places it at targetX and divides by the
// width. With x 5, baseX 0, scaleX 1, targetX 100 and a rectangle from 100 to 200, the result is
// (50 + 100 - 100) / 100 = 0.5. A rectangle without width gives 0 instead of a division by zero.
double CDrawDxf::NormaliseX(double x, double targetX, double baseX, double scaleX, const Rect& rect) {
  if (rect.right == rect.left) return 0.0;
  return ((x - baseX) * 10 * scaleX + targetX - rect.left) / (double(rect.right) - rect.left);
}

// Subtracts the scaled distance because y grows upwards in the drawing and downwards in the
// rectangle. With y 5, baseY 0, scaleY 1, targetY 200 and a rectangle from 100 to 200, the result
// is (200 - 50 - 100) / 100 = 0.5.
double CDrawDxf::NormaliseY(double y, double targetY, double baseY, double scaleY, const Rect& rect) {
  if (rect.bottom == rect.top) return 0.0;
  return (targetY - (y - baseY) * 10 * scaleY - rect.top) / (double(rect.bottom) - rect.top);
}

// --- the record ---

void CDrawDxf::Serialize(plat::Archive& ar) {
  CFrame::Serialize(ar);
  if (ar.IsStoring()) {
    ar << std::uint32_t(m_path.size());
    for (const CDxfPathPoint& p : m_path) {
      // The zeros are padding that brings a point to kDxfPathPointSize: 16 bytes of coordinates, 1
      // of type, 3 of padding, 16 for the four run fields and 4 more of padding make 40. Reading
      // must skip the same bytes.
      ar << p.x << p.y << p.type << std::uint8_t(0) << std::uint8_t(0) << std::uint8_t(0);
      ar << p.penWidth << p.runFill << p.runLength << p.lineType << std::uint32_t(0);
    }
    ar << m_bFill << std::uint8_t(m_bCmykPrint);
    return;
  }
  std::uint32_t count = 0;
  ar >> count;
  // A count that promises more points than the record holds is refused before anything is
  // allocated for it.
  if (std::uint64_t(count) * kDxfPathPointSize > ar.BytesLeft())
    throw plat::ArchiveException(plat::ArchiveCause::endOfFile);
  // Filled as a local and moved into m_path after the last point, so an exception while points are
  // read leaves the old path in place.
  std::vector<CDxfPathPoint> path(count);
  for (CDxfPathPoint& p : path) {
    std::uint8_t reserved[3];
    std::uint32_t reserved2 = 0;
    ar >> p.x >> p.y >> p.type >> reserved[0] >> reserved[1] >> reserved[2];
    ar >> p.penWidth >> p.runFill >> p.runLength >> p.lineType >> reserved2;
  }
  m_path = std::move(path);
  ar >> m_bFill;
  m_bCmykPrint = 0;
  // An object without a document is read as the current version.
  const int versionCode = m_pDocument == nullptr ? CTavikDoc::kCurrentVersionCode : m_pDocument->m_versionCode;
  // Records below version 1000 have no CMYK byte; reading one there would consume the data that
  // follows. The flag then stays 0.
  if (versionCode >= 1000) {
    std::uint8_t cmyk = 0;
    ar >> cmyk;
    m_bCmykPrint = cmyk;
  }
}

// --- copies ---

void CDrawDxf::CopyAttributes(CFrame* dst, const CFrame* src) const {
  CFrame::CopyAttributes(dst, src);
  auto* d = dynamic_cast<CDrawDxf*>(dst);
  const auto* s = dynamic_cast<const CDrawDxf*>(src);
  if (d == nullptr || s == nullptr) return;
  d->m_bCmykPrint = s->m_bCmykPrint;
  // From here on the target must be of the source's class or derived from it. A plain CDrawDxf
  // copied into a group passes its path on, while a group copied into a line leaves the line's
  // path alone.
  if (!d->IsKindOf(s->GetRuntimeClass())) return;
  d->m_pDocument = s->m_pDocument;
  d->m_bFill = s->m_bFill;
  d->m_path = s->m_path;
}

CFrame* CDrawDxf::Clone(CTavikDoc* doc) { return CloneAs<CDrawDxf>(doc); }

// --- drawing ---

std::vector<Point> CDrawDxf::MapPathToDevice(const Rect& rect) const {
  const Rect r = rect.Normalized();
  const double w = double(r.right) - r.left, h = double(r.bottom) - r.top;
  std::vector<Point> out;
  out.reserve(m_path.size());
  for (const CDxfPathPoint& p : m_path) {
    // Clamped before the conversion, since converting a double outside the int32 range is
    // undefined. Truncation goes toward zero: 22.5 becomes 22 and -22.5 becomes -22.
    const double x = std::clamp(std::trunc(p.x * w + r.left), -2147483648.0, 2147483647.0);
    const double y = std::clamp(std::trunc(p.y * h + r.top), -2147483648.0, 2147483647.0);
    out.push_back({std::int32_t(x), std::int32_t(y)});
  }
  return out;
}

std::vector<std::uint8_t> CDrawDxf::PathTypes() const {
  std::vector<std::uint8_t> types;
  types.reserve(m_path.size());
  for (const CDxfPathPoint& p : m_path) types.push_back(p.type);
  return types;
}

// Takes rectangle, angle and centre as arguments rather than from the object, so that Draw can
// pass the settled values and a drag the tracking ones. An empty path never reaches RotatePoints.
std::vector<Point> CDrawDxf::TurnedPath(const Rect& base, int angle, Point center) const {
  std::vector<Point> points = MapPathToDevice(base);
  if (angle != 0 && !points.empty()) RotatePoints(points.data(), int(points.size()), center.x, center.y, angle);
  return points;
}

namespace {

// A print job's cut pass draws the outline for the cutter, whatever the object's output mode.
bool IsCutPass(const plat::Dc& dc) { return dc.IsPrinting() && g_nPrintPass == 2 && g_nPrintKind != 9; }

}  // namespace

void CDrawDxf::Draw(plat::Dc& dc) {
  // Output mode 2 draws nothing, on screen or in print.
  if (m_nOutputMode == 2) return;
  const bool printing = dc.IsPrinting();
  if (OutsideScreenClip(dc, m_rcPosition)) return;
  // Modes 1 and 4 draw in the object's colour except in the cut pass; what remains is drawn as a
  // black outline without fill.
  const bool prints = (m_nOutputMode == 1 || m_nOutputMode == 4) && !IsCutPass(dc);
  const COLORREF ink = theApp().GetColorRgb(m_nColorIndex);
  COLORREF penColor = RGB(0, 0, 0);
  int penWidth = 0;
  if (prints) {
    penColor = ink;
    // On screen, an unfilled path takes the pen width of its first point for the whole outline. In
    // ink printing the width stays 0, which GDI draws one pixel wide.
    if (!printing && m_bFill == 0 && !m_path.empty()) penWidth = int(m_path.front().penWidth);
  } else if (printing) {
    penWidth = CutOutlineWidth(dc);
  }
  m_rcPosition.Normalize();
  const std::vector<Point> points = TurnedPath(m_rcBase, m_nAngle, m_ptCenter);
  const std::vector<std::uint8_t> types = PathTypes();
  plat::SavedDc saved(dc);
  dc.SelectStockObject(plat::NULL_BRUSH);
  dc.SelectObject(plat::Pen::Create(plat::PS_SOLID, penWidth, penColor));
  dc.SetROP2(plat::R2_COPYPEN);
  if (prints && m_bFill != 0) {
    dc.SelectObject(plat::Brush::Solid(ink));
    // GDI records the outline between BeginPath and EndPath, and StrokeAndFillPath then draws it
    // as a whole, so figures lying inside one another are filled together.
    dc.BeginPath();
    DrawPath(dc, points.data(), types.data(), int(points.size()));
    dc.EndPath();
    dc.StrokeAndFillPath();
  } else {
    DrawPath(dc, points.data(), types.data(), int(points.size()));
  }
}

// Fills the outline even when m_bFill is 0. It is white for an object in output mode 1 or 4 with
// colour index 0, otherwise black.
void CDrawDxf::DrawSilhouette(plat::Dc& dc, int dx, int dy, std::int32_t, std::int32_t, std::int32_t) {
  const bool white = (m_nOutputMode == 1 || m_nOutputMode == 4) && m_nColorIndex == 0;
  const COLORREF color = white ? RGB(255, 255, 255) : RGB(0, 0, 0);
  m_rcPosition.Normalize();
  std::vector<Point> points = TurnedPath(m_rcBase, m_nAngle, m_ptCenter);
  // Moves the outline so that document point (dx, dy) lands on the origin of `dc`.
  for (Point& p : points) p = {Sub(p.x, dx), Sub(p.y, dy)};
  const std::vector<std::uint8_t> types = PathTypes();
  plat::SavedDc saved(dc);
  dc.SetROP2(plat::R2_COPYPEN);
  dc.SelectObject(plat::Pen::Create(plat::PS_SOLID, 0, color));
  dc.SelectObject(plat::Brush::Solid(color));
  dc.BeginPath();
  DrawPath(dc, points.data(), types.data(), int(points.size()));
  dc.EndPath();
  dc.StrokeAndFillPath();
}

// --- handles ---

int CDrawDxf::GetHandleCursor(int handle) const {
  if (handle >= 1 && handle <= 8) return TurnedSizeCursor(handle);
  if (handle == 9) return kCursorRotation;
  return kCursorCross;
}

// Draws the old band again to erase it, then the new one. The old arguments must match the
// previous call exactly, or traces of that band stay on screen. Without a view there is no context
// and nothing is drawn.
void CDrawDxf::TrackBand(CDocumentView* view, const Rect& oldBase, int oldAngle, Point oldCenter, const Rect& base,
                         int angle, Point center) {
  BandDc band(view);
  const std::vector<std::uint8_t> types = PathTypes();
  auto draw = [&](const Rect& r, int a, Point c) {
    if (!band.dc) return;
    const std::vector<Point> points = TurnedPath(r, a, c);
    DrawPath(*band.dc, points.data(), types.data(), int(points.size()));
  };
  // A set tracking flag means no band is on screen yet; drawing the old one would then add it
  // instead of erasing it.
  if (view == nullptr || !view->GetTrackingFlag()) draw(oldBase, oldAngle, oldCenter);
  draw(base, angle, center);
}

// Handle 9 turns the object and the others resize it. Both branches change the tracking values and
// corners but leave m_nAngle and m_rcBase as they are. A step that changes nothing or would leave
// the coordinate range returns before any field is touched, so the band on screen still matches
// the tracking state.
void CDrawDxf::MoveHandleTo(int handle, int x, int y, CDocumentView* view, std::uint32_t flags) {
  if (handle == 9) {
    const int angle = RotationFromPoint(x, y, flags);
    if (angle == m_nTrackAngle || !IsInCoordinateRange(m_rcTrackBase, m_ptTrackCenter.x, m_ptTrackCenter.y, angle))
      return;
    const Rect tb = m_rcTrackBase.Normalized();
    // Kept before the field is overwritten, as TrackBand needs it to erase the previous band.
    const int oldAngle = m_nTrackAngle;
    m_nTrackAngle = angle;
    m_ptCorners = CornersOf(tb);
    if (angle != 0) {
      RotatePoints(m_ptCorners.data(), 4, m_ptTrackCenter.x, m_ptTrackCenter.y, angle);
      // The corners are turned, but the tracking position is the upright box around them.
      m_rcTrackPosition = CornersBox(m_ptCorners, tb);
    } else {
      m_rcTrackPosition = tb;
    }
    TrackBand(view, tb, oldAngle, m_ptTrackCenter, tb, angle, m_ptTrackCenter);
    SetDocumentModified();
    return;
  }
  Point p{x, y};
  // Turns the pointer back by the object's angle, so that the resize is worked out on the unturned
  // rectangle. Without this, the handles of a turned object would pull along the wrong axes.
  if (m_nAngle != 0) RotatePoints(&p, 1, m_ptCenter.x, m_ptCenter.y, OppositeAngle(m_nAngle));
  const Rect rect = HandleDragRect(handle, p.x, p.y, BaseHandleDrag(handle, flags));
  if (rect == m_rcTrackBase || !IsInCoordinateRange(rect, m_ptCenter.x, m_ptCenter.y, m_nAngle)) return;
  const Rect old = m_rcTrackBase;
  const Rect n = rect.Normalized();
  m_rcTrackBase = n;
  m_ptCorners = CornersOf(n);
  if (m_nAngle != 0) {
    RotatePoints(m_ptCorners.data(), 4, m_ptCenter.x, m_ptCenter.y, m_nAngle);
    m_rcTrackPosition = CornersBox(m_ptCorners, n);
  } else {
    m_rcTrackPosition = n;
  }
  TrackBand(view, old, m_nAngle, m_ptCenter, n, m_nAngle, m_ptCenter);
  SetDocumentModified();
}

// --- the DXF group ---

void CDrawDxfGroup::MapRectByFractions(const Rect& source, Rect& destination, double f0, double f1, double f2,
                                       double f3) {
  // Everything needed from `source` is read before `destination` is written, because
  // BuildFromGroup passes one rectangle as both. With a source from 0 to 200, fractions 0.25 and
  // 0.75 give 50 to 150.
  const double l = source.left, t = source.top;
  const double w = double(source.right) - source.left, h = double(source.bottom) - source.top;
  auto at = [](double v) { return std::int32_t(std::clamp(std::trunc(v), -2147483648.0, 2147483647.0)); };
  destination = {at(l + f0 * w), at(t + f1 * h), at(l + f2 * w), at(t + f3 * h)};
}

// Works in three passes: it finds the frame, rewrites the members' fractions as fractions of that
// frame, then shrinks the frame to the outline's extremes and rewrites the fractions once more.
bool CDrawDxfGroup::BuildFromGroup(const std::vector<std::unique_ptr<CDrawDxf>>& members) {
  std::size_t total = 0;
  for (const auto& m : members) total += m->m_path.size();
  // Also covers an empty list, so members.front() below is valid.
  if (total == 0) return false;
  Rect frame = members.front()->m_rcPosition.Normalized();
  bool sameMode = true;
  for (const auto& m : members) {
    frame = UnionOfRects(frame, m->m_rcPosition);
    sameMode = sameMode && m->m_nOutputMode == members.front()->m_nOutputMode;
  }
  // Widens a flat frame, such as that of a vertical line, so that its width can serve as a
  // divisor.
  if (frame.right == frame.left) frame.right = frame.left + 1;
  if (frame.bottom == frame.top) frame.bottom = frame.top + 1;
  m_rcPosition = m_rcTrackPosition = m_rcBase = m_rcTrackBase = frame;
  m_ptCorners = CornersOf(frame);
  m_nAngle = m_nTrackAngle = 0;
  m_ptCenter = m_ptTrackCenter = MiddleOf(frame);
  // Members with differing output modes give the group mode 0.
  m_nOutputMode = sameMode ? members.front()->m_nOutputMode : 0;

  const Rect g = m_rcBase;
  const double gw = double(g.right) - g.left, gh = double(g.bottom) - g.top;
  m_path.assign(total, CDxfPathPoint{});
  std::size_t at = 0;
  for (const auto& m : members) {
    const Rect b = m->m_rcBase;
    const double mw = double(b.right) - b.left, mh = double(b.bottom) - b.top;
    for (std::size_t j = 0; j < m->m_path.size(); ++j) {
      const CDxfPathPoint& p = m->m_path[j];
      CDxfPathPoint& q = m_path[at + j];
      // Goes from the member's fraction to a document coordinate and on to the group's fraction. A
      // member at 100, 50 wide, with p.x 0.5 gives 125; in a group at 100, 200 wide, that is
      // 0.125.
      q.x = gw == 0 ? 0.0 : (b.left + p.x * mw - g.left) / gw;
      q.y = gh == 0 ? 0.0 : (b.top + p.y * mh - g.top) / gh;
      q.type = p.type;
    }
    // A member without points leaves no run. In the others the first point alone carries the run's
    // data; the rest keep runLength 0.
    if (!m->m_path.empty()) {
      CDxfPathPoint& head = m_path[at];
      head.penWidth = m->m_path.front().penWidth;
      head.lineType = m->m_path.front().lineType;
      head.runFill = std::uint32_t(m->m_bFill);
      head.runLength = std::uint32_t(m->m_path.size());
    }
    at += m->m_path.size();
  }

  double xlo = m_path.front().x, xhi = xlo, ylo = m_path.front().y, yhi = ylo;
  for (const CDxfPathPoint& p : m_path) {
    xlo = std::min(xlo, p.x), xhi = std::max(xhi, p.x);
    ylo = std::min(ylo, p.y), yhi = std::max(yhi, p.y);
  }
  // The fractions still refer to this rectangle after m_rcBase has shrunk, so the last loop needs
  // it.
  const Rect old = m_rcBase;
  MapRectByFractions(m_rcPosition, m_rcPosition, xlo, ylo, xhi, yhi);
  MapRectByFractions(m_rcBase, m_rcBase, xlo, ylo, xhi, yhi);
  MapRectByFractions(m_rcTrackPosition, m_rcTrackPosition, xlo, ylo, xhi, yhi);
  MapRectByFractions(m_rcTrackBase, m_rcTrackBase, xlo, ylo, xhi, yhi);
  m_ptCorners = CornersOf(m_rcBase);
  // Added in 64 bits, as the sum of two large coordinates could overflow an int.
  m_ptCenter = m_ptTrackCenter = {int((std::int64_t(m_rcBase.left) + m_rcBase.right) / 2),
                                  int((std::int64_t(m_rcBase.top) + m_rcBase.bottom) / 2)};
  const double ow = double(old.right) - old.left, oh = double(old.bottom) - old.top;
  const double nw = double(m_rcBase.right) - m_rcBase.left, nh = double(m_rcBase.bottom) - m_rcBase.top;
  for (CDxfPathPoint& p : m_path) {
    // Measured against the truncated rectangle, so points keep their place although its edges were
    // rounded. With an old base from 0 to 200 and a new one from 50 to 150, 0.25 becomes 0 and
    // 0.75 becomes 1. A base without width puts all points at its left edge.
    p.x = nw == 0 ? 0.0 : (old.left + p.x * ow - m_rcBase.left) / nw;
    p.y = nh == 0 ? 0.0 : (old.top + p.y * oh - m_rcBase.top) / nh;
  }
  return true;
}

namespace {

// Pen widths are stored in 0.1 mm; a device context in another metric or English mapping mode
// scales them.
double PenFactor(int mapMode) {
  // A stored width of 5, which is 0.5 mm, becomes 50 in MM_HIMETRIC, whose unit is 0.01 mm. In
  // MM_LOENGLISH, with units of 0.01 inch, it becomes 1.97, which Draw truncates to 1.
  switch (mapMode) {
    case plat::MM_LOMETRIC: return 1.0;
    case plat::MM_HIMETRIC: return 10.0;
    case plat::MM_LOENGLISH: return 0.39370078740157477;
    case plat::MM_HIENGLISH: return 3.937007874015748;
    case plat::MM_TWIPS: return 5.649717514124294;
    default: return 1.0;
  }
}

}  // namespace

void CDrawDxfGroup::Draw(plat::Dc& dc) {
  const double factor = PenFactor(dc.GetMapMode());
  if (m_nOutputMode == 2) return;
  if (OutsideScreenClip(dc, m_rcPosition)) return;
  const bool prints = (m_nOutputMode == 1 || m_nOutputMode == 4) && !IsCutPass(dc);
  if (!prints) {
    // The base class draws the whole path as one outline and ignores the runs.
    CDrawDxf::Draw(dc);
    return;
  }
  const COLORREF ink = theApp().GetColorRgb(m_nColorIndex);
  m_rcPosition.Normalize();
  const std::vector<Point> points = TurnedPath(m_rcBase, m_nAngle, m_ptCenter);
  const std::vector<std::uint8_t> types = PathTypes();
  plat::SavedDc saved(dc);
  dc.SetROP2(plat::R2_COPYPEN);
  dc.SelectObject(plat::Brush::Solid(ink));
  // The group's own fill flag outranks the runs: the path is filled in one go, and the runs' pens
  // and line types play no part.
  if (m_bFill != 0) {
    dc.SelectObject(plat::Pen::Create(plat::PS_SOLID, 0, ink));
    dc.BeginPath();
    DrawPath(dc, points.data(), types.data(), int(points.size()));
    dc.EndPath();
    dc.StrokeAndFillPath();
    return;
  }
  std::size_t i = 0;
  while (i < m_path.size()) {
    const CDxfPathPoint& head = m_path[i];
    // A length of 0 would leave `i` where it is and the loop would never end. With runs of 3 and 5
    // points, the heads are at 0 and 3 and the loop stops at 8.
    if (head.runLength < 1) break;
    // A run never reaches past the path, whatever a damaged file says.
    const int length = int(std::min<std::size_t>(head.runLength, m_path.size() - i));
    if (head.runFill != 0) {
      dc.SelectObject(plat::Pen::Create(plat::PS_SOLID, 0, ink));
      dc.BeginPath();
      DrawPath(dc, points.data() + i, types.data() + i, length);
      dc.EndPath();
      dc.StrokeAndFillPath();
    } else {
      // Limited before the conversion, because a large stored width times the factor can exceed an
      // int.
      const int width = int(std::min(std::trunc(head.penWidth * factor), 2147483647.0));
      // A geometric pen keeps its dash style at widths above one, which a plain pen does not. The
      // mask lets the stored line type choose a style but no other pen flag.
      dc.SelectObject(plat::Pen::CreateExtended(plat::PS_GEOMETRIC | (head.lineType & plat::PS_STYLE_MASK), width, ink));
      DrawPath(dc, points.data() + i, types.data() + i, length);
    }
    i += std::size_t(length);
  }
}

void CDrawDxfGroup::ApplyProperties(CDocumentView* view, float height, float width, int rotation, int fixPosition,
                                    int cmyk) {
  if (view != nullptr) {
    view->Select(this, false, true);
    // The undo step opens before the first field changes and closes after the last. Without a view
    // the values are applied with no undo step.
    view->BeginUndoStep();
  }
  m_nFixPosition = fixPosition;
  m_bCmykPrint = cmyk;
  // A process colour can't stay once the CMYK flag is cleared, so colour 1 replaces it.
  if (cmyk == 0 && IsProcessColor(m_nColorIndex)) SetColorIndex(1);
  const int h = CTavikApp::InchToTenthMm(height), w = CTavikApp::InchToTenthMm(width);
  // Reverses the direction of rotation: 90 clockwise becomes 270. Zero is handled apart, as it
  // would otherwise become 360.
  ApplySizeAndRotation(w, h, rotation == 0 ? 0 : 360 - rotation);
  SetDocumentModified();
  if (view != nullptr) {
    view->InvalidateAll();
    view->EndUndoStep(true);
  }
}
