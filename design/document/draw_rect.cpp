#include "design/document/draw_rect.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

#include "design/document/cut_outline.h"
#include "design/document/geometry_helpers.h"
#include "design/document/screen_clip.h"
#include "design/document/tavik_doc.h"
#include "design/shell/tavik_app.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/region.h"
#include "platform/system/resources.h"

using plat::Point;
using plat::Rect;

namespace {

constexpr double kPi = 3.141592653589793;

int Add(int a, int b) { return std::int32_t(std::uint32_t(a) + std::uint32_t(b)); }
int Sub(int a, int b) { return std::int32_t(std::uint32_t(a) - std::uint32_t(b)); }

// Length of the rectangle's diagonal, truncated.
int DiagonalLength(int l, int t, int r, int b) { return int(GetVectorLength(double(Sub(r, l)), double(Sub(b, t)))); }

// The ellipse contour of 13 points on the box (four quarter-ellipse Béziers).
void EllipseContour(Point* p, std::uint8_t* types, int l, int t, int r, int b) {
  const int W = Sub(r, l), H = Sub(b, t);
  const int a = W / 2, hb = H / 2;
  const int kx = a + (a * 555) / 1000, ky = (hb * 445) / 1000;
  const Point pts[13] = {{W, hb},      {W, ky},      {kx, 0}, {a, 0}, {W - kx, 0}, {0, ky},         {0, hb},
                         {0, H - ky},  {W - kx, H},  {a, H},  {kx, H}, {W, H - ky}, {W, hb}};
  for (int i = 0; i < 13; ++i) {
    p[i] = {Add(pts[i].x, l), Add(pts[i].y, t)};
    types[i] = i == 0 ? 6 : 4;
  }
  types[12] = 5;
}

// The rounded-rectangle contour of 17 points: quarter-ellipse corners joined by straight edges.
void RoundRectContour(Point* p, std::uint8_t* types, int l, int t, int r, int b, int cw, int ch) {
  const int W = Sub(r, l), H = Sub(b, t);
  const int rx = cw / 2, ry = ch / 2;
  const int ky = (ry * 445) / 1000, kx = (rx * 555) / 1000 - rx + W;
  const Point pts[17] = {{W, ry},     {W, ky},     {kx, 0},     {W - rx, 0}, {rx, 0},     {W - kx, 0},
                         {0, ky},     {0, ry},     {0, H - ry}, {0, H - ky}, {W - kx, H}, {rx, H},
                         {W - rx, H}, {kx, H},     {W, H - ky}, {W, H - ry}, {W, ry}};
  for (int i = 0; i < 17; ++i) {
    p[i] = {Add(pts[i].x, l), Add(pts[i].y, t)};
    types[i] = i == 0 ? 6 : (i % 4 == 0 ? 2 : 4);
  }
  types[16] |= 1;
}

// A line's diagonal across its base rectangle, from the start corner of its direction.
bool LineEnds(int direction, const Rect& r, Point* a, Point* b) {
  switch (direction) {
    case 0: *a = {r.left, r.bottom}; *b = {r.right, r.top}; return true;
    case 1: *a = {r.left, r.top}; *b = {r.right, r.bottom}; return true;
    case 2: *a = {r.right, r.bottom}; *b = {r.left, r.top}; return true;
    case 3: *a = {r.right, r.top}; *b = {r.left, r.bottom}; return true;
    default: return false;
  }
}

}  // namespace

// --- construction ---

// Every rectangle read from a file starts here: the members' initial values are the rectangle's
// defaults, but for the line width the base starts at 0.
CDrawRect::CDrawRect() { m_nLineWidth = 20; }

CDrawRect::CDrawRect(const Rect& rect) : CFrame(rect) {
  ResetRectAttributes();
  m_nShapeKind = kRectangle;
  m_nCornerWidth = m_nCornerHeight = 100;
  m_bCircle = 0;
  m_nLineDirection = 4;
}

CDrawRect::CDrawRect(const Rect& rect, int angle, std::int32_t unused1, std::int32_t unused2, std::uint16_t lineWidth,
                     int colorIndex, int outputMode, double groupFraction)
    : CFrame(rect, angle, unused1, unused2, lineWidth, colorIndex, outputMode, groupFraction) {
  ResetRectAttributes();
  m_nShapeKind = kRectangle;
  m_nCornerWidth = m_nCornerHeight = 100;
  m_bCircle = 0;
  m_nLineDirection = 4;
  if (colorIndex >= 11 && colorIndex <= 26) m_bCmykPrint = 1;
}

CDrawRect::~CDrawRect() = default;

void CDrawRect::ResetRectAttributes() {
  m_nLineStyle = 0;
  m_nLineWidth = 20;
  FreeCache();
  m_nDragFlags = m_nDragHandle = 0;
  m_bCmykPrint = 0;
}

void CDrawRect::ResetAttributes() { ResetRectAttributes(); }

void CDrawRect::FreeCache() {
  m_nPoints = 0;
  m_pPoints.clear();
  m_pTypes.clear();
}

namespace {

// Every rectangle read from a file is named, and a look-up in the resources for each cost more
// than the rest of its record: the four names are looked up again only when the program's
// resources change, apart from the common case.
struct ShapeNames {
  std::uint64_t version = 0;
  std::array<std::u16string, 4> texts;
};

[[gnu::noinline]] void LookUpShapeNames(ShapeNames& names, std::uint64_t version) {
  static constexpr std::uint32_t kIds[] = {34002, 34004, 34003, 43018};
  for (std::size_t i = 0; i < names.texts.size(); ++i) names.texts[i] = CTavikApp::LoadStringRes(kIds[i]);
  names.version = version;
}

}  // namespace

const std::u16string& CDrawRect::DisplayName(int kind) {
  static const std::u16string none;
  if (kind < 0 || kind > 3) return none;
  thread_local ShapeNames names;
  if (const std::uint64_t version = plat::ProgramResourcesVersion(); names.version != version) {
    LookUpShapeNames(names, version);
  }
  return names.texts[std::size_t(kind)];
}

// --- the record ---

void CDrawRect::Serialize(plat::Archive& ar) {
  CFrame::Serialize(ar);
  if (ar.IsStoring()) {
    ar << std::u16string_view(m_strName);
    ar.WriteFields(std::uint16_t(m_nShapeKind), std::int32_t(m_nCornerWidth), std::int32_t(m_nCornerHeight),
                   std::uint16_t(m_bCircle), std::int32_t(m_ptLineStart.x), std::int32_t(m_ptLineStart.y),
                   std::uint16_t(m_nLineDirection), std::uint8_t(m_bCmykPrint));
    return;
  }
  const bool extended = m_pDocument == nullptr || m_pDocument->m_extendedRecords;
  const int versionCode = m_pDocument == nullptr ? CTavikDoc::kCurrentVersionCode : m_pDocument->m_versionCode;
  ar.ReadString(m_strName);
  std::uint16_t kind, circle;
  ar.ReadFields(kind, m_nCornerWidth, m_nCornerHeight, circle);
  m_nShapeKind = kind;
  m_bCircle = circle;
  // A stored name never survives: the shape is named in the language of this program.
  if (m_nShapeKind >= 0 && m_nShapeKind <= 3) m_strName = DisplayName(m_nShapeKind);
  if (extended) {
    std::uint16_t direction;
    std::int32_t x, y;
    ar.ReadFields(x, y, direction);
    m_ptLineStart = {x, y};
    m_nLineDirection = direction;
  }
  if (versionCode >= 1000) {
    std::uint8_t cmyk;
    ar >> cmyk;
    m_bCmykPrint = cmyk;
  }
  FreeCache();
}

bool CDrawRect::IsValidSize(int left, int top, int right, int bottom) const {
  return CFrame::IsValidSize(left, top, right, bottom);
}

bool CDrawRect::IsLineValid() {
  if (m_nShapeKind != kLine) return true;
  if (m_nLineWidth < 10) return false;
  const Rect& b = m_rcBase;
  const float length = float(GetVectorLength(double(Sub(b.right, b.left)), double(Sub(b.bottom, b.top))) / 10.0);
  return length >= 1.0f;
}

bool CDrawRect::GetLineOutline(const Rect& r, Rect* out) {
  if (m_nShapeKind != kLine) return false;
  const int w = m_nLineWidth / 2;
  if (r.right != r.left && r.bottom != r.top) {
    Point a, b;
    if (!LineEnds(m_nLineDirection, r, &a, &b)) return true;
    Point p[4];
    OffsetLine(w, a.x, a.y, b.x, b.y, &p[0].x, &p[0].y, &p[1].x, &p[1].y);
    OffsetLine(-w, a.x, a.y, b.x, b.y, &p[2].x, &p[2].y, &p[3].x, &p[3].y);
    *out = PointsBox(p, 4);
    return true;
  }
  const int len = DiagonalLength(r.left, r.top, r.right, r.bottom);
  const int cx = (r.left + r.right) / 2, cy = (r.top + r.bottom) / 2;
  if (r.right == r.left) {
    *out = {cx - w, cy - len / 2, cx - w + m_nLineWidth, cy - len / 2 + len};
  } else {
    *out = {cx - len / 2, cy - w, cx - len / 2 + len, cy - w + m_nLineWidth};
  }
  return true;
}

// --- the outline ---

int CDrawRect::GetOutlinePointCount() const {
  switch (m_nShapeKind) {
    case kRectangle: return 8;
    case kRoundRect: return 34;
    case kEllipse: return 26;
    case kLine: return 17;
    default: return 0;
  }
}

int CDrawRect::GetDrawnPointCount(int left, int top, int right, int bottom) const {
  const std::int64_t w = std::int64_t(right) - left, h = std::int64_t(bottom) - top, lw = m_nLineWidth;
  const bool solid = m_nLineStyle != 0 || lw == 0 || w <= 2 * lw || h <= 2 * lw;
  switch (m_nShapeKind) {
    case kRectangle: return solid ? 4 : 8;
    case kRoundRect: return solid ? 17 : 34;
    case kEllipse: return solid ? 13 : 26;
    case kLine: return 17;
    default: return 0;
  }
}

void CDrawRect::BuildLineBar(Point* points, std::uint8_t* types, int l, int t, int r, int b, int cw, int ch) {
  RoundRectContour(points, types, l, t, r, b, cw, ch);
}

void CDrawRect::BuildOutline(Point* points, std::uint8_t* types, int count, int l, int t, int r, int b, int cw,
                             int ch) {
  if (count < GetOutlinePointCount() || count <= 0) return;
  const int lw = m_nLineWidth;
  if (m_nShapeKind != kLine) {
    const int il = l + lw, it = t + lw, ir = r - lw, ib = b - lw;
    const int m = std::min(r - l, b - t);
    if (m < cw) cw = ch = m;
    int icw = cw - 2 * lw, ich = ch - 2 * lw;
    if (icw < 0) icw = ich = 0;
    switch (m_nShapeKind) {
      case kRectangle: {
        const Point pts[8] = {{l, t}, {r, t}, {r, b}, {l, b}, {il, it}, {ir, it}, {ir, ib}, {il, ib}};
        const std::uint8_t ty[8] = {6, 2, 2, 3, 6, 2, 2, 3};
        std::copy(pts, pts + 8, points);
        std::copy(ty, ty + 8, types);
        break;
      }
      case kEllipse:
        EllipseContour(points, types, l, t, r, b);
        EllipseContour(points + 13, types + 13, il, it, ir, ib);
        break;
      case kRoundRect:
        RoundRectContour(points, types, l, t, r, b, cw, ch);
        RoundRectContour(points + 17, types + 17, il, it, ir, ib, icw, ich);
        break;
      default: break;
    }
    return;
  }

  // A line: the direction follows the start point when it sits on a corner.
  if (m_ptLineStart == Point{l, b}) m_nLineDirection = 0;
  else if (m_ptLineStart == Point{l, t}) m_nLineDirection = 1;
  else if (m_ptLineStart == Point{r, b}) m_nLineDirection = 2;
  else if (m_ptLineStart == Point{r, t}) m_nLineDirection = 3;
  const int dir = m_nLineDirection;
  if (dir < 0 || dir > 3) return;
  if ((m_nDragFlags & 4) != 0 && m_nDragHandle != RotationHandle) {
    // Shift keeps a line upright or level.
    if (dir == 0 || dir == 3) r = l;
    else b = t;
  }
  const int len = DiagonalLength(l, t, r, b);
  const int cx = (l + r) / 2, cy = (t + b) / 2;
  const int half = std::uint16_t(lw) / 2;
  const int bl = cx - len / 2, bt = cy - half;
  if (lw < cw || lw < ch) cw = ch = lw;
  BuildLineBar(points, types, bl, bt, bl + len, bt + lw, cw, ch);
  int angle;
  const bool backward = dir == 0 || dir == 3;
  if (r == l) {
    angle = backward ? -90 : 90;
  } else if (b == t) {
    angle = backward ? -180 : 180;
  } else {
    const int g = PositiveAngleMilli(-GetAngleMilli(r, b, l, t));
    const int d = int(std::trunc(g * 180 / kPi + 500.0)) / 1000;
    angle = backward ? -d : d;
  }
  RotatePoints(points, 17, cx, cy, backward ? angle + 360 : angle);
}

void CDrawRect::BuildDrawnOutline(const Rect& base, bool turn, std::vector<Point>& points,
                                  std::vector<std::uint8_t>& types) {
  const int count = GetOutlinePointCount();
  points.assign(std::size_t(count), Point{});
  types.assign(std::size_t(count), 0);
  if (count == 0) return;
  const Rect b = base.Normalized();
  BuildOutline(points.data(), types.data(), count, b.left, b.top, b.right, b.bottom, m_nCornerWidth, m_nCornerHeight);
  if (turn && m_nAngle != 0) RotatePoints(points.data(), count, m_ptCenter.x, m_ptCenter.y, m_nAngle);
  const int drawn = GetDrawnPointCount(b.left, b.top, b.right, b.bottom);
  points.resize(std::size_t(drawn));
  types.resize(std::size_t(drawn));
}

void CDrawRect::RebuildCache(const Rect& base, int angle, Point center) {
  FreeCache();
  const int count = GetOutlinePointCount();
  if (count == 0) return;
  m_pPoints.assign(std::size_t(count), Point{});
  m_pTypes.assign(std::size_t(count), 0);
  const Rect b = base.Normalized();
  BuildOutline(m_pPoints.data(), m_pTypes.data(), count, b.left, b.top, b.right, b.bottom, m_nCornerWidth,
               m_nCornerHeight);
  if (angle != 0) RotatePoints(m_pPoints.data(), count, center.x, center.y, angle);
  m_nPoints = GetDrawnPointCount(b.left, b.top, b.right, b.bottom);
}

// --- drawing ---

void CDrawRect::Draw(plat::Dc& dc) {
  if (OutsideScreenClip(dc, m_rcPosition)) return;
  const bool prints = m_nOutputMode == 1 || m_nOutputMode == 4;
  const std::uint32_t ink = theApp().GetColorRgb(m_nColorIndex);
  int penWidth = 0;
  if (!prints) penWidth = CutOutlineWidth(dc);
  plat::SavedDc saved(dc);
  dc.SelectStockObject(plat::NULL_BRUSH);
  dc.SelectObject(plat::Pen::Create(plat::PS_SOLID, penWidth, prints ? ink : RGB(0, 0, 0)));
  dc.SetROP2(plat::R2_COPYPEN);
  m_rcPosition.Normalize();
  RebuildCache(m_rcBase, m_nAngle, m_ptCenter);
  if (m_nPoints == 0) return;
  if (prints) {
    // The saved state above takes the brush back as well.
    dc.BeginPath();
    DrawPath(dc, m_pPoints.data(), m_pTypes.data(), m_nPoints);
    dc.EndPath();
    dc.SelectObject(plat::Brush::Solid(ink));
    dc.StrokeAndFillPath();
  } else {
    DrawPath(dc, m_pPoints.data(), m_pTypes.data(), m_nPoints);
  }
}

void CDrawRect::DrawSilhouette(plat::Dc& dc, int dx, int dy, std::int32_t, std::int32_t, std::int32_t) {
  const bool white = (m_nOutputMode == 1 || m_nOutputMode == 4) && m_nColorIndex == 0;
  const std::uint32_t color = white ? RGB(255, 255, 255) : RGB(0, 0, 0);
  plat::SavedDc saved(dc);
  dc.SelectStockObject(plat::NULL_BRUSH);
  dc.SetROP2(plat::R2_COPYPEN);
  dc.SelectObject(plat::Pen::Create(plat::PS_SOLID, 0, color));
  m_rcPosition.Normalize();
  FreeCache();
  std::vector<Point> points;
  std::vector<std::uint8_t> types;
  BuildDrawnOutline(m_rcBase, true, points, types);
  if (points.empty()) return;
  for (Point& p : points) p = {Sub(p.x, dx), Sub(p.y, dy)};
  dc.BeginPath();
  DrawPath(dc, points.data(), types.data(), int(points.size()));
  dc.EndPath();
  dc.SelectObject(plat::Brush::Solid(color));
  dc.StrokeAndFillPath();
}

void CDrawRect::DrawCache(plat::Dc& dc) {
  if (m_nPoints > 0) DrawPath(dc, m_pPoints.data(), m_pTypes.data(), m_nPoints);
}

// --- copies and derived shapes ---

CFrame* CDrawRect::Clone(CTavikDoc* doc) { return CloneAs<CDrawRect>(doc); }

std::unique_ptr<CFrame> CDrawRect::CloneForUndo() const { return CopyOf<CDrawRect>(); }

void CDrawRect::CopyAttributes(CFrame* dst, const CFrame* src) const {
  CFrame::CopyAttributes(dst, src);
  auto* d = dynamic_cast<CDrawRect*>(dst);
  const auto* s = dynamic_cast<const CDrawRect*>(src);
  if (d == nullptr || s == nullptr) return;
  d->FreeCache();
  d->m_strName = s->m_strName;
  d->m_nShapeKind = s->m_nShapeKind;
  d->m_nCornerWidth = s->m_nCornerWidth;
  d->m_nCornerHeight = s->m_nCornerHeight;
  d->m_bCircle = s->m_bCircle;
  d->m_ptLineStart = s->m_ptLineStart;
  d->m_nLineDirection = s->m_nLineDirection;
  d->m_bCmykPrint = s->m_bCmykPrint;
}

std::unique_ptr<CFrame> CDrawRect::MakeDrawnOutline(ObjectKind kind, const Rect& rect) {
  std::unique_ptr<CFrame> shape = MakeOutlineShape(kind, rect);
  OutlineFields* fields = GetOutlineFields(shape.get());
  if (fields == nullptr) return nullptr;
  fields->extentWidth = Sub(m_rcPosition.right, m_rcPosition.left);
  fields->extentHeight = Sub(m_rcPosition.bottom, m_rcPosition.top);
  BuildDrawnOutline(m_rcBase, true, fields->points, fields->types);
  return shape;
}

std::unique_ptr<CFrame> CDrawRect::CreatePictObject() { return MakeDrawnOutline(ObjectKind::Pict, m_rcPosition); }
std::unique_ptr<CFrame> CDrawRect::CreateBorderingShape() {
  return MakeDrawnOutline(ObjectKind::CutFuchidore, m_rcPosition);
}

std::unique_ptr<CFrame> CDrawRect::CreateCutShape() {
  const bool line = m_nShapeKind == kLine;
  Rect r = m_rcBase;
  if (line) {
    std::vector<Point> pts(17);
    std::vector<std::uint8_t> types(17);
    const Rect b = m_rcBase.Normalized();
    BuildOutline(pts.data(), types.data(), 17, b.left, b.top, b.right, b.bottom, m_nCornerWidth, m_nCornerHeight);
    r = PointsBox(pts.data(), 17);
  }
  std::unique_ptr<CFrame> shape = MakeOutlineShape(ObjectKind::CutFuchidore, r);
  OutlineFields* fields = GetOutlineFields(shape.get());
  if (fields == nullptr) return nullptr;
  fields->extentWidth = Sub(r.right, r.left);
  fields->extentHeight = Sub(r.bottom, r.top);
  BuildDrawnOutline(m_rcBase, false, fields->points, fields->types);
  for (Point& p : fields->points) p = {Sub(p.x, r.left), Sub(p.y, r.top)};
  CarryPlacementTo(*shape);
  shape->m_rcPosition = line ? r : m_rcPosition;
  shape->m_rcTrackPosition = line ? r : m_rcTrackPosition;
  shape->m_rcTrackBase = line ? r : m_rcTrackBase;
  return shape;
}

// --- handles ---

int CDrawRect::GetHandleCount() const { return m_nShapeKind == kRoundRect ? 10 : 9; }

bool CDrawRect::IsHandleShown(int handle) const {
  if (m_nShapeKind != kLine) return true;
  if (handle == 2 || handle == 4 || handle == 6 || handle == 8) return false;
  if (m_nLineDirection == 1 || m_nLineDirection == 2) return handle != 3 && handle != 7;
  return handle != 1 && handle != 5;
}

void CDrawRect::GetHandle(Point* out, int handle, CDocumentView* view) const {
  if (handle != CornerHandle) {
    CFrame::GetHandle(out, handle, view);
    return;
  }
  const Rect& b = m_rcBase;
  const int m = std::min(Sub(b.right, b.left), Sub(b.bottom, b.top));
  const int q = m_nCornerWidth > m ? m : m_nCornerHeight;
  Point p{Sub(b.right, std::min(m_nCornerWidth, m) / 2), Add(b.top, q / 2)};
  if (m_nAngle != 0) RotatePoints(&p, 1, m_ptCenter.x, m_ptCenter.y, m_nAngle);
  *out = p;
}

void CDrawRect::GetHandleRect(Rect* out, int handle, CDocumentView* view) const { CFrame::GetHandleRect(out, handle, view); }

int CDrawRect::GetHandleCursor(int handle) const {
  if (handle >= 1 && handle <= 8) return TurnedSizeCursor(handle);
  if (handle == RotationHandle) return kCursorRotation;
  return kCursorArrow;
}

void CDrawRect::DrawTracker(plat::Dc& dc, CDocumentView* view, int state) {
  if (state != 1 && state != 2) return;
  const int count = GetHandleCount();
  for (int n = 1; n <= count; ++n) {
    if (!IsHandleShown(n)) continue;
    Rect r;
    GetHandleRect(&r, n, view);
    if (n != CornerHandle) {
      DrawSizingHandle(dc, view, r);
    } else {
      DrawRectangle(dc, view, r.left, r.top, r.right, r.bottom, RGB(0, 0, 0), RGB(255, 255, 0), plat::R2_COPYPEN);
    }
  }
}

int CDrawRect::HitTest(int x, int y, CDocumentView* view, bool selected) const {
  if (!selected) return m_rcPosition.Contains({x, y}) ? 1 : 0;
  for (int n = GetHandleCount(); n >= 1; --n) {
    if (!IsHandleShown(n)) continue;
    Rect r;
    GetHandleRect(&r, n, view);
    if (r.Contains({x, y})) return n;
  }
  return 0;
}

bool CDrawRect::Intersects(const Rect& rect) const {
  if (m_nShapeKind != kLine) return CFrame::Intersects(rect);
  const Rect r = rect.Normalized();
  const int half = m_nLineWidth / 2;
  const Rect base = m_rcBase.Normalized();
  const bool slanted = base.right != base.left && base.bottom != base.top;
  Point a, b;
  std::array<Point, 4> poly;
  Rect box;
  if (slanted && LineEnds(m_nLineDirection, base, &a, &b)) {
    // A slanted line is hit along its stroke only.
    OffsetLine(half, a.x, a.y, b.x, b.y, &poly[0].x, &poly[0].y, &poly[1].x, &poly[1].y);
    OffsetLine(-half, a.x, a.y, b.x, b.y, &poly[3].x, &poly[3].y, &poly[2].x, &poly[2].y);
    if (m_nAngle != 0) RotatePoints(poly.data(), 4, m_ptCenter.x, m_ptCenter.y, m_nAngle);
    box = PointsBox(poly.data(), 4);
  } else {
    auto widen = [half](Rect w) {
      if (w.right == w.left) w = {Sub(w.left, half), w.top, Add(w.right, half), w.bottom};
      if (w.bottom == w.top) w = {w.left, Sub(w.top, half), w.right, Add(w.bottom, half)};
      return w;
    };
    box = widen(m_rcPosition.Normalized());
    const Rect wb = widen(base);
    poly = CornersOf(wb);
    if (m_nAngle != 0) RotatePoints(poly.data(), 4, m_ptCenter.x, m_ptCenter.y, m_nAngle);
  }
  if (Rect::Intersection(r, box).IsEmpty()) return false;
  return plat::CreatePolygonRgn(poly, plat::ALTERNATE).IntersectsRect(r);
}

// --- dragging ---

void CDrawRect::MoveHandleTo(int handle, int x, int y, CDocumentView* view, std::uint32_t flags) {
  m_nDragFlags = std::int32_t(flags);
  m_nDragHandle = handle;
  if (handle == RotationHandle) {
    TrackRotation(view, RotationFromPoint(x, y, flags));
  } else if (handle == CornerHandle && m_nShapeKind == kRoundRect) {
    const plat::Size size = GetCornerFromPoint(handle, x, y, view);
    TrackCorner(view, size.cx, size.cy);
  } else {
    TrackShape(GetHandleDragRect(handle, x, y, view, flags), view);
  }
}

Rect CDrawRect::GetHandleDragRect(int handle, int x, int y, CDocumentView*, std::uint32_t flags) {
  if (m_nAngle != 0) {
    Point p{x, y};
    RotatePoints(&p, 1, m_ptCenter.x, m_ptCenter.y, OppositeAngle(m_nAngle));
    x = p.x, y = p.y;
  }
  if (m_nShapeKind == kEllipse && m_bCircle) {
    if (handle == 2 || handle == 8) handle = 1;
    else if (handle == 4 || handle == 6) handle = 5;
    HandleDrag d = BaseHandleDrag(handle, flags | 4);
    d.ratio = 1.0;
    d.verticalOnly = d.horizontalOnly = false;
    return HandleDragRect(handle, x, y, d);
  }
  if (m_nShapeKind == kLine) {
    HandleDrag d = BaseHandleDrag(handle, 0);
    d.anchor = m_ptLineStart;
    switch (handle) {
      case 1: m_nLineDirection = 2; break;
      case 3: m_nLineDirection = 0; break;
      case 5: m_nLineDirection = 1; break;
      case 7: m_nLineDirection = 3; break;
      default: break;
    }
    return HandleDragRect(handle, x, y, d);
  }
  return HandleDragRect(handle, x, y, BaseHandleDrag(handle, flags));
}

plat::Size CDrawRect::GetCornerFromPoint(int handle, int x, int y, CDocumentView* view) {
  Point h;
  GetHandle(&h, handle, view);
  Point p{x, y};
  if (m_nAngle != 0) {
    RotatePoints(&h, 1, m_ptCenter.x, m_ptCenter.y, OppositeAngle(m_nAngle));
    RotatePoints(&p, 1, m_ptCenter.x, m_ptCenter.y, OppositeAngle(m_nAngle));
  }
  const std::int64_t e = std::min(std::llabs(std::int64_t(p.x) - h.x), std::llabs(std::int64_t(p.y) - h.y));
  const std::int64_t hx = p.x >= h.x ? h.x + e : h.x - e;
  std::int64_t size = (std::int64_t(m_rcBase.right) - hx) * 2;
  size = std::max<std::int64_t>(size, 6);
  const std::int64_t m = std::min(std::int64_t(m_rcBase.right) - m_rcBase.left, std::int64_t(m_rcBase.bottom) - m_rcBase.top);
  size = std::min(size, m);
  return {int(size), int(size)};
}

namespace {

// The rubber-band device context of a view, when it has one.
struct TrackingDc {
  explicit TrackingDc(CDocumentView* view) : dc(view != nullptr ? view->CreateClientDc() : nullptr) {
    if (dc) {
      saved.emplace(*dc);
      dc->SelectStockObject(plat::NULL_BRUSH);
      dc->SelectObject(plat::Pen::Create(plat::PS_SOLID, 0, RGB(180, 180, 180)));
      dc->SetROP2(plat::R2_NOTXORPEN);
    }
  }
  std::unique_ptr<plat::Dc> dc;
  std::optional<plat::SavedDc> saved;
};

}  // namespace

void CDrawRect::TrackShape(const Rect& rect, CDocumentView* view) {
  if (rect == m_rcTrackBase || !IsInCoordinateRange(rect, m_ptCenter.x, m_ptCenter.y, m_nAngle)) return;
  TrackingDc t(view);
  if (m_pPoints.empty()) {
    const Rect tb = m_rcTrackBase.Normalized();
    RebuildCache(tb, m_nAngle, m_ptCenter);
    m_ptCorners = CornersOf(tb);
    if (m_nAngle != 0) RotatePoints(m_ptCorners.data(), 4, m_ptCenter.x, m_ptCenter.y, m_nAngle);
  }
  if (t.dc && !view->GetTrackingFlag()) DrawCache(*t.dc);
  m_rcTrackBase = rect;
  const Rect n = rect.Normalized();
  RebuildCache(n, m_nAngle, m_ptCenter);
  m_ptCorners = CornersOf(n);
  if (m_nAngle != 0) {
    RotatePoints(m_ptCorners.data(), 4, m_ptCenter.x, m_ptCenter.y, m_nAngle);
    m_rcTrackPosition = CornersBox(m_ptCorners, n);
  } else {
    m_rcTrackPosition = n;
    // A move is committed from the tracking centre; unturned, it is the middle of the band.
    m_ptTrackCenter = MiddleOf(n);
  }
  if (t.dc) DrawCache(*t.dc);
  SetDocumentModified();
}

void CDrawRect::TrackRect(const Rect& rect, CDocumentView* view) { TrackShape(rect, view); }

void CDrawRect::TrackRotation(CDocumentView* view, int angle) {
  if (angle == m_nTrackAngle ||
      !IsInCoordinateRange(m_rcTrackBase, m_ptTrackCenter.x, m_ptTrackCenter.y, angle)) {
    return;
  }
  TrackingDc t(view);
  const Rect tb = m_rcTrackBase.Normalized();
  if (m_pPoints.empty()) {
    RebuildCache(tb, m_nTrackAngle, m_ptTrackCenter);
    m_ptCorners = CornersOf(tb);
    if (m_nTrackAngle != 0) RotatePoints(m_ptCorners.data(), 4, m_ptTrackCenter.x, m_ptTrackCenter.y, m_nTrackAngle);
  }
  if (t.dc && !view->GetTrackingFlag()) DrawCache(*t.dc);
  m_nTrackAngle = angle;
  RebuildCache(tb, angle, m_ptTrackCenter);
  m_ptCorners = CornersOf(tb);
  if (angle != 0) {
    RotatePoints(m_ptCorners.data(), 4, m_ptTrackCenter.x, m_ptTrackCenter.y, angle);
    m_rcTrackPosition = CornersBox(m_ptCorners, tb);
  } else {
    m_rcTrackPosition = m_rcTrackBase;
  }
  if (t.dc) DrawCache(*t.dc);
  SetDocumentModified();
}

void CDrawRect::TrackCorner(CDocumentView* view, int cw, int ch) {
  if (cw == m_nCornerWidth && ch == m_nCornerHeight) return;
  TrackingDc t(view);
  auto drawHandle = [&] {
    Rect r;
    GetHandleRect(&r, CornerHandle, view);
    DrawRectangle(*t.dc, view, r.left, r.top, r.right, r.bottom, RGB(0, 0, 0), RGB(255, 255, 0), plat::R2_NOTXORPEN);
  };
  if (t.dc) {
    if (m_pPoints.empty()) RebuildCache(m_rcBase, m_nAngle, m_ptCenter);
    if (!view->GetTrackingFlag()) DrawCache(*t.dc);
    drawHandle();
  }
  m_nCornerWidth = cw;
  m_nCornerHeight = ch;
  RebuildCache(m_rcBase, m_nAngle, m_ptCenter);
  if (t.dc) {
    DrawCache(*t.dc);
    drawHandle();
  }
  SetDocumentModified();
}

void CDrawRect::EndTrack(CDocumentView* view, int dragKind) { CFrame::EndTrack(view, dragKind); }

bool CDrawRect::SetRotatedPosition(const Rect& rect) {
  if (m_nShapeKind == kLine && (m_nDragFlags & 4) != 0 && m_nDragHandle != RotationHandle) {
    if (m_nLineDirection == 0 || m_nLineDirection == 3) {
      m_ptCorners[1] = m_ptCorners[0];
      m_ptCorners[2] = m_ptCorners[3];
      m_rcTrackBase.right = m_rcTrackBase.left;
      m_rcTrackPosition.right = m_rcTrackPosition.left;
    } else {
      m_ptCorners[3] = m_ptCorners[0];
      m_ptCorners[2] = m_ptCorners[1];
      m_rcTrackBase.bottom = m_rcTrackBase.top;
      m_rcTrackPosition.bottom = m_rcTrackPosition.top;
    }
    m_nDragFlags &= ~4;
  }
  return CFrame::SetRotatedPosition(rect);
}

bool CDrawRect::Mirror(const Rect& bounds) {
  const bool result = CFrame::Mirror(bounds);
  if (m_nShapeKind == kLine) {
    switch (m_nLineDirection) {
      case 0: m_nLineDirection = 2; m_ptLineStart = {bounds.right, bounds.bottom}; break;
      case 1: m_nLineDirection = 3; m_ptLineStart = {bounds.right, bounds.top}; break;
      case 2: m_nLineDirection = 0; m_ptLineStart = {bounds.left, bounds.bottom}; break;
      case 3: m_nLineDirection = 1; m_ptLineStart = {bounds.left, bounds.top}; break;
      default: break;
    }
  }
  return result;
}

// --- tests on rectangles ---

bool IsBasicRect(const CFrame* obj) {
  const auto* r = dynamic_cast<const CDrawRect*>(obj);
  return r != nullptr && r->m_nShapeKind >= 0 && r->m_nShapeKind <= 3;
}

bool IsLabelOutlineRect(const CFrame* obj, int width, int height, int corner) {
  const auto* r = dynamic_cast<const CDrawRect*>(obj);
  return r != nullptr && r->m_nShapeKind == CDrawRect::kRoundRect && r->m_nLineStyle == 1 &&
         r->m_rcPosition == Rect{0, 0, width, height} && r->m_nCornerWidth == corner;
}

bool IsSingleColorObject(const CFrame* obj) {
  const auto* r = dynamic_cast<const CDrawRect*>(obj);
  if (r == nullptr) return false;
  const int c = r->m_nColorIndex;
  return ((c >= 1 && c <= 10) || c > 40) && r->m_bCmykPrint == 0;
}
