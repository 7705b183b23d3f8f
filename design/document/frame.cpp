/*
 * Keeps the placement of a drawing object and supplies the default behaviour that shapes override.
 * An object has an unturned base rectangle, an angle, a centre, four turned corners and the
 * upright box around them, and a change to one has to be carried to the others. A drag works on
 * the tracked copies: a handle move becomes a new rectangle, TrackRect shows it, and EndTrack
 * commits it as a move or a resize. The corners have no tracked copy, so tracking overwrites them
 * directly. The rest draws, hit-tests, serializes and copies objects and builds outline shapes
 * from them.
 */
#include "design/document/frame.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

#include "design/document/geometry_helpers.h"
#include "design/document/tavik_doc.h"
#include "design/document/tracking_dc.h"
#include "design/shell/tavik_app.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/region.h"

using plat::Point;
using plat::Rect;

namespace {

// Stored geometry comes from files and may hold any 32-bit values; sums wrap as 32-bit values
// instead of overflowing, and middles are taken without overflow.
int Add(int a, int b) { return std::int32_t(std::uint32_t(a) + std::uint32_t(b)); }
int Sub(int a, int b) { return std::int32_t(std::uint32_t(a) - std::uint32_t(b)); }
// Division truncates towards zero, so edges 0 and 3 give 1 while -3 and 0 give -1.
Point Middle(const Rect& r) {
  return {int((std::int64_t(r.left) + r.right) / 2), int((std::int64_t(r.top) + r.bottom) / 2)};
}
// Gives a flat object some area, so that a horizontal or vertical line can still be met by
// Intersects. A zero side becomes 6 units, 3 on each side; a side of 1 unit stays as it is.
Rect Widened(Rect r) {
  if (r.right == r.left) r = {Sub(r.left, 3), r.top, Add(r.right, 3), r.bottom};
  if (r.bottom == r.top) r = {r.left, Sub(r.top, 3), r.right, Add(r.bottom, 3)};
  return r;
}

}  // namespace

Point MiddleOf(const Rect& r) { return Middle(r); }

// An empty rectangle still counts with its position: {0, 0, 0, 0} joined with {10, 10, 20, 20}
// gives {0, 0, 20, 20}.
Rect UnionOfRects(const Rect& a, const Rect& b) {
  const Rect x = a.Normalized(), y = b.Normalized();
  return Rect{std::min(x.left, y.left), std::min(x.top, y.top), std::max(x.right, y.right),
              std::max(x.bottom, y.bottom)}.Normalized();
}

// Needs at least one point, since the first one seeds the box. The right and bottom edges lie on
// the outermost points, not one unit past them.
Rect PointsBox(const Point* points, int count) {
  Rect box{points[0].x, points[0].y, points[0].x, points[0].y};
  for (int i = 1; i < count; ++i) {
    box.left = std::min(box.left, points[i].x);
    box.top = std::min(box.top, points[i].y);
    box.right = std::max(box.right, points[i].x);
    box.bottom = std::max(box.bottom, points[i].y);
  }
  return box;
}

bool IsShapeKindObject(const CFrame* obj) {
  using enum ObjectKind;
  return IsObjectKind(obj, {FrameText, ColorSymbol, Pict, ImageObj, Table, TableCell, TableUnionCell, ArcRect, Poly,
                            Arrow, Bomb, Cloud});
}

// The members' own initial values are the base defaults on an empty position: every object read
// from a file starts here, so nothing is set twice.
CFrame::CFrame() = default;

// The four rectangles are set before the body runs, because the reset takes the centre and the
// corners from m_rcPosition.
CFrame::CFrame(const Rect& rect)
    : m_rcPosition(rect), m_rcBase(rect), m_rcTrackPosition(rect), m_rcTrackBase(rect) {
  ResetBaseAttributes();
}

// The two unnamed values are ignored. The angle is only stored here: the corners and the position
// stay those of the unturned rectangle until a later call rebuilds them.
CFrame::CFrame(const Rect& rect, int angle, std::int32_t, std::int32_t, std::uint16_t lineWidth, int colorIndex,
               int outputMode, double groupFraction)
    : CFrame(rect) {
  m_nAngle = m_nTrackAngle = angle;
  m_nLineWidth = lineWidth;
  m_nColorIndex = colorIndex;
  m_nOutputMode = outputMode;
  m_dGroupLeft = m_dGroupTop = m_dGroupRight = m_dGroupBottom = groupFraction;
  m_nLineStyle = 0;
}

CFrame::~CFrame() = default;

// Works from m_rcPosition alone and leaves the rectangles, the line width and the line style as
// they are.
void CFrame::ResetBaseAttributes() {
  m_nAngle = m_nTrackAngle = 0;
  m_ptCenter = m_ptTrackCenter = Middle(m_rcPosition);
  const Rect& r = m_rcPosition;
  m_ptCorners = {Point{r.left, r.top}, Point{r.right, r.top}, Point{r.right, r.bottom}, Point{r.left, r.bottom}};
  m_dGroupLeft = m_dGroupTop = 0.0;
  m_dGroupRight = m_dGroupBottom = 1.0;
  m_nColorIndex = 1;
  m_nOutputMode = 2;
  m_nFixPosition = 0;
  m_nExtra = 0;
}

void CFrame::ResetAttributes() { ResetBaseAttributes(); }

// --- the object record ---

void CFrame::Serialize(plat::Archive& ar) {
  if (ar.IsStoring()) {
    // Order and field widths are the file format and must match the reading side below. The two
    // trailing fields are written without a condition, though older records may lack them.
    ar.WriteFields(m_rcPosition, m_rcBase, std::int32_t(m_nAngle), m_ptCenter, m_rcTrackPosition, m_rcTrackBase,
                   std::int32_t(m_nTrackAngle), m_ptTrackCenter, m_nLineWidth, std::uint32_t(m_nColorIndex),
                   std::uint32_t(m_nOutputMode), m_dGroupLeft, m_dGroupTop, m_dGroupRight, m_dGroupBottom,
                   std::uint16_t(m_nLineStyle), m_ptCorners, std::uint16_t(m_nFixPosition), std::uint32_t(m_nExtra));
    return;
  }

  m_pDocument = ar.GetDocument<CTavikDoc>();
  // An archive without a document reads what this build writes: the full record.
  const bool extended = m_pDocument == nullptr || m_pDocument->m_extendedRecords;
  const int versionCode = m_pDocument == nullptr ? CTavikDoc::kCurrentVersionCode : m_pDocument->m_versionCode;

  // The part every form shares, corners block included: the writer always writes the whole
  // block, so a short one is a cut file, not an older form, and is refused like every other.
  std::uint32_t colorIndex, outputMode;
  // Temporaries of the written width keep the reader in step with the record, whatever the
  // members' own types are.
  std::uint16_t lineStyle;
  ar.ReadFields(m_rcPosition, m_rcBase, m_nAngle, m_ptCenter, m_rcTrackPosition, m_rcTrackBase, m_nTrackAngle,
                m_ptTrackCenter, m_nLineWidth, colorIndex, outputMode, m_dGroupLeft, m_dGroupTop, m_dGroupRight,
                m_dGroupBottom, lineStyle, m_ptCorners);
  m_nColorIndex = std::int32_t(colorIndex);
  m_nOutputMode = std::int32_t(outputMode);
  m_nLineStyle = lineStyle;
  // The two trailing fields depend on separate conditions, the record form and the version code. A
  // field that is absent leaves its member at the value it had.
  if (extended) {
    std::uint16_t fix;
    ar >> fix;
    m_nFixPosition = fix;
  }
  if (versionCode >= 2000) {
    std::uint32_t extra;
    ar >> extra;
    m_nExtra = std::int32_t(extra);
  }
}

// --- geometry ---

void CFrame::RotatePoints(Point* points, int count, int cx, int cy, int angle) const {
  if (count <= 0) return;
  // The sign is turned round because y grows downwards, so a positive angle turns
  // counter-clockwise on the page. With angle 90 a point 10 to the right of the centre lands 10
  // above it.
  const double theta = -double(angle) * 3.141592653589793 / 180;  // a damaged angle may be INT_MIN
  const double c = std::cos(theta), s = std::sin(theta);
  for (int i = 0; i < count; ++i) {
    // The distance wraps as a 32-bit value and the result is rounded to whole units, so turning a
    // point there and back may miss its start by a unit.
    const double dx = std::int32_t(std::uint32_t(points[i].x) - std::uint32_t(cx));
    const double dy = std::int32_t(std::uint32_t(points[i].y) - std::uint32_t(cy));
    points[i].x = std::int32_t(std::uint32_t(cx) + std::uint32_t(RoundDoubleClamped(dx * c - dy * s)));
    points[i].y = std::int32_t(std::uint32_t(cy) + std::uint32_t(RoundDoubleClamped(dx * s + dy * c)));
  }
}

// Goes point by point, because a count above the int range would arrive in the other overload as
// negative and turn nothing.
void CFrame::RotatePoints(Point* points, unsigned count, int cx, int cy, int angle) const {
  for (unsigned i = 0; i < count; ++i) RotatePoints(points + i, 1, cx, cy, angle);
}

// Base, centre and angle must already hold their new values; a stale centre would put the corners
// in the wrong place.
void CFrame::RebuildCorners() {
  const Rect& r = m_rcBase;
  m_ptCorners = {Point{r.left, r.top}, Point{r.right, r.top}, Point{r.right, r.bottom}, Point{r.left, r.bottom}};
  if (m_nAngle != 0) RotatePoints(m_ptCorners.data(), 4, m_ptCenter.x, m_ptCenter.y, m_nAngle);
}

// The second rectangle serves only to tell a flat shape. A polygon without area covers no pixels
// and its region has no useful box, so the points themselves give the box then.
Rect CFrame::CornersBox(const std::array<Point, 4>& corners, const Rect& turned) {
  if (turned.right == turned.left || turned.bottom == turned.top) return PointsBox(corners.data(), 4);
  // The box follows the platform's pixel coverage of the polygon, as stored files expect.
  return plat::CreatePolygonRgn(corners, plat::ALTERNATE).Box();
}

// Measures the upright box around the turned object, not its base, and asks the virtual overload,
// so a class with its own limits needs to override only that one.
bool CFrame::IsValidSize() const {
  const Rect r = m_rcPosition.Normalized();
  return IsValidSize(r.left, r.top, r.right, r.bottom);
}

bool CFrame::IsValidSize(int left, int top, int right, int bottom) const {
  // Both sides must reach 5 units, so 4 x 100 is refused. The 64-bit difference keeps far-apart
  // edges from overflowing.
  return std::abs(std::int64_t(right) - left) >= 5 && std::abs(std::int64_t(bottom) - top) >= 5;
}

namespace {

// One edge mapped from the old extent to the new one, as 32-bit arithmetic would.
int MapEdge(int v, int oldOrigin, int newOrigin, int newSize, int oldSize) {
  // Multiplies before dividing to keep the precision: 150 in an old extent from 100 of size 100,
  // mapped to a new one from 0 of size 300, gives 50 * 300 / 100 = 150. The old size must not be
  // zero, which both callers check.
  const int product = std::int32_t(std::uint32_t(Sub(v, oldOrigin)) * std::uint32_t(newSize));
  return Add(product / oldSize, newOrigin);
}

}  // namespace

// Maps the base by the change from the old box o to the new box n and hands it to
// SetRotatedPosition. False means that nothing changed or that the class refused the new position.
bool CFrame::ScaleRotatedToRect(CDocumentView* view, const Rect& n, const Rect& o) {
  if (n == o && m_nTrackAngle == m_nAngle) return false;
  const int nw = Sub(n.right, n.left), nh = Sub(n.bottom, n.top);
  const int ow = Sub(o.right, o.left), oh = Sub(o.bottom, o.top);
  if (ow >= 1 && oh >= 1) {
    auto invalidate = [&] {
      if (view != nullptr) view->InvalObj(this);
      else Invalidate();
    };
    // Called before and after the change, so that both the old and the new area are repainted.
    invalidate();
    const Rect& b = m_rcBase;
    const Rect mapped{MapEdge(b.left, o.left, n.left, nw, ow), MapEdge(b.top, o.top, n.top, nh, oh),
                      MapEdge(b.right, o.left, n.left, nw, ow), MapEdge(b.bottom, o.top, n.top, nh, oh)};
    if (!SetRotatedPosition(mapped)) return false;
    invalidate();
    SetDocumentModified();
    return true;
  }
  // An old box without width or height gives no scale to map by, so the new box is passed on
  // directly.
  SetRotatedPosition(n);
  return true;
}

// Ignores its argument and works from what tracking left behind: the turned corners, the tracked
// angle and the tracked base's size. Corner 0 turned back about the middle of the diagonal is the
// unturned top left. With angle 90 and corners 0 and 2 at (30, 70) and (70, -30), the centre is
// (50, 20) and corner 0 goes back to (0, 0); a tracked size of 100 x 40 then gives the base {0, 0,
// 100, 40}.
bool CFrame::SetRotatedPosition(const Rect&) {
  const Point c = Middle({m_ptCorners[0].x, m_ptCorners[0].y, m_ptCorners[2].x, m_ptCorners[2].y});
  m_ptCenter = c;
  Point p = m_ptCorners[0];
  RotatePoints(&p, 1, c.x, c.y, OppositeAngle(m_nTrackAngle));
  const Rect track = m_rcTrackBase.Normalized();
  m_rcBase = Rect{p.x, p.y, Add(p.x, Sub(track.right, track.left)), Add(p.y, Sub(track.bottom, track.top))}.Normalized();
  // A base with neither width nor height becomes one unit square; a flat line, with one side left,
  // is kept.
  if (m_rcBase.right == m_rcBase.left && m_rcBase.bottom == m_rcBase.top) {
    const Point o = m_ptCorners[0];
    const int x1 = Add(o.x, 1), y1 = Add(o.y, 1);
    m_ptCorners = {o, Point{x1, o.y}, Point{x1, y1}, Point{o.x, y1}};
    m_rcBase = {o.x, o.y, x1, y1};
  }
  m_ptCenter = Middle(m_rcBase.Normalized());
  m_rcTrackBase = m_rcBase;
  m_ptTrackCenter = m_ptCenter;
  m_nAngle = m_nTrackAngle;
  // The position is taken over from tracking, not computed, so a caller that changed the size
  // without tracking has to set it afterwards.
  m_rcPosition = m_rcTrackPosition.Normalized();
  return true;
}

// Subclasses get the distance moved; the base needs no distance because the tracked copies already
// hold the end result.
bool CFrame::CommitTrackedMove(int, int) {
  m_rcBase = m_rcTrackBase;
  m_ptCenter = m_ptTrackCenter;
  m_rcPosition = m_rcTrackPosition;
  return true;
}

bool CFrame::ScaleToRect(CDocumentView* view, const Rect& n, const Rect& o) {
  if (n == o && m_nTrackAngle == m_nAngle) return false;
  const int nw = Sub(n.right, n.left), nh = Sub(n.bottom, n.top);
  const int ow = Sub(o.right, o.left), oh = Sub(o.bottom, o.top);
  if (ow >= 1 && oh >= 1) {
    auto invalidate = [&] {
      if (view != nullptr) view->InvalObj(this);
      else Invalidate();
    };
    invalidate();
    // SetPosition reads its rectangle as the upright box at these angles and as the base at
    // others, so the matching rectangle has to be mapped.
    const bool quarter = m_nAngle == 90 || m_nAngle == 180 || m_nAngle == 270;
    const Rect b = quarter ? m_rcPosition : m_rcBase;
    SetPosition(MapEdge(b.left, o.left, n.left, nw, ow), MapEdge(b.top, o.top, n.top, nh, oh),
                MapEdge(b.right, o.left, n.left, nw, ow), MapEdge(b.bottom, o.top, n.top, nh, oh));
    invalidate();
    SetDocumentModified();
    return true;
  }
  SetPosition(n.left, n.top, n.right, n.bottom);
  return true;
}

// The rectangle means two things. At 90, 180 and 270 degrees it is the box on the page, and the
// base is found by turning it back: {0, 0, 40, 100} at 90 gives the base {-30, 30, 70, 70}. At
// other angles it is the base, and the box follows from the turned corners.
bool CFrame::SetPosition(int left, int top, int right, int bottom) {
  const Rect r = Rect{left, top, right, bottom}.Normalized();
  if (m_nAngle == 90 || m_nAngle == 180 || m_nAngle == 270) {
    m_rcPosition = r;
    std::array<Point, 4> c = {Point{r.left, r.top}, Point{r.right, r.top}, Point{r.right, r.bottom},
                              Point{r.left, r.bottom}};
    m_ptCenter = Middle(r);
    RotatePoints(c.data(), 4, m_ptCenter.x, m_ptCenter.y, OppositeAngle(m_nAngle));
    m_rcBase = CornersBox(c, r);
    // The corners are the base's corners turned by the angle.
    RebuildCorners();
  } else {
    m_rcBase = r;
    m_ptCenter = Middle(r);
    RebuildCorners();
    m_rcPosition = m_nAngle != 0 ? CornersBox(m_ptCorners, m_rcBase) : m_rcBase;
  }
  // The tracked copies follow, so the next drag starts from the new place and EndTrack sees no
  // leftover difference.
  m_ptTrackCenter = m_ptCenter;
  m_rcTrackPosition = m_rcPosition;
  m_rcTrackBase = m_rcBase;
  return true;
}

// Moves all placement fields by the same distance, so nothing needs turning again. The tracked
// copies are overwritten, which drops a drag still in progress.
bool CFrame::Offset(int dx, int dy) {
  auto move = [dx, dy](Rect& r) { r = {Add(r.left, dx), Add(r.top, dy), Add(r.right, dx), Add(r.bottom, dy)}; };
  move(m_rcPosition);
  move(m_rcBase);
  for (Point& p : m_ptCorners) p = {Add(p.x, dx), Add(p.y, dy)};
  m_ptCenter = {Add(m_ptCenter.x, dx), Add(m_ptCenter.y, dy)};
  m_rcTrackPosition = m_rcPosition;
  m_ptTrackCenter = m_ptCenter;
  m_rcTrackBase = m_rcBase;
  return true;
}

// Handles run clockwise from the top left: odd ones are corners, even ones edge middles, and 9 is
// rotation. Opposite handles differ by 4 and share a cursor; 1 and 5 fall to the default.
int CFrame::GetHandleCursor(int handle) const {
  switch (handle) {
    case 2: case 6: return kCursorSizeNS;
    case 3: case 7: return kCursorSizeNESW;
    case 4: case 8: return kCursorSizeWE;
    case 9: return kCursorRotation;
    default: return kCursorSizeNWSE;
  }
}

int CFrame::TurnedSizeCursor(int handle) const {
  // Handles turn in steps of 45 degrees; opposite handles share a cursor.
  const int steps = (m_nTrackAngle + 23) / 45;
  // The repeated modulo keeps the index positive when the steps exceed the handle number. Handle 2
  // at 90 degrees is two steps on: the index comes to 8, then 0, which is the west-east cursor, as
  // the top handle now sits on the left.
  switch (((((handle - steps + 7) % 8) + 8) % 8 + 1) % 4) {
    case 1: return kCursorSizeNWSE;
    case 2: return kCursorSizeNS;
    case 3: return kCursorSizeNESW;
    default: return kCursorSizeWE;
  }
}

// Tests the corners after turning, both limits included, so a rectangle that fits upright may fail
// when turned: (31000, 31000) turned by 45 degrees about the origin reaches x = 43841.
bool CFrame::IsInCoordinateRange(const Rect& rect, int cx, int cy, int angle) const {
  const Rect r = rect.Normalized();
  std::array<Point, 4> c = {Point{r.left, r.top}, Point{r.right, r.top}, Point{r.right, r.bottom},
                            Point{r.left, r.bottom}};
  if (angle != 0) RotatePoints(c.data(), 4, cx, cy, angle);
  return std::all_of(c.begin(), c.end(), [](const Point& p) {
    return p.x >= -32000 && p.x <= 32000 && p.y >= -32000 && p.y <= 32000;
  });
}

// The base is tested turned about its centre. The position is upright already, so it is tested
// with angle 0.
bool CFrame::IsPlaced() const {
  return m_nAngle >= 0 && m_nAngle <= 359 && IsInCoordinateRange(m_rcBase, m_ptCenter.x, m_ptCenter.y, m_nAngle) &&
         IsInCoordinateRange(m_rcPosition, 0, 0, 0);
}

void CFrame::Draw(plat::Dc& dc) {
  m_rcPosition.Normalize();
  if (m_rcPosition.IsNull()) return;
  // The base drawing marks an object whose class draws nothing of its own.
  dc.FrameRect(m_rcPosition, plat::Brush::Hatched(plat::HS_DIAGCROSS, RGB(0, 0, 255)));
}

void CFrame::AddCellOutline(plat::Dc&) {}
void CFrame::AddCellOutlineOffset(plat::Dc&, int, int, std::int32_t, std::int32_t, std::int32_t) {}
// The order, clockwise from the top left, matters: other methods rely on corners 0 and 2 being a
// diagonal and on 0 being the unturned top left.
std::array<Point, 4> CFrame::CornersOf(const Rect& r) {
  return {Point{r.left, r.top}, Point{r.right, r.top}, Point{r.right, r.bottom}, Point{r.left, r.bottom}};
}

CFrame::HandleDrag CFrame::BaseHandleDrag(int handle, std::uint32_t flags) const {
  const Rect& b = m_rcBase;
  HandleDrag d;
  const int w = Sub(b.right, b.left), h = Sub(b.bottom, b.top);
  // A flat base has no usable aspect ratio; with the aspect kept, it may then grow only along the
  // side it has.
  if (w == 0) {
    d.verticalOnly = h != 0;
  } else if (h == 0) {
    d.horizontalOnly = true;
  } else {
    d.ratio = double(h) / double(w);
  }
  // The anchor is the corner that stays still, opposite the dragged one. An edge handle takes one
  // end of the opposite edge.
  switch (handle) {
    case 1: d.anchor = {b.right, b.bottom}; break;
    case 2: case 3: d.anchor = {b.left, b.bottom}; break;
    case 4: case 5: case 6: d.anchor = {b.left, b.top}; break;
    case 7: case 8: d.anchor = {b.right, b.top}; break;
    default: d.anchor = {b.right, b.bottom}; break;
  }
  d.symmetric = (flags & 8) != 0;
  d.keepAspect = (flags & 4) != 0;
  return d;
}

// In a symmetric drag the pointer marks half the size, so the distance from the middle is doubled:
// with a base from 0 to 100 and the pointer at 120, the width is 140.
void CFrame::HandleDragExtent(int x, int y, const HandleDrag& d, int& adx, int& ady) const {
  const Rect& b = m_rcBase;
  const int mx = (b.left + b.right) / 2, my = (b.top + b.bottom) / 2;
  std::int64_t dx, dy;
  if (d.symmetric) {
    dx = (std::int64_t(mx) - x) * 2;
    dy = (std::int64_t(my) - y) * 2;
  } else {
    dx = std::int64_t(d.anchor.x) - x;
    dy = std::int64_t(d.anchor.y) - y;
  }
  adx = int(std::min<std::int64_t>(std::llabs(dx), 0x7FFFFFFF));
  ady = int(std::min<std::int64_t>(std::llabs(dy), 0x7FFFFFFF));
}

// Lets the rectangle flip over its anchor. With handle 1 of {0, 0, 100, 50} the anchor is (100,
// 50): the pointer at (20, 10) gives {20, 10, 100, 50}, and at (130, 70) it gives {100, 50, 130,
// 70}. Edge handles do not flip along the side they leave alone.
Rect CFrame::PlaceHandleDragRect(int handle, int x, int y, const HandleDrag& d, int W, int H) const {
  const Rect& b = m_rcBase;
  int x0, y0;
  if (d.symmetric) {
    x0 = (b.left + b.right) / 2 - W / 2;
    y0 = (b.top + b.bottom) / 2 - H / 2;
  } else {
    x0 = d.anchor.x;
    if (x < d.anchor.x && handle != 2 && handle != 6) x0 = Sub(x0, W);
    y0 = d.anchor.y;
    if (y < d.anchor.y && handle != 4 && handle != 8) y0 = Sub(y0, H);
  }
  return {x0, y0, Add(x0, W), Add(y0, H)};
}

Rect CFrame::TurnedHandleRect(int handle, Point p, std::uint32_t flags, bool squareFromEmpty) const {
  // Turning the pointer back about the centre lets the rest work as if the object were upright.
  if (m_nAngle != 0) RotatePoints(&p, 1, m_ptCenter.x, m_ptCenter.y, OppositeAngle(m_nAngle));
  const int w = Sub(m_rcBase.right, m_rcBase.left), h = Sub(m_rcBase.bottom, m_rcBase.top);
  const double aspect = w == 0 || h == 0 ? 1.0 : double(h) / w;
  const HandleDrag drag = BaseHandleDrag(handle, flags);
  int width, height;
  HandleDragExtent(p.x, p.y, drag, width, height);
  if (handle == 2 || handle == 6) {
    width = w;
  } else if (handle == 4 || handle == 8) {
    height = h;
  } else if ((flags & 4) && ((w != 0 && h != 0) || (squareFromEmpty && w == 0 && h == 0))) {
    // The side that is too short for the aspect grows, so the result reaches the pointer on both
    // axes: a 100 x 50 base with the pointer at an extent of 80 x 60 gives 120 x 60. The minimum
    // of 1 guards the division.
    width = std::max(width, 1);
    if (double(height) / width > aspect) width = int(std::min(height / aspect, 2147483647.0));
    else height = int(std::min(width * aspect, 2147483647.0));
  }
  return PlaceHandleDragRect(handle, p.x, p.y, drag, width, height);
}

Rect CFrame::HandleDragRect(int handle, int x, int y, const HandleDrag& d) const {
  const Rect& b = m_rcBase;
  const int w = Sub(b.right, b.left), h = Sub(b.bottom, b.top);
  int adx, ady;
  HandleDragExtent(x, y, d, adx, ady);
  int W, H;
  if (handle == 2 || handle == 6) {
    W = w, H = ady;
  } else if (handle == 4 || handle == 8) {
    W = adx, H = h;
  } else if (!d.keepAspect) {
    W = adx, H = ady;
  } else if (d.verticalOnly) {
    W = w, H = ady;
  } else if (d.horizontalOnly) {
    W = adx, H = h;
  } else if (adx == 0 || ady == 0) {
    // Without an extent on one axis there is no ratio to compare, so the rectangle collapses to
    // the anchor.
    W = H = 0;
  } else if (double(ady) / adx <= d.ratio) {
    W = adx, H = int(adx * d.ratio);
  } else {
    W = int(ady / d.ratio), H = ady;
  }
  return PlaceHandleDragRect(handle, x, y, d, W, H);
}

void CFrame::MoveHandleTo(int handle, int x, int y, CDocumentView* view, std::uint32_t flags) {
  TrackRect(HandleDragRect(handle, x, y, BaseHandleDrag(handle, flags)), view);
}

void CFrame::PrepareTrackingDc(plat::Dc& dc) {
  dc.SelectStockObject(plat::NULL_BRUSH);
  dc.SelectObject(plat::Pen::Create(plat::PS_SOLID, 0, RGB(180, 180, 180)));
  // With this mode a line drawn twice restores the pixels under it, which is how TrackRect removes
  // the previous outline.
  dc.SetROP2(plat::R2_NOTXORPEN);
}

void CFrame::TrackRect(const Rect& rect, CDocumentView* view) {
  // A rectangle out of range is dropped, so the drag stays at the last one that fitted.
  if (rect == m_rcTrackBase || !IsInCoordinateRange(rect, m_ptCenter.x, m_ptCenter.y, m_nAngle)) return;
  const TrackingDc trackingDc(view, &PrepareTrackingDc);
  const std::unique_ptr<plat::Dc>& dc = trackingDc.dc;
  auto outline = [&dc](const Rect& r) {
    if (!dc) return;
    const Rect n = r.Normalized();
    const Point pts[5] = {{n.left, n.top}, {n.right, n.top}, {n.right, n.bottom}, {n.left, n.bottom}, {n.left, n.top}};
    dc->Polyline(pts);
  };
  // The old outline has to be drawn over before m_rcTrackBase changes; afterwards its place would
  // be lost and the line would stay on screen.
  if (dc && !view->GetTrackingFlag()) outline(m_rcTrackBase);
  m_rcTrackBase = rect;
  const Rect n = rect.Normalized();
  m_ptTrackCenter = Middle(n);
  m_ptCorners = CornersOf(n);
  m_rcTrackPosition = n;
  outline(m_rcTrackBase);
  SetDocumentModified();
}

// Kinds 2 and 4 are moves and take the tracked state as it is; other kinds are resizes and go
// through the scaling. The old box is copied first because the commit overwrites it, and both
// boxes are repainted.
void CFrame::EndTrack(CDocumentView* view, int dragKind) {
  m_rcTrackPosition.Normalize();
  const Rect p = m_rcPosition.Normalized();
  if (m_rcTrackPosition == p && m_nTrackAngle == m_nAngle) return;
  if (view != nullptr) view->InvalidateDocRect(p);
  if (dragKind == 2 || dragKind == 4) {
    CommitTrackedMove(Sub(m_rcTrackPosition.left, p.left), Sub(m_rcTrackPosition.top, p.top));
  } else {
    ScaleRotatedToRect(view, m_rcTrackPosition, p);
  }
  if (view != nullptr) view->InvalidateDocRect(m_rcTrackPosition);
}
bool CFrame::AlwaysTrue(std::int32_t) const { return true; }

// The upright boxes rule out most misses cheaply; only then is the turned outline tested as a
// region. Rectangles that merely touch do not intersect.
bool CFrame::Intersects(const Rect& rect) const {
  const Rect r = rect.Normalized();
  const Rect pos = Widened(m_rcPosition.Normalized());
  if (std::max(r.left, pos.left) >= std::min(r.right, pos.right) ||
      std::max(r.top, pos.top) >= std::min(r.bottom, pos.bottom)) {
    return false;
  }
  const Rect base = Widened(m_rcBase.Normalized());
  std::array<Point, 4> c = {Point{base.left, base.top}, Point{base.right, base.top}, Point{base.right, base.bottom},
                            Point{base.left, base.bottom}};
  if (m_nAngle != 0) RotatePoints(c.data(), 4, m_ptCenter.x, m_ptCenter.y, m_nAngle);
  return plat::CreatePolygonRgn(c, plat::ALTERNATE).IntersectsRect(r);
}

// An unselected object answers 1 for a hit in its box. A selected one answers with a handle
// number, or 0 when the point is on no handle, even inside the object. Where handles overlap, the
// highest number wins.
int CFrame::HitTest(int x, int y, CDocumentView* view, bool selected) const {
  if (!selected) return m_rcPosition.Contains({x, y}) ? 1 : 0;
  for (int n = GetHandleCount(); n >= 1; --n) {
    Rect r;
    GetHandleRect(&r, n, view);
    if (r.Contains({x, y})) return n;
  }
  return 0;
}
int CFrame::GetHandleCount() const { return 8; }

void CFrame::GetHandle(Point* out, int handle, CDocumentView* view) const {
  const Rect& r = m_rcBase;
  const int mx = (r.left + r.right) / 2, my = (r.top + r.bottom) / 2;
  Point p;
  switch (handle) {
    case 1: p = {r.left, r.top}; break;
    case 2: p = {mx, r.top}; break;
    case 3: p = {r.right, r.top}; break;
    case 4: p = {r.right, my}; break;
    case 5: p = {r.right, r.bottom}; break;
    case 6: p = {mx, r.bottom}; break;
    case 7: p = {r.left, r.bottom}; break;
    case 8: p = {r.left, my}; break;
    // The rotation handle sits 30 client pixels beyond the right edge. Going through client
    // coordinates keeps that distance the same at different zooms; without a view the handle lies
    // on the edge itself.
    case 9: {
      Point edge{r.right, 0};
      if (view != nullptr) {
        edge = view->DocToClient(edge);
        edge.x += 30;
        edge = view->ClientToDoc(edge);
      }
      p = {edge.x, my};
      break;
    }
    default: p = {r.left, r.top}; break;
  }
  // The points above lie on the unturned base, so one turn at the end brings them to the drawn
  // place.
  if (m_nAngle != 0) RotatePoints(&p, 1, m_ptCenter.x, m_ptCenter.y, m_nAngle);
  *out = p;
}

void CFrame::GetHandleRect(Rect* out, int handle, CDocumentView* view) const {
  *out = {};
  Point p;
  GetHandle(&p, handle, view);
  if (view == nullptr) {
    *out = {Sub(p.x, 4), Sub(p.y, 4), Add(p.x, 4), Add(p.y, 4)};
    return;
  }
  // Sized in client pixels, 4 to each side, so the handle does not grow or shrink with the zoom;
  // without a view the 4 are document units.
  const Point d = view->DocToClient(p);
  const Point a = view->ClientToDoc({Sub(d.x, 4), Sub(d.y, 4)});
  const Point b = view->ClientToDoc({Add(d.x, 4), Add(d.y, 4)});
  *out = Rect{a.x, a.y, b.x, b.y}.Normalized();
}

void CFrame::DrawTracker(plat::Dc& dc, CDocumentView* view, int state) {
  if (state != 1 && state != 2) return;
  const int count = GetHandleCount();
  for (int n = 1; n <= count; ++n) {
    Rect r;
    GetHandleRect(&r, n, view);
    if (n != 10) {
      DrawSizingHandle(dc, view, r);
    } else {
      DrawRectangle(dc, view, r.left, r.top, r.right, r.bottom, RGB(0, 0, 0), RGB(255, 255, 0), plat::R2_COPYPEN);
    }
  }
}

void CFrame::DrawSizingHandle(plat::Dc& dc, CDocumentView* view, const Rect& r) const {
  DrawRectangle(dc, view, r.left, r.top, r.right, r.bottom, RGB(0, 0, 0), RGB(255, 255, 255), plat::R2_COPYPEN);
}

void CFrame::DrawRectangle(plat::Dc& dc, CDocumentView*, int left, int top, int right, int bottom,
                           std::uint32_t penColor, std::uint32_t brushColor, int rop2) const {
  plat::SelectedObject<plat::Pen> pen(dc, plat::Pen::Create(plat::PS_SOLID, 0, penColor));
  plat::SelectedObject<plat::Brush> brush(dc, plat::Brush::Solid(brushColor));
  const int oldRop = dc.SetROP2(rop2);
  dc.Rectangle(left, top, right, bottom);
  dc.SetROP2(oldRop);
}

void CFrame::DrawPath(plat::Dc& dc, const Point* points, const std::uint8_t* types, int count) const {
  Point start;
  bool started = false;
  for (int i = 0; i < count; ++i) {
    const std::uint8_t type = types[i];
    // Type 6 starts a contour and must be tested first, since it contains both the line bit 2 and
    // the Bézier bit 4. Bit 1 closes the contour back to its start.
    if (type == 6) {
      dc.MoveTo(points[i]);
      start = points[i];
      started = true;
    } else if (type & 2) {
      dc.LineTo(points[i]);
      if ((type & 1) && started && count > 2) dc.LineTo(start);
    } else if (type & 4) {
      // A Bézier needs its two further points; a list cut short ends here.
      if (i + 2 >= count) break;
      dc.PolyBezierTo(std::span<const Point>(points + i, 3));
      i += 2;
      // The closing bit belongs to the last of the three Bézier points, so it is read after the
      // index has moved on.
      if ((types[i] & 1) && started) dc.LineTo(start);
    }
  }
}

void CFrame::DrawPath(plat::Dc& dc, const Point* points, const std::uint8_t* types, unsigned count) const {
  DrawPath(dc, points, types, int(std::min<unsigned>(count, 0x7FFFFFFF)));
}

void CFrame::OnOpen(CDocumentView* view) {
  if (view != nullptr) view->Select(this, false, true);
}

CFrame* CFrame::Clone(CTavikDoc* doc) { return CloneAs<CFrame>(doc); }

// The angle comes in thousandths of a radian; the 500 rounds to whole degrees, so 1571 gives 90511
// / 1000 = 90. Flag 4 snaps to steps of 15: 97 becomes 90, 98 becomes 105, and 353 and above
// become 0.
int CFrame::RotationFromPoint(int x, int y, std::uint32_t flags) const {
  const int g = PositiveAngleMilli(-GetAngleMilli(m_ptCenter.x, m_ptCenter.y, x, y));
  int d = int(std::trunc(g * 180 / 3.141592653589793 + 500.0)) / 1000;
  if (flags & 4) {
    d = (d + 7) / 15 * 15;
    if (d >= 360) d = 0;
  }
  return d;
}

// Leaves out the rectangles, which the caller has to set to suit the shape it is making.
void CFrame::CarryPlacementTo(CFrame& shape) const {
  shape.m_pDocument = m_pDocument;
  shape.m_ptCorners = m_ptCorners;
  shape.m_nAngle = m_nAngle;
  shape.m_ptCenter = m_ptCenter;
  shape.m_nTrackAngle = m_nTrackAngle;
  shape.m_ptTrackCenter = m_ptTrackCenter;
  shape.m_dGroupLeft = m_dGroupLeft;
  shape.m_dGroupTop = m_dGroupTop;
  shape.m_dGroupRight = m_dGroupRight;
  shape.m_dGroupBottom = m_dGroupBottom;
}

// With a document the copy belongs to it and the returned pointer is only borrowed; without one
// the caller owns the object and must delete it. The source's own tracked state goes back to its
// committed place. The raw pointer is taken first, because the move empties the copy.
CFrame* CFrame::HandOverClone(std::unique_ptr<CFrame> copy, CTavikDoc* doc) {
  m_rcTrackPosition = m_rcPosition;
  m_ptTrackCenter = m_ptCenter;
  m_rcTrackBase = m_rcBase;
  CFrame* raw = copy.get();
  if (doc != nullptr) {
    doc->AddObject(std::move(copy));
    return raw;
  }
  return copy.release();
}

// Copies from src to dst without touching this object. A field added to the class needs a line
// here, or dst keeps its old value.
void CFrame::CopyAttributes(CFrame* dst, const CFrame* src) const {
  if (dst == nullptr || src == nullptr) return;
  dst->m_pDocument = src->m_pDocument;
  dst->m_rcPosition = src->m_rcPosition;
  dst->m_rcBase = src->m_rcBase;
  dst->m_nAngle = src->m_nAngle;
  dst->m_ptCenter = src->m_ptCenter;
  dst->m_ptCorners = src->m_ptCorners;
  dst->m_rcTrackPosition = src->m_rcTrackPosition;
  dst->m_rcTrackBase = src->m_rcTrackBase;
  dst->m_nTrackAngle = src->m_nTrackAngle;
  dst->m_ptTrackCenter = src->m_ptTrackCenter;
  dst->m_nLineWidth = src->m_nLineWidth;
  dst->m_nLineStyle = src->m_nLineStyle;
  dst->m_nOutputMode = src->m_nOutputMode;
  dst->m_nColorIndex = src->m_nColorIndex;
  dst->m_dGroupLeft = src->m_dGroupLeft;
  dst->m_dGroupTop = src->m_dGroupTop;
  dst->m_dGroupRight = src->m_dGroupRight;
  dst->m_dGroupBottom = src->m_dGroupBottom;
  dst->m_nFixPosition = src->m_nFixPosition;
  dst->m_nExtra = src->m_nExtra;
}

// A mirror image turns the other way, so 30 degrees becomes 330. Both angles are set first because
// the rebuild turns the corners by the tracked one.
bool CFrame::Mirror(const Rect& bounds) {
  m_nAngle = 360 - m_nAngle;
  m_nTrackAngle = m_nAngle;
  RebuildInBounds(bounds);
  return true;
}

void CFrame::RebuildInBounds(const Rect& bounds) {
  if (!(m_rcPosition == bounds)) {
    const int sum = Add(bounds.left, bounds.right);
    // Each edge is reflected about the middle of the bounds: within 0 to 200 a base from 20 to 60
    // moves to 140 to 180. An object that fills the bounds by itself keeps its base.
    m_rcBase = Rect{Sub(sum, m_rcBase.left), m_rcBase.top, Sub(sum, m_rcBase.right), m_rcBase.bottom}.Normalized();
    m_rcTrackBase = m_rcBase;
    m_ptCenter = m_ptTrackCenter = Middle(m_rcBase);
  }
  const Rect& r = m_rcBase;
  m_ptCorners = {Point{r.left, r.top}, Point{r.right, r.top}, Point{r.right, r.bottom}, Point{r.left, r.bottom}};
  if (m_nTrackAngle != 0) RotatePoints(m_ptCorners.data(), 4, m_ptTrackCenter.x, m_ptTrackCenter.y, m_nTrackAngle);
  m_rcPosition = m_rcTrackPosition = PointsBox(m_ptCorners.data(), 4);
}

// Lowering the angle turns clockwise on the page; a result below zero wraps, so 0 becomes 270 and
// 45 becomes 315.
bool CFrame::Rotate90(const Rect& bounds) {
  m_nAngle -= 90;
  if (m_nAngle < 0) m_nAngle += 360;
  m_nTrackAngle = m_nAngle;
  RebuildInBounds(bounds);
  return true;
}

std::unique_ptr<CFrame> CFrame::CreatePictObject() {
  const Rect& p = m_rcPosition;
  return MakeOutlineShape(ObjectKind::Pict,
                          {p.left, p.top, Add(p.left, Sub(p.right, p.left)), Add(p.top, Sub(p.bottom, p.top))});
}
std::unique_ptr<CFrame> CFrame::CreateBorderingShape() {
  return MakeOutlineShape(ObjectKind::CutFuchidore, m_rcPosition);
}
// Built on the unturned base, whereas the bordering shape uses the upright box of the turned
// object.
std::unique_ptr<CFrame> CFrame::CreateCutShape() { return MakeOutlineShape(ObjectKind::CutFuchidore, m_rcBase); }
int CFrame::ApplyLinkData() { return 0; }
void CFrame::RecalcLayout() {}
void CFrame::DisconnectLink() {}
void CFrame::SetOutputMode(int mode) { m_nOutputMode = mode; }

// Replaces a colour index that the model's rules exclude, and returns true only if the index
// really changed. The tests run in sequence and each sees the result of the one before, so their
// order matters.
bool CFrame::AdjustColorIndexForModel(int replacement, ModelFlags flags) {
  bool changed = false;
  auto replace = [&] {
    if (m_nColorIndex != replacement) changed = true;
    m_nColorIndex = replacement;
  };
  auto c = [this] { return m_nColorIndex; };
  if (IsCustomColorModel(flags)) {
    if (c() == 5 || c() == 6 || c() == 9) replace();
    if (!IsCmykModel(flags) && c() >= 11 && c() <= 26) replace();
  } else if (c() >= 38 && c() <= 40) {
    replace();
  }
  // These models leave here, so the last test for 11 to 37 never reaches them.
  if (flags & Flags(ModelBit::QLPW1, ModelBit::QLPW4)) {
    if (c() == 5 || c() == 9) replace();
    return changed;
  }
  if (flags & Flag(ModelBit::QLPY4)) {
    if (c() == 6 || c() == 9 || c() == 10) {
      replace();
      return changed;
    }
  } else if (IsFullSpotColorModel(flags) || IsCmykModel(flags)) {
    return changed;
  }
  if (c() >= 11 && c() <= 37) replace();
  return changed;
}

bool CFrame::SetColorIndex(int index) {
  const bool changed = m_nColorIndex != index;
  m_nColorIndex = index;
  return changed;
}

// A half turn leaves the upright box unchanged, so it does not count as tilted; a quarter turn
// does.
bool CFrame::IsTilted() const { return m_nAngle != 0 && m_nAngle != 180 && m_nAngle != 360; }
bool CFrame::IsRotated() const { return m_nAngle != 0; }

void CFrame::MarkUsedColor(UsedColorRecord* used) const {
  // Indices 38 to 40 are folded down to 11 to 13 to fit the 16 flags. Indices 16 to 37 and
  // negative ones fall outside and are not recorded.
  const int u = m_nColorIndex < 38 ? m_nColorIndex : m_nColorIndex - 27;
  if (used != nullptr && u >= 0 && u <= 15) used->flags[std::size_t(u)] = 1;
}

// -1 stands for a class without this flag, apart from 0 for a flag that is off.
int CFrame::IsCmykPrint() const { return -1; }
void CFrame::SetCmykPrint(int) {}

void CFrame::DrawInColorZero(plat::Dc& dc, std::int32_t) {
  // Draws a recoloured copy, so the object's own colour stays untouched. The virtual clone keeps
  // the shape's real class and thus its own drawing.
  std::unique_ptr<CFrame> copy = CloneForUndo();
  if (!copy) return;
  copy->SetColorIndex(0);
  copy->Draw(dc);
}

void CFrame::SetFontName(int, int, int, const std::u16string&) {}
void CFrame::DrawSilhouette(plat::Dc&, int, int, std::int32_t, std::int32_t, std::int32_t) {}

std::unique_ptr<CFrame> CFrame::CloneForUndo() const { return CopyOf<CFrame>(); }

void CFrame::Invalidate() {
  if (m_pDocument != nullptr) m_pDocument->UpdateAllViews(nullptr, 1, this);
}

void CFrame::SetDocumentModified() {
  if (m_pDocument != nullptr) m_pDocument->SetModifiedFlag(true);
}

// The caller must have set the turned corners and the angle. Unlike SetRotatedPosition, this takes
// the size from its arguments and works out the position itself.
void CFrame::PlaceTurnedCorners(int w, int h) {
  m_ptCenter = {int((std::int64_t(m_ptCorners[0].x) + m_ptCorners[2].x) / 2),
                int((std::int64_t(m_ptCorners[0].y) + m_ptCorners[2].y) / 2)};
  Point topLeft = m_ptCorners[0];
  if (m_nAngle != 0) RotatePoints(&topLeft, 1, m_ptCenter.x, m_ptCenter.y, OppositeAngle(m_nAngle));
  m_rcBase = Rect{topLeft.x, topLeft.y, Add(topLeft.x, w), Add(topLeft.y, h)}.Normalized();
  if (w == 0 && h == 0) {
    const Point c = m_ptCorners[0];
    m_ptCorners = CornersOf({c.x, c.y, Add(c.x, 1), Add(c.y, 1)});
    m_rcBase = {c.x, c.y, Add(c.x, 1), Add(c.y, 1)};
  }
  m_ptCenter = m_ptTrackCenter = Middle(m_rcBase);
  m_rcTrackBase = m_rcBase;
  m_rcPosition = m_nAngle == 0 ? m_rcBase : CornersBox(m_ptCorners, m_rcBase);
  m_rcTrackPosition = m_rcPosition;
}

Rect CFrame::FollowTextFrame(const Rect& r, EmptyFrameAt emptyAt) {
  std::array<Point, 2> right = {Point{r.right, r.top}, Point{r.right, r.bottom}};
  // Turns the new right edge about the old centre, which must not be updated before this. Corner 0
  // stays where it is on the page while the frame grows or shrinks.
  if (m_nAngle != 0) RotatePoints(right.data(), 2, m_ptCenter.x, m_ptCenter.y, m_nAngle);
  m_ptCorners[1] = right[0];
  m_ptCorners[2] = right[1];
  const Point c0 = m_ptCorners[0];
  const Point center = Middle({c0.x, c0.y, m_ptCorners[2].x, m_ptCorners[2].y});
  const double a = m_nAngle * 3.141592653589793 / 180.0;
  // RotatePoints negates its angle and this formula does not, so it undoes the turn and yields the
  // unturned top left about the new centre.
  const double dx = double(c0.x) - center.x, dy = double(c0.y) - center.y;
  const Point topLeft{Add(RoundDoubleClamped(dx * std::cos(a) - dy * std::sin(a)), center.x),
                      Add(RoundDoubleClamped(dy * std::cos(a) + dx * std::sin(a)), center.y)};
  // The far edges wrap as stored edges do (a damaged file's edges may lie further apart than 32
  // bits hold).
  Rect base = Rect{topLeft.x, topLeft.y, Add(topLeft.x, Sub(r.right, r.left)), Add(topLeft.y, Sub(r.bottom, r.top))}
                  .Normalized();
  if (base.right == base.left && base.bottom == base.top) {
    const Point at = emptyAt == EmptyFrameAt::Corner ? c0 : topLeft;
    base = {at.x, at.y, Add(at.x, 1), Add(at.y, 1)};
    m_ptCorners = CornersOf(base);
  }
  m_rcBase = m_rcTrackBase = base;
  m_ptCenter = m_ptTrackCenter = Middle(base);
  m_rcPosition = m_nAngle == 0 ? m_rcBase : CornersBox(m_ptCorners, m_rcBase);
  m_rcTrackPosition = m_rcPosition;
  return base;
}

// Turns the resized corners about the old centre and then derives the base again, so the turned
// top left stays put. {0, 0, 100, 40} at 90 degrees, widened to 200, keeps corner 0 at (30, 70),
// while its base becomes {-50, -50, 150, -10}.
void CFrame::ApplySizeAndRotation(int w, int h, int angle) {
  m_rcBase = {m_rcBase.left, m_rcBase.top, Add(m_rcBase.left, w), Add(m_rcBase.top, h)};
  m_rcTrackBase = m_rcBase;
  m_ptCorners = CornersOf(m_rcBase);
  m_nAngle = angle;
  if (angle != 0) RotatePoints(m_ptCorners.data(), 4, m_ptCenter.x, m_ptCenter.y, angle);
  m_nTrackAngle = m_nAngle;
  PlaceTurnedCorners(w, h);
}

std::unique_ptr<CFrame> MakeShapeOfOutline(const CFrame& source, ObjectKind kind, bool cut, std::vector<Point> points,
                                           std::vector<std::uint8_t> types, int mirror) {
  const Rect r = cut ? source.m_rcBase : source.m_rcPosition;
  std::unique_ptr<CFrame> shape = MakeOutlineShape(kind, r);
  OutlineFields* fields = GetOutlineFields(shape.get());
  // A kind without outline fields cannot hold the points, so the new shape is discarded.
  if (fields == nullptr) return nullptr;
  fields->extentWidth = Sub(r.right, r.left);
  fields->extentHeight = Sub(r.bottom, r.top);
  // Without points a picture is still returned with its extent; other kinds give null.
  if (points.empty()) return kind == ObjectKind::Pict ? std::move(shape) : nullptr;
  if (cut) {
    // Cut points are stored relative to the base's top left: (120, 80) on a base at (100, 50)
    // becomes (20, 30). Otherwise the points stay as given.
    for (Point& p : points) p = {Sub(p.x, r.left), Sub(p.y, r.top)};
    fields->mirror = mirror;
    source.CarryPlacementTo(*shape);
    shape->m_rcPosition = source.m_rcPosition;
    shape->m_rcTrackPosition = source.m_rcTrackPosition;
    shape->m_rcTrackBase = source.m_rcTrackBase;
  }
  fields->points = std::move(points);
  fields->types = std::move(types);
  return shape;
}
